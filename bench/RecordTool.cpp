// Makes a record to measure the report on:
//   RecordTool make FILE LINES   writes a valid record of LINES lines
#include <cstdlib>
#include <iostream>
#include <string>

#include "RecordMaker.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make" && argc == 4) {
        recordmaker::makeRecord(argv[2], std::strtoull(argv[3], nullptr, 10));
        return 0;
    }
    std::cerr << "usage: RecordTool make FILE LINES\n";
    return 2;
}
