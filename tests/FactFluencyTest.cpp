// How fluent a fact is by the first attempts at it in the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FactFluency.h"
#include "RecordLine.h"
#include "WholeProblems.h"

namespace {

// Writes short histories of answers into a FactFluency and checks what it then says of one fact,
// of an operation or of the whole record. Each Answer row is turned into a RecordLine by lineOf,
// and answer() adds that line under the row's day. The order of the adds matters, since standing,
// state, days in time and keeping gaps all follow from what came before. Table cases start with a
// new FactFluency, so no case sees another's answers, while the steps of the days-in-time test
// share one on purpose.
const Fact SEVEN_EIGHTS{MULTIPLICATION, 7, 8};

// One line of the record, as FactFluency reads it: when, which attempt, how it ended.
struct Answer {
    // A plain day number. The tests use only whether two days are equal and how far apart they
    // are.
    std::int64_t day;
    // Counted from 1. Rows with a 2 are there to show that later attempts change nothing.
    int attempt;
    AnswerOutcome result;
    // Tenths of a second, while the fluency time is in whole seconds: with a limit of 3, 30 is
    // still in time and 31 is slow.
    int tenths;
    bool helped = false;  // given after the problem's help was shown
};

// Short names keep each row of the tables to a line or two.
constexpr AnswerOutcome RIGHT = AnswerOutcome::Right;
constexpr AnswerOutcome WRONG = AnswerOutcome::Wrong;
constexpr AnswerOutcome SKIP = AnswerOutcome::Skip;
constexpr AnswerOutcome STOP = AnswerOutcome::Stop;

// Round, question and level stay at 1 because no case varies them. The given text is filled in for
// a right answer only, so a wrong answer, a skip and a stop differ here in their result alone.
RecordLine lineOf(const Problem& problem, const Answer& answer) {
    RecordLine line;
    line.round = 1;
    line.question = 1;
    line.attempt = answer.attempt;
    line.level = 1;
    line.problem = problem;
    line.result = answer.result;
    line.given = answer.result == RIGHT ? problem.answerText() : "";
    line.tenths = answer.tenths;
    line.helped = answer.helped;
    return line;
}

// The problem is dereferenced unchecked, so the fact must be one that factProblem can build. The
// day goes in beside the line because lineOf puts no day into it.
void answer(FactFluency& fluency, const Fact& fact, const Answer& given) {
    fluency.add(lineOf(*wholeNumbers().factProblem(fact), given), given.day);
}

// Gives words so that a failed check prints "missed" and not a number. A new standing needs its
// own case here: two unnamed ones would both give "?" and compare as equal.
const char* nameOf(FactStanding standing) {
    switch (standing) {
        case FactStanding::NeverAsked:
            return "never asked";
        case FactStanding::Missed:
            return "missed";
        case FactStanding::Right:
            return "right";
        case FactStanding::Fluent:
            return "fluent";
    }
    return "?";
}

// A fact is fluent once its latest unbroken run of first attempts in time covers two different
// days. A slow or helped answer ends the run and leaves it right; a wrong or skipped one leaves it
// missed. Stops and later attempts neither add to a run nor break it.
TEST(FactFluencyTest, StandingFollowsTheFirstAttempts) {
    struct Case {
        const char* name;
        int fluentSeconds;
        std::vector<Answer> answers;
        FactStanding standing;
    };
    // Take the last row: day 1 in time starts a run, 4.0 s on day 2 ends it, and 2.0 s later that
    // day starts a new run of a single day, so the fact is right and not fluent. Where a miss
    // comes first, days 2 and 3 in time make a full run again, so an old miss does not count for
    // ever.
    const Case cases[] = {
        {"never asked", 3, {}, FactStanding::NeverAsked},
        {"in time on two days, helped on the second",
         3,
         {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 20, true}},
         FactStanding::Right},
        {"helped at once, then in time on two days",
         3,
         {{1, 1, RIGHT, 5, true}, {2, 1, RIGHT, 20}, {3, 1, RIGHT, 20}},
         FactStanding::Fluent},
        {"helped after being fluent",
         3,
         {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 20}, {3, 1, RIGHT, 20, true}},
         FactStanding::Right},
        {"in time on two days", 3, {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 20}}, FactStanding::Fluent},
        {"in time twice on one day",
         3,
         {{1, 1, RIGHT, 20}, {1, 1, RIGHT, 20}},
         FactStanding::Right},
        {"once in time", 3, {{1, 1, RIGHT, 20}}, FactStanding::Right},
        {"slow on the second day", 3, {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 40}}, FactStanding::Right},
        {"slow on the first day", 3, {{1, 1, RIGHT, 40}, {2, 1, RIGHT, 20}}, FactStanding::Right},
        {"wrong after being fluent",
         3,
         {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 20}, {3, 1, WRONG, 20}},
         FactStanding::Missed},
        {"skipped after being fluent",
         3,
         {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 20}, {3, 1, SKIP, 20}},
         FactStanding::Missed},
        {"missed, then in time on two days",
         3,
         {{1, 1, WRONG, 20}, {2, 1, RIGHT, 20}, {3, 1, RIGHT, 20}},
         FactStanding::Fluent},
        {"exactly the fluency time",
         3,
         {{1, 1, RIGHT, 30}, {2, 1, RIGHT, 30}},
         FactStanding::Fluent},
        {"a tenth past the fluency time",
         3,
         {{1, 1, RIGHT, 30}, {2, 1, RIGHT, 31}},
         FactStanding::Right},
        {"4.5 s with fluency time 5",
         5,
         {{1, 1, RIGHT, 45}, {2, 1, RIGHT, 45}},
         FactStanding::Fluent},
        {"4.5 s with fluency time 3",
         3,
         {{1, 1, RIGHT, 45}, {2, 1, RIGHT, 45}},
         FactStanding::Right},
        {"a stop after being fluent",
         3,
         {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 20}, {3, 1, STOP, 20}},
         FactStanding::Fluent},
        {"a stop between two days in time",
         3,
         {{1, 1, RIGHT, 20}, {2, 1, STOP, 20}, {3, 1, RIGHT, 20}},
         FactStanding::Fluent},
        {"only a stop", 3, {{1, 1, STOP, 20}}, FactStanding::NeverAsked},
        {"right at the second attempt after a miss",
         3,
         {{1, 1, WRONG, 50}, {1, 2, RIGHT, 20}},
         FactStanding::Missed},
        {"a second attempt wrong after being fluent",
         3,
         {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 20}, {2, 2, WRONG, 20}},
         FactStanding::Fluent},
        {"in time again twice on the second day",
         3,
         {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 20}, {2, 1, RIGHT, 20}, {2, 1, RIGHT, 20}},
         FactStanding::Fluent},
        {"only second attempts",
         3,
         {{1, 2, RIGHT, 20}, {2, 2, RIGHT, 20}},
         FactStanding::NeverAsked},
        {"slow, then in time on the same day",
         3,
         {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 40}, {2, 1, RIGHT, 20}},
         FactStanding::Right},
    };
    for (const Case& c : cases) {
        // The limit is part of the case: 4.5 s on two days is fluent with 5 seconds and only right
        // with 3.
        FactFluency fluency(c.fluentSeconds);
        for (const Answer& a : c.answers) answer(fluency, SEVEN_EIGHTS, a);
        EXPECT_STREQ(nameOf(fluency.standing(SEVEN_EIGHTS)), nameOf(c.standing)) << c.name;
        // isFluent must agree with the standing in every row, so the two cannot drift apart.
        EXPECT_EQ(fluency.isFluent(SEVEN_EIGHTS), c.standing == FactStanding::Fluent) << c.name;
    }
}

// The same for FactState, chosen by overload. A new state needs a case here too.
const char* nameOf(FactState state) {
    switch (state) {
        case FactState::New:
            return "new";
        case FactState::Learning:
            return "learning";
        case FactState::FastOnce:
            return "fast once";
        case FactState::Fluent:
            return "fluent";
    }
    return "?";
}

// State differs from standing in how it treats a miss: a fact that was once right at a first
// attempt does not go back to new. It falls to learning, and the next answer in time lifts it to
// fast once.
TEST(FactFluencyTest, StateSaysHowFarAFactHasCome) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        FactState state;
    };
    // In the last row days 1 and 2 make the fact fluent, the miss on day 3 ends that run, and day
    // 4 starts another with one day, hence fast once. The slow-then-missed row stays at learning
    // because its first answer was right.
    const Case cases[] = {
        {"never asked", {}, FactState::New},
        {"only a stop", {{1, 1, STOP, 20}}, FactState::New},
        {"missed: never right", {{1, 1, WRONG, 20}}, FactState::New},
        {"skipped: never right", {{1, 1, SKIP, 20}}, FactState::New},
        {"right but slow", {{1, 1, RIGHT, 40}}, FactState::Learning},
        {"right at the second attempt only: never right at a first",
         {{1, 1, WRONG, 20}, {1, 2, RIGHT, 20}},
         FactState::New},
        {"right but slow, then missed",
         {{1, 1, RIGHT, 40}, {2, 1, WRONG, 20}},
         FactState::Learning},
        {"once in time", {{1, 1, RIGHT, 20}}, FactState::FastOnce},
        {"in time twice on one day", {{1, 1, RIGHT, 20}, {1, 1, RIGHT, 20}}, FactState::FastOnce},
        {"slow, then in time", {{1, 1, RIGHT, 40}, {2, 1, RIGHT, 20}}, FactState::FastOnce},
        {"in time on two days", {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 20}}, FactState::Fluent},
        {"fluent, then slow",
         {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 20}, {3, 1, RIGHT, 40}},
         FactState::Learning},
        {"fluent, then missed, then in time",
         {{1, 1, RIGHT, 20}, {2, 1, RIGHT, 20}, {3, 1, WRONG, 20}, {4, 1, RIGHT, 20}},
         FactState::FastOnce},
    };
    for (const Case& c : cases) {
        // No limit is passed, so these rows rest on the default one: it has to take 2.0 s as in
        // time and 4.0 s as slow.
        FactFluency fluency;
        for (const Answer& a : c.answers) answer(fluency, SEVEN_EIGHTS, a);
        EXPECT_STREQ(nameOf(fluency.state(SEVEN_EIGHTS)), nameOf(c.state)) << c.name;
    }
}

// Follows the count after every answer, where the tables above see only the end of a history.
TEST(FactFluencyTest, DaysInTimeCountsTheDaysOfTheLastRunInTime) {
    struct Step {
        Answer answer;
        int daysInTime;
    };
    // Two answers on day 1 count as one day. Day 4 makes three although day 3 was left out, so the
    // days need not be adjacent. Slow on day 5 sets the count to 0, day 6 starts again at 1, the
    // stop on day 7 leaves it there and the miss on day 8 clears it.
    const Step steps[] = {
        {{1, 1, RIGHT, 20}, 1}, {{1, 1, RIGHT, 20}, 1}, {{2, 1, RIGHT, 20}, 2},
        {{2, 2, WRONG, 20}, 2},                          // a second attempt
        {{4, 1, RIGHT, 20}, 3}, {{5, 1, RIGHT, 40}, 0},  // slow
        {{6, 1, RIGHT, 20}, 1}, {{7, 1, STOP, 0}, 1},   {{8, 1, WRONG, 20}, 0},
    };
    // One history for all steps: each expected count builds on the steps before it, so a step
    // cannot be moved or dropped alone.
    FactFluency fluency;
    for (const Step& step : steps) {
        answer(fluency, SEVEN_EIGHTS, step.answer);
        EXPECT_EQ(fluency.history(SEVEN_EIGHTS).daysInTime, step.daysInTime)
            << "after day " << step.answer.day << " attempt " << step.answer.attempt;
    }
}

TEST(FactFluencyTest, CountsAreKeptPerOperation) {
    FactFluency fluency;
    // These two are in time on two days and so become the two fluent facts expected of
    // multiplication.
    for (const Fact fact : {Fact{MULTIPLICATION, 2, 3}, Fact{MULTIPLICATION, 4, 5}}) {
        answer(fluency, fact, {1, 1, RIGHT, 20});
        answer(fluency, fact, {2, 1, RIGHT, 20});
    }
    // In time on one day only, so it must not raise the count to three.
    answer(fluency, {MULTIPLICATION, 6, 7}, {1, 1, RIGHT, 20});
    // A miss is enough for an operation to count as asked, though it adds nothing fluent.
    answer(fluency, {ADDITION, 1, 1}, {1, 1, WRONG, 20});
    answer(fluency, {SUBTRACTION, 7, 8}, {1, 2, RIGHT, 20});  // not a first attempt
    // Not facts: 57 / 8 and a problem of three terms.
    for (const Problem& problem :
         {*wholeProblem(DIVISION, {57, 8}), *wholeProblem(DIVISION, {56, 8, 1})}) {
        // Goes round answer(), which takes only facts. Both problems are right in time on two
        // days, so if either were counted as a fact, division would show as asked and with one
        // fluent.
        fluency.add(lineOf(problem, {1, 1, RIGHT, 20}), 1);
        fluency.add(lineOf(problem, {2, 1, RIGHT, 20}), 2);
    }

    struct Case {
        int operation;
        int fluent;
        bool asked;
    };
    const Case cases[] = {
        {ADDITION, 0, true},
        {SUBTRACTION, 0, false},
        {MULTIPLICATION, 2, true},
        {DIVISION, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fluency.fluentCount(c.operation), c.fluent) << operationName(c.operation);
        EXPECT_EQ(fluency.anyAsked(c.operation), c.asked) << operationName(c.operation);
    }
    // Nor may either problem be credited to a fact of division with the same numbers.
    EXPECT_EQ(fluency.standing({DIVISION, 7, 8}), FactStanding::NeverAsked);
}

// Moving on takes at least 95 fluent facts out of 100, and each of the rest must have been fluent
// before and have gone wrong or slow no more than once since.
TEST(FactFluencyTest, PracticeMovesOnPastSlipsButNotPastGaps) {
    // How the facts not fluent went: each was answered as its answers say, after (for
    // all but NeverFluent) being in time on days 1 and 2.
    struct Rest {
        const char* name;
        bool wasFluent;
        std::vector<Answer> answers;
    };
    // Day 5 lies after days 1 and 2, on which the loop below first makes the fact fluent.
    const Rest slip{"a miss", true, {{5, 1, WRONG, 20}}};
    const Rest slowSlip{"slow once", true, {{5, 1, RIGHT, 40}}};
    const Rest slipThenRight{"a miss, then in time", true, {{5, 1, WRONG, 20}, {5, 1, RIGHT, 20}}};
    const Rest twoMisses{"missed twice", true, {{5, 1, WRONG, 20}, {5, 1, WRONG, 20}}};
    const Rest missAndSlow{"a miss, then slow", true, {{5, 1, SKIP, 20}, {6, 1, RIGHT, 40}}};
    // Has no days in time before it, so its own answers start at day 1. Slow twice, it was asked
    // but is a gap and not a slip.
    const Rest neverFluent{"never fluent", false, {{1, 1, RIGHT, 40}, {2, 1, RIGHT, 40}}};
    const Rest neverAsked{"never asked", false, {}};
    struct Case {
        int fluent;
        // Points at the locals above, so one kind of rest can stand several times in a row.
        std::vector<const Rest*> rest;
        bool movesOn;
    };
    // In each row the fluent count and the number of rests add up to FACTS_PER_OPERATION, as 95 +
    // 5 or 98 + 2. The rows with 95 differ only in their rests, which shows that one gap among
    // four slips is enough to hold practice back; the row with 94 shows that slips alone do so
    // below the limit.
    const Case cases[] = {
        {100, {}, true},
        {95, {&slip, &slip, &slip, &slip, &slip}, true},
        {95, {&slip, &slowSlip, &slipThenRight, &slip, &slowSlip}, true},
        {98, {&slip, &slowSlip}, true},
        {95, {&slip, &slip, &slip, &slip, &twoMisses}, false},
        {95, {&slip, &slip, &slip, &slip, &missAndSlow}, false},
        {95, {&slip, &slip, &slip, &slip, &neverFluent}, false},
        {99, {&neverAsked}, false},
        {94, {&slip, &slip, &slip, &slip, &slip, &slip}, false},
    };
    for (const Case& c : cases) {
        FactFluency fluency;
        std::string rest;
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            const Fact fact = Fact::at(ADDITION, index);
            // The first c.fluent facts get no rest; with 95 fluent, index 95 takes rest 0 and
            // index 99 rest 4. A row with too few rests makes at() throw instead of reading past
            // the end.
            const Rest* how =
                index < c.fluent ? nullptr : c.rest.at(static_cast<std::size_t>(index - c.fluent));
            // The null test has to come first, as a fluent fact has no Rest to look into.
            if (how == nullptr || how->wasFluent) {
                answer(fluency, fact, {1, 1, RIGHT, 20});
                answer(fluency, fact, {2, 1, RIGHT, 20});
            }
            if (how == nullptr) continue;
            for (const Answer& a : how->answers) answer(fluency, fact, a);
            rest += std::string(how->name) + "; ";
        }
        // Checks the setup before the rule: with another count of fluent facts the answer of
        // mayMoveOn would prove nothing, so the test ends here.
        ASSERT_EQ(fluency.fluentCount(ADDITION), c.fluent) << rest;
        EXPECT_EQ(fluency.mayMoveOn(ADDITION), c.movesOn) << c.fluent << " fluent, " << rest;
        // The answers were all additions, and they must not open the way past subtraction.
        EXPECT_FALSE(fluency.mayMoveOn(SUBTRACTION)) << "never asked";
    }
}

}  // namespace

namespace {

// The gap is the number of days between two successive first attempts at a fact. The earlier
// answer decides the kind, slow counting as learning and in time as fluent; the later one decides
// whether the fact was kept or lost.
TEST(FactFluencyTest, TheRecordShowsHowLongTheChildKeepsAFactUnasked) {
    struct Case {
        const char* name;
        std::vector<Answer> answers;  // of 7 X 8
        KeepingGaps keeping;
    };
    // Zero means that no such gap was seen. In the longest row the gaps 1 to 4 and 4 to 6 are
    // kept, and the larger, 3, stays. From 6 to 16 and from 17 to 26 the fact is lost, and the
    // smaller, 9, stays. The gap from 16 to 17 starts at a miss and tells nothing.
    const Case cases[] = {
        {"asked once", {{1, 1, RIGHT, 40}}, {}},
        {"slow, slow five days on: kept five",
         {{1, 1, RIGHT, 40}, {6, 1, RIGHT, 40}},
         {5, 0, 0, 0}},
        {"slow, missed seven days on: lost after seven",
         {{1, 1, RIGHT, 40}, {8, 1, WRONG, 20}},
         {0, 7, 0, 0}},
        {"slow, then in time: kept", {{1, 1, RIGHT, 40}, {3, 1, RIGHT, 20}}, {2, 0, 0, 0}},
        {"in time, in time twelve days on", {{1, 1, RIGHT, 20}, {13, 1, RIGHT, 20}}, {0, 0, 12, 0}},
        {"in time, slow twenty days on: faded",
         {{1, 1, RIGHT, 20}, {21, 1, RIGHT, 40}},
         {0, 0, 0, 20}},
        {"in time, missed: a slip, no fade", {{1, 1, RIGHT, 20}, {9, 1, WRONG, 20}}, {}},
        {"missed, then right: nothing kept", {{1, 1, WRONG, 20}, {4, 1, RIGHT, 40}}, {}},
        {"the same day tells nothing", {{1, 1, RIGHT, 40}, {1, 1, WRONG, 20}}, {}},
        {"the longest kept, the shortest lost",
         {{1, 1, RIGHT, 40},
          {4, 1, RIGHT, 40},
          {6, 1, RIGHT, 40},
          {16, 1, WRONG, 20},
          {17, 1, RIGHT, 40},
          {26, 1, WRONG, 20}},
         {3, 9, 0, 0}},
        {"a stop is no attempt", {{1, 1, RIGHT, 40}, {5, 1, STOP, 0}}, {}},
    };
    for (const Case& c : cases) {
        FactFluency fluency;
        for (const Answer& a : c.answers) answer(fluency, SEVEN_EIGHTS, a);
        const KeepingGaps& kept = fluency.keeping();
        EXPECT_EQ(kept.learningKept, c.keeping.learningKept) << c.name;
        EXPECT_EQ(kept.learningLost, c.keeping.learningLost) << c.name;
        EXPECT_EQ(kept.fluentKept, c.keeping.fluentKept) << c.name;
        EXPECT_EQ(kept.fluentLost, c.keeping.fluentLost) << c.name;
    }
}

TEST(FactFluencyTest, QuestionsADayAreThoseOfTheLatestDayBeforeToday) {
    FactFluency fluency;
    EXPECT_EQ(fluency.questionsADay(5), 0) << "none yet";
    // Three questions on day 1 and seven on day 2, all of one fact, so repeats of a fact count as
    // questions of their own.
    for (int i = 0; i < 3; ++i) answer(fluency, SEVEN_EIGHTS, {1, 1, RIGHT, 20});
    for (int i = 0; i < 7; ++i) answer(fluency, SEVEN_EIGHTS, {2, 1, RIGHT, 20});
    answer(fluency, SEVEN_EIGHTS, {2, 2, RIGHT, 20});  // a second attempt is no question
    EXPECT_EQ(fluency.questionsADay(3), 7);
    EXPECT_EQ(fluency.questionsADay(2), 3) << "today's are not yet a day's";
    // The second argument is today, given back when the operation was never asked.
    EXPECT_EQ(fluency.firstDay(MULTIPLICATION, 9), 1);
    EXPECT_EQ(fluency.firstDay(ADDITION, 9), 9) << "none asked: today";
}

}  // namespace
