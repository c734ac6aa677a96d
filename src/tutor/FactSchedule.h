#ifndef UXA_FACT_SCHEDULE_H
#define UXA_FACT_SCHEDULE_H

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "FactFluency.h"

// Chooses which fact of one operation to pose next, from how each stands in the record
// (read live: every answer goes into the fluency table before the next choice). In
// order: a missed fact coming back after two other questions; fluent facts due for
// review, at intervals that grow with each day they were right in time; a few new facts
// a round, while fewer than LEARNING_LIMIT are being learnt; facts being learnt (missed,
// slow, or right in time on one day only) that were not asked today, the longest
// unasked first; the round's few new facts when many are being learnt; more new facts
// while few are being learnt; facts asked today once more, the longest unasked first;
// then the rest. Ties fall to an order drawn from the seed.
class FactSchedule {
  public:
    // New facts a round, before what is left.
    static constexpr int NEW_PER_ROUND = 4;
    // While fewer facts than this are being learnt, a round's new facts come before
    // them; a child who practises 20 to 30 a day still meets each within a few days.
    static constexpr int LEARNING_LIMIT = 30;
    // How many questions come between a missed fact and its return.
    static constexpr int QUESTIONS_BETWEEN = 2;
    // How often a fact comes back in one session after a miss.
    static constexpr int MOST_RETURNS = 2;

    FactSchedule(const FactFluency& facts, int operation, std::int64_t today, unsigned int seed);

    int operation() const { return operation_; }
    // A new round: its few new facts start again.
    void startRound() { newThisRound_ = 0; }
    // The fact to pose next; never one of the last QUESTIONS_BETWEEN posed while any
    // other can be.
    Fact next();
    // The first attempt at the fact just posed was wrong or skipped: it comes back.
    void missed(const Fact& fact);
    // Days from a fluent fact's last answer to its review, after it was right in time
    // on daysInTime days in a row.
    static int reviewInterval(int daysInTime);

  private:
    // How urgent a fact is now: lower first.
    struct Urgency {
        int tier;
        std::int64_t order;  // within the tier
        int drawn;           // the seed's order, last
        bool operator<(const Urgency& other) const;
    };
    Urgency urgencyOf(int index) const;
    bool isRecent(int index) const;

    const FactFluency& facts_;
    int operation_;
    std::int64_t today_;
    std::array<int, FACTS_PER_OPERATION> drawnOrder_{};
    std::array<bool, FACTS_PER_OPERATION> posed_{};     // in this session
    std::array<int, FACTS_PER_OPERATION> lastPosed_{};  // the question it was, in this session
    std::array<int, FACTS_PER_OPERATION> returns_{};
    std::vector<int> recent_;                     // the last posed, newest last
    std::vector<std::pair<int, int>> comebacks_;  // fact, the question it is due at
    int questions_ = 0;                           // posed so far
    int newThisRound_ = 0;
    int learning_ = 0;  // facts asked but not fluent, counted at each choice
};

#endif
