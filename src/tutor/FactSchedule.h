#ifndef UXA_FACT_SCHEDULE_H
#define UXA_FACT_SCHEDULE_H

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "FactFluency.h"

// Chooses which fact of one operation to pose next, from how each stands in the record
// (read live: every answer goes into the fluency table before the next choice), so that
// no question is spent on a fact that cannot move today. In order: a fact missed today
// coming back after two other questions, until it is right or posed MOST_A_DAY times;
// a fluent fact about to fade; a fact being learnt that was not asked for AT_RISK_DAYS;
// facts never asked, in an order drawn from the seed; facts being learnt (missed, slow,
// or right in time on one day only) not asked today, the longest unasked first; fluent
// facts whose review is due. A fact being learnt waits for its third day until every
// fact was asked once. A fact right today, posed MOST_A_DAY times today, or fluent and
// not due comes only when nothing else is left.
class FactSchedule {
  public:
    // How many questions come between a missed fact and its return.
    static constexpr int QUESTIONS_BETWEEN = 2;
    // Posings of one fact in a day, at most while any other can be posed.
    static constexpr int MOST_A_DAY = 3;
    // Days unasked after which a fact being learnt comes before new ones: a child
    // loses a half-learnt fact after five days or more.
    static constexpr int AT_RISK_DAYS = 4;
    // Days unasked after which a fluent fact is about to fade, unless its own record
    // shows it fading sooner.
    static constexpr int FADE_DAYS = 16;

    FactSchedule(const FactFluency& facts, int operation, std::int64_t today, unsigned int seed);

    int operation() const { return operation_; }
    // The fact to pose next; never one of the last QUESTIONS_BETWEEN posed while any
    // other can be.
    Fact next();
    // Days from a fluent fact's last answer to its review, after it was right in time
    // on daysInTime days in a row.
    static int reviewInterval(int daysInTime);
    // The same for the fact as its record stands: shorter than the gap over which it
    // last faded.
    static int reviewInterval(const FactHistory& seen);

  private:
    // How urgent a fact is now: lower first.
    struct Urgency {
        int tier;
        std::int64_t order;  // within the tier
        int drawn;           // the seed's order, last
        bool operator<(const Urgency& other) const;
    };
    Urgency urgencyOf(int index, bool newLeft) const;
    bool isRecent(int index) const;
    int posedToday(int index) const;

    const FactFluency& facts_;
    int operation_;
    std::int64_t today_;
    std::array<int, FACTS_PER_OPERATION> drawnOrder_{};
    std::array<int, FACTS_PER_OPERATION> posed_{};      // times, in this session
    std::array<int, FACTS_PER_OPERATION> lastPosed_{};  // the question it was, in this session
    std::vector<int> recent_;                           // the last posed, newest last
    int questions_ = 0;                                 // posed so far
};

#endif
