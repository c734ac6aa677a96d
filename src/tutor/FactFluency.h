#ifndef UXA_FACT_FLUENCY_H
#define UXA_FACT_FLUENCY_H

#include <array>
#include <cstdint>

#include "AnswerLine.h"
#include "Problem.h"

// Where a fact stands, by its first attempts in the record.
enum class FactStanding {
    NeverAsked,
    Missed,  // the last first attempt was wrong or skipped
    Right,   // the last first attempt was right, but the fact is not fluent yet
    // Every first attempt since the last one missed or slow was right in time, and
    // they fell on two different days at least: one day's answers count once.
    Fluent,
};

// Where a fact stands for a child who learns it: never asked; asked, but not right in time
// at its last first attempt; right in time on one day; fluent.
enum class FactState { New, Learning, FastOnce, Fluent };

// What the record says of one fact: its first attempts (a stop is none), the last kept.
struct FactHistory {
    struct Attempt {
        std::int64_t day = 0;  // local day
        AnswerOutcome result = AnswerOutcome::Skip;
        bool inTime = false;  // right within the fluency time
    };
    int attempts = 0;
    Attempt last;
    // The days of the run of first attempts right in time that ends with the last one.
    int daysInTime = 0;
    int days = 0;       // different days with a first attempt
    int onLastDay = 0;  // first attempts on the last one's day
    bool wasFluent = false;
    // First attempts missed or slow since it was last fluent; 0 while fluent.
    int sinceFluent = 0;
    // Days from its last fluent answer to the miss or slow answer that ended it, at the
    // latest such fade; 0 if it never faded.
    int fadedAfter = 0;
};

// The facts of the four operations and how fluent each is, learnt from the lines of
// a record in the order they were written.
class FactFluency {
  public:
    explicit FactFluency(int fluentSeconds = DEFAULT_FLUENT_SECONDS);

    // Takes one line of the record, written on the local day given; a line that is no
    // fact's first attempt changes nothing.
    void add(const AnswerLine& line, std::int64_t day);

    const FactHistory& history(const Fact& fact) const;
    FactStanding standing(const Fact& fact) const;
    bool isFluent(const Fact& fact) const { return standing(fact) == FactStanding::Fluent; }
    // Its state: fast once while the run of first attempts right in time that ends with the
    // last one fell on one day, fluent from the second.
    FactState state(const Fact& fact) const;
    // How many of operation's facts are fluent, and whether any was ever asked.
    int fluentCount(int operation) const;
    bool anyAsked(int operation) const;
    // Fluent once, then missed or slow at a single first attempt since: a slip, not a gap.
    bool isSlip(const Fact& fact) const;
    // Whether practice may leave operation's facts: all fluent, or at least
    // MOVE_ON_FLUENT fluent and every other one a slip.
    bool mayMoveOn(int operation) const;

    static constexpr int MOVE_ON_FLUENT = 95;

  private:
    int fluentTenths_;
    std::array<std::array<FactHistory, FACTS_PER_OPERATION>, DIVISION> facts_{};
};

#endif
