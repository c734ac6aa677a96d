#ifndef UXA_TESTS_RECORD_LINES_H
#define UXA_TESTS_RECORD_LINES_H

// The lines of a practice record as the reader gives them, for tests that look into a
// record a lesson wrote.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RecordReader.h"

// Every line that reads; the file must be a record that reads to its end. skipped, when
// given, gets the count of lines that did not read.
inline std::vector<RecordLine> linesOf(const std::string& path, std::uint64_t* skipped = nullptr) {
    std::vector<RecordLine> lines;
    Expected<RecordReader> reader = RecordReader::open(path);
    EXPECT_TRUE(reader) << path << ": " << reader.reason();
    if (!reader) return lines;
    const Status read =
        reader->eachLine([&lines](const RecordLine& line) { lines.push_back(line); });
    EXPECT_EQ(read.reason(), "") << path;
    if (skipped != nullptr) *skipped = reader->skipped();
    return lines;
}

#endif
