// Which fact practice poses next: reviews that are due, a few new facts in the seed's
// order, facts being learnt, and a missed fact coming back after two other questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FactSchedule.h"
#include "RecordLine.h"
#include "WholeProblems.h"

namespace {

constexpr std::int64_t TODAY = 0;

std::string textOf(const Fact& fact) {
    return std::to_string(fact.a) + " X " + std::to_string(fact.b);
}

// A first attempt at fact on day, right in 2.0 s (in time), right in 5.0 s (slow) or wrong.
enum class Given { InTime, Slow, Wrong };

void answer(FactFluency& fluency, const Fact& fact, std::int64_t day, Given given) {
    RecordLine line;
    line.round = 1;
    line.question = 1;
    line.attempt = 1;
    line.level = 1;
    line.problem = *wholeNumbers().factProblem(fact);
    line.result = given == Given::Wrong ? AnswerOutcome::Wrong : AnswerOutcome::Right;
    line.tenths = given == Given::Slow ? 50 : 20;
    fluency.add(line, day);
}

TEST(FactScheduleTest, DueReviewsThenAFewNewFactsThenTheFactsBeingLearnt) {
    const Fact a{MULTIPLICATION, 2, 3};
    const Fact b{MULTIPLICATION, 4, 5};
    const Fact c{MULTIPLICATION, 6, 7};
    const Fact d{MULTIPLICATION, 8, 9};
    const Fact e{MULTIPLICATION, 9, 9};
    FactFluency fluency;
    answer(fluency, b, TODAY - 3, Given::Slow);
    answer(fluency, a, TODAY - 1, Given::Wrong);
    answer(fluency, c, TODAY - 1, Given::InTime);
    answer(fluency, d, TODAY - 11, Given::InTime);  // fluent, due 6 days after
    answer(fluency, d, TODAY - 10, Given::InTime);
    answer(fluency, e, TODAY - 2, Given::InTime);  // fluent, not due
    answer(fluency, e, TODAY - 1, Given::InTime);
    ASSERT_TRUE(fluency.isFluent(d));
    ASSERT_TRUE(fluency.isFluent(e));

    FactSchedule schedule(fluency, MULTIPLICATION, TODAY, 1);
    EXPECT_EQ(textOf(schedule.next()), textOf(d));
    for (int posed = 2; posed <= 1 + FactSchedule::NEW_PER_ROUND; ++posed) {
        const Fact fact = schedule.next();
        EXPECT_EQ(fluency.standing(fact), FactStanding::NeverAsked) << textOf(fact);
    }
    // The longest unasked first; of one day, missed before right in time.
    for (const Fact& expected : {b, a, c}) {
        EXPECT_EQ(textOf(schedule.next()), textOf(expected));
    }
    for (int posed = 9; posed <= 20; ++posed) {
        const Fact fact = schedule.next();
        EXPECT_EQ(fluency.standing(fact), FactStanding::NeverAsked)
            << textOf(fact) << " as question " << posed;
    }
}

TEST(FactScheduleTest, WhileManyAreBeingLearntNoNewFactComesBeforeThem) {
    FactFluency fluency;
    std::vector<std::string> learning;
    for (int index = 0; index < FactSchedule::LEARNING_LIMIT; ++index) {
        const Fact fact = Fact::at(MULTIPLICATION, index);
        answer(fluency, fact, TODAY - 1, Given::Wrong);
        learning.push_back(textOf(fact));
    }
    FactSchedule schedule(fluency, MULTIPLICATION, TODAY, 1);
    for (int posed = 0; posed < FactSchedule::LEARNING_LIMIT; ++posed) {
        const std::string fact = textOf(schedule.next());
        EXPECT_NE(std::find(learning.begin(), learning.end(), fact), learning.end())
            << fact << " as question " << posed;
    }
}

std::vector<std::string> firstPosed(unsigned int seed, int count) {
    const FactFluency fluency;
    FactSchedule schedule(fluency, MULTIPLICATION, TODAY, seed);
    std::vector<std::string> posed;
    for (int i = 0; i < count; ++i) posed.push_back(textOf(schedule.next()));
    return posed;
}

TEST(FactScheduleTest, TheSeedDecidesTheOrderOfNewFacts) {
    const std::vector<std::string> first = firstPosed(1, 10);
    EXPECT_EQ(firstPosed(1, 10), first);
    EXPECT_NE(firstPosed(2, 10), first);
    std::vector<std::string> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a repeat";
}

TEST(FactScheduleTest, AMissedFactComesBackAfterTwoOtherQuestions) {
    FactFluency fluency;
    FactSchedule schedule(fluency, MULTIPLICATION, TODAY, 7);
    const Fact first = schedule.next();
    std::vector<int> posedAt = {0};
    schedule.missed(first);
    answer(fluency, first, TODAY, Given::Wrong);
    // The others are right, as the session feeds them in, and are not missed.
    for (int question = 1; question < 40; ++question) {
        const Fact fact = schedule.next();
        if (fact == first) {
            posedAt.push_back(question);
            schedule.missed(fact);
            answer(fluency, fact, TODAY, Given::Wrong);
        } else {
            answer(fluency, fact, TODAY, Given::InTime);
        }
    }
    std::vector<int> expected;
    for (int back = 0; back <= FactSchedule::MOST_RETURNS; ++back) {
        expected.push_back(back * (FactSchedule::QUESTIONS_BETWEEN + 1));
    }
    const auto returns = std::find_if(posedAt.begin(), posedAt.end(),
                                      [&](int question) { return question > expected.back(); });
    EXPECT_EQ(std::vector<int>(posedAt.begin(), returns), expected) << textOf(first);
    // Once its returns are used, it waits its turn among the facts asked today: with
    // twenty of them being learnt, no new fact comes and the old ones go round.
    for (auto later = returns; later != posedAt.end(); ++later) {
        EXPECT_GE(*later - *(later - 1), 15) << textOf(first) << " again at " << *later;
    }
}

TEST(FactScheduleTest, NoFactComesAgainWithinTwoQuestionsWhileOthersCan) {
    // Every fact fluent and not due but one that was missed: that one stays the most
    // urgent, so only the spacing keeps it from coming again at once.
    const Fact missed{MULTIPLICATION, 3, 4};
    FactFluency fluency;
    for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
        const Fact fact = Fact::at(MULTIPLICATION, index);
        if (fact == missed) continue;
        answer(fluency, fact, TODAY - 2, Given::InTime);
        answer(fluency, fact, TODAY - 1, Given::InTime);
    }
    answer(fluency, missed, TODAY - 1, Given::Wrong);

    FactSchedule schedule(fluency, MULTIPLICATION, TODAY, 3);
    std::vector<Fact> posed;
    for (int question = 0; question < 30; ++question) {
        const Fact fact = schedule.next();
        const auto since =
            posed.end() - std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(posed.size()),
                                                   FactSchedule::QUESTIONS_BETWEEN);
        EXPECT_EQ(std::find(since, posed.end(), fact), posed.end())
            << textOf(fact) << " again at question " << question;
        posed.push_back(fact);
        answer(fluency, fact, TODAY, fact == missed ? Given::Wrong : Given::InTime);
    }
    EXPECT_EQ(textOf(posed.front()), textOf(missed));
}

TEST(FactScheduleTest, ReviewIntervalsGrowUpToSixteenDays) {
    struct Case {
        int daysInTime;
        int interval;
    };
    const Case cases[] = {{2, 6}, {3, 12}, {4, 16}, {5, 16}, {30, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(FactSchedule::reviewInterval(c.daysInTime), c.interval) << c.daysInTime;
    }
}

}  // namespace
