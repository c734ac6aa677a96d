// What a child is told of their practice at a session's end, read from the record: the
// days in a row with an answer, and the facts known by heart and on their way.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AnswerLines.h"
#include "CivilDate.h"
#include "PupilProgress.h"
#include "PupilSummary.h"
#include "RecordLine.h"
#include "RecordLines.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "WholeProblems.h"

namespace {

// Builds small practice records as text, has the progress code read them back from a temporary
// file, and checks the counts it returns. Times in the record are UTC seconds, while days are
// judged by local date, so a fixed time zone and a fixed today keep the results independent of the
// machine and the calendar. The first two tests run tables of cases, each case replacing the
// record before it; the last covers a path with no file and a file that is no record.
constexpr std::int64_t HOUR = 3600;
constexpr std::int64_t DAY = 24 * HOUR;

// One line of a record: problem posed as question of round, answered at time in tenths.
std::string recordLine(const Problem& problem, std::int64_t time, int question,
                       AnswerOutcome result, int tenths = 20) {
    // The callers join these texts with nothing between them, so each has to bring its own line
    // end.
    RecordLine line = lineOf(problem, 1, question, 1, 1, result);
    line.time = time;
    line.tenths = tenths;
    return formatRecordLine(line);
}

const std::int64_t TODAY = daysFromCivil(2027, 1, 4);
// 11:00 local time, ten hours east of UTC, days after today (before it when negative).
std::int64_t morning(std::int64_t days) { return (TODAY + days) * DAY + HOUR; }

// GoogleTest makes a new fixture for each test, so no record passes from one test to another;
// within a test, the cases share one path.
class PupilProgressTest : public ::testing::Test {
  protected:
    Expected<PupilProgress> progress(const std::string& lines) {
        // Empty lines leave a record of the header alone, which is valid and differs from a
        // missing file.
        writeFile(path(), std::string(RECORD_HEADER) + "\n" + lines);
        return progressOf(systemRecordFiles(), path(), TODAY, DEFAULT_FLUENT_SECONDS);
    }
    std::string path() const { return dir_.file("record.csv"); }

    TempDir dir_;
    ScopedEnv zone_{"TZ", "<+10>-10"};
};

TEST_F(PupilProgressTest, DaysInARowEndTodayOrYesterday) {
    struct Case {
        std::vector<std::int64_t> days;  // of answers, from today
        AnswerOutcome result;
        int inARow;
        const char* why;
    };
    // For answers on days -4, -2 and -1 the run counts back from yesterday: -1 and -2 count, -3 is
    // missing and ends it, so -4 adds nothing and the result is 2.
    const Case cases[] = {
        {{}, AnswerOutcome::Right, 0, "no answer"},
        {{0}, AnswerOutcome::Right, 1, "today alone"},
        {{-1}, AnswerOutcome::Wrong, 1, "yesterday's run stands today"},
        {{-2}, AnswerOutcome::Right, 0, "a day missed since"},
        {{-2, -1, 0}, AnswerOutcome::Skip, 3, "three days, skips count as answers"},
        {{-2, 0}, AnswerOutcome::Right, 1, "a gap ends the run"},
        {{-4, -2, -1}, AnswerOutcome::Right, 2, "up to yesterday"},
        {{-1, 0, 0, 0}, AnswerOutcome::Right, 2, "a day counts once"},
        {{0}, AnswerOutcome::Stop, 0, "a stop is no answer"},
        {{1}, AnswerOutcome::Right, 0, "tomorrow is not yet"},
    };
    const Problem sum = *wholeProblem(ADDITION, {2, 3});
    for (const Case& c : cases) {
        std::string lines;
        int question = 0;
        for (const std::int64_t day : c.days) {
            lines += recordLine(sum, morning(day), ++question, c.result);
        }
        const Expected<PupilProgress> p = progress(lines);
        ASSERT_TRUE(p) << c.why << ": " << p.reason();
        EXPECT_EQ(p->daysInARow, c.inARow) << c.why;
    }
}

TEST_F(PupilProgressTest, FactsKnownAndOnTheirWayAreTheirStates) {
    struct Asked {
        int day;  // from today
        AnswerOutcome result;
        int tenths;
    };
    struct Case {
        std::vector<Asked> answers;  // of one fact
        int known, onTheirWay;
        const char* why;
    };
    // The times are in tenths: 20 is 2.0 seconds and counts as in time, 45 is 4.5 seconds and
    // counts as slow.
    const Case cases[] = {
        {{}, 0, 0, "never asked"},
        {{{-1, AnswerOutcome::Right, 20}, {0, AnswerOutcome::Right, 20}},
         1,
         0,
         "in time on two days: known"},
        {{{0, AnswerOutcome::Right, 20}, {0, AnswerOutcome::Right, 20}},
         0,
         1,
         "in time on one day: on its way"},
        {{{0, AnswerOutcome::Wrong, 20}}, 0, 1, "missed: on its way"},
        {{{-1, AnswerOutcome::Right, 45}, {0, AnswerOutcome::Right, 45}}, 0, 1, "slow: on its way"},
        {{{-2, AnswerOutcome::Right, 20},
          {-1, AnswerOutcome::Right, 20},
          {0, AnswerOutcome::Skip, 20}},
         0,
         1,
         "known, then skipped: on its way again"},
    };
    // Every answer is to this one fact, so either count can be at most 1.
    const Problem product = *wholeNumbers().factProblem(Fact::at(MULTIPLICATION, 41));
    for (const Case& c : cases) {
        std::string lines;
        int question = 0;
        for (const Asked& asked : c.answers) {
            ++question;
            // Adding the question number as seconds keeps answers of one day in order: two today
            // fall at 11:00:01 and 11:00:02 local time.
            lines += recordLine(product, morning(asked.day) + question, question, asked.result,
                                asked.tenths);
        }
        const Expected<PupilProgress> p = progress(lines);
        ASSERT_TRUE(p) << c.why << ": " << p.reason();
        EXPECT_EQ(p->factsKnown, c.known) << c.why;
        EXPECT_EQ(p->factsOnTheirWay, c.onTheirWay) << c.why;
        // Known by heart is what the class table counts fluent.
        const Expected<PupilSummary> s = summarisePupil(path(), TODAY);
        ASSERT_TRUE(s) << c.why << ": " << s.reason();
        // The array starts at 0 and the operations at 1, hence the subtraction. The summary must
        // be read before the next case overwrites the record.
        EXPECT_EQ(p->factsKnown, s->fluent[MULTIPLICATION - 1]) << c.why;
    }
}

TEST_F(PupilProgressTest, AMissingRecordShowsNoneAndANonRecordItsReason) {
    // Nothing writes none.csv, so this is a pupil yet to practise: a success with zero counts, not
    // an error.
    const Expected<PupilProgress> missing =
        progressOf(systemRecordFiles(), dir_.file("none.csv"), TODAY, DEFAULT_FLUENT_SECONDS);
    ASSERT_TRUE(missing) << missing.reason();
    EXPECT_EQ(missing->daysInARow, 0);
    EXPECT_EQ(missing->factsKnown, 0);
    EXPECT_EQ(missing->factsOnTheirWay, 0);
    // This file exists but lacks the header, so it must fail with a reason instead of passing for
    // an empty record.
    writeFile(path(), "shopping list\neggs\n");
    const Expected<PupilProgress> shopping =
        progressOf(systemRecordFiles(), path(), TODAY, DEFAULT_FLUENT_SECONDS);
    ASSERT_FALSE(shopping);
    EXPECT_EQ(shopping.reason(), NOT_A_RECORD);
}

}  // namespace
