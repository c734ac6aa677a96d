/*
 * Checks the CSV practice record from both ends: formatting and parsing single lines, the reader
 * that goes through a file, and the writer that opens, mends and appends to it. Expected lines are
 * built by makeLine or taken from HEADER and VALID, and files are put in a TempDir, worked on by
 * PracticeRecord and compared byte for byte or read again through readBack. The writer's tests go
 * beyond plain appends to torn last lines, a file that can't grow, several processes at once and a
 * name that comes to lead elsewhere. Umask, file size limit and signal action belong to the whole
 * process, so the tests that change them put them back before the checks that follow.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "NumberKinds.h"
#include "PracticeRecord.h"
#include "RecordMark.h"
#include "RecordPath.h"
#include "RecordReader.h"
#include "TempDir.h"

namespace {

// RECORD_HEADER itself has no line end, so cases about CRLF, a missing line end or a header cut
// short start from that constant instead.
const std::string HEADER = std::string(RECORD_HEADER) + "\n";
// This is the text formatRecordLine gives for makeLine(1797369739, 1, 1, 1, "addition", 2, 5, 1,
// "47 + 38", "85", "85", "right", 42), less the line end. Several tests append that line and then
// look for VALID in the file, so the two must be changed together. Without its line end it can be
// cut, or given a comma or a CR, to make a bad line.
const std::string VALID = "2026-12-15T21:22:19Z,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2";

// Everything the reader gives for a file, and how many lines it skipped.
struct ReadBack {
    // Empty when the file opened and was read through; otherwise the reason that opening or
    // reading gave.
    std::string error;
    std::vector<RecordLine> lines;
    // Stays 0 when the file can't be opened, so a test that expects 0 should check the error as
    // well.
    std::uint64_t skipped = 0;
};

// Opens the path the way the console does, following a symbolic link, and collects the lines
// through the reader's callback. A file that can't be opened gives its reason with no lines.
ReadBack readBack(const std::string& path) {
    ReadBack back;
    Expected<RecordReader> reader = RecordReader::open(path);
    if (!reader) {
        back.error = reader.reason();
        return back;
    }
    // The count of skipped lines is taken after this call, since lines are judged as the reader
    // goes through the file.
    back.error =
        reader->eachLine([&back](const RecordLine& line) { back.lines.push_back(line); }).reason();
    back.skipped = reader->skipped();
    return back;
}

// Builds a line from the cells a test names. The terms and the answer are not stored: they follow
// from the problem's text and are compared with it, so a table row that contradicts itself is
// reported. "100 / 3 / 2" must come with 3 terms and the answer "16 4", because 100 / 6 is 16 with
// 4 left over. The report doesn't end the test, and the line is returned all the same.
RecordLine makeLine(std::int64_t time, int round, int question, int attempt, const char* operation,
                    int terms, int level, int hints, const char* problem, const char* answer,
                    const char* given, const char* result, int tenths) {
    RecordLine line;
    line.time = time;
    line.round = round;
    line.question = question;
    line.attempt = attempt;
    line.level = level;
    line.hints = hints;
    // The cells as the tutor writes them; a row that can't be one is a fault of the table.
    if (!readRecordProblem(problem, operationNamed(operation), line.problem) ||
        line.problem.terms() != terms || line.problem.answerText() != answer) {
        ADD_FAILURE() << "not a problem of the tutor: " << problem;
    }
    line.given = given;
    line.result = outcomeNamed(result).value_or(AnswerOutcome::Right);
    line.tenths = tenths;
    return line;
}

// Takes each line to text and back. The expected text is written out by hand, so a mistake made
// alike in formatting and parsing would still show. The rows sit at edges: the first second of
// 1970, the last of a leap day, the last of the year 9999, and tenths from 0 as "0.0" to 9999999
// as "999999.9".
TEST(PracticeRecordTest, LinesAreWrittenAsShownAndReadBackFieldByField) {
    struct Case {
        RecordLine line;
        const char* text;
    };
    // Times from date -u -d ... +%s.
    const Case cases[] = {
        {makeLine(1797369739, 1, 1, 1, "addition", 2, 5, 1, "47 + 38", "85", "85", "right", 42),
         "2026-12-15T21:22:19Z,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2\n"},
        {makeLine(0, 3, 10, 4, "subtraction", 3, 1, 0, "2 - 3 - 4", "-5", "5", "wrong", 0),
         "1970-01-01T00:00:00Z,3,10,4,subtraction,3,1,0,2 - 3 - 4,-5,5,wrong,0.0\n"},
        {makeLine(1709251199, 2, 5, 1, "multiplication", 2, 1000, 2, "1234 X 5678", "7006652", "",
                  "skip", 1234567),
         "2024-02-29T23:59:59Z,2,5,1,multiplication,2,1000,2,1234 X 5678,7006652,,skip,123456.7\n"},
        {makeLine(951868800, 1, 3, 2, "division", 3, 10, 2, "100 / 3 / 2", "16 4", "16 4", "right",
                  95),
         "2000-03-01T00:00:00Z,1,3,2,division,3,10,2,100 / 3 / 2,16 4,16 4,right,9.5\n"},
        {makeLine(253402300799, 7, 9, 1, "division", 2, 1000000, 0, "5 / 32768", "0 5", "", "stop",
                  9999999),
         "9999-12-31T23:59:59Z,7,9,1,division,2,1000000,0,5 / 32768,0 5,,stop,999999.9\n"},
        {makeLine(1797369739, 1, 2, 1, "division", 2, 1, 1, "9 / 3", "3 0", "-2147483648 -7",
                  "wrong", 10),
         "2026-12-15T21:22:19Z,1,2,1,division,2,1,1,9 / 3,3 0,-2147483648 -7,wrong,1.0\n"},
    };
    // An answer given after the page's help: its hints cell says so.
    RecordLine helped =
        makeLine(1797369739, 1, 4, 1, "addition", 2, 1, 0, "4 + 3", "7", "7", "right", 12);
    // Set after makeLine, which has no parameter for it. The hints cell then reads "help" in place
    // of a number, and the line must come back with helped true and hints 0.
    helped.helped = true;
    const Case withHelp[] = {
        {helped, "2026-12-15T21:22:19Z,1,4,1,addition,2,1,help,4 + 3,7,7,right,1.2\n"}};
    // Both tables go through one loop, so the helped line gets the same checks as the others.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(withHelp), std::end(withHelp));
    for (const Case& c : all) {
        const std::string text = formatRecordLine(c.line);
        EXPECT_EQ(text, c.text);
        RecordLine back;
        // parseRecordLine takes a line without its line end, so the closing "\n" of the formatted
        // text is cut off first. The view points into text, which lives to the end of this turn of
        // the loop.
        ASSERT_TRUE(parseRecordLine(std::string_view(text).substr(0, text.size() - 1), back))
            << text;
        // The fields are compared one by one, so that a failure names the cell that was lost.
        EXPECT_EQ(back.time, c.line.time) << text;
        EXPECT_EQ(back.round, c.line.round) << text;
        EXPECT_EQ(back.question, c.line.question) << text;
        EXPECT_EQ(back.attempt, c.line.attempt) << text;
        EXPECT_EQ(back.problem.operation, c.line.problem.operation) << text;
        EXPECT_EQ(back.problem.terms(), c.line.problem.terms()) << text;
        EXPECT_EQ(back.level, c.line.level) << text;
        EXPECT_EQ(back.hints, c.line.hints) << text;
        EXPECT_EQ(back.helped, c.line.helped) << text;
        EXPECT_EQ(back.problem, c.line.problem) << text;
        EXPECT_EQ(back.problem.answerText(), c.line.problem.answerText()) << text;
        EXPECT_EQ(back.given, c.line.given) << text;
        EXPECT_EQ(back.result, c.line.result) << text;
        EXPECT_EQ(back.tenths, c.line.tenths) << text;
    }
}

// Lines that must still be accepted at the far ends of the ranges. Ten terms of 32768 add up to
// 327680, and 1 less nine times 32768 is -294911. The product 1290 X 1290 X 1290 is 2146689000,
// just within a 32-bit int, while 1291 cubed would be 2151685171 and past it. Dividing 32768 by 2
// nine times leaves 64 with remainder 0.
TEST(PracticeRecordTest, LongestProblemsAndEdgeValuesRead) {
    const char* lines[] = {
        "2026-12-15T21:22:19Z,1,1,1,addition,10,1000000,2,"
        "32768 + 32768 + 32768 + 32768 + 32768 + 32768 + 32768 + 32768 + 32768 + 32768,"
        "327680,327680,right,0.1",
        "2026-12-15T21:22:19Z,1,1,1,subtraction,10,3277,2,"
        "1 - 32768 - 32768 - 32768 - 32768 - 32768 - 32768 - 32768 - 32768 - 32768,"
        "-294911,-294911,right,0.1",
        "2026-12-15T21:22:19Z,1,1,1,multiplication,3,129,0,1290 X 1290 X "
        "1290,2146689000,0,wrong,3.0",
        "2026-12-15T21:22:19Z,1,1,1,division,10,3277,0,32768 / 2 / 2 / 2 / 2 / 2 / 2 / 2 / 2 / 2,"
        "64 0,64 0,right,3.0",
        "2028-02-29T00:00:00Z,2147483647,10,2147483647,addition,2,1,0,1 + 1,2,2147483647,wrong,0.0",
    };
    for (const char* text : lines) {
        RecordLine line;
        EXPECT_TRUE(parseRecordLine(text, line)) << text;
    }
}

// Each text goes through parseRecordLine by itself, then all of them through the reader in one
// file. The two differ on purpose: the parser refuses the header, an empty line and a trailing CR,
// which the reader deals with before it counts a line as bad.
TEST(PracticeRecordTest, MalformedLinesAreRefused) {
    // Rows that start with this differ from a good line in a later cell, so the refusal can't come
    // from the time or the three numbers after it.
    const char* p = "2026-12-15T21:22:19Z,1,1,1,";  // time, round, question, attempt
    struct Case {
        std::string text;
        const char* why;
    };
    // A row should be wrong in one way, or its refusal proves nothing about the reason named
    // beside it. So "47 + 38,84,84,right" changes the answer and the given cell together, and the
    // rows about ranges have correct sums: 1291 X 2 X 2 is 5164, and 100 / 11 / 2 is 4 with 12
    // left over. The product 32768 X 32768 X 2 is 2147483648, one more than an int holds. The
    // subtraction with five terms comes to exactly -100000, the value that means skip when typed.
    const Case cases[] = {
        {"", "empty line"},
        {std::string(RECORD_HEADER), "the header"},
        {"2026-12-15T21:22:19Z,1,1,1,addition,2,5,1,47 + 38,85,85,right", "12 cells"},
        {VALID + ",", "14 cells"},
        {VALID + "\r", "carriage return"},
        {"2026-13-15T21:22:19Z,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "month 13"},
        {"2026-02-29T21:22:19Z,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "no leap day"},
        {"2026-04-31T21:22:19Z,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "April 31"},
        {"2026-12-15T24:00:00Z,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "hour 24"},
        {"2026-12-15T21:60:19Z,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "minute 60"},
        {"2026-12-15T21:22:60Z,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "second 60"},
        {"2026-12-15 21:22:19Z,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "blank for T"},
        {"2026-12-15T21:22:19,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "no Z"},
        {"2026-12-15T21:22:1aZ,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "letter in time"},
        {"1969-12-31T23:59:59Z,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "before 1970"},
        {"2026-12-15T21:22:19Z,0,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "round 0"},
        {"2026-12-15T21:22:19Z,-1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "round -1"},
        {"2026-12-15T21:22:19Z,01,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "leading zero"},
        {"2026-12-15T21:22:19Z,+1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "plus sign"},
        {"2026-12-15T21:22:19Z, 1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2", "blank in number"},
        {"2026-12-15T21:22:19Z,2147483648,1,1,addition,2,5,1,47 + 38,85,85,right,4.2",
         "round past int"},
        {"2026-12-15T21:22:19Z,1,0,1,addition,2,5,1,47 + 38,85,85,right,4.2", "question 0"},
        {"2026-12-15T21:22:19Z,1,11,1,addition,2,5,1,47 + 38,85,85,right,4.2", "question 11"},
        {"2026-12-15T21:22:19Z,1,1,0,addition,2,5,1,47 + 38,85,85,right,4.2", "attempt 0"},
        {std::string(p) + "Addition,2,5,1,47 + 38,85,85,right,4.2", "capital operation"},
        {std::string(p) + "sum,2,5,1,47 + 38,85,85,right,4.2", "unknown operation"},
        {std::string(p) + "addition,1,2,1,47,47,47,right,4.2", "one term"},
        {std::string(p) +
             "addition,11,2,1,1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1,11,11,right,4.2",
         "eleven terms"},
        {std::string(p) + "addition,3,2,1,47 + 38,85,85,right,4.2", "terms beyond operands"},
        {std::string(p) + "addition,2,0,1,47 + 38,85,85,right,4.2", "level 0"},
        {std::string(p) + "addition,2,1000001,1,47 + 38,85,85,right,4.2", "level past 1000000"},
        {std::string(p) + "addition,2,5,3,47 + 38,85,85,right,4.2", "hints 3"},
        {std::string(p) + "addition,2,5,-1,47 + 38,85,85,right,4.2", "hints -1"},
        {std::string(p) + "addition,2,5,Help,47 + 38,85,85,right,4.2", "hints Help"},
        {std::string(p) + "addition,2,5,helped,47 + 38,85,85,right,4.2", "hints helped"},
        {std::string(p) + "addition,2,5,,47 + 38,85,85,right,4.2", "hints empty"},
        {std::string(p) + "addition,2,2,1,0 + 38,38,38,right,4.2", "operand 0"},
        {std::string(p) + "addition,2,2,1,32769 + 1,32770,32770,right,4.2", "operand past 32768"},
        {std::string(p) + "addition,2,5,1,047 + 38,85,85,right,4.2", "operand leading zero"},
        {std::string(p) + "addition,2,5,1,47 +38,85,85,right,4.2", "one blank missing"},
        {std::string(p) + "addition,2,5,1,47 + 38 ,85,85,right,4.2", "trailing blank"},
        {std::string(p) + "addition,2,5,1, 47 + 38,85,85,right,4.2", "leading blank"},
        {std::string(p) + "addition,2,2,1,47 + ,47,47,right,4.2", "missing operand"},
        {std::string(p) + "addition,2,2,1,47 - 38,85,85,right,4.2", "minus in an addition"},
        {std::string(p) + "subtraction,2,5,1,47 + 38,85,85,right,4.2", "plus in a subtraction"},
        {std::string(p) + "multiplication,2,2,1,4 x 5,20,20,right,4.2", "small x"},
        {std::string(p) + "subtraction,3,2,1,20 - 3 + 4,21,21,right,4.2", "mixed operators"},
        {std::string(p) + "addition,2,5,1,47 + 38,84,84,right,4.2", "answer not the sum"},
        {std::string(p) + "addition,2,5,1,47 + 38,085,085,right,4.2", "answer leading zero"},
        {std::string(p) + "subtraction,2,5,1,38 - 47,9,9,right,4.2", "answer sign lost"},
        {std::string(p) + "multiplication,3,3277,1,32768 X 32768 X 2,2147483648,0,wrong,4.2",
         "product past 32 bits"},
        {std::string(p) + "division,2,2,1,17 / 5,3,3,right,4.2",
         "division answer without remainder"},
        {std::string(p) + "division,2,2,1,17 / 5,3  2,3  2,right,4.2", "two blanks in answer"},
        {std::string(p) + "division,3,10,1,100 / 3 / 2,33 1,33 1,right,4.2",
         "divided by the last only"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,84,right,4.2", "right but not the answer"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,85,wrong,4.2", "wrong but the answer"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,,right,4.2", "right with nothing given"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,,wrong,4.2", "wrong with nothing given"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,85,skip,4.2", "skip with a given answer"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,3,stop,4.2", "stop with a given answer"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,8e1,wrong,4.2", "given not a number"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,2147483648,wrong,4.2", "given past int"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,-0,wrong,4.2", "given minus zero"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,85 0,wrong,4.2", "pair for an addition"},
        {std::string(p) + "division,2,2,1,17 / 5,3 2,3,wrong,4.2", "division given one number"},
        {std::string(p) + "division,2,2,1,17 / 5,3 2,3 2 1,wrong,4.2", "division given three"},
        {std::string(p) + "subtraction,5,3277,1,1 - 32768 - 32768 - 32768 - 1697,-100000,,skip,4.2",
         "answer the skip value"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,-1000000,wrong,4.2", "given the stop value"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,-100000,wrong,4.2", "given the skip value"},
        {std::string(p) + "division,2,2,1,17 / 5,3 2,-1000000 2,wrong,4.2",
         "quotient given as the stop value"},
        {std::string(p) + "addition,2,4,1,47 + 38,85,85,right,4.2", "operand past the level"},
        {std::string(p) + "multiplication,3,3277,1,1291 X 2 X 2,5164,5164,right,4.2",
         "factor past the cap of three"},
        {std::string(p) + "division,3,10,1,100 / 11 / 2,4 12,4 12,right,4.2",
         "divisor past the cap of three"},
        {std::string(p) + "addition,2,1001,1,1/2 + 1/3,5/6,5/6,right,4.2",
         "fraction level past 1000"},
        {std::string(p) + "addition,2,1,1,1/2 + 1/3,5/6,5/6,right,4.2",
         "denominator past the level"},
        {std::string(p) + "addition,2,1,1,999/1000 + 1/2,1499/1000,1499/1000,right,4.2",
         "denominator past fraction level 1"},
        {std::string(p) + "addition,2,1000000,1,123456789.5 + 0.5,123456790,123456790,right,4.2",
         "decimal past the draw"},
        {std::string(p) + "addition,2,1,1,1.5 + 0.25,1.75,1.75,right,4.2", "decimal places differ"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,85,Right,4.2", "capital result"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,85,maybe,4.2", "unknown result"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,85,right,4", "seconds without tenths"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,85,right,4.25", "two decimals"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,85,right,.5", "no whole seconds"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,85,right,-1.0", "negative seconds"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,85,right,1000000.0", "seconds past bound"},
        {std::string(p) + "addition,2,5,1,47 + 38,85,85,right,4.x", "letter for tenths"},
    };
    // A text that is wrongly accepted doesn't stop the loop, so one run shows all such rows.
    for (const Case& c : cases) {
        RecordLine line;
        EXPECT_FALSE(parseRecordLine(c.text, line)) << c.why << ": " << c.text;
    }

    // Through the reader, every one of them is skipped and counted, and the good lines
    // around them come through; the header and a blank line are passed over without
    // being counted, and a CR before the line end is the reader's to take off.
    TempDir dir;
    // The file below needs the folder, so the test ends here if it couldn't be made.
    ASSERT_TRUE(dir.made());
    // A good line stands first and another follows each bad one, so a reader that lost its place
    // after a bad line would come back with too few lines.
    std::string file = HEADER + VALID + "\n";
    // The good lines put in by hand: one at the start and one after each case.
    std::size_t read = std::size(cases) + 1;
    std::uint64_t counted = 0;
    for (const Case& c : cases) {
        // The cases hold no line end of their own, so it is added here. That turns the case ending
        // in "\r" into a line with a CRLF end, which the reader accepts.
        file += c.text + "\n" + VALID + "\n";
        // Works out what the reader should make of each case. Three rows aren't counted as
        // skipped: the CR row is read as a good line, and the empty line and the header are passed
        // over. So with n cases, n + 2 lines are read and n - 3 are skipped.
        if (c.text == VALID + "\r") {
            ++read;
        } else if (!c.text.empty() && c.text != RECORD_HEADER) {
            ++counted;
        }
    }
    writeFile(dir.file("r.csv"), file);
    const ReadBack back = readBack(dir.file("r.csv"));
    EXPECT_EQ(back.error, "");
    EXPECT_EQ(back.lines.size(), read);
    EXPECT_EQ(back.skipped, counted);
}

// A bad line counts once, however long it is and whether or not it has a line end, and the line
// after it must come through whole.
TEST(PracticeRecordTest, ReaderHandlesLineEndsAndLongLines) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    // One line of 200000 characters. Two of them joined by a comma make a single line of 400001,
    // which still counts as one.
    const std::string huge(200000, 'x');
    struct Case {
        std::string body;  // after the header
        std::size_t lines;
        std::uint64_t skipped;
        const char* why;
    };
    // The first 40 characters of VALID end just after the level, so a line cut there lacks its
    // problem and the cells that follow. VALID without a line end has all its cells and is read as
    // a good line. In the last row a second header comes in the middle of the file, as when one
    // record is appended to another, and is not counted.
    const Case cases[] = {
        {"", 0, 0, "header only"},
        {VALID, 1, 0, "last line without a line end"},
        {VALID + "\n" + VALID.substr(0, 40), 1, 1, "torn last line"},
        {VALID + "\n" + huge, 1, 1, "long last line without a line end"},
        {huge + "\n" + VALID + "\n", 1, 1, "long line in the middle"},
        {huge + "," + huge + "\n" + huge + "\n" + VALID + "\n", 1, 2, "two long lines"},
        {std::string(RecordReader::RECORD_MAX_LINE + 1, 'y') + "\n" + VALID + "\n", 1, 1,
         "just past the bound"},
        {VALID + "\n\n" + VALID + "\n", 2, 0, "blank line"},
        {"\r\n\n" + VALID + "\r\n\r\n" + VALID + "\r\n", 2, 0, "CRLF and blank lines"},
        {VALID + "\r\n" + VALID.substr(0, 40) + "\r\n", 1, 1, "torn line with CRLF"},
        {VALID + "\n" + HEADER + VALID + "\n", 2, 0, "records joined"},
    };
    for (const Case& c : cases) {
        writeFile(dir.file("r.csv"), HEADER + c.body);
        const ReadBack back = readBack(dir.file("r.csv"));
        EXPECT_EQ(back.error, "") << c.why;
        EXPECT_EQ(back.lines.size(), c.lines) << c.why;
        EXPECT_EQ(back.skipped, c.skipped) << c.why;
    }
}

// A line whose start is in one block and whose end is in the next must be put together again
// before it is parsed.
TEST(PracticeRecordTest, LinesAcrossReadBlocksComeWhole) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    // Lines of varying length, so that block ends fall at every place in a line.
    std::string file = HEADER;
    // The lines run from 65 characters for "1 + 1" to 77 for "20000 + 1", line end included, and
    // the file comes to more than a million characters, so it can't be covered by a small buffer.
    const int count = 20000;
    for (int i = 0; i < count; ++i) {
        // The operands go from 1 to 20000 here; the remainder would keep them at 32768 or below if
        // count were raised.
        const int a = 1 + i % 32768;
        const std::string sum = std::to_string(a + 1);
        file += "2026-12-15T21:22:19Z,1,1,1,addition,2,3277,1," + std::to_string(a) + " + 1," +
                sum + "," + sum + ",right,4.2\n";
    }
    writeFile(dir.file("r.csv"), file);
    const ReadBack back = readBack(dir.file("r.csv"));
    EXPECT_EQ(back.skipped, 0u);
    // The size is asserted before the loop uses it to index the lines.
    ASSERT_EQ(back.lines.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The operand tells the lines apart, so a line lost, doubled or out of place shows at the
        // spot where it happened.
        ASSERT_EQ(back.lines[static_cast<std::size_t>(i)].problem.recordText(),
                  std::to_string(1 + i % 32768) + " + 1");
    }
}

// The first line decides whether a file is a record. An empty file passes as a record without
// lines, but a file with content must start with the header.
TEST(PracticeRecordTest, ReaderRefusesWhatIsNotARecord) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    struct Case {
        std::string content;
        const char* error;
    };
    // The header may have one byte order mark before it and one CR before its line end. A second
    // mark, a second CR, a blank line before it or more cells after it make the file something
    // else. The last two rows put a long text where the header should be, one with a line end and
    // one without.
    const Case cases[] = {
        {"", ""},
        {HEADER, ""},
        {std::string(RECORD_HEADER), ""},
        {"hello\n" + HEADER, "not a practice record"},
        {"\n" + HEADER, "not a practice record"},
        {VALID + "\n", "not a practice record"},
        {std::string(RECORD_HEADER) + "\r\n", ""},
        {"\xEF\xBB\xBF" + HEADER, ""},
        {"\xEF\xBB\xBF" + std::string(RECORD_HEADER) + "\r\n", ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" + HEADER, "not a practice record"},
        {std::string(RECORD_HEADER) + "\r\r\n", "not a practice record"},
        {std::string(RECORD_HEADER) + std::string(5000, ',') + "\n", "not a practice record"},
        {std::string(300000, 'z'), "not a practice record"},
    };
    for (const Case& c : cases) {
        writeFile(dir.file("r.csv"), c.content);
        // The content is cut to 40 characters for the message, as some rows hold thousands.
        EXPECT_EQ(readBack(dir.file("r.csv")).error, c.error) << c.content.substr(0, 40);
    }
    // A missing file gives the system's own text for the error. The empty name leads to the folder
    // itself, which can be opened for reading, so it is refused as not a regular file.
    EXPECT_EQ(readBack(dir.file("missing.csv")).error, std::strerror(ENOENT));
    EXPECT_EQ(readBack(dir.file("")).error, "not a regular file");
}

// A new record must be readable and writable by its owner alone, whatever the umask.
TEST(PracticeRecordTest, NewRecordGetsHeaderAndPrivateMode) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    // The name carries the mask in decimal: 0, 18 for octal 022 and 63 for octal 077. With a name
    // of its own, each turn creates a new file; an existing one would keep the mode it had.
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        const std::string path = dir.file("new-" + std::to_string(mask) + ".csv");
        // The umask applies to the whole process. The checks before it is put back are of the kind
        // that doesn't leave the test, so the line that restores it is reached.
        const mode_t old = umask(mask);
        std::string error;
        {
            // The record ends with this block, so the mode and the content are looked at after it
            // is gone.
            PracticeRecord record;
            error = record.open(path).reason();
            EXPECT_TRUE(record.isOpen());
            EXPECT_EQ(record
                          .append(makeLine(1797369739, 1, 1, 1, "addition", 2, 5, 1, "47 + 38",
                                           "85", "85", "right", 42))
                          .reason(),
                      "");
        }
        umask(old);
        EXPECT_EQ(error, "");
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        // 07777 drops the file type from st_mode and keeps the permission bits with set-user-ID,
        // set-group-ID and sticky, so none of those may be set either.
        EXPECT_EQ(status.st_mode & 07777, 0600u) << "umask " << mask;
        EXPECT_EQ(readFile(path), HEADER + VALID + "\n");
    }
}

// What was in the file stays as it is, but for two repairs at its end: a missing line end after
// the header is added, and a torn last line is removed.
TEST(PracticeRecordTest, ExistingRecordIsOnlyAppendedTo) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const RecordLine line =
        makeLine(1797369739, 1, 1, 1, "addition", 2, 5, 1, "47 + 38", "85", "85", "right", 42);
    struct Case {
        std::string before;
        std::string after;  // once one line is appended
        const char* why;
    };
    // The first 30 characters of VALID stop at "add", within the operation.
    const std::string torn = VALID.substr(0, 30);
    // The line end makes the difference between "junk\n", which is kept though it is no good line,
    // and the torn text, which has none and is cut off. The row with a CRLF header shows that the
    // file's line ends are not taken over: the appended line ends in a plain "\n".
    const Case cases[] = {
        {"", HEADER + VALID + "\n", "empty file"},
        {HEADER, HEADER + VALID + "\n", "header only"},
        {std::string(RECORD_HEADER), HEADER + VALID + "\n", "header without its line end"},
        {HEADER + VALID + "\n", HEADER + VALID + "\n" + VALID + "\n", "one line"},
        {HEADER + "junk\n", HEADER + "junk\n" + VALID + "\n", "a bad line stays"},
        // Left by a tutor killed as it wrote: taken back, so that every line is whole.
        {HEADER + torn, HEADER + VALID + "\n", "torn last line is taken back"},
        // As a spreadsheet saves it; the tutor's own lines are written as ever.
        {"\xEF\xBB\xBF" + std::string(RECORD_HEADER) + "\r\n" + VALID + "\r\n",
         "\xEF\xBB\xBF" + std::string(RECORD_HEADER) + "\r\n" + VALID + "\r\n" + VALID + "\n",
         "byte order mark and CRLF"},
    };
    for (const Case& c : cases) {
        writeFile(dir.file("r.csv"), c.before);
        {
            PracticeRecord record;
            EXPECT_EQ(record.open(dir.file("r.csv")).reason(), "") << c.why;
            EXPECT_TRUE(record.append(line)) << c.why;
        }
        EXPECT_EQ(readFile(dir.file("r.csv")), c.after) << c.why;
    }
}

// A file that isn't a record may be someone's other work, so opening it, and even appending after
// the refusal, must leave its bytes as they were.
TEST(PracticeRecordTest, OtherFilesAndBadPathsAreRefusedUntouched) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    struct Case {
        std::string content;
        const char* why;
    };
    // A header cut to 20 characters is refused and not completed, unlike a whole header that lacks
    // its line end.
    const Case cases[] = {
        {"hello\n", "some other file"},
        {"\xEF\xBB\xBFhello\n", "some other file with a byte order mark"},
        {std::string(RECORD_HEADER.substr(0, 20)), "header cut short"},
        {"x" + HEADER, "header not at the start"},
        {std::string(1000, '\0'), "binary"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("other");
        writeFile(path, c.content);
        PracticeRecord record;
        EXPECT_EQ(record.open(path).reason(), "not a practice record") << c.why;
        EXPECT_FALSE(record.isOpen()) << c.why;
        // An append after a failed open reports the reason the open gave, so a caller who passed
        // over the first failure is still told why.
        const RecordLine skip =
            makeLine(0, 1, 1, 1, "addition", 2, 1, 0, "1 + 1", "2", "", "skip", 0);
        EXPECT_EQ(record.append(skip).reason(), "not a practice record") << c.why;
        EXPECT_EQ(readFile(path), c.content) << c.why;
    }

    // One record is opened three times, each with a path that fails another way, and must be
    // closed after the last.
    PracticeRecord record;
    EXPECT_EQ(record.open(dir.file("no-such-folder/r.csv")).reason(), std::strerror(ENOENT));
    // The folder is refused by the system here, since a directory can't be opened for writing. The
    // reader, which opens for reading, gets past that step and gives "not a regular file" for the
    // same path.
    EXPECT_EQ(record.open(dir.file("")).reason(), std::strerror(EISDIR));
    EXPECT_EQ(record.open("/dev/full").reason(), "not a regular file");
    EXPECT_FALSE(record.isOpen());
}

// While the file can't grow, appends fail but the record keeps their lines, and the file holds
// whole lines throughout. The next append that can write puts the kept lines before its own.
TEST(PracticeRecordTest, LinesAFailedWriteLeftAreKeptAndWrittenInOrderOnceItCan) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("r.csv");
    PracticeRecord record;
    ASSERT_EQ(record.open(path).reason(), "");

    // A file size limit makes the kernel refuse the growth, as a full disk would.
    struct rlimit old {};
    // The old limit is kept to be put back later. Below, the soft limit alone is lowered, because
    // a process without privileges may raise that again up to the hard limit.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct sigaction oldAction {};
    struct sigaction ignoreAction {};
    // Going past the limit sends SIGXFSZ, which by default ends the process. Once it is ignored,
    // the write fails with EFBIG instead.
    ignoreAction.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignoreAction, &oldAction);
    struct rlimit small = old;
    // Room for the header, two lines with their line ends and 10 bytes more. The third line thus
    // gets 10 bytes into the file before the rest is refused, which leaves a torn part to take
    // back. The sum holds because a round of one digit makes a line as long as VALID.
    small.rlim_cur = static_cast<rlim_t>(HEADER.size() + 2 * (VALID.size() + 1) + 10);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    // Lines told apart by their round, to show the order they reach the file.
    const auto lineOf = [](int round) {
        return makeLine(1797369739, round, 1, 1, "addition", 2, 5, 1, "47 + 38", "85", "85",
                        "right", 42);
    };
    // The results are stored and checked once the limit is lifted, since it holds for any file the
    // process writes, the test's own reports included.
    const Status first = record.append(lineOf(1));
    const Status second = record.append(lineOf(2));
    const Status third = record.append(lineOf(3));
    const Status fourth = record.append(lineOf(4));
    // Taken before the fifth append, which empties the store of kept lines and changes the file.
    const std::size_t keptAtLimit = record.unwritten();
    const std::string atLimit = readFile(path);

    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &oldAction, nullptr);
    const Status fifth = record.append(lineOf(5));  // the file could grow again

    EXPECT_TRUE(first) << first.reason();
    EXPECT_TRUE(second) << second.reason();
    // The kernel writes up to the limit, then refuses the rest: that part is taken back.
    EXPECT_EQ(third.reason(), std::strerror(EFBIG));
    // The fourth line fails for the same reason and waits behind the third, which makes the two
    // lines counted below.
    EXPECT_EQ(fourth.reason(), std::strerror(EFBIG));
    EXPECT_EQ(keptAtLimit, 2u);
    // The 10 bytes of the third line are gone again: the file ends after the second line.
    EXPECT_EQ(atLimit, HEADER + formatRecordLine(lineOf(1)) + formatRecordLine(lineOf(2)));
    // Once the file can grow, the lines kept go first, then the new one.
    EXPECT_TRUE(fifth) << fifth.reason();
    EXPECT_EQ(record.unwritten(), 0u);
    const ReadBack back = readBack(path);
    EXPECT_EQ(back.skipped, 0u);
    ASSERT_EQ(back.lines.size(), 5u);
    for (std::size_t i = 0; i < back.lines.size(); ++i) {
        // Rounds 1 to 5 in file order show that the kept lines went ahead of the fifth and that
        // none was written twice.
        EXPECT_EQ(back.lines[i].round, static_cast<int>(i) + 1) << i;
    }
}

// Eight processes open the same path while the file may not exist yet, and each appends 200 lines.
// One of them must write the header, and no line may land inside another.
TEST(PracticeRecordTest, TutorsStartingAtOnceWriteOneHeaderAndWholeLines) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("shared.csv");
    const int writers = 8;
    const int linesEach = 200;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child reports through its exit status, as a failed check in it would not reach the
        // parent's results. It leaves by _exit, which runs neither the destructors nor the exit
        // handlers it took over from the test.
        if (child == 0) {
            PracticeRecord record;
            if (!record.open(path)) _exit(1);
            // The round holds the writer's number, 1 to 8, so the lines can be told apart when
            // they are counted.
            const RecordLine line = makeLine(1797369739, w + 1, 1, 1, "addition", 2, 5, 1,
                                             "47 + 38", "85", "85", "right", 42);
            for (int i = 0; i < linesEach; ++i) {
                if (!record.append(line)) _exit(1);
            }
            _exit(0);
        }
        children.push_back(child);
    }
    // The file is read after all the children have ended, so no write is still under way.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string content = readFile(path);
    EXPECT_EQ(content.substr(0, HEADER.size()), HEADER);
    // The search starts at 1 to pass the header at the start; a second one anywhere would mean two
    // processes each took the file for new.
    EXPECT_EQ(content.find(HEADER, 1), std::string::npos);
    const ReadBack back = readBack(path);
    EXPECT_EQ(back.skipped, 0u);
    // One place more than there are writers, because rounds start at 1; place 0 isn't used.
    std::vector<int> perWriter(writers + 1);
    for (const RecordLine& line : back.lines) ++perWriter[static_cast<std::size_t>(line.round)];
    // The total alone could hide one writer's loss behind another's doubled line, so the 200 are
    // checked for each.
    for (int w = 1; w <= writers; ++w) EXPECT_EQ(perWriter[static_cast<std::size_t>(w)], linesEach);
}

}  // namespace

// A tutor killed during a write leaves its line torn; the next one to open the record
// takes the torn part back, and ends a whole last line that only lacks its line end.
TEST(PracticeRecordTest, OpeningMendsALastLineWithoutItsLineEnd) {
    // The file is read straight after opening, with no append, to show that the mending is done by
    // open itself.
    struct Case {
        std::string body;  // after the header
        std::string kept;  // what opening leaves
        const char* name;
    };
    const std::string torn = VALID.substr(0, 30);
    // What stands after the last "\n" decides. If it is a complete line it is kept and ended, and
    // if it can't be read as one it is cut off. The CR counts as part of the line end, so VALID
    // with "\r" gets a "\n" and no second CR.
    const std::vector<Case> cases = {
        {VALID + "\n" + torn, VALID + "\n", "a torn line taken back"},
        {VALID, VALID + "\n", "a whole line ended"},
        {VALID + "\r", VALID + "\r\n", "a whole line of a spreadsheet ended"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(dir.made());
        const std::string path = dir.file("r.csv");
        writeFile(path, HEADER + c.body);
        PracticeRecord record;
        ASSERT_TRUE(record.open(path)) << c.name;
        EXPECT_EQ(readFile(path), HEADER + c.kept) << c.name;
        // A reader would have counted the torn text as one skipped line; after the opening there
        // is none left to count.
        EXPECT_EQ(readBack(path).skipped, 0u) << c.name;
    }
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("header.csv");
    // A header without its line end also has no "\n" before it, so a rule that merely cut back to
    // the last line end would empty the file.
    writeFile(path, std::string(RECORD_HEADER));
    PracticeRecord record;
    ASSERT_TRUE(record.open(path));
    EXPECT_EQ(readFile(path), HEADER) << "the header alone is ended, not taken back";
}

namespace {

// A record's writes as its written callback hears them.
struct Heard {
    // The lines written in one go, with their line ends. There can be several, so this is a list,
    // though the writes in the test below carry one each.
    std::vector<std::string> lines;
    RecordMark before;
    RecordMark after;
};

// The callback gets the state of the file on both sides of a write. By comparing one write's mark
// after with the next one's mark before, a listener can tell whether something else was written in
// between.
TEST(PracticeRecordTest, EachWriteIsToldWithTheFileAsItWasBeforeAndAfter) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("r.csv");
    PracticeRecord record;
    ASSERT_EQ(record.open(path).reason(), "");
    std::vector<Heard> heard;
    record.setWritten([&heard](const std::vector<std::string>& lines, const RecordMark& before,
                               const RecordMark& after) {
        // Copies are kept, so the checks at the end don't depend on what the references lead to
        // once the call is over.
        heard.push_back({lines, before, after});
    });
    const auto lineOf = [](int round) {
        return makeLine(1797369739, round, 1, 1, "addition", 2, 5, 1, "47 + 38", "85", "85",
                        "right", 42);
    };
    // Taken once the record is open, so the header is already in the file and is part of the first
    // write's mark before.
    const std::optional<RecordMark> opened = markAt(path);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(record.append(lineOf(1)));
    const std::optional<RecordMark> first = markAt(path);
    // Another program's line between two writes: the second's mark before is not the first's after.
    {
        // The stream closes with its block, which puts the line in the file before the next mark
        // is taken.
        std::ofstream other(path, std::ios::app);
        other << VALID << "\n";
    }
    const std::optional<RecordMark> beside = markAt(path);
    ASSERT_TRUE(record.append(lineOf(2)));

    // The opening wrote the header before the callback was set, so the two appends are all it
    // hears.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].lines, std::vector<std::string>{formatRecordLine(lineOf(1))});
    EXPECT_EQ(heard[0].before, *opened);
    EXPECT_EQ(heard[0].after, *first);
    // The first line has the same text as VALID, and so has the other program's line. The second
    // append has round 2 and doesn't match, so rfind finds the other program's line. That line
    // starts where the first write ended, at the size of the header plus one line.
    EXPECT_EQ(heard[0].after.size, static_cast<std::int64_t>(readFile(path).rfind(VALID)));
    EXPECT_EQ(heard[1].lines, std::vector<std::string>{formatRecordLine(lineOf(2))});
    EXPECT_EQ(heard[1].before, *beside);
    // The other program's line lies between the two marks, so they must differ.
    EXPECT_NE(heard[1].before, heard[0].after);
    EXPECT_EQ(heard[1].after, *markAt(path));
    EXPECT_EQ(heard[1].after.size, static_cast<std::int64_t>(readFile(path).size()));
}

// A reader stops at the end the file had when it was opened, so its lines and its mark describe
// the same state even while a tutor goes on writing.
TEST(PracticeRecordTest, AReaderReadsTheFileAsItStoodWhenOpened) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("r.csv");
    writeFile(path, HEADER + VALID + "\n");
    const std::optional<RecordMark> before = markAt(path);
    Expected<RecordReader> reader = RecordReader::open(path);
    ASSERT_TRUE(reader) << reader.reason();
    {
        // Written between opening and reading, which is the moment this test is about; the block
        // closes the stream so that the line is in the file by then.
        std::ofstream later(path, std::ios::app);
        later << VALID << "\n";
    }
    std::vector<RecordLine> lines;
    ASSERT_TRUE(reader->eachLine([&lines](const RecordLine& line) { lines.push_back(line); }));
    EXPECT_EQ(lines.size(), 1u) << "the line appended after opening is left to the next reader";
    // The mark still equals the one taken before opening, though the file has grown since.
    EXPECT_EQ(reader->mark(), *before);
    // A new reader sees both lines, so the first one left the line out because of when it was
    // opened and not because the line was bad.
    EXPECT_EQ(readBack(path).lines.size(), 2u);
}

}  // namespace

namespace {

// Naming::Exact ties the record to the one file its name led to at opening. A symbolic link is
// refused at once, and an append is refused when the name has come to lead to another file or to
// none, or when the file has lost content.
TEST(PracticeRecordTest, ByItsExactNameARecordIsNoLinkAndWritesOnlyWhileItsNameLeadsToIt) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const RecordLine line =
        makeLine(0, 1, 1, 1, "addition", 2, 5, 1, "47 + 38", "85", "85", "right", 42);
    const std::string outside = dir.file("outside.csv");
    writeFile(outside, HEADER + VALID + "\n");
    const std::string link = dir.file("link.csv");
    ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);
    // Writer and reader must both refuse the link under Naming::Exact, while without it both
    // follow the link to the same file.
    PracticeRecord exact;
    EXPECT_EQ(exact.open(link, Naming::Exact).reason(), A_SYMBOLIC_LINK);
    EXPECT_EQ(readBack(link).error, "") << "the console's reader follows the link";
    Expected<RecordReader> refused = RecordReader::open(link, Naming::Exact);
    EXPECT_EQ(refused.reason(), A_SYMBOLIC_LINK);
    PracticeRecord followed;
    ASSERT_TRUE(followed.open(link)) << "the console follows the path it is given";

    struct Change {
        const char* what;
        std::function<void(const std::string& path)> make;
        // Whether the append must be refused.
        bool changed;
        std::string left;  // what the name holds after the append
    };
    const std::string torn = VALID.substr(0, 30);
    // Growth by another writer is no change, since the name still leads to the same file. A file
    // renamed over it must stay as it is, with its header alone, and an emptied one must not get a
    // new header. In the row cut short, the append is refused but the torn 30 characters are still
    // taken back, so the header is left. For the unlinked row, readFile gives an empty text.
    const std::vector<Change> changes = {
        {"another writer's line after",
         [](const std::string& path) {
             PracticeRecord other;
             ASSERT_TRUE(other.open(path));
             ASSERT_TRUE(other.append(
                 makeLine(0, 1, 1, 1, "addition", 2, 5, 1, "47 + 38", "85", "85", "right", 42)));
         },
         false, HEADER + VALID + "\n" + formatRecordLine(line) + formatRecordLine(line)},
        {"unlinked", [](const std::string& path) { ASSERT_EQ(unlink(path.c_str()), 0); }, true, ""},
        {"renamed over",
         [&dir](const std::string& path) {
             // The new file is written under another name and then moved, so the record's name
             // leads to a different file while the open record still holds the old one.
             writeFile(dir.file("new.csv"), HEADER);
             ASSERT_EQ(rename(dir.file("new.csv").c_str(), path.c_str()), 0);
         },
         true, HEADER},
        {"cut short mid-line", [&torn](const std::string& path) { writeFile(path, HEADER + torn); },
         true, HEADER},
        {"emptied", [](const std::string& path) { writeFile(path, ""); }, true, ""},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::string path = dir.file("record.csv");
        // Each change starts from a fresh file with one line, as the one before may have left it
        // removed, replaced or shortened.
        writeFile(path, HEADER + VALID + "\n");
        PracticeRecord record;
        ASSERT_TRUE(record.open(path, Naming::Exact));
        // Made while the record is open, so it is the append that has to notice it.
        change.make(path);
        const Status appended = record.append(line);
        // A Status counts as true on success, so its negation must match the row's changed flag.
        EXPECT_EQ(!appended, change.changed) << appended.reason();
        if (change.changed) {
            EXPECT_EQ(appended.reason(), PracticeRecord::RECORD_CHANGED);
            // The code lets a caller tell this refusal from a failed write without comparing
            // texts.
            EXPECT_EQ(appended.code(), ErrorCode::Changed);
            EXPECT_EQ(record.unwritten(), 1U) << "the line is kept, written nowhere";
        }
        EXPECT_EQ(readFile(path), change.left);
        // Clears the name for the next row. The result isn't checked, because after the unlinked
        // row there is nothing to remove.
        std::remove(path.c_str());
    }
}

}  // namespace
