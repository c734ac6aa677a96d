// Which fact practice poses next: a missed fact coming back after two other questions,
// new facts in the seed's order, facts being learnt, reviews; and none that cannot move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FactSchedule.h"
#include "RecordLine.h"
#include "WholeProblems.h"

namespace {

// Sets up records of past answers, lets a FactSchedule pose facts from them and checks which come
// and when. Most tests run as a loop: next() gives a fact, the test adds an answer to the same
// FactFluency, and the following next() takes that answer into account. The schedule therefore
// needs its FactFluency to stay alive and each answer to be added before the next question. Days
// are counted from TODAY, so the past lies at negative numbers.
constexpr std::int64_t TODAY = 0;

// Facts are compared as text in many checks so that a failure prints them readably. The sign is
// fixed, which suits the multiplication facts it is used for.
std::string textOf(const Fact& fact) {
    return std::to_string(fact.a) + " X " + std::to_string(fact.b);
}

// A first attempt at fact on day, right in 2.0 s (in time), right in 5.0 s (slow) or wrong.
enum class Given { InTime, Slow, Wrong };

// Writes a first attempt only, as later ones do not count. The fact must be one that factProblem
// can build, since the result is dereferenced unchecked.
void answer(FactFluency& fluency, const Fact& fact, std::int64_t day, Given given) {
    RecordLine line;
    line.round = 1;
    line.question = 1;
    line.attempt = 1;
    line.level = 1;
    line.problem = *wholeNumbers().factProblem(fact);
    line.result = given == Given::Wrong ? AnswerOutcome::Wrong : AnswerOutcome::Right;
    // A wrong answer gets the quick time too, so its result alone makes it a miss.
    line.tenths = given == Given::Slow ? 50 : 20;
    fluency.add(line, day);
}

// Seven different facts, named shortly so that a row's record and its expected order can be read
// side by side.
const Fact A{MULTIPLICATION, 2, 3};
const Fact B{MULTIPLICATION, 4, 5};
const Fact C{MULTIPLICATION, 6, 7};
const Fact D{MULTIPLICATION, 8, 9};
const Fact E{MULTIPLICATION, 9, 9};
const Fact F{MULTIPLICATION, 3, 4};
const Fact G{MULTIPLICATION, 5, 6};

// One first attempt of a small record: the fact, its day and how it went.
struct Seen {
    Fact fact;
    std::int64_t day;
    Given given;
};

// Each case plays twenty questions of one day on top of its record and then checks two things:
// which facts open the day, and at which questions one watched fact appears.
TEST(FactScheduleTest, SmallRecordsAndTheFactsPosedNext) {
    struct Case {
        const char* what;
        bool othersFluent;  // every fact not in the record fluent and not due; else new
        std::vector<Seen> record;
        std::vector<Fact> wrongOnce;    // wrong at their first posing today, then in time
        std::vector<Fact> wrongAlways;  // wrong each time today; the rest in time
        // Checked only as far as the list goes, so an empty list leaves the opening open.
        std::vector<Fact> first;        // the first posed, in order
        Fact watched;
        // Must match in full: an empty list says that the watched fact does not come at all in the
        // twenty questions.
        std::vector<int> watchedAt;  // the questions of the first 20 that pose it, from 0
    };
    // With A missed at question 0, B and C fill the two questions between and A returns at 3.
    // Missed again, it returns at 6, and that third posing is its last of the day. In the last
    // case A went from in time to slow over ten days, so fluent facts are due after nine, and C,
    // unasked for eleven, comes before B, begun only yesterday.
    const Case cases[] = {
        {"right today, the fluent fact unasked longest comes and the fact waits for another day",
         true,
         {{A, TODAY - 1, Given::Wrong},
          {A, TODAY, Given::InTime},
          {C, TODAY - 11, Given::InTime},
          {C, TODAY - 10, Given::InTime}},
         {},
         {},
         {C},
         A,
         {}},
        {"begun: the fewest right days first, then the longest unasked; in time once, last",
         true,
         {{A, TODAY - 3, Given::Slow},
          {B, TODAY - 2, Given::Slow},
          {C, TODAY - 1, Given::Slow},
          {D, TODAY - 1, Given::InTime},
          {E, TODAY - 1, Given::Wrong}},
         {},
         {},
         {E, A, B, C, D},
         A,
         {1}},
        {"missed today: back after two others, then right, it waits",
         true,
         {{A, TODAY - 3, Given::Slow},
          {B, TODAY - 2, Given::Slow},
          {C, TODAY - 1, Given::Slow},
          {D, TODAY - 1, Given::InTime}},
         {A},
         {},
         {A, B, C, A, D},
         A,
         {0, 3}},
        {"missed each time: three posings a day at most",
         true,
         {{A, TODAY - 3, Given::Slow},
          {B, TODAY - 2, Given::Slow},
          {C, TODAY - 1, Given::Slow},
          {D, TODAY - 1, Given::InTime}},
         {},
         {A},
         {A, B, C, A, D},
         A,
         {0, 3, 6}},
        {"a fact missed in an earlier session today comes back first",
         true,
         {{B, TODAY - 2, Given::Slow}, {A, TODAY, Given::Wrong}},
         {},
         {},
         {A, B},
         A,
         {0}},
        {"missed three times today already: it waits, though missed",
         true,
         {{B, TODAY - 2, Given::Slow},
          {A, TODAY, Given::Wrong},
          {A, TODAY, Given::Wrong},
          {A, TODAY, Given::Wrong}},
         {},
         {},
         {B},
         A,
         {}},
        {"new facts before a fact begun yesterday, while few are begun",
         false,
         {{A, TODAY - 1, Given::Slow}},
         {},
         {},
         {},
         A,
         {}},
        {"a fact begun and unasked for four days comes before new ones",
         false,
         {{A, TODAY - 4, Given::Slow}},
         {},
         {},
         {A},
         A,
         {0}},
        {"more begun than the width (a question the day before): they come before new ones",
         false,
         {{A, TODAY - 40, Given::Slow},
          {A, TODAY - 10, Given::Slow},  // kept for thirty days: none is due
          {B, TODAY - 14, Given::Slow},
          {C, TODAY - 13, Given::Slow},
          {D, TODAY - 12, Given::Slow},
          {F, TODAY - 11, Given::Slow},
          {G, TODAY - 10, Given::Slow},
          {E, TODAY - 1, Given::InTime}},
         {},
         {},
         {B, C, D},  // then three are begun, fewer than the width
         E,
         {}},
        {"others fluent: a fact begun comes on its third day",
         true,
         {{A, TODAY - 2, Given::Slow}, {A, TODAY - 1, Given::Slow}},
         {},
         {},
         {A},
         A,
         {0}},
        {"a fluent fact unasked for two weeks, then one begun, then the fluent unasked longest",
         true,
         {{C, TODAY - 11, Given::InTime},
          {C, TODAY - 10, Given::InTime},
          {B, TODAY - 1, Given::Slow},
          {E, TODAY - 17, Given::InTime},
          {E, TODAY - 16, Given::InTime}},
         {},
         {},
         {E, B, C},
         C,
         {2}},
        {"due: one right in time once before one begun, the costliest to lose first",
         true,
         {{A, TODAY - 9, Given::Slow}, {B, TODAY - 14, Given::InTime}, {C, TODAY - 1, Given::Slow}},
         {},
         {},
         {B, A, C},
         A,
         {1}},
        {"slow after ten days unasked: every fluent fact is due after nine, one begun before",
         true,
         {{A, TODAY - 20, Given::InTime},
          {A, TODAY - 19, Given::InTime},
          {A, TODAY - 9, Given::Slow},
          {C, TODAY - 12, Given::InTime},
          {C, TODAY - 11, Given::InTime},
          {B, TODAY - 1, Given::Slow}},
         {},
         {},
         {A, C, B},
         C,
         {1}},
    };
    for (const Case& c : cases) {
        FactFluency fluency;
        // Two days in time make each other fact fluent, and the last of them was yesterday, so
        // none is due and the facts of the record decide the order.
        if (c.othersFluent) {
            for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
                const Fact fact = Fact::at(MULTIPLICATION, index);
                const bool listed =
                    std::any_of(c.record.begin(), c.record.end(),
                                [&](const Seen& seen) { return seen.fact == fact; });
                // A fact in the record gets no extra answers, as two more days in time would
                // change the very history the case describes.
                if (listed) continue;
                answer(fluency, fact, TODAY - 2, Given::InTime);
                answer(fluency, fact, TODAY - 1, Given::InTime);
            }
        }
        // A row lists the answers to any one fact from the oldest on, because gaps run from one
        // answer to the next. Between different facts the days may go back.
        for (const Seen& seen : c.record) answer(fluency, seen.fact, seen.day, seen.given);

        FactSchedule schedule(fluency, MULTIPLICATION, TODAY, 5);
        std::vector<std::string> posed;
        std::vector<int> watchedAt;
        for (int question = 0; question < 20; ++question) {
            const Fact fact = schedule.next();
            posed.push_back(textOf(fact));
            if (fact == c.watched) watchedAt.push_back(question);
            const auto among = [&fact](const std::vector<Fact>& facts) {
                return std::find(facts.begin(), facts.end(), fact) != facts.end();
            };
            // The fact is already in posed, so a count of 1 means that this is its first posing
            // today.
            const bool firstToday = std::count(posed.begin(), posed.end(), textOf(fact)) == 1;
            // A fact in wrongOnce is missed at that first posing and in time after it, while one
            // in wrongAlways is missed at every posing.
            const bool wrong = among(c.wrongAlways) || (among(c.wrongOnce) && firstToday);
            // Has to come before the next call of next(): this is how the schedule learns that a
            // fact was missed or is done for today.
            answer(fluency, fact, TODAY, wrong ? Given::Wrong : Given::InTime);
        }
        std::vector<std::string> first;
        for (const Fact& fact : c.first) first.push_back(textOf(fact));
        // Takes as many posed facts as the case expects, which must not be more than the twenty
        // questions.
        EXPECT_EQ(std::vector<std::string>(posed.begin(), posed.begin() + c.first.size()), first)
            << c.what;
        EXPECT_EQ(watchedAt, c.watchedAt) << c.what << ": " << textOf(c.watched);
    }
}

// Nothing is answered here and the record stays empty, so what keeps the facts from repeating is
// the schedule's own memory of what it has posed.
std::vector<std::string> firstPosed(unsigned int seed, int count) {
    const FactFluency fluency;
    FactSchedule schedule(fluency, MULTIPLICATION, TODAY, seed);
    std::vector<std::string> posed;
    for (int i = 0; i < count; ++i) posed.push_back(textOf(schedule.next()));
    return posed;
}

TEST(FactScheduleTest, TheSeedDecidesTheOrderOfNewFacts) {
    const std::vector<std::string> first = firstPosed(1, 10);
    // The same seed gives the same order, which lets a test name a seed and rely on it.
    EXPECT_EQ(firstPosed(1, 10), first);
    EXPECT_NE(firstPosed(2, 10), first);
    // Sorts a copy: equal facts become neighbours that adjacent_find can see, and first keeps its
    // order for the other checks.
    std::vector<std::string> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a repeat";
}

// The row above with a fact missed each time starts from begun facts; here the record is empty and
// the fact is whichever comes first. Forty questions are fewer than the facts there are, so
// another one can always be posed in its place.
TEST(FactScheduleTest, AMissedFactComesBackAfterTwoOtherQuestions) {
    FactFluency fluency;
    FactSchedule schedule(fluency, MULTIPLICATION, TODAY, 7);
    const Fact first = schedule.next();
    // Question 0 is the posing just above, so the loop starts counting at 1.
    std::vector<int> posedAt = {0};
    answer(fluency, first, TODAY, Given::Wrong);
    // The others are right, as the session feeds them in, and are not missed.
    for (int question = 1; question < 40; ++question) {
        const Fact fact = schedule.next();
        if (fact == first) {
            posedAt.push_back(question);
            answer(fluency, fact, TODAY, Given::Wrong);
        } else {
            answer(fluency, fact, TODAY, Given::InTime);
        }
    }
    // Three posings at most in a day; then it waits for another day while any other
    // fact can be posed.
    std::vector<int> expected;
    for (int back = 0; back < FactSchedule::MOST_A_DAY; ++back) {
        // A fact comes back after the questions between plus its own: with two between and three a
        // day this gives 0, 3 and 6. Working from the constants keeps the test right if either is
        // changed.
        expected.push_back(back * (FactSchedule::QUESTIONS_BETWEEN + 1));
    }
    EXPECT_EQ(posedAt, expected) << textOf(first);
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
    // Added yesterday and not today, so the fact starts the day with none of its posings used.
    answer(fluency, missed, TODAY - 1, Given::Wrong);

    FactSchedule schedule(fluency, MULTIPLICATION, TODAY, 3);
    std::vector<Fact> posed;
    for (int question = 0; question < 30; ++question) {
        const Fact fact = schedule.next();
        // The window is the last two questions, or fewer at the start: empty at question 0 and one
        // long at question 1. Without the min, the iterator would go before the beginning.
        const auto since =
            posed.end() - std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(posed.size()),
                                                   FactSchedule::QUESTIONS_BETWEEN);
        EXPECT_EQ(std::find(since, posed.end(), fact), posed.end())
            << textOf(fact) << " again at question " << question;
        // Added only after the search, or the fact would find itself in the window.
        posed.push_back(fact);
        answer(fluency, fact, TODAY, fact == missed ? Given::Wrong : Given::InTime);
    }
    // Shows that the missed fact really was the most urgent; without this the spacing checks could
    // pass though it was never posed.
    EXPECT_EQ(textOf(posed.front()), textOf(missed));
}

// The days start from a trusted minimum, 4 for a fact begun and 14 for a fluent one. A longer gap
// that was kept raises them, and a gap after which a fact was lost caps them at one day less.
TEST(FactScheduleTest, AFactIsDueAsLongAsTheRecordShowsTheChildKeepsOne) {
    struct Case {
        const char* what;
        KeepingGaps keeping;
        int learning;  // days a fact begun may go unasked
        int fluent;    // the same for a fact answered in time
    };
    // For {9, 7, 20, 18} a fact begun gets 9 days from what was kept, then 6 from the cap of 7 -
    // 1; a fluent one gets 20, then 17. Lost after one day the cap would be 0, but the result
    // stays at 1, so a fact is due the next day at the soonest.
    const Case cases[] = {
        {"nothing known: the soonest any child forgets", {}, 4, 14},
        {"kept longer: as long as kept", {9, 0, 30, 0}, 9, 30},
        {"kept for less: still the trusted days", {2, 0, 5, 0}, 4, 14},
        {"lost after six days: five at most", {0, 6, 0, 0}, 4, 14},
        {"lost after three: two", {0, 3, 0, 12}, 2, 11},
        {"kept nine, lost after seven", {9, 7, 20, 18}, 6, 17},
        {"lost the next day: every day", {0, 1, 0, 1}, 1, 1},
    };
    // Both are called on the class and depend only on the gaps, so no schedule or record is needed
    // here.
    for (const Case& c : cases) {
        EXPECT_EQ(FactSchedule::learningDueAfter(c.keeping), c.learning) << c.what;
        EXPECT_EQ(FactSchedule::fluentDueAfter(c.keeping), c.fluent) << c.what;
    }
}

}  // namespace

namespace {

// Poses as many questions as the operation has facts, starting from an empty record, and checks
// that the teaching rank never falls on the way.
TEST(FactScheduleTest, NewFactsComeInTheOrderTeachersTeachThemTheSeedOrderingEachGroup) {
    for (const int operation : {ADDITION, SUBTRACTION, MULTIPLICATION, DIVISION}) {
        // Two seeds, as the order of the groups has to hold whatever the seed does inside them.
        for (const unsigned int seed : {1u, 2u}) {
            FactFluency fluency;
            FactSchedule schedule(fluency, operation, TODAY, seed);
            int lastRank = 0;
            std::vector<Fact> firstGroup;
            for (int question = 0; question < FACTS_PER_OPERATION; ++question) {
                const Fact fact = schedule.next();
                // Equal ranks are allowed, since facts of one group follow each other; only a step
                // back to an earlier group fails.
                EXPECT_GE(teachingRank(fact), lastRank)
                    << operation << " question " << question << ": " << fact.a << ", " << fact.b;
                lastRank = teachingRank(fact);
                // Rank 0 is the first group; it is gathered so that its size can be checked after
                // the loop.
                if (lastRank == 0) firstGroup.push_back(fact);
                RecordLine line;
                line.attempt = 1;
                line.problem = *wholeNumbers().factProblem(fact);
                line.tenths = 20;
                // Each fact is answered in time on the same day, so none becomes fluent, and none
                // is missed and brought back among the new ones.
                fluency.add(line, TODAY);
            }
            // Multiplication and addition have 19 facts of 1, division and subtraction 10.
            const bool both = operation == ADDITION || operation == MULTIPLICATION;
            // Where 1 may stand on either side there are ten facts each way and 1 with 1 is
            // shared, so 10 + 10 - 1 = 19. In the other two operations it counts on one side only,
            // which gives 10.
            EXPECT_EQ(firstGroup.size(), both ? 19U : 10U) << operation;
        }
    }
    // The seed orders each group.
    const std::vector<std::string> first = firstPosed(1, 19);
    EXPECT_NE(firstPosed(2, 19), first);
    for (const std::string& fact : first) {
        EXPECT_NE(fact.find('1'), std::string::npos) << fact << " is a fact of 1 or 10";
    }
}

// Plays two days with one set of facts: on the first it is learnt, on the second it becomes fluent
// and the schedule opens up to the rest.
TEST(FactScheduleTest, AChosenSetAloneIsPosedUntilAllOfItsFactsAreFluent) {
    FactChoice fives;
    // One bit for each number, so bit 5 alone chooses the facts with a 5 on either side: ten each
    // way, with 5 X 5 shared, makes nineteen.
    fives.numbers = 1u << 5;
    FactFluency fluency;
    // The first day: the set's nineteen facts, and then them again, never another.
    FactSchedule first(fluency, MULTIPLICATION, TODAY - 1, 3, fives);
    // Forty questions go round the nineteen facts twice and start a third round. That stays within
    // three posings a day for each, 19 x 3 = 57, so the set does not run out.
    for (int question = 0; question < 40; ++question) {
        const Fact fact = first.next();
        EXPECT_TRUE(fives.holds(fact)) << question << ": " << textOf(fact);
        answer(fluency, fact, TODAY - 1, Given::InTime);
    }
    EXPECT_TRUE(first.focusing()) << "right in time on one day only";
    // The next day they come first; right in time again, they are fluent, and the others
    // follow.
    FactSchedule second(fluency, MULTIPLICATION, TODAY, 3, fives);
    for (int question = 0; question < 30; ++question) {
        const Fact fact = second.next();
        // Holds both ways: questions 0 to 18 must be in the set, and the eleven after them must be
        // outside it.
        EXPECT_EQ(fives.holds(fact), question < 19) << question << ": " << textOf(fact);
        answer(fluency, fact, TODAY, Given::InTime);
    }
    EXPECT_FALSE(second.focusing());
    EXPECT_TRUE(second.focusFluent());
    // The eleven others were in time today only, so they do not count yet.
    EXPECT_EQ(fluency.fluentCount(MULTIPLICATION), 19);
    // A set that holds no fact of the operation is none: nothing to say of it.
    FactChoice doubles;
    doubles.doubles = true;
    // Needs no call of next(): whether there is a set to work on can be asked at once.
    const FactSchedule none(fluency, MULTIPLICATION, TODAY, 3, doubles);
    EXPECT_FALSE(none.focusing());
    EXPECT_FALSE(none.focusFluent()) << "multiplication has no doubles";
    // With no set given the answer is false as well, so a caller cannot take the lack of a set for
    // a finished one.
    EXPECT_FALSE(FactSchedule(fluency, MULTIPLICATION, TODAY, 3).focusFluent()) << "no set";
}

}  // namespace
