/*
 * Checks the text that progressReport makes from a practice record, and how environmentUsesUtf8
 * follows the locale named by the environment. Apart from the locale test, the tests share a
 * fixture: a record is built as text, report() writes it to a file in a temporary directory and
 * runs progressReport on it, and the helpers cut the result into lines, tokens and grid cells.
 * Many expected strings are compared to the last blank, so a change of wording or column width in
 * the report shows up here. The time zone counts as input too, because days are local: the fixture
 * sets UTC, and one test puts another zone over it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FactFluency.h"
#include "PracticeRecord.h"
#include "ProgressReport.h"
#include "ScopedEnv.h"
#include "SmallRecord.h"
#include "TempDir.h"

namespace {

// The records below are built from this string while the program starts up, FACTS_RECORD among
// them, so it has to stay above them in this file: objects of one file are initialized in the
// order they are written.
const std::string HEADER = std::string(RECORD_HEADER) + "\n";

// A plain copy of what progressReport returned, so that a test can compare the text and the reason
// without first asking whether there is a report.
struct Report {
    bool made;
    // Empty when made is false.
    std::string out;
    std::string reason;  // why there is no report
};

// GoogleTest builds a new fixture object for each test, so no test sees the record file of
// another.
class ProgressReportTest : public ::testing::Test {
  protected:
    // Repeated calls in one test use the same path, so they count on writeFile replacing what the
    // call before had written.
    Report report(const std::string& content, BarStyle bars = BarStyle::Ascii,
                  int fluentSeconds = DEFAULT_FLUENT_SECONDS) {
        writeFile(path(), content);
        const Expected<std::string> text = progressReport(path(), bars, fluentSeconds);
        // The text is taken out only when there is one. The reason is read in both cases and is
        // expected to be empty after a success.
        return {static_cast<bool>(text), text ? *text : "", text.reason()};
    }
    std::string path() const { return dir_.file("record.csv"); }

    TempDir dir_;
    // With this zone the local day of an answer is the date written in its time stamp, whatever
    // zone the machine is set to.
    ScopedEnv utc_{"TZ", "UTC0"};
};

// Blank lines are kept as empty strings, and gridCell and the test of missed problems use them as
// the end of a block. The newline that closes the text adds no line after it.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Splits at runs of blanks, so a comparison of tokens ignores column widths. A blank line gives an
// empty vector.
std::vector<std::string> tokensOf(const std::string& line) {
    std::vector<std::string> tokens;
    std::istringstream in(line);
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

// The line of the report that starts with start, or "" when there is none.
std::string lineStarting(const std::string& text, const std::string& start) {
    // The first match wins, which matters where a table row and a grid title open with the same
    // word. A line shorter than start can't match, since compare then sees strings of different
    // lengths.
    for (const std::string& line : linesOf(text)) {
        if (line.compare(0, start.size(), start) == 0) return line;
    }
    return "";
}

// Counts the bytes that are not of the form 10xxxxxx, which in UTF-8 only continue a character.
// The full block is three bytes and counts once. For the characters used in these reports that
// equals the columns on the screen; wide or combining ones would need more.
std::size_t codePoints(const std::string& line) {
    std::size_t count = 0;
    for (const char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// Zero or fewer times gives an empty string.
std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// The 11 questions agree with the other tests of this record: 7 + 2 + 2 in the table rows, and 4 +
// 4 + 3 on the daily bars. The time line is cut after the 15 characters of its label, so the
// padding before the value is checked as well.
TEST_F(ProgressReportTest, TotalsCountRoundsQuestionsDaysAndTime) {
    const Report r = report(SMALL_RECORD);
    EXPECT_TRUE(r.made);
    EXPECT_EQ(r.reason, "");
    EXPECT_EQ(tokensOf(lineStarting(r.out, "Rounds:")), (std::vector<std::string>{"Rounds:", "4"}));
    EXPECT_EQ(tokensOf(lineStarting(r.out, "Questions:")),
              (std::vector<std::string>{"Questions:", "11"}));
    EXPECT_EQ(tokensOf(lineStarting(r.out, "First day:")),
              (std::vector<std::string>{"First", "day:", "2026-03-02"}));
    EXPECT_EQ(tokensOf(lineStarting(r.out, "Last day:")),
              (std::vector<std::string>{"Last", "day:", "2026-03-05"}));
    // 159.5 s of answering, rounded to the second.
    EXPECT_EQ(lineStarting(r.out, "Time answering:").substr(15), "  2 min 40 s");
    // One line takes the singular; the test of empty records covers the plural.
    EXPECT_EQ(lineStarting(r.out, "1 line"), "1 line skipped.");
}

TEST_F(ProgressReportTest, ARoundEndsWhenItsNumberChangesItsQuestionsGoBackOrAStopCame) {
    // Builds one record line for the question 1 + 1. The given answer follows from the result: 2
    // when right, 3 when wrong, empty for a skip or a stop. The time stamp is the same on each
    // line, so the rounds can't be told apart by time.
    auto at = [](int round, int question, int attempt, const char* result) {
        const bool judged = std::strcmp(result, "right") == 0 || std::strcmp(result, "wrong") == 0;
        const char* given = std::strcmp(result, "right") == 0 ? "2" : judged ? "3" : "";
        return "2026-03-02T09:00:00Z," + std::to_string(round) + "," + std::to_string(question) +
               "," + std::to_string(attempt) + ",addition,2,1,0,1 + 1,2," + given + "," + result +
               ",1.0\n";
    };
    struct Case {
        std::string lines;
        const char* rounds;
        const char* why;
    };
    // In the first case the question numbers run 1, 1, 2, 2 and don't fall, so it is one round. In
    // the third they run 1, 2, 1, and the step back to 1 opens a second round although the round
    // number stays 1.
    const Case cases[] = {
        {at(1, 1, 1, "wrong") + at(1, 1, 2, "right") + at(1, 2, 1, "skip") + at(1, 2, 1, "right"),
         "1", "repeats and a skipped new question stay in the round"},
        {at(1, 1, 1, "right") + at(2, 1, 1, "right") + at(3, 1, 1, "right"), "3", "round numbers"},
        {at(1, 1, 1, "right") + at(1, 2, 1, "right") + at(1, 1, 1, "right"), "2",
         "a new run after one that ended without a stop"},
        {at(1, 1, 1, "right") + at(1, 2, 1, "stop") + at(1, 1, 1, "right"), "2",
         "a new run after a stop"},
        {at(1, 1, 1, "stop") + at(1, 1, 1, "right"), "1",
         "a stop at the first question is no round"},
        {at(1, 1, 1, "skip") + at(1, 1, 1, "skip") + at(1, 1, 1, "stop") + at(1, 1, 1, "right"),
         "1", "nor are skips alone"},
    };
    // If the report lacked the line, the tokens would be empty and the comparison would fail, so a
    // missing count can't pass unnoticed.
    for (const Case& c : cases) {
        EXPECT_EQ(tokensOf(lineStarting(report(HEADER + c.lines).out, "Rounds:")),
                  (std::vector<std::string>{"Rounds:", c.rounds}))
            << c.why;
    }
}

TEST_F(ProgressReportTest, TableGivesSharesSkipsAndMedianPerOperationAndLevel) {
    const Report r = report(SMALL_RECORD);
    struct Row {
        const char* start;
        std::vector<std::string> tokens;
    };
    // The columns are operation, terms, places, level, questions, share right at the first
    // attempt, skips and median. For addition, 57% is 4 of 7, while the median is over six right
    // answers: it takes in those given at a later attempt. The 2.25 is shown as 2.3.
    const Row rows[] = {
        // Six right answers: 1.0 2.0 2.0 2.5 3.0 4.0; the median lies halfway, 2.25.
        {"addition ", {"addition", "2", "-", "2", "7", "57%", "1", "2.3", "s"}},
        {"multiplication ", {"multiplication", "2", "-", "3", "2", "50%", "1", "5.0", "s"}},
        {"division ", {"division", "2", "-", "1", "2", "50%", "0", "7.5", "s"}},
    };
    // A grid title such as "multiplication facts:" also begins with the operation and a blank. The
    // table stands before the grids, so the first match is the table row.
    for (const Row& row : rows) EXPECT_EQ(tokensOf(lineStarting(r.out, row.start)), row.tokens);
    // Table order: operation, then level.
    EXPECT_LT(r.out.find("addition "), r.out.find("multiplication "));
    // find gives npos for a missing text, and npos is larger than any position, so these
    // comparisons rely on the row checks above to show that the rows exist.
    EXPECT_LT(r.out.find("multiplication "), r.out.find("division "));
}

TEST_F(ProgressReportTest, RowsTellLessonsApartByTermsAndPlaces) {
    // The operation field says just subtraction or division. What makes a row decimal or fraction,
    // and the number of places, shows in the problem text: 5.000 - 1.500 is a row of 3 places
    // although its answer 3.5 has one.
    const std::string record =
        HEADER +
        // Decimal subtraction with tenths and with thousandths, of two and of three terms.
        "2026-03-02T09:00:00Z,1,1,1,subtraction,2,1,0,5.0 - 1.5,3.5,3.5,right,2.0\n"
        "2026-03-02T09:01:00Z,1,1,1,subtraction,2,1,0,5.000 - 1.500,3.5,3.4,wrong,3.0\n"
        "2026-03-02T09:02:00Z,1,1,1,subtraction,3,1,0,5.0 - 1.5 - 1.0,2.5,2.5,right,4.0\n"
        // A fraction division missed twice: the list shows it as the lesson did.
        "2026-03-02T09:03:00Z,1,1,1,division,2,2,0,1/3 / 1/2,2/3,1/2,wrong,5.0\n"
        "2026-03-02T09:04:00Z,1,1,2,division,2,2,0,1/3 / 1/2,2/3,3/2,wrong,5.0\n";
    const std::string out = report(record).out;
    const std::size_t table = out.find("\nOperation");
    // Without this stop, npos + 1 would wrap to 0 and the comparison below would run on the wrong
    // part of the text.
    ASSERT_NE(table, std::string::npos) << out;
    // The piece starts after the newline at table and has the length from table to the blank line,
    // so it ends with the newline of the last row. That is why the expected text ends in a newline
    // too.
    EXPECT_EQ(out.substr(table + 1, out.find("\n\n", table) - table),
              "Operation           Terms Places   Level Questions Right Skips     Median\n"
              "                                                   first            right\n"
              "decimal subtraction     2      1       1         1  100%     0      2.0 s\n"
              "decimal subtraction     2      3       1         1    0%     0          -\n"
              "decimal subtraction     3      1       1         1  100%     0      4.0 s\n"
              "fraction division       2      -       2         1    0%     0          -\n");
    // The table counts the fraction division as one question, but the list counts its two wrong
    // attempts. The division sign, two bytes in UTF-8, appears even though this report uses ASCII
    // bars: the style governs the bars, not this sign.
    EXPECT_NE(out.find("Missed most often (times, problem):\n"
                       "     2  1/3 \xC3\xB7 1/2\n"
                       "     1  5.000 - 1.500\n"),
              std::string::npos)
        << out;
}

TEST_F(ProgressReportTest, MedianOfAnOddCountAndOfSlowAnswers) {
    // The times are written out of order, so the report can't take the middle one as it comes.
    // Sorted they are 1.0, 2.0, 90.0, 95.5 and 200.0, and the third is the median.
    std::string record = HEADER;
    // Right answers of 1.0, 2.0, 90.0 (past the array of fast times), 95.5 and 200.0 s.
    for (const char* seconds : {"90.0", "1.0", "200.0", "2.0", "95.5"}) {
        record += std::string("2026-03-02T09:00:00Z,1,1,1,addition,2,1,0,1 + 1,2,2,right,") +
                  seconds + "\n";
    }
    EXPECT_EQ(tokensOf(lineStarting(report(record).out, "addition ")),
              (std::vector<std::string>{"addition", "2", "-", "1", "5", "100%", "0", "90.0", "s"}));
    // A sixth time makes the count even: the median is halfway between 90.0 and 95.5, which is
    // 92.75 and is shown as 92.8.
    record += "2026-03-02T09:00:00Z,1,1,1,addition,2,1,0,1 + 1,2,2,right,300.0\n";
    EXPECT_EQ(tokensOf(lineStarting(report(record).out, "addition ")),
              (std::vector<std::string>{"addition", "2", "-", "1", "6", "100%", "0", "92.8", "s"}));
    // A group with no right answer has no median.
    EXPECT_EQ(
        tokensOf(lineStarting(
            report(HEADER + "2026-03-02T09:00:00Z,1,1,1,division,2,1,0,7 / 2,3 1,3 0,wrong,9.0\n")
                .out,
            "division ")),
        (std::vector<std::string>{"division", "2", "-", "1", "1", "0%", "0", "-"}));
}

TEST_F(ProgressReportTest, PastTheBoundOfDifferentTimesATimeCountsAsTheNearestKept) {
    // 4096 different times from 60.0 s in steps of a tenth, the most a group keeps; then
    // 4097 answers of 1000.0 s, which count as the slowest kept, 469.5 s, and hold the
    // middle of the 8193.
    std::string record = HEADER;
    // Takes the time in whole tenths so that no floating-point rounding gets into the record: 605
    // is written as 60.5 and 10000 as 1000.0.
    const auto right = [&record](int tenths) {
        record += "2026-03-02T09:00:00Z,1,1,1,addition,2,1,0,1 + 1,2,2,right," +
                  std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "\n";
    };
    // The last of these is 600 + 4095 = 4695 tenths, the 469.5 s expected below.
    for (int i = 0; i < 4096; ++i) right(600 + i);
    // One more than the 4096 before, so the middle, the 4097th of 8193, falls among these. Kept at
    // their own time they would give 1000.0, and left out they would give 264.8; the expected
    // 469.5 comes from neither.
    for (int i = 0; i < 4097; ++i) right(10000);
    EXPECT_EQ(
        tokensOf(lineStarting(report(record).out, "addition ")),
        (std::vector<std::string>{"addition", "2", "-", "1", "8193", "100%", "0", "469.5", "s"}));
}

// Each bar is checked with its padding, so a bar has to fill 40 cells whatever its share. In
// Unicode the third case is 13 full cells, one partial cell and 26 blanks.
TEST_F(ProgressReportTest, BarsPerDayInAsciiAndUnicode) {
    struct Case {
        BarStyle style;
        std::vector<std::string> bars;
    };
    // 3 of 4, 2 of 4 and 1 of 3 right at the first attempt, on bars of 40 cells; a third
    // of 40 cells is 13 and a quarter of the next.
    const Case cases[] = {
        {BarStyle::Ascii,
         {std::string(30, '#') + std::string(10, ' '), std::string(20, '#') + std::string(20, ' '),
          std::string(13, '#') + std::string(27, ' ')}},
        {BarStyle::Unicode,
         {repeat("█", 30) + std::string(10, ' '), repeat("█", 20) + std::string(20, ' '),
          repeat("█", 13) + "▎" + std::string(26, ' ')}},
    };
    const char* days[] = {"2026-03-02 ", "2026-03-03 ", "2026-03-05 "};
    const std::vector<std::string> shares[] = {
        {"75%", "of", "4"}, {"50%", "of", "4"}, {"33%", "of", "3"}};
    for (const Case& c : cases) {
        const Report r = report(SMALL_RECORD, c.style);
        for (int d = 0; d < 3; ++d) {
            const std::string line = lineStarting(r.out, days[d]);
            // A Unicode cell is three bytes, so the size of this string is in bytes, not columns.
            // The line is cut by the same measure, which keeps the two in step.
            const std::string start = days[d] + c.bars[static_cast<std::size_t>(d)];
            // This has to stop the test on a mismatch: when the line is missing or short,
            // substr(start.size()) on the next line would throw.
            ASSERT_EQ(line.substr(0, start.size()), start) << days[d];
            EXPECT_EQ(tokensOf(line.substr(start.size())), shares[d]) << days[d];
        }
        // The whole report is looked at, not just the bars, so a character beyond ASCII in a title
        // or legend would fail here too.
        if (c.style == BarStyle::Ascii) {
            for (const char ch : r.out) ASSERT_EQ(static_cast<unsigned char>(ch) & 0x80, 0);
        }
    }
}

TEST_F(ProgressReportTest, OnlyTheLastFourteenDaysGetABar) {
    std::string record = HEADER;
    for (int day = 1; day <= 20; ++day) {
        // A line is about 60 characters long, and snprintf is given the size of the buffer, so a
        // longer one would be cut, not written past the end.
        char line[128];
        std::snprintf(line, sizeof line,
                      "2026-04-%02dT10:00:00Z,1,1,1,addition,2,1,0,1 + 1,2,2,right,1.0\n", day);
        record += line;
    }
    const std::string out = report(record).out;
    // Fourteen days ending with the 20th begin on the 7th, so the 6th is the newest day without a
    // bar and the 7th the oldest with one. The last check asks for the oldest first.
    EXPECT_EQ(lineStarting(out, "2026-04-06 "), "");
    EXPECT_NE(lineStarting(out, "2026-04-07 "), "");
    EXPECT_NE(lineStarting(out, "2026-04-20 "), "");
    EXPECT_LT(out.find("2026-04-07 "), out.find("2026-04-20 "));
}

TEST_F(ProgressReportTest, DaysAreLocalCalendarDays) {
    // Both answers come at 22:30 UTC. In January that is 23:30 on the same day; in July it is
    // 00:30 on the next, so the second answer belongs to 2 July.
    const std::string record = HEADER +
                               "2026-01-01T22:30:00Z,1,1,1,addition,2,1,0,1 + 1,2,2,right,1.0\n"
                               "2026-07-01T22:30:00Z,1,2,1,addition,2,1,0,1 + 2,3,3,right,1.0\n";
    // Central Europe: an hour ahead in winter, two in summer.
    const ScopedEnv europe("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // The inner zone has to be set before this call, since the report works out the days while it
    // is being made.
    const std::string out = report(record).out;
    EXPECT_EQ(tokensOf(lineStarting(out, "First day:")).back(), "2026-01-01");
    EXPECT_EQ(tokensOf(lineStarting(out, "Last day:")).back(), "2026-07-02");
    EXPECT_NE(lineStarting(out, "2026-07-02 "), "");
}

TEST_F(ProgressReportTest, MissedProblemsMostOftenFirstTiesInTextOrder) {
    // Pairs of count and problem in one flat list. Ties are in byte order, not by number: 12 + 9
    // comes before 5 + 5 because '1' sorts before '5', and 9 + 9 before 9 / 2 because '+' sorts
    // before '/'.
    const std::vector<std::string> missed = {"3", "6 X 7", "1", "12 + 9", "1", "17 + 18",
                                             "1", "5 + 5", "1", "9 + 9",  "1", "9 / 2"};
    const std::vector<std::string> lines = linesOf(report(SMALL_RECORD).out);
    auto at = std::find(lines.begin(), lines.end(), "Missed most often (times, problem):");
    ASSERT_NE(at, lines.end());
    std::vector<std::string> shown;
    // The list runs from the line after its title to the next blank line or the end of the report.
    for (++at; at != lines.end() && !at->empty(); ++at) {
        const std::vector<std::string> tokens = tokensOf(*at);
        shown.push_back(tokens[0]);
        std::string problem;
        // Joins the tokens again with single blanks, which drops the padding between the count and
        // the problem.
        for (std::size_t i = 1; i < tokens.size(); ++i) problem += (i > 1 ? " " : "") + tokens[i];
        shown.push_back(problem);
    }
    EXPECT_EQ(shown, missed);

    // Of twelve problems, missed 1 to 12 times, the ten missed most are shown.
    std::string record = HEADER;
    // Problem k + 1 is missed k times, so its count can be read off its first number. With ten
    // shown, the counts 12 down to 3 appear, and 2 and 1 don't.
    for (int k = 1; k <= 12; ++k) {
        const std::string problem = std::to_string(k) + " + 1";
        const std::string answer = std::to_string(k + 1);
        for (int attempt = 1; attempt <= k; ++attempt) {
            record += "2026-03-02T09:00:00Z,1,1," + std::to_string(attempt) + ",addition,2,2,0," +
                      problem + "," + answer + ",0,wrong,1.0\n";
        }
    }
    const std::string out = report(record).out;
    // The count is set to the right in six columns with two blanks after it. Matching the blanks
    // as well keeps a search for 2 from finding the line of 12.
    EXPECT_EQ(tokensOf(lineStarting(out, "    12  ")),
              (std::vector<std::string>{"12", "12", "+", "1"}));
    EXPECT_EQ(tokensOf(lineStarting(out, "     3  ")),
              (std::vector<std::string>{"3", "3", "+", "1"}));
    EXPECT_EQ(lineStarting(out, "     2  "), "");
    EXPECT_LT(out.find("    12  "), out.find("     3  "));
}

TEST_F(ProgressReportTest, AdviceNamesTheWeakestOperationAndLevel) {
    // count questions of an operation and level, the first right ones right.
    auto lessons = [](const char* operation, int level, const char* problem, const char* answer,
                      const char* wrong, int count, int right) {
        std::string text;
        // The right answers come first, but their order is of no matter to the share: count 12 and
        // right 6 give 50%.
        for (int i = 0; i < count; ++i) {
            text += std::string("2026-03-02T09:00:00Z,1,1,1,") + operation + ",2," +
                    std::to_string(level) + ",0," + problem + "," + answer + "," +
                    (i < right ? answer : wrong) + "," + (i < right ? "right" : "wrong") + ",2.0\n";
        }
        return text;
    };
    struct Case {
        std::string record;
        const char* advice;
    };
    // The cases sit on the bounds. Nine questions are one too few for advice; 17 of 20 is exactly
    // 85% and still counts as good enough. In the last, 10 of 12 is 83%, and the sentence would
    // take 81 columns on one line, so it breaks before the bracket.
    const Case cases[] = {
        {HEADER + lessons("addition", 1, "1 + 1", "2", "3", 9, 0),
         "Advice: answer 10 questions of one row of the table for advice."},
        {HEADER + lessons("addition", 1, "1 + 1", "2", "3", 10, 9) +
             lessons("division", 4, "7 / 2", "3 1", "3 0", 20, 17),
         "Advice: every row of 10 questions or more is 85% right or more: move up a level."},
        // Subtraction and division share the lowest share among ten or more questions;
        // the first in the table is named. Multiplication is weaker, but on too few.
        {HEADER + lessons("addition", 1, "1 + 1", "2", "3", 10, 10) +
             lessons("subtraction", 4, "9 - 4", "5", "4", 12, 6) +
             lessons("multiplication", 2, "3 X 4", "12", "7", 5, 0) +
             lessons("division", 9, "7 / 2", "3 1", "3 0", 12, 6),
         "Practise next: subtraction, 2 terms, level 4 (50% right at the first attempt)."},
        {HEADER + lessons("division", 1000000, "32768 / 3", "10922 2", "10922 1", 12, 10) +
             lessons("division", 2, "7 / 2", "3 1", "3 0", 11, 10),
         "Practise next: division, 2 terms, level 1000000\n(83% right at the first attempt)."},
    };
    for (const Case& c : cases) {
        const std::string out = report(c.record).out;
        // Makes sure that size() - 2 below can't wrap around.
        ASSERT_GT(out.size(), 2u);
        // Takes what follows the last blank line, which is the advice. The added newline means
        // that the report has to end with exactly one.
        EXPECT_EQ(out.substr(out.rfind("\n\n", out.size() - 2) + 2), c.advice + std::string("\n"));
    }
}

TEST_F(ProgressReportTest, NoLineIsWiderThanEightyColumns) {
    // Ten of the largest terms used here, plain and with three decimal places, make problems that
    // don't fit on one line of the list.
    const std::string longSum = "32768" + repeat(" + 32768", 9);
    const std::string longDecimalSum = "32768.000" + repeat(" + 32768.000", 9);
    std::string record = HEADER;
    // Addition gets 11 of 12 right, 92%, and decimal multiplication 10 of 12, 83%. That makes
    // multiplication the weaker, and its name with terms, places and level gives a long sentence
    // of advice.
    for (int i = 0; i < 12; ++i) {
        record += "2026-03-02T09:00:00Z,2147483647,10,1,addition,10,1000000,2," + longSum +
                  ",327680," + std::string(i < 11 ? "327680,right" : "-2147483648,wrong") +
                  ",999999.9\n";
        record +=
            "2026-03-02T09:00:00Z,1,1,1,multiplication,2,1000000,2,32768.000 X 32768.000,"
            "1073741824," +
            std::string(i < 10 ? "1073741824,right" : "1,wrong") + ",999999.9\n";
    }
    // Missed on its only question, but a single question is too few for advice, so it doesn't take
    // the place of multiplication there.
    record += "2026-03-02T09:00:00Z,1,1,1,addition,10,1000000,2," + longDecimalSum +
              ",327680,0,wrong,1.0\n";
    // With the answers of 2 March this makes more days than the fourteen that get a bar.
    for (int day = 1; day <= 28; ++day) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "2026-02-%02dT10:00:00Z,1,1,1,subtraction,2,999999,0,1 - 7,-6,-6,right,1.0\n",
                      day);
        record += line;
    }
    // Not a line of a record, so the report also has to carry its note of skipped lines.
    record += "torn\n";
    for (const BarStyle style : {BarStyle::Ascii, BarStyle::Unicode}) {
        const std::string out = report(record, style).out;
        // The long problems go on under themselves, and so does the advice.
        EXPECT_NE(out.find("     1  32768 + 32768 + 32768 + 32768 + 32768 + 32768 + 32768 + 32768 "
                           "+ 32768\n        + 32768\n"),
                  std::string::npos)
            << out;
        // The problem breaks before a plus sign and goes on under its first term. Six decimal
        // terms reach column 77; a seventh would reach 89.
        EXPECT_NE(out.find("     1  32768.000 + 32768.000 + 32768.000 + 32768.000 + 32768.000 + "
                           "32768.000\n        + 32768.000 + 32768.000 + 32768.000 + 32768.000\n"),
                  std::string::npos);
        EXPECT_NE(out.find("\nPractise next: decimal multiplication, 2 terms, 3 places, level "
                           "1000000\n(83% right at the first attempt).\n"),
                  std::string::npos);
        // Columns are counted in characters here, because a Unicode bar line has far more than 80
        // bytes.
        for (const std::string& line : linesOf(out)) EXPECT_LE(codePoints(line), 80u) << line;
    }
}

TEST_F(ProgressReportTest, GroupsPastTheBoundAreLeftOutAndSaidSo) {
    // One line for each of 25,002 levels: the table keeps the first 25,000 groups.
    std::string record = HEADER;
    // The levels rise from 1, so the groups kept are levels 1 to 25000 and the two left out are
    // 25001 and 25002.
    for (int level = 1; level <= 25002; ++level) {
        record += "2026-03-02T09:00:00Z,1,1,1,addition,2," + std::to_string(level) +
                  ",0,1 + 1,2,2,right,1.0\n";
    }
    const Report r = report(record);
    // The total still counts the answers of the groups left out; the bound touches the table
    // alone.
    EXPECT_NE(r.out.find("Questions:       25002\n"), std::string::npos);
    // The blank after the level makes sure that the whole number is matched.
    EXPECT_NE(r.out.find("addition           2      -   25000 "), std::string::npos);
    EXPECT_EQ(r.out.find("addition           2      -   25001 "), std::string::npos);
    EXPECT_NE(r.out.find("\n2 lines of groups past the first 25000 left out of the table.\n"),
              std::string::npos);
}

// Facts over two days; the standings were worked out by hand.
const std::string FACTS_RECORD =
    HEADER +
    // 2026-03-02
    "2026-03-02T09:00:00Z,1,1,1,multiplication,2,3,0,7 X 8,56,56,right,2.0\n"
    "2026-03-02T09:00:10Z,1,2,1,multiplication,2,3,0,3 X 4,12,12,right,2.0\n"
    "2026-03-02T09:00:20Z,1,3,1,multiplication,2,3,0,6 X 7,42,48,wrong,2.0\n"
    "2026-03-02T09:00:30Z,1,3,2,multiplication,2,3,0,6 X 7,42,42,right,2.0\n"
    "2026-03-02T09:00:40Z,1,4,1,multiplication,2,3,0,9 X 2,18,18,right,1.0\n"
    "2026-03-02T09:00:50Z,1,5,1,multiplication,2,3,0,2 X 5,10,10,right,1.0\n"
    "2026-03-02T09:01:00Z,1,6,1,multiplication,2,3,0,2 X 5,10,10,right,1.0\n"
    "2026-03-02T09:01:10Z,1,7,1,multiplication,2,3,0,10 X 10,100,100,right,1.0\n"
    "2026-03-02T09:01:20Z,1,8,1,multiplication,2,3,0,12 X 3,36,36,right,1.0\n"
    "2026-03-02T09:01:30Z,1,9,1,multiplication,2,3,0,5 X 5,25,,stop,1.0\n"
    "2026-03-02T09:02:00Z,2,1,1,subtraction,2,2,0,17 - 9,8,8,right,1.0\n"
    "2026-03-02T09:02:10Z,2,2,1,subtraction,2,2,0,15 - 8,7,6,wrong,1.0\n"
    "2026-03-02T09:02:20Z,2,3,1,division,2,10,0,56 / 8,7 0,7 0,right,2.0\n"
    "2026-03-02T09:02:30Z,2,4,1,division,2,10,0,27 / 9,3 0,2 0,wrong,2.0\n"
    "2026-03-02T09:02:40Z,2,5,1,addition,2,2,0,17 + 18,35,35,right,1.0\n"
    "2026-03-02T09:02:50Z,2,6,1,addition,2,1,0,1.0 + 1.0,2,2,right,1.0\n"
    // 2026-03-03
    "2026-03-03T09:00:00Z,1,1,1,multiplication,2,3,0,7 X 8,56,56,right,2.5\n"
    "2026-03-03T09:00:10Z,1,2,1,multiplication,2,3,0,3 X 4,12,12,right,5.0\n"
    "2026-03-03T09:00:20Z,1,3,1,multiplication,2,3,0,9 X 2,18,,skip,1.0\n"
    "2026-03-03T09:01:00Z,2,1,1,subtraction,2,2,0,17 - 9,8,8,right,3.0\n";

// The sign at row a, column b of the grid whose first line starts with start: the
// character under the last digit of b in the grid's header, on the line that the number
// a opens; '?' when there is none.
char gridCell(const std::string& text, const std::string& start, int a, int b) {
    const std::vector<std::string> lines = linesOf(text);
    auto at = std::find_if(lines.begin(), lines.end(), [&start](const std::string& line) {
        return line.compare(0, start.size(), start) == 0;
    });
    // The distance is 0 when no title matches and 1 when the title is the last line. In both cases
    // there is no header line to step to.
    if (lines.end() - at < 2) return '?';
    const std::string header = *++at;
    // The empty body is meant: the condition does the stepping. The ruler under the header begins
    // with dashes, so it can't be taken for a row. The test for no tokens has to come before
    // front(), which needs at least one.
    while (++at != lines.end() && !at->empty() &&
           (tokensOf(*at).empty() || tokensOf(*at).front() != std::to_string(a))) {
    }
    if (at == lines.end() || at->empty()) return '?';
    // Counts the numbers met so far in the header, so b is found by its place in the line, not by
    // a fixed column width.
    int column = 0;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(header[i])) != 0;
        // A number is counted at its last digit, since the signs are set to the right: in 10 the
        // '1' is passed over and the '0' counts as the tenth number.
        const bool last = digit && (i + 1 == header.size() ||
                                    std::isdigit(static_cast<unsigned char>(header[i + 1])) == 0);
        // column goes up only when last is true. A row shorter than the header gives '?' and isn't
        // read past its end.
        if (last && ++column == b) return i < at->size() ? (*at)[i] : '?';
    }
    return '?';
}

TEST_F(ProgressReportTest, FactsGridShowsEachFactAtRowAColumnB) {
    // Uses the default time for a fluent answer, which the legend expected below shows to be 3
    // seconds.
    const std::string out = report(FACTS_RECORD).out;
    EXPECT_EQ(out.find("skipped"), std::string::npos) << out;
    // The title agrees with the signs: one '#' at 7 X 8, and four on their way at 2 X 5, 3 X 4, 9
    // X 2 and 10 X 10. The answer to 12 X 3 shows nowhere, since the grid ends at 10.
    const std::string multiplication =
        "\n\nmultiplication facts: 1 of 100 fluent, 4 on their way\n"
        " a \\ b |  1  2  3  4  5  6  7  8  9 10   row a, column b: a X b\n"
        " ------+------------------------------\n"
        "     1 |  .  .  .  .  .  .  .  .  .  .\n"
        "     2 |  .  .  .  .  +  .  .  .  .  .\n"
        "     3 |  .  .  .  -  .  .  .  .  .  .\n"
        "     4 |  .  .  .  .  .  .  .  .  .  .\n"
        "     5 |  .  .  .  .  .  .  .  .  .  .\n"
        "     6 |  .  .  .  .  .  .  .  .  .  .\n"
        "     7 |  .  .  .  .  .  .  .  #  .  .\n"
        "     8 |  .  .  .  .  .  .  .  .  .  .\n"
        "     9 |  .  -  .  .  .  .  .  .  .  .\n"
        "    10 |  .  .  .  .  .  .  .  .  .  +\n"
        "# fluent: right within 3 s on two days  + fast once  - learning  . new\n\n";
    EXPECT_NE(out.find(multiplication), std::string::npos) << out;
    // The grid of subtraction or division has the answer in its rows.
    for (const char* header :
         {"subtraction facts: 1 of 100 fluent, 0 on their way\n"
          " a \\ b |  1  2  3  4  5  6  7  8  9 10   row a, column b: (a + b) - b\n",
          "division facts: 0 of 100 fluent, 1 on their way\n"
          " a \\ b |  1  2  3  4  5  6  7  8  9 10   row a, column b: (a X b) / b\n"}) {
        // These rows hold the answer and not the first number of the problem: 17 - 9 is at row 8,
        // column 9, and 56 / 8 at row 7, column 8.
        EXPECT_NE(out.find(header), std::string::npos) << header;
    }
    // The grids follow the table, in the order of the operations; no addition is a fact.
    EXPECT_LT(out.find("\nOperation"), out.find("\nsubtraction facts:"));
    EXPECT_LT(out.find("\nsubtraction facts:"), out.find("\nmultiplication facts:"));
    EXPECT_LT(out.find("\nmultiplication facts:"), out.find("\ndivision facts:"));
    EXPECT_EQ(out.find("addition facts"), std::string::npos) << out;

    struct Count {
        int seconds;
        const char* line;
    };
    // The same record under other times. At 6 s the 5.0 s answer to 3 X 4 is in time, so it
    // becomes the second fluent product. At 2 s the second answer to 7 X 8, 2.5 s, is too slow,
    // which leaves none fluent and five on their way. At 60 s nothing more is gained than at 6,
    // because what is lacking then is a second day, not speed.
    const Count counts[] = {
        {3, "subtraction facts: 1 of 100 fluent, 0 on their way"},
        {3, "division facts: 0 of 100 fluent, 1 on their way"},
        {6, "subtraction facts: 1 of 100 fluent, 0 on their way"},
        {6, "multiplication facts: 2 of 100 fluent, 3 on their way"},
        {2, "subtraction facts: 0 of 100 fluent, 1 on their way"},
        {2, "multiplication facts: 0 of 100 fluent, 5 on their way"},
        {60, "multiplication facts: 2 of 100 fluent, 3 on their way"},
    };
    for (const Count& c : counts) {
        // Cuts at the colon, so the search is for the title without its numbers and a wrong count
        // shows up as a difference between the two lines.
        const std::string start = std::string(c.line).substr(0, std::string(c.line).find(':'));
        EXPECT_EQ(lineStarting(report(FACTS_RECORD, BarStyle::Ascii, c.seconds).out, start), c.line)
            << c.seconds << " s";
    }

    struct Cell {
        int seconds;
        const char* grid;
        int a, b;
        char sign;
        const char* why;
    };
    // A time equal to the limit is in time: 17 - 9 took 3.0 s the second day and is fluent at 3
    // but not at 2. A fact that has not been right at a first attempt stays new, while one that
    // was and then came slow or skipped is learning.
    const Cell cells[] = {
        {3, "multiplication", 7, 8, '#', "7 X 8 right in time on two days"},
        {3, "multiplication", 8, 7, '.', "8 X 7 is another fact"},
        {3, "multiplication", 3, 4, '-', "3 X 4 took 5 s the second day: learning"},
        {6, "multiplication", 3, 4, '#', "5 s is in time for 6"},
        {6, "multiplication", 2, 5, '+', "2 X 5 right in time twice, but on one day"},
        {6, "multiplication", 6, 7, '.', "6 X 7 right only at the second attempt: new"},
        {6, "multiplication", 9, 2, '-', "9 X 2 skipped last, right before: learning"},
        {3, "multiplication", 10, 10, '+', "10 X 10 in time on one day: fast once"},
        {6, "multiplication", 5, 5, '.', "a stop is no attempt"},
        {3, "subtraction", 8, 9, '#', "17 - 9, the second time in 3.0 s"},
        {2, "subtraction", 8, 9, '-', "3.0 s is not in time for 2"},
        {3, "subtraction", 7, 8, '.', "15 - 8 answered wrong: new"},
        {3, "division", 7, 8, '+', "56 / 8 right in time once"},
        {3, "division", 3, 9, '.', "27 / 9 answered wrong: new"},
        {3, "division", 9, 3, '.', "27 / 3 never asked"},
    };
    for (const Cell& c : cells) {
        const std::string text = report(FACTS_RECORD, BarStyle::Ascii, c.seconds).out;
        EXPECT_EQ(gridCell(text, std::string(c.grid) + " facts:", c.a, c.b), c.sign)
            << c.grid << " row " << c.a << " column " << c.b << ": " << c.why;
    }

    // The longest fluency time makes the longest legend.
    for (const std::string& line :
         linesOf(report(FACTS_RECORD, BarStyle::Ascii, MAX_FLUENT_SECONDS).out)) {
        // Bytes will do for columns here, since these lines are plain ASCII.
        EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST_F(ProgressReportTest, EmptyRecordsSaySoAndErrorsGiveTheReason) {
    struct Case {
        std::string content;
        bool made;
        std::string out;
        std::string reason;
    };
    // An empty file and one with just the header are both records without answers, not errors. In
    // the third case the long last line has no newline and is still counted, which makes two lines
    // skipped. A first line that is not the header gives an error.
    const Case cases[] = {
        {HEADER, true, "No answers recorded yet.\n", ""},
        {"", true, "No answers recorded yet.\n", ""},
        {HEADER + "junk\n" + std::string(10000, 'x'), true,
         "No answers recorded yet.\n\n2 lines skipped.\n", ""},
        {"name,age\nAda,7\n", false, "", "not a practice record"},
    };
    for (const Case& c : cases) {
        const Report r = report(c.content);
        EXPECT_EQ(r.made, c.made) << c.content.substr(0, 20);
        EXPECT_EQ(r.out, c.out) << c.content.substr(0, 20);
        EXPECT_EQ(r.reason, c.reason) << c.content.substr(0, 20);
    }

    // A file that isn't there is an error, unlike an empty one. The reason is compared with
    // strerror of the same C library, so the test doesn't depend on its wording.
    const Expected<std::string> missing = progressReport(path() + ".missing", BarStyle::Ascii);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.reason(), std::strerror(ENOENT));
}

TEST(EnvironmentUsesUtf8Test, FollowsTheLocaleNamedByTheEnvironment) {
    {
        // LC_ALL outranks LC_CTYPE and LANG, so the other locale settings of the machine have no
        // say. The block ends the setting before the next one is made.
        const ScopedEnv utf8("LC_ALL", "C.UTF-8");
        EXPECT_TRUE(environmentUsesUtf8());
    }
    {
        const ScopedEnv plain("LC_ALL", "C");
        EXPECT_FALSE(environmentUsesUtf8());
    }
    {
        // A locale the system lacks names no code set.
        const ScopedEnv missing("LC_ALL", "xx_NOWHERE.UTF-8");
        // The name ends in UTF-8, so a check that just looked at the name would say yes here.
        EXPECT_FALSE(environmentUsesUtf8());
    }
    // Called with a null pointer, setlocale asks and changes nothing. The answer is copied into a
    // string because a later call to setlocale may overwrite the text it points to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    {
        const ScopedEnv utf8("LC_ALL", "C.UTF-8");
        EXPECT_TRUE(environmentUsesUtf8());
    }
    // environmentUsesUtf8 may have to switch locales to find its answer, and a locale left behind
    // would change how the rest of the program formats and reads text.
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before) << "the program's own locale as it was";
}

}  // namespace
