// A pupil's row of the class table, read from the record: the week by local days, the
// fluent facts as the report's grids show them, and the group last practised.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "AnswerLines.h"
#include "CivilDate.h"
#include "ProgressReport.h"
#include "PupilSummary.h"
#include "RecordLine.h"
#include "RecordLines.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "WholeProblems.h"

namespace {

// A 64-bit constant, so the products it enters are worked out in 64 bits whatever the width of the
// other factor.
constexpr std::int64_t HOUR = 3600;

// Seconds since 1970 of a UTC time.
std::int64_t utc(std::int64_t year, int month, int day, std::int64_t hour,
                 std::int64_t minute = 0) {
    // Whole days become seconds first, then the time of day is added. For instance utc(2026, 12,
    // 28, 14) is 14:00 UTC, which the fixture's zone shows as 00:00 on the 29th.
    return daysFromCivil(year, month, day) * 24 * HOUR + hour * HOUR + minute * 60;
}

// One line of a record: problem posed as question of round, answered at time in tenths.
std::string recordLine(const Problem& problem, std::int64_t time, int round, int question,
                       int attempt, int level, AnswerOutcome result, int tenths = 20) {
    // lineOf is not given the time or the tenths, so both are set on its result before formatting.
    // The default of 20 tenths is a two-second answer, within the 3 s and 5 s limits tried below.
    RecordLine line = lineOf(problem, round, question, attempt, level, result);
    line.time = time;
    line.tenths = tenths;
    return formatRecordLine(line);
}

// Each whole problem is dereferenced during static initialisation, so its operation and terms must
// make a valid problem. The four cover three operations and two number kinds, which the group test
// needs for its mixed and passed-over rounds.
const Problem PAIR_SUM = *wholeProblem(ADDITION, {2, 3});
const Problem PRODUCT = *wholeProblem(MULTIPLICATION, {6, 7});
const Problem DIFFERENCE = *wholeProblem(SUBTRACTION, {9, 2});
const Problem TENTHS_SUM = decimalSum("1.5 + 2.5");

// Gives each test its own record file and a fixed local zone, so results don't depend on the
// machine's own time zone.
class PupilSummaryTest : public ::testing::Test {
  protected:
    // Writes the record (the header and lines) and reads it; every line must read.
    Expected<PupilSummary> summary(const std::string& lines, std::int64_t today,
                                   int fluentSeconds = DEFAULT_FLUENT_SECONDS) {
        // Each call replaces the file, so nothing carries over from an earlier call. The lines are
        // joined as they come, so each must already end in its newline.
        writeFile(path(), std::string(RECORD_HEADER) + "\n" + lines);
        std::uint64_t skipped = 0;
        // Read only for the count of lines skipped. Without this check a malformed test line could
        // drop out and leave a count of zero that looks like a correct result.
        linesOf(path(), &skipped);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so can't be
        // used in a function that returns one.
        EXPECT_EQ(skipped, 0u) << "a line of the test's record does not read";
        return summarisePupil(path(), today, fluentSeconds);
    }
    std::string path() const { return dir_.file("record.csv"); }

    TempDir dir_;
    // Ten hours east of UTC, so that a local day and a UTC day differ in the evening.
    ScopedEnv zone_{"TZ", "<+10>-10"};
};

// Calls summarisePupil directly, since the fixture's helper always writes a header and so couldn't
// make the missing or empty file.
TEST_F(PupilSummaryTest, NoAnswersMakeAnEmptySummary) {
    const std::string header = std::string(RECORD_HEADER) + "\n";
    struct Case {
        const char* name;
        // When false, no file is written and bytes goes unused.
        bool write;
        std::string bytes;
    };
    const Case cases[] = {
        {"a missing file", false, ""},
        {"an empty file", true, ""},
        {"a header alone", true, header},
        {"a stop alone", true,
         header + recordLine(PAIR_SUM, utc(2027, 1, 4, 1), 1, 1, 1, 1, AnswerOutcome::Stop)},
    };
    const std::int64_t today = daysFromCivil(2027, 1, 4);
    for (const Case& c : cases) {
        // All cases share one path, so the file of the case before must go first or the
        // missing-file case would depend on its place in the table. The result is ignored, as
        // there is nothing to remove on the first pass.
        std::remove(path().c_str());
        if (c.write) writeFile(path(), c.bytes);
        const Expected<PupilSummary> s = summarisePupil(path(), today);
        ASSERT_TRUE(s) << c.name << ": " << s.reason();
        EXPECT_FALSE(s->lastDay) << c.name;
        EXPECT_EQ(s->answersThisWeek, 0) << c.name;
        EXPECT_EQ(s->questionsThisWeek, 0) << c.name;
        EXPECT_EQ(s->rightFirstThisWeek, 0) << c.name;
        // The extra parentheses keep the comma inside the template arguments from splitting the
        // macro's arguments. The array has DIVISION entries because operations count from 1 and
        // are stored at operation - 1.
        EXPECT_EQ(s->fluent, (std::array<int, DIVISION>{})) << c.name;
        EXPECT_EQ(s->fluentFacts, decltype(s->fluentFacts){}) << c.name;
        EXPECT_FALSE(s->lastGroup) << c.name;
        EXPECT_EQ(s->lastLevel, 0) << c.name;
    }
}

// Unlike a missing or empty file, which gives an empty summary, a file with other contents or a
// path that is a directory must fail with its own reason.
TEST_F(PupilSummaryTest, AFileThatIsNoRecordGivesTheReason) {
    struct Case {
        std::string path;
        const char* reason;
    };
    writeFile(path(), "shopping list\neggs\n");
    const Case cases[] = {{path(), NOT_A_RECORD}, {dir_.file(""), NOT_A_REGULAR_FILE}};
    for (const Case& c : cases) {
        const Expected<PupilSummary> s = summarisePupil(c.path, daysFromCivil(2027, 1, 4));
        ASSERT_FALSE(s) << c.path;
        EXPECT_EQ(s.reason(), c.reason) << c.path;
    }
}

// Today is 2027-01-04 here, local time 10 hours ahead of UTC: the week runs from
// 2026-12-29 00:00 local (2026-12-28T14:00Z) to 2027-01-04 23:59:59 (2027-01-04T13:59:59Z).
TEST_F(PupilSummaryTest, TheWeekIsTodayAndTheSixLocalDaysBefore) {
    struct Case {
        std::int64_t time;
        int attempt;
        AnswerOutcome result;
        // What this one line adds to each weekly count. An answer counts whatever its attempt, a
        // question only at a first attempt that isn't skipped, and rightFirst only if that attempt
        // was right.
        int answers, questions, rightFirst;
        const char* why;
    };
    const Case cases[] = {
        {utc(2026, 12, 28, 13, 59), 1, AnswerOutcome::Right, 0, 0, 0,
         "23:59 local, seven days back"},
        {utc(2026, 12, 28, 14), 1, AnswerOutcome::Right, 1, 1, 1,
         "00:00 local, six days back, though the 28th in UTC"},
        {utc(2026, 12, 31, 9), 1, AnswerOutcome::Wrong, 1, 1, 0, "a first attempt wrong"},
        {utc(2026, 12, 31, 9, 1), 2, AnswerOutcome::Right, 1, 0, 0, "a second attempt right"},
        {utc(2027, 1, 2, 9), 1, AnswerOutcome::Skip, 1, 0, 0, "a skip is an answer, no question"},
        {utc(2027, 1, 2, 9, 1), 1, AnswerOutcome::Stop, 0, 0, 0, "a stop is no answer"},
        {utc(2027, 1, 4, 13, 59), 1, AnswerOutcome::Right, 1, 1, 1, "23:59 local today"},
        {utc(2027, 1, 4, 14), 1, AnswerOutcome::Right, 0, 0, 0,
         "tomorrow locally, though still today in UTC"},
    };
    const std::int64_t today = daysFromCivil(2027, 1, 4);
    std::string record;
    int answers = 0, questions = 0, rightFirst = 0;
    int question = 0;
    for (const Case& c : cases) {
        // A first attempt opens a new question and a later attempt keeps the number before it, so
        // the wrong answer and the right one after it are attempts 1 and 2 of the same question.
        const std::string line = recordLine(
            PAIR_SUM, c.time, 1, c.attempt == 1 ? ++question : question, c.attempt, 1, c.result);
        // Overwrites the file with this single line, which is why the full record is gathered in a
        // string and written only after the loop.
        const Expected<PupilSummary> alone = summary(line, today);
        ASSERT_TRUE(alone) << alone.reason();
        EXPECT_EQ(alone->answersThisWeek, c.answers) << c.why;
        EXPECT_EQ(alone->questionsThisWeek, c.questions) << c.why;
        EXPECT_EQ(alone->rightFirstThisWeek, c.rightFirst) << c.why;
        // The last day is not bound to the week: the lines just before and just after it still set
        // one. Only a stop leaves it empty.
        EXPECT_EQ(alone->lastDay.has_value(), c.result != AnswerOutcome::Stop) << c.why;
        record += line;
        answers += c.answers;
        questions += c.questions;
        rightFirst += c.rightFirst;
    }
    // The whole record, nine local days read in one pass, counts each line as alone.
    const Expected<PupilSummary> whole = summary(record, today);
    ASSERT_TRUE(whole) << whole.reason();
    // The sums from the table are 5 answers, 3 questions and 2 right first.
    EXPECT_EQ(whole->answersThisWeek, answers);
    EXPECT_EQ(whole->questionsThisWeek, questions);
    EXPECT_EQ(whole->rightFirstThisWeek, rightFirst);
    ASSERT_TRUE(whole->lastDay);
    EXPECT_EQ(isoDate(*whole->lastDay), "2027-01-05");  // local, of the last line
}

// The signs of the report's grid of the operation named, a string of ten a row: the
// words after the bar on the line each row number opens.
std::vector<std::string> gridRows(const std::string& report, const std::string& name) {
    std::vector<std::string> rows;
    // The leading newline matches the title only at the start of a line. The search position is
    // that newline, so the text is taken from start + 1.
    const std::size_t start = report.find("\n" + name + " facts:");
    // A missing grid gives no rows, which the caller's check of the row count turns into a
    // failure.
    if (start == std::string::npos) return rows;
    std::istringstream in(report.substr(start + 1));
    std::string line;
    for (int skip = 0; skip < 3; ++skip) std::getline(in, line);  // title, header, rule
    for (int a = 1; a <= FACT_SIDE && std::getline(in, line); ++a) {
        const std::size_t bar = line.find('|');
        // Stops at the first line that isn't the row expected next, so a short or misordered grid
        // comes back with fewer than FACT_SIDE rows.
        if (bar == std::string::npos || std::stoi(line.substr(0, bar)) != a) break;
        std::istringstream signs(line.substr(bar + 1));
        std::string row;
        // Extraction drops the spacing between columns, so "# #" becomes "##" and a column number
        // less one indexes the string.
        for (std::string sign; signs >> sign;) row += sign;
        rows.push_back(row);
    }
    return rows;
}

TEST_F(PupilSummaryTest, FluentFactsAreTheReportsFluentCells) {
    // Every fact of each operation in one of four ways over two days, by a pattern that
    // puts a fact and the one across the grid's diagonal in different ways.
    const std::int64_t firstDay = utc(2027, 1, 2, 0);
    const std::int64_t secondDay = utc(2027, 1, 3, 0);
    std::string record;
    int round = 0;
    const auto add = [&record, &round](const Problem& problem, std::int64_t time, int tenths) {
        // The level depends on the operation alone, so it has no part in which facts come out
        // fluent.
        const int level = wholeNumbers().factLevel(problem.operation);
        // The running count is split into rounds of ten: 0 gives round 1 question 1, and 10 gives
        // round 2 question 1.
        record += recordLine(problem, time, round / 10 + 1, round % 10 + 1, 1, level,
                             AnswerOutcome::Right, tenths);
        ++round;
    };
    for (const std::int64_t day : {firstDay, secondDay}) {
        std::int64_t time = day;
        round = 0;
        for (int operation = ADDITION; operation <= DIVISION; ++operation) {
            for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
                const Problem problem = *wholeNumbers().factProblem(Fact::at(operation, index));
                // As 3 and 4 share no factor, the 100 indexes fall 25 to each way. For operation
                // 1, index 1 gives 4 % 4 = 0, in time on both days, while index 10 across the
                // diagonal gives 31 % 4 = 3, never asked.
                const int way = (index * 3 + operation) % 4;
                // In time on both days, on the first day alone, slow on the second day;
                // the fourth way is never asked.
                if (way == 0) add(problem, time += 5, 20);
                if (way == 1 && day == firstDay) add(problem, time += 5, 20);
                if (way == 2) add(problem, time += 5, day == firstDay ? 20 : 45);
            }
        }
    }
    // A row or column number of the grid, from 1, as an index from 0.
    const auto row = [](int number) { return static_cast<std::size_t>(number - 1); };
    // The same record is judged at both limits. The 45 tenths of the third way are too slow for 3
    // s but in time for 5 s, so a limit that was ignored would show.
    for (const int seconds : {DEFAULT_FLUENT_SECONDS, 5}) {
        const Expected<PupilSummary> s = summary(record, daysFromCivil(2027, 1, 3), seconds);
        ASSERT_TRUE(s) << s.reason();
        // Must follow the summary call, which writes the file this reads. Both get the same limit,
        // so any difference lies in how they judge or lay out the facts.
        const Expected<std::string> report = progressReport(path(), BarStyle::Ascii, seconds);
        ASSERT_TRUE(report) << report.reason();
        for (int operation = ADDITION; operation <= DIVISION; ++operation) {
            const auto o = static_cast<std::size_t>(operation - 1);
            const std::string name(operationName(operation));
            const std::vector<std::string> rows = gridRows(*report, name);
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(FACT_SIDE)) << *report;
            // If each fluent fact had a fluent transpose, a summary with rows and columns swapped
            // would still match the grid. Finding one that doesn't shows that the comparison can
            // tell.
            bool across = false;  // a fluent fact whose transpose is not
            for (int a = 1; a <= FACT_SIDE; ++a) {
                for (int b = 1; b <= FACT_SIDE; ++b) {
                    const std::size_t at = row(a) * FACT_SIDE + row(b);
                    const std::size_t acrossAt = row(b) * FACT_SIDE + row(a);
                    const bool fluent = s->fluentFacts[o][at];
                    EXPECT_EQ(fluent, rows[row(a)][row(b)] == '#')
                        << name << " row " << a << " column " << b << ", " << seconds << " s";
                    across = across || (fluent && !s->fluentFacts[o][acrossAt]);
                }
            }
            EXPECT_TRUE(across) << name << ": the record can't tell rows from columns";
            EXPECT_NE(
                report->find(name + " facts: " + std::to_string(s->fluent[o]) + " of 100 fluent"),
                std::string::npos)
                << *report;
        }
        // The slow answer is in time for 5 s: half the facts then, a quarter at 3 s.
        EXPECT_EQ(s->fluent[MULTIPLICATION - 1], seconds == 5 ? 50 : 25) << seconds << " s";
    }
}

TEST_F(PupilSummaryTest, TheLastRoundOfOneGroupGivesTheGroupAndLevel) {
    const std::int64_t time = utc(2027, 1, 4, 1);
    // Builds one round's lines, with questions numbered from 1 and each problem at its own level.
    // The result applies to the whole round.
    const auto round = [time](int number,
                              const std::vector<std::pair<const Problem*, int>>& problems,
                              AnswerOutcome result = AnswerOutcome::Right) {
        std::string lines;
        int question = 0;
        for (const auto& [problem, level] : problems) {
            // Raised before use, since it serves as both the question number and the seconds
            // offset. Rounds start 100 seconds apart, so a higher round number is also later in
            // time.
            ++question;
            lines += recordLine(*problem, time + number * std::int64_t{100} + question, number,
                                question, 1, level, result);
        }
        return lines;
    };
    // An earlier round at level 3 for the passed-over cases to fall back on. Their own last rounds
    // use level 1, so taking the group from one round and the level from the other would fail.
    const std::string products = round(1, {{&PRODUCT, 3}, {&PRODUCT, 3}});
    struct Case {
        const char* why;
        std::string lines;
        // Written as kind, operation or mixed type, number of terms, and decimal places: 1.5 + 2.5
        // has two terms and one place.
        PracticeGroup group;
        int level;
    };
    const Case cases[] = {
        {"the last round's group",
         products + round(2, {{&PAIR_SUM, 2}, {&PAIR_SUM, 2}}),
         {NumberKind::Whole, ADDITION, 2, 0},
         2},
        {"the level of the round's last answer",
         round(1, {{&PAIR_SUM, 2}, {&PAIR_SUM, 4}}, AnswerOutcome::Wrong),
         {NumberKind::Whole, ADDITION, 2, 0},
         4},
        {"a round of two operations is mixed",
         round(1, {{&DIFFERENCE, 5}, {&PRODUCT, 5}}),
         {NumberKind::Whole, MIXED_TYPE, 2, 0},
         5},
        {"a decimal round has its places",
         products + round(2, {{&TENTHS_SUM, 6}}),
         {NumberKind::Decimal, ADDITION, 2, 1},
         6},
        {"a round that only stopped is passed over",
         products + round(2, {{&PAIR_SUM, 1}}, AnswerOutcome::Stop),
         {NumberKind::Whole, MULTIPLICATION, 2, 0},
         3},
        {"a review round of two kinds is passed over",
         products + round(2, {{&PAIR_SUM, 1}, {&TENTHS_SUM, 1}}),
         {NumberKind::Whole, MULTIPLICATION, 2, 0},
         3},
    };
    for (const Case& c : cases) {
        const Expected<PupilSummary> s = summary(c.lines, daysFromCivil(2027, 1, 4));
        ASSERT_TRUE(s) << c.why << ": " << s.reason();
        // Fatal, because the lines below dereference the group.
        ASSERT_TRUE(s->lastGroup) << c.why;
        EXPECT_EQ(s->lastGroup->name(), c.group.name()) << c.why;
        EXPECT_EQ(*s->lastGroup, c.group)
            << c.why << ": terms " << s->lastGroup->terms << ", places " << s->lastGroup->places;
        EXPECT_EQ(s->lastLevel, c.level) << c.why;
    }
}

TEST(IsoDateTest, WritesALocalDayAsYearMonthDay) {
    EXPECT_EQ(isoDate(daysFromCivil(2027, 1, 4)), "2027-01-04");
    // The day before the epoch is -1, which checks that negative day numbers step back over the
    // year's end instead of being cut towards zero.
    EXPECT_EQ(isoDate(-1), "1969-12-31");
}

}  // namespace
