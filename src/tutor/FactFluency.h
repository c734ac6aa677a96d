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

// Where a fact stands for a child who learns it: never right at a first attempt; right,
// but not in time at its last first attempt; right in time on one day; fluent.
enum class FactState { New, Learning, FastOnce, Fluent };

// How many of one operation's facts stand in each state.
struct FactStates {
    int fresh = 0;  // FactState::New
    int learning = 0;
    int fastOnce = 0;
    int fluent = 0;
    // On their way: right at a first attempt, not yet fluent.
    int onTheirWay() const { return learning + fastOnce; }
};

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
    // Different days with a right first attempt since the last one missed.
    int rightDays = 0;
    bool everRight = false;  // right at some first attempt
    bool wasFluent = false;
    // First attempts missed or slow since it was last fluent; 0 while fluent.
    int sinceFluent = 0;
    // Days from its last fluent answer to the miss or slow answer that ended it, at the
    // latest such fade; 0 if it never faded.
    int fadedAfter = 0;
};

// What a record shows of how long this child keeps a fact unasked, in days between two
// first attempts at it: the longest gap over which a fact kept its standing, and the
// shortest over which one lost it (0: none seen). A fact being learnt (right, not in
// time) keeps it when right again, and loses it when missed; a fact answered in time
// keeps it when in time again, and loses it when right but slow.
struct KeepingGaps {
    int learningKept = 0;
    int learningLost = 0;
    int fluentKept = 0;
    int fluentLost = 0;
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
    FactStates states(int operation) const;
    bool anyAsked(int operation) const;
    // Fluent once, then missed or slow at a single first attempt since: a slip, not a gap.
    bool isSlip(const Fact& fact) const;
    // Whether practice may leave operation's facts: all fluent, or at least
    // MOVE_ON_FLUENT fluent and every other one a slip.
    bool mayMoveOn(int operation) const;

    // How long this child keeps facts unasked, by every fact's first attempts.
    const KeepingGaps& keeping() const { return keeping_; }
    // The day of operation's first fact asked; today when none was.
    std::int64_t firstDay(int operation, std::int64_t today) const;
    // Facts' first attempts on the latest day before today that had any; 0 without one.
    int questionsADay(std::int64_t today) const;

    static constexpr int MOVE_ON_FLUENT = 95;

  private:
    // Gaps are counted up to this many days: beyond, any child has lost any fact.
    static constexpr int MAX_GAP = 366;
    // Learns from a first attempt on day that follows last.
    void keep(const FactHistory::Attempt& last, std::int64_t day, bool right, bool inTime);
    void countQuestion(std::int64_t day);

    int fluentTenths_;
    KeepingGaps keeping_;
    std::array<std::int64_t, DIVISION> firstDay_{};  // of each operation's first fact asked
    // The latest two days with facts' first attempts, and how many each had.
    std::int64_t lastDay_ = 0;
    int onLastDay_ = 0;
    std::int64_t dayBefore_ = 0;
    int onDayBefore_ = 0;
    std::array<std::array<FactHistory, FACTS_PER_OPERATION>, DIVISION> facts_{};
};

#endif
