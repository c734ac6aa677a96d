// A record week by week and day by day, as the teacher's charts draw it: Monday weeks by
// local days across a year's end, a day's minutes with each answer at most a minute, facts
// known as they become fluent and fade, and the class's spread of facts known.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AnswerLines.h"
#include "CivilDate.h"
#include "PracticeHistory.h"
#include "PracticeSeries.h"
#include "PupilSummary.h"
#include "ScopedEnv.h"
#include "WholeProblems.h"

namespace {

constexpr std::int64_t HOUR = 3600;
// The fixture writes this offset again in its TZ text. Change the two together, or local() and the
// local days of the records no longer agree.
constexpr std::int64_t ZONE_HOURS = 10;  // the tests' zone, ten hours east of UTC

// Seconds since 1970 of a time of the tests' zone.
std::int64_t local(std::int64_t year, int month, int day, std::int64_t hour) {
    // The date's midnight is first taken as UTC, then moved by the hour less the zone's ten. For
    // local(2027, 1, 4, 1) that is 1 - 10 = -9 hours, so 15:00 UTC on 3 January; the negative step
    // is why the hour is signed.
    return daysFromCivil(year, month, day) * 24 * HOUR + (hour - ZONE_HOURS) * HOUR;
}

// The answers below point at these three problems, which live as long as the program. Each
// optional is dereferenced unchecked, so the terms given must make a problem of that operation.
const Problem PAIR_SUM = *wholeProblem(ADDITION, {2, 3});
const Problem OTHER_SUM = *wholeProblem(ADDITION, {4, 4});
const Problem PRODUCT = *wholeProblem(MULTIPLICATION, {6, 7});

struct Answer {
    std::int64_t time;
    const Problem* problem;
    AnswerOutcome result;
    int tenths;
    // Left out, the answer opens a new question; a 2 makes it another try at the question before
    // it in the list.
    int attempt = 1;
};

// The series of a record of these answers, each a question of its own.
PracticeSeries seriesOf(const std::vector<Answer>& answers) {
    // Made anew in each call, so that no record leaks into the next case, and made while the
    // fixture's zone is set.
    LocalDays days;
    PracticeHistory history;
    SummaryTally tally;
    int question = 0;
    for (const Answer& answer : answers) {
        // A second attempt keeps the number of the question before it, so a list must not begin
        // with one.
        if (answer.attempt == 1) ++question;
        RecordLine line = lineOf(*answer.problem, 1, question, answer.attempt, 1, answer.result);
        line.time = answer.time;
        line.tenths = answer.tenths;
        const std::int64_t day = days.dayOf(line.time);
        // The history takes the line before the tally does: the tally is handed the facts as they
        // stand after this answer. The other way round, a fact would be known one answer late.
        history.add(line, day);
        tally.add(line, day, history.facts());
    }
    return practiceSeries(tally);
}

// "MONDAY known A/S/M/D right R/Q" a week, then "| DAY A answers T tenths" a day.
std::string text(const PracticeSeries& series) {
    std::string shown;
    for (const PracticeSeries::Week& week : series.weeks) {
        shown += formatDate(week.monday) + " known ";
        // A row is an operation's number less one, which gives the order addition, subtraction,
        // multiplication, division.
        for (std::size_t row = 0; row < week.known.size(); ++row) {
            shown += (row == 0 ? "" : "/") + std::to_string(week.known[row]);
        }
        shown += " right " + std::to_string(week.rightFirst) + "/" +
                 std::to_string(week.questions) + "; ";
    }
    for (const PracticeSeries::Day& day : series.days) {
        shown += "| " + formatDate(day.day) + " " + std::to_string(day.answers) + " answers " +
                 std::to_string(day.tenths) + " tenths ";
    }
    return shown;
}

class PracticeSeriesTest : public ::testing::Test {
  protected:
    // The sign in a POSIX TZ text counts hours west of UTC, so -10 is ten hours east. The
    // bracketed part is just the zone's name.
    ScopedEnv zone_{"TZ", "<+10>-10"};
};

TEST_F(PracticeSeriesTest, WeeksStartOnMonday) {
    struct Case {
        int year, month, day;
        const char* monday;
    };
    // Days before 1970 are negative, where a plain remainder would round toward zero. 1969-12-28
    // is day -4, a Sunday, so its Monday is six days back at day -10; day 0 goes back three, to
    // day -3.
    const Case cases[] = {
        {1970, 1, 1, "1969-12-29"},    // day 0, a Thursday
        {1970, 1, 5, "1970-01-05"},    // a Monday
        {1969, 12, 28, "1969-12-22"},  // a Sunday before day 0
        {2027, 1, 3, "2026-12-28"},    // a Sunday after the year's end
        {2027, 1, 4, "2027-01-04"},   {2027, 1, 10, "2027-01-04"},
        {2024, 3, 1, "2024-02-26"},  // across a leap day
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatDate(mondayOf(daysFromCivil(c.year, c.month, c.day))), c.monday)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// Weeks run without a gap from the first answer to the last, so a week with no answers still
// shows, with 0/0 and the facts known carried over. Days show just where there were answers.
TEST_F(PracticeSeriesTest, ARecordWeekByWeekAndDayByDay) {
    using R = AnswerOutcome;
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        // The whole text is compared, trailing spaces included, so a change to text() changes
        // these lines too.
        const char* series;
    };
    // In the minute case 900 tenths are cut to 600, and 600 + 600 + 25 = 1225. It shows 0/1
    // because the second attempt is no first answer and the skip adds time but no question. In the
    // longest case the pair sum is right on 4 and 5 January, hence known; the miss on the 19th
    // takes it away. The other sum is right on the 5th and the 26th, which makes it the one known
    // in the last week.
    const Case cases[] = {
        {"no answers", {}, ""},
        {"a stop is no answer", {{local(2027, 1, 4, 9), &PAIR_SUM, R::Stop, 20}}, ""},
        {"weeks across the year's end, by local days",
         {{local(2026, 12, 31, 9), &PAIR_SUM, R::Right, 20},
          {local(2027, 1, 2, 9), &PRODUCT, R::Wrong, 40},
          // 2027-01-03 at 15:00 UTC, a Sunday there, is Monday here.
          {local(2027, 1, 4, 1), &PRODUCT, R::Right, 30}},
         "2026-12-28 known 0/0/0/0 right 1/2; 2027-01-04 known 0/0/0/0 right 1/1; "
         "| 2026-12-31 1 answers 20 tenths | 2027-01-02 1 answers 40 tenths "
         "| 2027-01-04 1 answers 30 tenths "},
        {"an answer over a minute counts a minute",
         {{local(2027, 1, 5, 9), &PAIR_SUM, R::Wrong, 900},
          {local(2027, 1, 5, 9) + 90, &PAIR_SUM, R::Right, 600, 2},
          {local(2027, 1, 5, 10), &OTHER_SUM, R::Skip, 25}},
         "2027-01-04 known 0/0/0/0 right 0/1; | 2027-01-05 3 answers 1225 tenths "},
        {"a fact known on its second day, kept over a week away, faded when missed; another known",
         {{local(2027, 1, 4, 9), &PAIR_SUM, R::Right, 20},
          {local(2027, 1, 5, 9), &PAIR_SUM, R::Right, 20},
          {local(2027, 1, 5, 9) + 60, &OTHER_SUM, R::Right, 20},
          {local(2027, 1, 19, 9), &PAIR_SUM, R::Wrong, 20},
          {local(2027, 1, 26, 9), &OTHER_SUM, R::Right, 20}},
         "2027-01-04 known 1/0/0/0 right 3/3; 2027-01-11 known 1/0/0/0 right 0/0; "
         "2027-01-18 known 0/0/0/0 right 0/1; 2027-01-25 known 1/0/0/0 right 1/1; "
         "| 2027-01-04 1 answers 20 tenths | 2027-01-05 2 answers 40 tenths "
         "| 2027-01-19 1 answers 20 tenths | 2027-01-26 1 answers 20 tenths "},
        {"a fact right but slow is not known",
         {{local(2027, 1, 4, 9), &PRODUCT, R::Right, 20},
          {local(2027, 1, 5, 9), &PRODUCT, R::Right, 31}},
         "2027-01-04 known 0/0/0/0 right 2/2; "
         "| 2027-01-04 1 answers 20 tenths | 2027-01-05 1 answers 31 tenths "},
    };
    for (const Case& c : cases) EXPECT_EQ(text(seriesOf(c.answers)), c.series) << c.name;
}

TEST_F(PracticeSeriesTest, TheOperationsPractisedAreThoseWhoseFactsWereAnswered) {
    // Neither answer is right, and one is a skip, yet both operations count as practised.
    const PracticeSeries series =
        seriesOf({{local(2027, 1, 4, 9), &PRODUCT, AnswerOutcome::Skip, 20},
                  {local(2027, 1, 4, 10), &PAIR_SUM, AnswerOutcome::Wrong, 20}});
    EXPECT_EQ(series.practised, (std::array<bool, DIVISION>{true, false, true, false}));
    EXPECT_EQ(seriesOf({}).practised, (std::array<bool, DIVISION>{}));
}

TEST_F(PracticeSeriesTest, ARecordOverTenYearsKeepsItsLatestWeeksAndWhatWasKnownBefore) {
    using R = AnswerOutcome;
    // Twelve years lie between the two days of the sum and the product, more than MAX_WEEKS can
    // hold, so the first weeks must be dropped.
    const PracticeSeries series = seriesOf({{local(2015, 1, 5, 9), &PAIR_SUM, R::Right, 20},
                                            {local(2015, 1, 6, 9), &PAIR_SUM, R::Right, 20},
                                            {local(2027, 1, 4, 9), &PRODUCT, R::Right, 20}});
    ASSERT_EQ(series.weeks.size(), static_cast<std::size_t>(PracticeSeries::MAX_WEEKS));
    EXPECT_EQ(formatDate(series.weeks.back().monday), "2027-01-04");
    // The first and last Mondays lie as far apart as unbroken weeks put them.
    EXPECT_EQ(series.weeks.back().monday - series.weeks.front().monday,
              7 * (PracticeSeries::MAX_WEEKS - 1));
    EXPECT_EQ(series.weeks.front().known[ADDITION - 1], 1) << "known before the weeks kept";
    EXPECT_EQ(series.weeks.front().questions, 0);
    ASSERT_EQ(series.days.size(), 1U) << "only the days of the weeks kept";
    EXPECT_EQ(formatDate(series.days[0].day), "2027-01-04");
}

// A pupil's series of weeks from the Monday first, with these facts of addition known.
PracticeSeries pupil(std::int64_t first, const std::vector<int>& known) {
    PracticeSeries series;
    for (std::size_t i = 0; i < known.size(); ++i) {
        PracticeSeries::Week week;
        // Weeks follow each other from first, which the caller must give as a Monday; nothing here
        // checks it.
        week.monday = first + 7 * static_cast<std::int64_t>(i);
        week.known[ADDITION - 1] = known[i];
        // Division gets other numbers than addition, so that a mix-up of the two rows would show.
        week.known[DIVISION - 1] = 2 * known[i];
        series.weeks.push_back(week);
    }
    return series;
}

// "MONDAY n=P L/M/H" a week, of addition; division's, twice each, is checked beside.
std::string text(const ClassSeries& series) {
    std::string shown;
    for (const ClassSeries::Week& week : series.weeks) {
        const ClassSeries::Spread& sums = week.known[ADDITION - 1];
        const ClassSeries::Spread& shares = week.known[DIVISION - 1];
        shown += formatDate(week.monday) + " n=" + std::to_string(week.pupils) + " " +
                 std::to_string(sums.low) + "/" + std::to_string(sums.median) + "/" +
                 std::to_string(sums.high) + "; ";
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The
        // median is left out because rounding breaks the doubling: 2 and 7 give 5, but 4 and 14
        // give 9, not 10.
        EXPECT_EQ(shares.low, 2 * sums.low) << shown;
        EXPECT_EQ(shares.high, 2 * sums.high) << shown;
        EXPECT_EQ(week.known[MULTIPLICATION - 1].high, 0) << shown;
    }
    return shown;
}

TEST_F(PracticeSeriesTest, TheClassesFactsKnownWeekByWeek) {
    const std::int64_t monday = daysFromCivil(2026, 12, 28);
    struct Case {
        const char* name;
        std::vector<PracticeSeries> pupils;
        const char* series;
    };
    // A pupil counts from the first week of their own series, and past its end with its last
    // number. In the second week of the late beginner's case the class has 5 and 0, whose middle
    // 2.5 rounds up to 3. In the case of the pupil who stopped, the 3 stands beside 2 and 0, then
    // beside 6 and 0. Pupils with no weeks are not in n.
    const Case cases[] = {
        {"no pupils", {}, ""},
        {"pupils who never practised", {PracticeSeries{}, PracticeSeries{}}, ""},
        {"one pupil", {pupil(monday, {0, 4})}, "2026-12-28 n=1 0/0/0; 2027-01-04 n=1 4/4/4; "},
        {"a pupil who begins later counts from the week begun",
         {pupil(monday, {2, 5, 9}), PracticeSeries{}, pupil(monday + 7, {0, 1})},
         "2026-12-28 n=1 2/2/2; 2027-01-04 n=2 0/3/5; 2027-01-11 n=2 1/5/9; "},
        {"a pupil who stopped keeps the facts last known",
         {pupil(monday, {3}), pupil(monday, {1, 2, 6}), pupil(monday, {0, 0, 0})},
         "2026-12-28 n=3 0/1/3; 2027-01-04 n=3 0/2/3; 2027-01-11 n=3 0/3/6; "},
        {"an even count's median is halfway, rounded up",
         {pupil(monday, {1}), pupil(monday, {2}), pupil(monday, {7}), pupil(monday, {10})},
         "2026-12-28 n=4 1/5/10; "},
    };
    for (const Case& c : cases) EXPECT_EQ(text(classSeries(c.pupils)), c.series) << c.name;
}

TEST_F(PracticeSeriesTest, TheClassesWeeksAreTheLatestTenYears) {
    const std::int64_t monday = daysFromCivil(2027, 1, 4);
    // The first pupil's one week lies 600 weeks back, before the weeks kept, but its 5 is carried
    // into the first of them. At the end 5 and 8 have their middle at 6.5, so 7.
    const ClassSeries series =
        classSeries({pupil(monday - 7 * std::int64_t{600}, {5}), pupil(monday, {8})});
    ASSERT_EQ(series.weeks.size(), static_cast<std::size_t>(PracticeSeries::MAX_WEEKS));
    EXPECT_EQ(series.weeks.back().monday, monday);
    EXPECT_EQ(series.weeks.front().pupils, 1);
    EXPECT_EQ(series.weeks.front().known[ADDITION - 1].median, 5);
    EXPECT_EQ(series.weeks.back().known[ADDITION - 1].median, 7);  // of 5 and 8, rounded up
}

}  // namespace
