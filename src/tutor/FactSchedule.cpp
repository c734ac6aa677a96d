#include "FactSchedule.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

// The tiers of urgency, most urgent first.
enum Tier : int {
    COMING_BACK,  // missed today
    FADING,
    AT_RISK,
    NEW,
    LEARNING,
    REVIEW_DUE,  // yields to learning: a due review is not yet a fading one
    THIRD_DAY,   // being learnt, but some fact was never asked
    // Nothing left that can move today.
    FLUENT_NOT_DUE,
    DONE_TODAY,  // right today, or posed this session
    CAPPED,      // posed MOST_A_DAY times today
};

}  // namespace

FactSchedule::FactSchedule(const FactFluency& facts, int operation, std::int64_t today,
                           unsigned int seed)
    : facts_(facts), operation_(operation), today_(today) {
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
}

bool FactSchedule::Urgency::operator<(const Urgency& other) const {
    return std::tie(tier, order, drawn) < std::tie(other.tier, other.order, other.drawn);
}

int FactSchedule::reviewInterval(int daysInTime) {
    constexpr int FIRST = 6;
    constexpr int LONGEST = 16;  // well before a learnt fact fades unasked
    const int doublings = std::clamp(daysInTime - 2, 0, 8);
    return std::min(FIRST << doublings, LONGEST);
}

int FactSchedule::reviewInterval(const FactHistory& seen) {
    const int grown = reviewInterval(seen.daysInTime);
    if (seen.fadedAfter == 0) return grown;
    return std::clamp(seen.fadedAfter - 1, 1, grown);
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

FactSchedule::Urgency FactSchedule::urgencyOf(int index, bool newLeft) const {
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
    const std::int64_t idle = today_ - seen.last.day;
    switch (facts_.standing(fact)) {
        case FactStanding::NeverAsked:
            return {NEW, 0, drawn};
        case FactStanding::Fluent: {
            const int interval = reviewInterval(seen);
            // A fact that faded once is reviewed before its gap comes round again.
            const int fadesAt = seen.fadedAfter > 0 ? std::min(FADE_DAYS, interval) : FADE_DAYS;
            if (idle >= fadesAt) {
                return {FADING, seen.last.day, drawn};
            }
            const std::int64_t due = seen.last.day + interval;
            return {due <= today_ ? REVIEW_DUE : FLUENT_NOT_DUE, due, drawn};
        }
        case FactStanding::Missed:
        case FactStanding::Right:
            break;
    }
    // Missed first, then right but slow, then right in time on one day only.
    const int step = seen.last.result != AnswerOutcome::Right ? 0 : seen.last.inTime ? 2 : 1;
    const std::int64_t order = seen.last.day * 3 + step;
    if (newLeft && seen.days >= 2) return {THIRD_DAY, order, drawn};
    if (idle >= AT_RISK_DAYS) return {AT_RISK, order, drawn};
    return {LEARNING, order, drawn};
}

Fact FactSchedule::next() {
    bool newLeft = false;
    for (int index = 0; index < FACTS_PER_OPERATION && !newLeft; ++index) {
        newLeft = facts_.history(Fact::at(operation_, index)).attempts == 0 &&
                  posed_[static_cast<std::size_t>(index)] == 0;
    }
    int chosen = -1;
    Urgency best{};
    // A recent fact only when nothing else is left.
    for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            if (pass == 0 && isRecent(index)) continue;
            const Urgency urgency = urgencyOf(index, newLeft);
            if (chosen < 0 || urgency < best) {
                best = urgency;
                chosen = index;
            }
        }
    }

    ++posed_[static_cast<std::size_t>(chosen)];
    lastPosed_[static_cast<std::size_t>(chosen)] = questions_ + 1;
    recent_.push_back(chosen);
    if (recent_.size() > static_cast<std::size_t>(QUESTIONS_BETWEEN))
        recent_.erase(recent_.begin());
    ++questions_;
    return Fact::at(operation_, chosen);
}
