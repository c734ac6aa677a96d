// Who needs help, from a pupil's record: school days without practice, the fortnight's
// share right at the first attempt, facts newly known, the week's days and minutes, and the
// operation practised, each on hand-made records and summaries with today given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnswerLines.h"
#include "CivilDate.h"
#include "HelpFlags.h"
#include "PupilSummary.h"
#include "RecordLine.h"
#include "RecordLines.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "WholeProblems.h"

namespace {

constexpr std::int64_t HOUR = 3600;

// Days are counted as whole numbers from 1970-01-01, so tests can compare and subtract them. The
// year is fixed at 2027, and the weekdays named in the tables hold only for it.
std::int64_t day(int month, int date) { return daysFromCivil(2027, month, date); }

// Local noon of a day, in a zone ten hours east of UTC.
std::int64_t noonOf(std::int64_t localDay, int minute = 0) {
    // Noon ten hours east of UTC is 02:00 UTC on the same date, hence the two hours. The minute
    // sets apart several answers of one day without leaving that day.
    return localDay * 24 * HOUR + 2 * HOUR + std::int64_t{minute} * 60;
}

TEST(HelpFlagsTest, SchoolDaysAreMondayToFriday) {
    // 2027-01-04 is a Monday.
    struct Case {
        std::int64_t from, to;
        // The count leaves out the first day and takes in the last: from Friday the 1st to Monday
        // the 4th only the Monday counts, which gives 1.
        int schoolDays;
        const char* why;
    };
    const Case cases[] = {
        {day(1, 4), day(1, 4), 0, "the same day"},
        {day(1, 4), day(1, 5), 1, "Monday to Tuesday"},
        {day(1, 1), day(1, 4), 1, "Friday to Monday: the weekend is no school"},
        {day(1, 1), day(1, 8), 5, "Friday to Friday"},
        {day(1, 2), day(1, 3), 0, "Saturday to Sunday"},
        {day(1, 4), day(1, 18), 10, "two weeks"},
        {day(1, 8), day(1, 4), 0, "a day after today"},
        {daysFromCivil(1969, 12, 26), daysFromCivil(1970, 1, 2), 5,
         "across 1970, Friday to Friday"},
    };
    for (const Case& c : cases) EXPECT_EQ(schoolDaysAfter(c.from, c.to), c.schoolDays) << c.why;
    const bool week[] = {true, true, true, true, true, false, false};  // from Monday the 4th
    for (int i = 0; i < 7; ++i) EXPECT_EQ(isSchoolDay(day(1, 4 + i)), week[i]) << i;
    EXPECT_TRUE(isSchoolDay(daysFromCivil(1970, 1, 1)));     // a Thursday
    // Days before 1970 have negative numbers, this one -4, and the remainder of a negative number
    // is negative in C++. A weekday taken from a plain remainder would go wrong here.
    EXPECT_FALSE(isSchoolDay(daysFromCivil(1969, 12, 28)));  // a Sunday
}

TEST(HelpFlagsTest, EachFlagHasItsOwnReason) {
    const std::int64_t today = day(1, 22);  // a Friday
    struct Case {
        const char* why = nullptr;
        // Both stay empty for a pupil who has never practised, who is idle with a count of 0
        // school days because there is no last day to count from.
        std::optional<std::int64_t> first, last;
        int questions = 0, rightFirst = 0, fluentBefore = 0, fluentNow = 0;
        bool idle = false, low = false, stalled = false;
        int idleDays = 0;
    };
    // Several rows sit on either side of a limit: 5 school days without practice raise the idle
    // flag and 4 do not, 59 right of 100 is low and 60 is not, and a first day 14 days before
    // today can be stalled while 13 cannot. In the last row no question falls in the fortnight, so
    // the pupil is idle but neither low nor stalled.
    const Case cases[] = {
        {"never practised", std::nullopt, std::nullopt, 0, 0, 0, 0, true, false, false, 0},
        {"practised today, all well", day(1, 4), today, 10, 9, 3, 5, false, false, false, 0},
        {"last on Friday a week ago: 5 school days", day(1, 4), day(1, 15), 10, 9, 3, 5, true,
         false, false, 5},
        {"last on Monday: 4 school days", day(1, 4), day(1, 18), 10, 9, 3, 5, false, false, false,
         4},
        {"59% right first", day(1, 4), today, 100, 59, 3, 5, false, true, false, 0},
        {"60% right first", day(1, 4), today, 100, 60, 3, 5, false, false, false, 0},
        {"no fact new in two weeks of practice", day(1, 8), today, 10, 9, 5, 5, false, false, true,
         0},
        {"practice of 13 days is not yet two weeks", day(1, 9), today, 10, 9, 5, 5, false, false,
         false, 0},
        {"stopped before the fortnight", day(1, 1), day(1, 8), 0, 0, 5, 5, true, false, false, 10},
    };
    for (const Case& c : cases) {
        PupilSummary summary;
        summary.firstDay = c.first;
        summary.lastDay = c.last;
        summary.questionsThisFortnight = c.questions;
        summary.rightFirstThisFortnight = c.rightFirst;
        summary.fluentBeforeFortnight = c.fluentBefore;
        summary.fluentNow = c.fluentNow;
        const HelpFlags flags = helpFlags(summary, today);
        EXPECT_EQ(flags.idle, c.idle) << c.why;
        EXPECT_EQ(flags.lowRightFirst, c.low) << c.why;
        EXPECT_EQ(flags.stalled, c.stalled) << c.why;
        EXPECT_EQ(flags.idleSchoolDays, c.idleDays) << c.why;
        EXPECT_EQ(flags.any(), c.idle || c.low || c.stalled) << c.why;
    }
}

// Takes hand-made lines through a real record file, so the figures come from the same reading and
// summing as a pupil's own record. The zone is set for the life of each test, because the day an
// answer belongs to depends on local time.
class HelpFiguresTest : public ::testing::Test {
  protected:
    Expected<PupilSummary> summary(const std::vector<RecordLine>& lines, std::int64_t today) {
        std::string bytes = std::string(RECORD_HEADER) + "\n";
        for (const RecordLine& line : lines) bytes += formatRecordLine(line);
        writeFile(dir_.file("record.csv"), bytes);
        std::uint64_t skipped = 0;
        // Read here only for the count of skipped lines. A malformed line would otherwise just be
        // absent from the figures and look like a fault in the summary.
        linesOf(dir_.file("record.csv"), &skipped);
        EXPECT_EQ(skipped, 0u) << "a line of the test's record does not read";
        return summarisePupil(dir_.file("record.csv"), today);
    }
    static RecordLine answer(const Problem& problem, std::int64_t time, int question,
                             AnswerOutcome result, int tenths) {
        // The line is built from the problem first, and then its time and tenths are replaced,
        // since the tests turn on exactly these two.
        RecordLine line = lineOf(problem, 1, question, 1, 1, result);
        line.time = time;
        line.tenths = tenths;
        return line;
    }

    TempDir dir_;
    // In a POSIX zone string the sign runs opposite to the usual one: -10 means ten hours ahead of
    // UTC, which is what noonOf counts on.
    ScopedEnv zone_{"TZ", "<+10>-10"};
};

TEST_F(HelpFiguresTest, TheWeeksDaysAndMinutesCountEachAnswerAtMostAMinute) {
    const std::int64_t today = day(1, 22);
    const Problem sum = *wholeProblem(ADDITION, {2, 3});
    const Problem product = *wholeProblem(MULTIPLICATION, {6, 7});
    const std::vector<RecordLine> lines = {
        answer(sum, noonOf(day(1, 8)), 1, AnswerOutcome::Wrong, 50),         // before the fortnight
        answer(product, noonOf(day(1, 8), 1), 2, AnswerOutcome::Wrong, 50),  // the same
        answer(sum, noonOf(day(1, 9)), 3, AnswerOutcome::Right, 50),         // in the fortnight
        answer(product, noonOf(day(1, 15)), 1, AnswerOutcome::Wrong, 30),    // before the week
        answer(product, noonOf(day(1, 16)), 1, AnswerOutcome::Right, 6000),
        answer(product, noonOf(day(1, 16), 2), 2, AnswerOutcome::Skip, 601),
        answer(product, noonOf(day(1, 22)), 1, AnswerOutcome::Right, 125),
        answer(product, noonOf(day(1, 22), 1), 2, AnswerOutcome::Stop, 9000),
    };
    const Expected<PupilSummary> s = summary(lines, today);
    ASSERT_TRUE(s) << s.reason();
    EXPECT_EQ(s->daysThisWeek, 2);
    // Times are in tenths of a second and one answer counts for at most 600: 6000 and 601 both
    // become 600, and 125 stays as it is. The stop on the 22nd adds nothing, although it carries
    // 9000.
    EXPECT_EQ(s->tenthsThisWeek, 600 + 600 + 125);
    EXPECT_EQ(s->questionsThisFortnight, 4);  // the 9th, 15th, 16th and 22nd
    EXPECT_EQ(s->rightFirstThisFortnight, 3);
    EXPECT_EQ(s->practised, MULTIPLICATION);  // 4 answers of its facts in the fortnight to 1
    // The first day comes from the whole record, not just from the fortnight, so the wrong answers
    // of the 8th set it.
    ASSERT_TRUE(s->firstDay);
    EXPECT_EQ(isoDate(*s->firstDay), "2027-01-08");
}

TEST_F(HelpFiguresTest, FactsKnownBeforeTheFortnightAreCountedApart) {
    const std::int64_t today = day(1, 22);
    const Problem early = *wholeProblem(ADDITION, {2, 3});
    const Problem late = *wholeProblem(ADDITION, {4, 5});
    // A fact is known when right and quick on two days.
    const std::vector<RecordLine> before = {
        answer(early, noonOf(day(1, 2)), 1, AnswerOutcome::Right, 20),
        answer(early, noonOf(day(1, 3)), 1, AnswerOutcome::Right, 20),
    };
    // Each record extends the one before it, so neighbouring cases differ only by the lines added.
    // The copies must be made in this order for growing to include the practice of the 20th.
    std::vector<RecordLine> stalled = before;
    stalled.push_back(answer(early, noonOf(day(1, 20)), 1, AnswerOutcome::Right, 20));
    std::vector<RecordLine> growing = stalled;
    growing.push_back(answer(late, noonOf(day(1, 20)), 2, AnswerOutcome::Right, 20));
    growing.push_back(answer(late, noonOf(day(1, 21)), 1, AnswerOutcome::Right, 20));
    struct Case {
        const char* why;
        // Refers to the vectors above, which outlive the table, so the lines are not copied again.
        const std::vector<RecordLine>& lines;
        int before, now;
        bool stalled;
    };
    const Case cases[] = {
        {"nothing in the fortnight", before, 1, 1, false},
        {"practice in the fortnight, no fact new", stalled, 1, 1, true},
        {"a fact known in the fortnight", growing, 1, 2, false},
    };
    for (const Case& c : cases) {
        const Expected<PupilSummary> s = summary(c.lines, today);
        ASSERT_TRUE(s) << c.why << ": " << s.reason();
        EXPECT_EQ(s->fluentBeforeFortnight, c.before) << c.why;
        EXPECT_EQ(s->fluentNow, c.now) << c.why;
        // Without questions in the fortnight an unchanged count of 1 is not stalled; with practice
        // on the 20th the same count is, and a second known fact clears it again.
        EXPECT_EQ(helpFlags(*s, today).stalled, c.stalled) << c.why;
    }
}

}  // namespace
