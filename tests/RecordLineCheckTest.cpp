// How a record's reader checks a line: the given cell read as the typed line is kept,
// the date read once for a run of lines of one day, and nothing built on the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "DecimalProblems.h"
#include "FractionProblems.h"
#include "NumberKinds.h"
#include "RecordLine.h"
#include "RecordReader.h"
#include "TempDir.h"

namespace {

// Every allocation through operator new in this program, counted while counting is on.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

// The replacements take their memory from malloc and give it back to free, as the
// standard ones may; GCC sees free given what operator new returned and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t /*size*/) noexcept { std::free(memory); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// Allocations made by work().
template <class Work>
long allocationsOf(Work&& work) {
    allocations = 0;
    counting = true;
    work();
    counting = false;
    return allocations;
}

Problem recordProblem(const char* text, int operation) {
    Problem problem;
    if (!readRecordProblem(text, operation, problem)) ADD_FAILURE() << "no problem: " << text;
    return problem;
}

// A kind reads the given cell itself, without the typed line's strings; it must say what
// reading it as a typed line and judging it says, for every form a line can take.
TEST(RecordLineCheckTest, GivenCellsReadAsTypedLinesAreJudged) {
    struct Case {
        const char* problem;
        int operation;
        std::vector<const char*> given;
    };
    const Case cases[] = {
        {"1.25 + 2.5",
         ADDITION,
         {"3.75",
          "3.750",
          "3.7",
          "03.75",
          "+3.75",
          "-3.75",
          ".75",
          "3.",
          "3,75",
          " 3.75",
          "3.75 ",
          "3.75\t",
          "3 .75",
          "3..75",
          "",
          "-",
          ".",
          "1e3",
          "-1000000",
          "-100000",
          "-1000000.0",
          "1234567890123456789",
          "0.000000000000000001",
          "3.75x"}},
        {"0.5 X 0.4", MULTIPLICATION, {"0.2", ".2", "0.20", "0,2", "0", "00.2", "0.2.0"}},
        {"9.6 / 3.2", DIVISION, {"3", "3.0", "3.", "+3", "03", "3 ", "-3"}},
        {"1/2 + 1/3",
         ADDITION,
         {"5/6",   "10/12", "5 / 6", "5/ 6", "5  /6",    " 5/6",    "5/6 ",
          "5/6\t", "0 5/6", "+5/6",  "-5/6", "5/0",      "5/",      "/6",
          "5/6/1", "",      "5",     "0.8",  "-1000000", "-100000", "99999999999999999999/6"}},
        {"1/2 + 1/2", ADDITION, {"1", "1/1", "2/2", "1 0/2", "0 2/2", "1 ", "01"}},
        {"1 1/4 - 1/2", SUBTRACTION, {"3/4", "0 3/4", "6/8", "3/4 ", "3 /4", "0  3/4"}},
        {"3/4 X 2/3",
         MULTIPLICATION,
         {"1/2", "1 1/2", "0 1/2", "1  1/2", "1\t1/2", "2/4", "1 -1/2", "9223372036854775807 1/2",
          "9223372036854775807 2/4"}},
        {"2/3 / 1/6", DIVISION, {"4", "4/1", "3 3/3", "3 6/6", "3 2/2", "8/2", "4 0/1"}},
        {"7/8 / 1/2", DIVISION, {"7/4", "1 3/4", "1 7/4", "0 7/4", "14/8"}},
    };
    for (const Case& c : cases) {
        const Problem problem = recordProblem(c.problem, c.operation);
        for (const char* given : c.given) {
            EXPECT_EQ(problem.givenIsRight(given),
                      problem.kind->ProblemKind::givenIsRight(problem, given))
                << c.problem << " given \"" << given << "\"";
        }
    }
}

// The answer cell is compared with the answer as written, without writing it to a string.
TEST(RecordLineCheckTest, AnswerCellMustBeTheAnswerAsWritten) {
    struct Case {
        const char* problem;
        int operation;
        const char* answer;
        bool written;
    };
    const Case cases[] = {
        {"47 + 38", ADDITION, "85", true},         {"47 + 38", ADDITION, "085", false},
        {"47 + 38", ADDITION, "85 0", false},      {"38 - 47", SUBTRACTION, "-9", true},
        {"17 / 5", DIVISION, "3 2", true},         {"17 / 5", DIVISION, "3", false},
        {"17 / 5", DIVISION, "3  2", false},       {"1.25 + 2.5", ADDITION, "3.75", true},
        {"1.25 + 2.5", ADDITION, "3.750", false},  {"9.6 / 3.2", DIVISION, "3", true},
        {"9.6 / 3.2", DIVISION, "3.0", false},     {"0.5 X 0.4", MULTIPLICATION, "0.2", true},
        {"1/2 + 1/3", ADDITION, "5/6", true},      {"1/2 + 1/3", ADDITION, "10/12", false},
        {"1/2 + 1/2", ADDITION, "1", true},        {"1/2 + 1/2", ADDITION, "1/1", false},
        {"1 1/4 - 1/2", SUBTRACTION, "3/4", true}, {"7/8 / 1/2", DIVISION, "7/4", true},
        {"7/8 / 1/2", DIVISION, "1 3/4", false},
    };
    for (const Case& c : cases) {
        const Problem problem = recordProblem(c.problem, c.operation);
        EXPECT_EQ(problem.isAnswerText(c.answer), c.written) << c.problem << " = " << c.answer;
        EXPECT_EQ(problem.isAnswerText(c.answer), problem.answerText() == c.answer) << c.problem;
    }
}

// One parser over a run of lines keeps the last date it read; each line must read as it
// does alone, whatever came before it.
TEST(RecordLineCheckTest, ParserReadsEachLineAsItReadsAlone) {
    const std::string rest = ",1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2";
    const std::vector<std::string> times = {
        "2026-12-15T21:22:19Z", "2026-12-15T21:22:20Z", "2026-12-15T24:00:00Z",
        "2026-12-15T23:59:59Z", "2026-12-16T00:00:00Z", "2026-02-29T10:00:00Z",
        "2026-02-29T10:00:01Z", "2024-02-29T10:00:00Z", "2024-02-29X10:00:00Z",
        "2024-02-29T10:00:00Z", "2024-02-30T10:00:00Z", "2024-02-29T10:60:00Z",
        "2024-02-29T10:00:00",  "2024-02-29T10:00:00Z", "1969-12-31T23:59:59Z",
        "1970-01-01T00:00:00Z", "9999-12-31T23:59:59Z", "2024-13-01T00:00:00Z",
        "2024-1a-01T00:00:00Z", "2024-02-29T10:00:00Z",
    };
    RecordLineParser parser;
    for (const std::string& time : times) {
        RecordLine alone;
        RecordLine inRun;
        const bool readAlone = parseRecordLine(time + rest, alone);
        ASSERT_EQ(parser.parse(time + rest, inRun), readAlone) << time;
        if (readAlone) {
            EXPECT_EQ(inRun.time, alone.time) << time;
        }
    }
}

// Lines of every kind, some of them skipped: once a line's room has grown, reading and
// checking another builds nothing on the heap, so a record costs the same however long.
TEST(RecordLineCheckTest, CheckingALineAllocatesNothing) {
    const std::string day = "2026-12-15T21:22:19Z,1,1,1,";
    const std::vector<std::string> lines = {
        day + "addition,2,5,1,47 + 38,85,85,right,4.2",
        day + "division,3,10,1,100 / 3 / 2,16 4,16 3,wrong,4.2",
        day + "subtraction,2,5,1,38 - 47,-9,,skip,4.2",
        day + "addition,2,1000000,0,24739.052 + 12854.594,37593.646,37593.646,right,1.0",
        day + "addition,2,1000000,0,24739.052 + 12854.594,37593.646,37593.6460,wrong,1.0",
        day + "division,2,20,0,15.4682 / 17.38,0.89,0.8900,right,1.0",
        day +
            "multiplication,4,1000000,1,266.023 X 132.883 X 807 X 12,342328763.848356,"
            "342328763.848356,right,1.0",
        day + "multiplication,2,1000,0,187/366 X 22/69,2057/12627,4114/25254,wrong,1.0",
        day + "subtraction,2,8,0,1 1/4 - 1/2,3/4,0 3/4,wrong,1.0",
        day + "division,2,8,0,2/3 / 1/6,4,3 2/2,wrong,1.0",
        day + "addition,2,8,0,1/2 + 1/3,5/6,5/6,right,1.0",
        day + "addition,2,8,0,1/2 + 1/3,5/6, 5/6,right,1.0",
        day + "addition,2,8,0,1/2 + 1/3,5/6,5/6,,1.0",
        day +
            "addition,10,1000000,0,10000.001 + 10000.002 + 10000.003 + 10000.004 + "
            "10000.005 + 10000.006 + 10000.007 + 10000.008 + 10000.009 + 10000.010,"
            "100000.055,100000.055,right,1.0",
    };
    // Which of them a lesson could have written: the others are skipped.
    const std::vector<bool> written = {true, true, true, true, false, true,  true,
                                       true, true, true, true, false, false, true};
    RecordLineParser parser;
    RecordLine line;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(parser.parse(lines[i], line), written[i]) << lines[i];
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(allocationsOf([&] { parser.parse(lines[i], line); }), 0) << lines[i];
    }

    // Through the reader: a record of these lines a hundred times over costs no more
    // than one of them once.
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const auto readRecord = [&dir, &lines](int times) {
        std::string file = std::string(RECORD_HEADER) + "\n";
        for (int t = 0; t < times; ++t) {
            for (const std::string& text : lines) file += text + "\n";
        }
        writeFile(dir.file("record.csv"), file);
        Expected<RecordReader> reader = RecordReader::open(dir.file("record.csv"));
        EXPECT_TRUE(static_cast<bool>(reader));
        bool read = false;
        const auto made = allocationsOf([&reader, &read] {
            read = static_cast<bool>(reader->eachLine([](const RecordLine&) {}));
        });
        EXPECT_TRUE(read);
        return made;
    };
    EXPECT_EQ(readRecord(100), readRecord(1));
}

}  // namespace
