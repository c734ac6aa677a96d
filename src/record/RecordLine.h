#ifndef UXA_RECORD_LINE_H
#define UXA_RECORD_LINE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The first line of every practice record, without its line end.
constexpr std::string_view RECORD_HEADER =
    "time,round,question,attempt,operation,terms,level,hints,problem,answer,given,result,seconds";

// The operations a record names, in the tutor's order: entry 0 is operation 1, addition.
inline constexpr const char* OPERATION_NAMES[] = {"addition", "subtraction", "multiplication",
                                                  "division"};

// The operation (1 to 4) that a record names so, or 0 for any other text.
int operationNumber(std::string_view name);

// One answer, skip or stop, as one line of the record holds it. RecordLine owns its
// text; a RecordView looks into the text it was read from and lives no longer.
template <class Text>
struct BasicRecordLine {
    std::int64_t time = 0;  // when the answer was read: seconds since the epoch, UTC
    int round = 0;          // the round of the run, from 1
    int question = 0;       // the question number as shown, 1 to 10
    int attempt = 0;        // 1 the first time a problem is posed, 2, 3, ... for its repeats
    Text operation;         // addition, subtraction, multiplication or division
    int terms = 0;          // 2 to 10
    int level = 0;          // 1 to 1000000
    int hints = 0;          // 0 to 2
    Text problem;           // as shown between "What is " and "?": "47 + 38", "100 / 3 / 2"
    Text answer;            // "85"; a division's quotient and remainder: "16 4"
    Text given;             // what was typed, written like answer; empty for skip and stop
    Text result;            // right, wrong, skip or stop
    int tenths = 0;         // from question shown to answer read, in tenths of a second
};
using RecordLine = BasicRecordLine<std::string>;
using RecordView = BasicRecordLine<std::string_view>;

// The line as the record holds it, line end included: the time as
// 2026-12-15T21:22:19Z, the tenths as 4.2. Fields are written as they are, so none
// may hold a comma or a line end.
std::string formatRecordLine(const RecordLine& line);

// Reads one line (without its line end) into line. False, with line unspecified,
// unless it has exactly 13 cells, each within its range, and they agree: the
// operation with the problem's operators, the answer with the problem, the result
// with what was given. The view's cells look into text.
bool parseRecordLine(std::string_view text, RecordLine& line);
bool parseRecordLine(std::string_view text, RecordView& line);

// Copies a view into a line that owns its text.
void copyView(const RecordView& view, RecordLine& line);

// What a file is called whose first line is not RECORD_HEADER.
constexpr const char* NOT_A_RECORD = "not a practice record";

#endif
