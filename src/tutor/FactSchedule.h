#ifndef UXA_FACT_SCHEDULE_H
#define UXA_FACT_SCHEDULE_H

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "FactFluency.h"
#include "FactSets.h"

// Chooses which fact of one operation to pose next, from how each stands in the record
// (read live: every answer goes into the fluency table before the next choice), so that
// no question is spent on a fact that cannot move today, and what the child has begun is
// not lost. It learns from the record how many questions the child answers a day and how
// long the child keeps a fact unasked (FactFluency::keeping). In order:
//  - a fact missed today, back after two other questions, until right or posed MOST_A_DAY
//    times;
//  - a fact due: begun (missed on an earlier day, or right but slow) and unasked for as
//    long as the child keeps such a fact, or answered in time and unasked for as long as
//    the child keeps a fluent one; the costliest to lose first (right in time once, then
//    begun, then fluent), then the longest unasked;
//  - new facts in the order teachers teach them, the seed's order within each group,
//    while fewer facts are begun than the width (the questions of a day, times
//    WIDTH_PERCENT / 100); in the first PROBE_DAYS days of the operation, enough new
//    facts each day to have asked every fact by then, whatever the width;
//  - facts begun, the fewest right days first (the longest way to go), then the longest
//    unasked;
//  - facts begun and unasked as long as one was ever lost (as good as new), the latest
//    first; then new facts past the width;
//  - facts right in time once, which wait for a day with room, then fluent facts: the
//    longest unasked first.
// A fact right today or posed MOST_A_DAY times today comes only when nothing else is left.
// With a chosen set, only its facts are posed until all of them are fluent.
class FactSchedule {
  public:
    // How many questions come between a missed fact and its return.
    static constexpr int QUESTIONS_BETWEEN = 2;
    // Posings of one fact in a day, at most while any other can be posed.
    static constexpr int MOST_A_DAY = 3;
    // Days unasked that a fact begun is trusted to be kept over until the record shows
    // this child keeps one longer: no child loses a half-learnt fact sooner.
    static constexpr int LEARNING_KEPT_DAYS = 4;
    // The same for a fact answered in time: it fades after two weeks at the soonest.
    static constexpr int FLUENT_KEPT_DAYS = 14;
    // Facts begun at once, as a share of a day's questions: each wants a question on most
    // days, and a child forgets what waits too long.
    static constexpr int WIDTH_PERCENT = 300;
    // The fewest facts begun at once, and the questions of a day assumed before any.
    static constexpr int MIN_WIDTH = 4;
    static constexpr int FIRST_DAY_QUESTIONS = 20;
    // Days from an operation's first fact asked by which every one has been asked once:
    // a fluent fact not asked for longer may fade before practice finds it fluent.
    static constexpr int PROBE_DAYS = FLUENT_KEPT_DAYS;

    // focus, unless empty, is the set whose facts alone are posed until all are fluent.
    FactSchedule(const FactFluency& facts, int operation, std::int64_t today, unsigned int seed,
                 const FactChoice& focus = {});

    int operation() const { return operation_; }
    // The fact to pose next; never one of the last QUESTIONS_BETWEEN posed while any
    // other can be.
    Fact next();
    // Whether the focus has facts not yet fluent; false without one.
    bool focusing() const;
    // Whether the focus has facts of the operation and all of them are fluent.
    bool focusFluent() const;
    // Days a fact may go unasked before it is due: one begun, or one answered in time at
    // its last first attempt, for the child whose record shows keeping.
    static int learningDueAfter(const KeepingGaps& keeping);
    static int fluentDueAfter(const KeepingGaps& keeping);

  private:
    // How urgent a fact is now: lower first.
    struct Urgency {
        int tier;
        std::int64_t order;  // within the tier
        int drawn;           // the seed's order, last
        bool operator<(const Urgency& other) const;
    };
    Urgency urgencyOf(int index, int begun) const;
    bool isRecent(int index) const;
    int posedToday(int index) const;

    const FactFluency& facts_;
    int operation_;
    std::int64_t today_;
    FactChoice focus_;
    int learningDue_;
    int fluentDue_;
    int width_ = MIN_WIDTH;
    int probeQuota_ = 0;  // new facts to pose today whatever the width
    int posedNew_ = 0;    // new facts posed so far
    std::array<int, FACTS_PER_OPERATION> drawnOrder_{};
    std::array<int, FACTS_PER_OPERATION> posed_{};      // times, in this session
    std::array<int, FACTS_PER_OPERATION> lastPosed_{};  // the question it was, in this session
    std::vector<int> recent_;                           // the last posed, newest last
    int questions_ = 0;                                 // posed so far
};

#endif
