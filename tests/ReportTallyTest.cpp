// The report's tally as data: what the console's text and the teacher's page both show,
// worked out by hand from small records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CivilDate.h"
#include "RecordLine.h"
#include "ReportTally.h"
#include "ScopedEnv.h"
#include "SmallRecord.h"
#include "TempDir.h"

namespace {

// The header constant has no line end of its own; the lines of a test are put right behind this
// one.
const std::string HEADER = std::string(RECORD_HEADER) + "\n";

// Each test writes a record to a real file and has it tallied from there, so opening the file and
// checking its header are tested along with the sums.
class ReportTallyTest : public ::testing::Test {
  protected:
    // Writes over the same file at each call, so a test can tally several records in turn. If the
    // tally fails, the test is marked failed and an empty tally is returned, since a function with
    // a result can't use ASSERT.
    ReportTally tally(const std::string& content) {
        writeFile(dir_.file("record.csv"), content);
        Expected<ReportTally> made = tallyRecord(dir_.file("record.csv"));
        EXPECT_TRUE(made) << made.reason();
        return made ? *made : ReportTally{};
    }

    TempDir dir_;
    // The tally groups answers by local day. With the zone held at UTC for the whole test, the
    // days in the record's UTC times are the days expected here, wherever the test runs.
    ScopedEnv utc_{"TZ", "UTC0"};
};

// The day of a date of March 2026, as the tally counts days in UTC.
std::int64_t dayOf(int march) { return daysFromCivil(2026, 3, march); }

// The totals can be checked against each other: the rows' questions 7 + 2 + 2 and the days' 4 + 4
// + 3 both make the 11 questions, and right first is 4 + 1 + 1 as well as 3 + 2 + 1. Whoever
// changes the small record must change all of them.
TEST_F(ReportTallyTest, TotalsRowsDaysAndMissesOfASmallRecord) {
    const ReportTally t = tally(SMALL_RECORD);
    EXPECT_EQ(t.lines, 17U);
    EXPECT_EQ(t.linesSkipped, 1U);
    EXPECT_EQ(t.rounds, 4U);
    EXPECT_EQ(t.questions, 11U);
    // Time is summed in whole tenths of a second, so 1595 is 159.5 seconds and no rounding creeps
    // in.
    EXPECT_EQ(t.tenths, 1595U);
    EXPECT_EQ(t.firstDay, dayOf(2));
    EXPECT_EQ(t.lastDay, dayOf(5));

    struct Row {
        int type, level;
        std::uint64_t questions, rightFirst, skips, rightAny;
        // The median is taken over the right answers. Addition has six, so it lies between the
        // third and fourth, 2.0 and 2.5 seconds: 22.5 tenths, which gives 23.
        int medianTenths;
    };
    // Addition's six right answers: 1.0 2.0 2.0 2.5 3.0 4.0, the median halfway, rounded up.
    const Row rows[] = {{ADDITION, 2, 7, 4, 1, 6, 23},
                        {MULTIPLICATION, 3, 2, 1, 1, 1, 50},
                        {DIVISION, 1, 2, 1, 0, 1, 75}};
    // Stops the test if the sizes differ, as the loop indexes both lists by the same i.
    ASSERT_EQ(t.rows.size(), std::size(rows));
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const ReportTally::Row& got = t.rows[i];
        const Row& want = rows[i];
        // The group stands in parentheses because the macro would otherwise split its arguments at
        // the commas within the braces.
        EXPECT_EQ(got.group, (PracticeGroup{NumberKind::Whole, want.type, 2, 0})) << i;
        EXPECT_EQ(got.level, want.level) << i;
        EXPECT_EQ(got.questions, want.questions) << i;
        EXPECT_EQ(got.rightFirst, want.rightFirst) << i;
        EXPECT_EQ(got.skips, want.skips) << i;
        EXPECT_EQ(got.rightAny, want.rightAny) << i;
        EXPECT_EQ(got.medianTenths, want.medianTenths) << i;
    }

    struct Day {
        int march;
        std::uint64_t questions, rightFirst;
    };
    // March 4 has no entry: a day without practice is left out of the list and not shown as zero,
    // though it lies between the first day and the last.
    const Day days[] = {{2, 4, 3}, {3, 4, 2}, {5, 3, 1}};
    ASSERT_EQ(t.days.size(), std::size(days));
    for (std::size_t i = 0; i < t.days.size(); ++i) {
        EXPECT_EQ(t.days[i].day, dayOf(days[i].march)) << days[i].march;
        EXPECT_EQ(t.days[i].questions, days[i].questions) << days[i].march;
        EXPECT_EQ(t.days[i].rightFirst, days[i].rightFirst) << days[i].march;
    }

    // Most often first, then in the order of their text; a skip is a miss.
    const std::vector<std::pair<std::string, std::uint64_t>> missed = {
        {"6 X 7", 3}, {"12 + 9", 1}, {"17 + 18", 1}, {"5 + 5", 1}, {"9 + 9", 1}, {"9 / 2", 1}};
    // Problems missed equally often are ordered by their characters, not by their numbers: "12 +
    // 9" comes before "5 + 5" because '1' sorts before '5', and "9 + 9" before "9 / 2" because '+'
    // sorts before '/'.
    ASSERT_EQ(t.missed.size(), missed.size());
    for (std::size_t i = 0; i < missed.size(); ++i) {
        EXPECT_EQ(t.missed[i].problem, missed[i].first) << i;
        EXPECT_EQ(t.missed[i].times, missed[i].second) << i;
    }
    EXPECT_EQ(t.advice, ReportTally::Advice::AnswerMore) << "no row has 10 questions";
}

TEST_F(ReportTallyTest, FactGridsOfTheOperationsAskedWithEachFactsState) {
    const ReportTally t = tally(SMALL_RECORD);
    // Division's 7 / 5 and 9 / 2 are no facts; addition's and multiplication's are.
    ASSERT_EQ(t.facts.size(), 2U);
    EXPECT_EQ(t.facts[0].operation, ADDITION);
    EXPECT_EQ(t.facts[1].operation, MULTIPLICATION);
    // The order of the two numbers matters: 3 X 4 was answered and is being learnt, while 4 X 3 is
    // a cell of its own and still new.
    struct Cell {
        std::size_t grid;
        int a, b;
        FactState state;
    };
    // Right in 2.0 s is fast, in 5.0 s slow; a skip or a miss, never right, is new.
    const Cell cells[] = {
        {0, 7, 8, FactState::FastOnce}, {0, 5, 5, FactState::New}, {0, 9, 9, FactState::New},
        {0, 1, 1, FactState::New},      {1, 6, 7, FactState::New}, {1, 3, 4, FactState::Learning},
        {1, 4, 3, FactState::New},
    };
    for (const Cell& c : cells) {
        const ReportTally::Facts& grid = t.facts[c.grid];
        EXPECT_EQ(grid.kind, NumberKind::Whole);
        // The grid is one flat list of states, and the fact itself works out its place in it from
        // the operation and both numbers.
        const auto at = static_cast<std::size_t>(Fact{grid.operation, c.a, c.b}.index());
        EXPECT_EQ(grid.states[at], c.state) << c.grid << ": " << c.a << ", " << c.b;
    }
    for (const ReportTally::Facts& grid : t.facts) EXPECT_EQ(grid.fluent, 0) << "one day only";
    // A fact answered right counts as on its way whether it was fast or slow: 7 + 8 is fast once,
    // 3 X 4 is only learning, and each is the one fact counted in its grid.
    EXPECT_EQ(t.facts[0].onTheirWay, 1) << "7 + 8";
    EXPECT_EQ(t.facts[1].onTheirWay, 1) << "3 X 4";
}

TEST_F(ReportTallyTest, AdviceNamesTheWeakestRowOfTenQuestionsOrMore) {
    // n first attempts at level, right of them right.
    auto answers = [](int level, int n, int right) {
        std::string lines;
        for (int i = 0; i < n; ++i) {
            const bool ok = i < right;
            // Rounds of ten questions.
            lines += "2026-03-02T09:00:00Z," + std::to_string(i / 10 + 1) + "," +
                     std::to_string(i % 10 + 1) + ",1,addition,2," + std::to_string(level) +
                     ",0,1 + 1,2," + (ok ? "2,right" : "3,wrong") + ",1.0\n";
        }
        return lines;
    };
    struct Case {
        const char* why;
        std::string lines;
        ReportTally::Advice advice;
        std::size_t row;
    };
    // Shares are of first attempts: 17 of 20 is just 85% and moves up, 16 of 20 is 80% and
    // doesn't. With two levels, 5 of 10 is weaker than 9 of 10, so row 1 is named. 5 of 10 and 10
    // of 20 are both 50%, and the first is kept. Five questions, all wrong, are too few to be
    // named.
    const Case cases[] = {
        {"nine questions weigh nothing", answers(1, 9, 0), ReportTally::Advice::AnswerMore, 0},
        {"85% moves up", answers(1, 20, 17), ReportTally::Advice::MoveUp, 0},
        {"just under 85% practises", answers(1, 20, 16), ReportTally::Advice::Practise, 0},
        {"the weaker of two rows", answers(1, 10, 9) + answers(2, 10, 5),
         ReportTally::Advice::Practise, 1},
        {"a tie goes to the first row", answers(1, 10, 5) + answers(2, 20, 10),
         ReportTally::Advice::Practise, 0},
        {"a row too small is passed over", answers(1, 5, 0) + answers(2, 10, 9),
         ReportTally::Advice::MoveUp, 1},
    };
    for (const Case& c : cases) {
        const ReportTally t = tally(HEADER + c.lines);
        EXPECT_EQ(t.advice, c.advice) << c.why;
        // The row means something only if the advice is about one, so it isn't compared when more
        // answers are asked for.
        if (c.advice != ReportTally::Advice::AnswerMore) {
            EXPECT_EQ(t.adviceRow, c.row) << c.why;
        }
    }
}

TEST_F(ReportTallyTest, AnEmptyRecordHasNoLinesAndARecordThatIsNoneHasItsReason) {
    // A header with nothing after it is a valid record, and its tally succeeds with empty lists.
    const ReportTally empty = tally(HEADER);
    EXPECT_EQ(empty.lines, 0U);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_TRUE(empty.facts.empty());
    // A wrong first line refuses the whole file, unlike a bad line further down, which is only
    // counted as skipped.
    writeFile(dir_.file("other.csv"), "name,pin\n");
    const Expected<ReportTally> other = tallyRecord(dir_.file("other.csv"));
    EXPECT_FALSE(other);
    EXPECT_EQ(other.reason(), NOT_A_RECORD);
}

}  // namespace
