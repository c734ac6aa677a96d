// Makes a record to measure the report on:
//   RecordTool make FILE LINES [SEED]   writes a valid record of LINES lines over a year,
//                                       SEED (2026 unless given) drawing its answers
#include <cstdlib>
#include <iostream>
#include <string>

#include "RecordMaker.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "make" && (argc == 4 || argc == 5)) {
        const unsigned seed =
            argc == 5 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : 2026;
        recordmaker::makeRecord(argv[2], std::strtoull(argv[3], nullptr, 10), seed);
        return 0;
    }
    std::cerr << "usage: RecordTool make FILE LINES [SEED]\n";
    return 2;
}
