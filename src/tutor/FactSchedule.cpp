#include "FactSchedule.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

// The tiers of urgency, most urgent first.
enum Tier : int {
    COMING_BACK,  // missed today
    DUE,          // about to be lost unasked
    NEW,          // within the width, or the day's probes
    BEGUN,
    LOST,        // begun, and unasked as long as one was lost
    NEW_BEYOND,  // past the width
    FAST_ONCE,   // one more day in time makes it fluent: it waits for a day with room
    FLUENT,
    // Nothing left that can move today.
    DONE_TODAY,  // right today, or posed this session
    CAPPED,      // posed MOST_A_DAY times today
};

// Within DUE: the costliest to lose first. A fact right in time once loses every right day
// it had; one begun, fewer; a fluent one is kept honest, once the others are safe.
enum DueRank : int { DUE_FAST_ONCE, DUE_BEGUN, DUE_FLUENT };

// Within DUE: by rank, then the longest unasked first.
std::int64_t dueOrder(DueRank rank, std::int64_t idle) {
    return std::int64_t{rank} * (std::int64_t{1} << 32) - idle;
}

// The days a fact may go unasked: trusted at first, longer once the record shows a fact
// kept longer, and always short of the shortest gap over which one was lost.
int dueAfter(int trusted, int kept, int lost) {
    const int days = std::max(trusted, kept);
    return lost > 0 ? std::max(1, std::min(days, lost - 1)) : days;
}

// Begun: asked, and not in time at its last first attempt.
bool isBegun(const FactHistory& seen) { return seen.attempts > 0 && !seen.last.inTime; }

}  // namespace

FactSchedule::FactSchedule(const FactFluency& facts, int operation, std::int64_t today,
                           unsigned int seed, const FactChoice& focus)
    : facts_(facts),
      operation_(operation),
      today_(today),
      focus_(focus),
      learningDue_(learningDueAfter(facts.keeping())),
      fluentDue_(fluentDueAfter(facts.keeping())) {
    std::array<int, FACTS_PER_OPERATION> order{};
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 generator(seed);
    // Shuffled by hand: std::shuffle may differ between libraries, and a seed replays.
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        const std::size_t j = generator() % (i + 1);
        std::swap(order[i], order[j]);
    }
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        drawnOrder_[static_cast<std::size_t>(order[rank])] = static_cast<int>(rank);
    }

    const int daily = facts.questionsADay(today);
    width_ = std::max(MIN_WIDTH, (daily > 0 ? daily : FIRST_DAY_QUESTIONS) * WIDTH_PERCENT / 100);
    const std::int64_t daysLeft = facts.firstDay(operation, today) + PROBE_DAYS - today;
    if (daysLeft > 0) {
        std::int64_t fresh = 0;
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            if (facts.history(Fact::at(operation, index)).attempts == 0) ++fresh;
        }
        probeQuota_ = static_cast<int>((fresh + daysLeft - 1) / daysLeft);
    }
}

bool FactSchedule::Urgency::operator<(const Urgency& other) const {
    return std::tie(tier, order, drawn) < std::tie(other.tier, other.order, other.drawn);
}

int FactSchedule::learningDueAfter(const KeepingGaps& keeping) {
    return dueAfter(LEARNING_KEPT_DAYS, keeping.learningKept, keeping.learningLost);
}

int FactSchedule::fluentDueAfter(const KeepingGaps& keeping) {
    return dueAfter(FLUENT_KEPT_DAYS, keeping.fluentKept, keeping.fluentLost);
}

bool FactSchedule::focusing() const {
    if (focus_.empty()) return false;
    for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
        const Fact fact = Fact::at(operation_, index);
        if (focus_.holds(fact) && !facts_.isFluent(fact)) return true;
    }
    return false;
}

bool FactSchedule::focusFluent() const {
    bool held = false;
    for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
        const Fact fact = Fact::at(operation_, index);
        if (!focus_.holds(fact)) continue;
        if (!facts_.isFluent(fact)) return false;
        held = true;
    }
    return held;
}

bool FactSchedule::isRecent(int index) const {
    return std::find(recent_.begin(), recent_.end(), index) != recent_.end();
}

int FactSchedule::posedToday(int index) const {
    const FactHistory& seen = facts_.history(Fact::at(operation_, index));
    const int recorded = seen.attempts > 0 && seen.last.day >= today_ ? seen.onLastDay : 0;
    // A preview poses without recording.
    return std::max(recorded, posed_[static_cast<std::size_t>(index)]);
}

FactSchedule::Urgency FactSchedule::urgencyOf(int index, int begun) const {
    const Fact fact = Fact::at(operation_, index);
    const FactHistory& seen = facts_.history(fact);
    const std::size_t at = static_cast<std::size_t>(index);
    const int drawn = drawnOrder_[at];
    const int today = posedToday(index);
    if (today >= MOST_A_DAY) return {CAPPED, lastPosed_[at], drawn};
    const bool recordedToday = seen.attempts > 0 && seen.last.day >= today_;
    if (recordedToday && seen.last.result != AnswerOutcome::Right) {
        return {COMING_BACK, lastPosed_[at], drawn};
    }
    if (today > 0) return {DONE_TODAY, lastPosed_[at], drawn};
    if (seen.attempts == 0) {
        const bool room = begun < width_ || posedNew_ < probeQuota_;
        return {room ? NEW : NEW_BEYOND, teachingRank(fact), drawn};
    }
    const std::int64_t idle = today_ - seen.last.day;
    if (seen.last.inTime) {
        const bool fluent = facts_.isFluent(fact);
        if (idle >= fluentDue_)
            return {DUE, dueOrder(fluent ? DUE_FLUENT : DUE_FAST_ONCE, idle), drawn};
        return {fluent ? FLUENT : FAST_ONCE, seen.last.day, drawn};
    }
    const int lost = facts_.keeping().learningLost;
    if (lost > 0 && idle >= lost) return {LOST, -seen.last.day, drawn};
    // A fact missed on an earlier day may have been learnt from its answer shown: it is
    // kept no longer than one right but slow.
    if (idle >= learningDue_) return {DUE, dueOrder(DUE_BEGUN, idle), drawn};
    constexpr std::int64_t DAYS = std::int64_t{1} << 32;  // more than any day's number
    return {BEGUN, seen.rightDays * DAYS + seen.last.day, drawn};
}

Fact FactSchedule::next() {
    int begun = 0;
    for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
        if (isBegun(facts_.history(Fact::at(operation_, index)))) ++begun;
    }
    const bool onTheSet = focusing();
    int chosen = -1;
    Urgency best{};
    // A recent fact only when nothing else is left.
    for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            if (pass == 0 && isRecent(index)) continue;
            if (onTheSet && !focus_.holds(Fact::at(operation_, index))) continue;
            const Urgency urgency = urgencyOf(index, begun);
            if (chosen < 0 || urgency < best) {
                best = urgency;
                chosen = index;
            }
        }
    }

    const std::size_t at = static_cast<std::size_t>(chosen);
    if (facts_.history(Fact::at(operation_, chosen)).attempts == 0 && posed_[at] == 0) ++posedNew_;
    ++posed_[at];
    lastPosed_[at] = questions_ + 1;
    recent_.push_back(chosen);
    if (recent_.size() > static_cast<std::size_t>(QUESTIONS_BETWEEN))
        recent_.erase(recent_.begin());
    ++questions_;
    return Fact::at(operation_, chosen);
}
