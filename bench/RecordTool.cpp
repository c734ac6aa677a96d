// Drives the record units from the shell for measurements:
//   RecordTool make FILE LINES   writes a valid record of LINES lines
//   RecordTool report FILE       prints the progress report of FILE
#include <cstdlib>
#include <iostream>
#include <string>

#include "ProgressReport.h"
#include "RecordMaker.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make" && argc == 4) {
        recordmaker::makeRecord(argv[2], std::strtoull(argv[3], nullptr, 10));
        return 0;
    }
    if (command == "report" && argc == 3) {
        const BarStyle bars = environmentUsesUtf8() ? BarStyle::Unicode : BarStyle::Ascii;
        return writeProgressReport(argv[2], std::cout, std::cerr, bars);
    }
    std::cerr << "usage: RecordTool make FILE LINES | RecordTool report FILE\n";
    return 2;
}
