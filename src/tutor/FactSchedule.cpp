#include "FactSchedule.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace {

// The tiers of urgency, most urgent first. A review that is due goes first: a fluent
// fact left unasked fades, and the fluent count would claim it still.
enum Tier : int {
    REVIEW_DUE,
    ROUNDS_NEW,  // the round's few new facts, while few are being learnt
    LEARNING_NOT_TODAY,
    ROUNDS_NEW_LATE,  // the same, once many are being learnt
    MORE_NEW,         // past the round's few, while few are being learnt
    LEARNING_AGAIN_TODAY,
    NEW_AT_LAST,
    FLUENT_NOT_DUE,
};

}  // namespace

FactSchedule::FactSchedule(const FactFluency& facts, int operation, std::int64_t today,
                           unsigned int seed)
    : facts_(facts), operation_(operation), today_(today) {
    std::array<int, FACTS_PER_OPERATION> order{};
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(seed);
    // Shuffled by hand: std::shuffle may differ between libraries, and a seed replays.
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        const std::size_t j = random() % (i + 1);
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

bool FactSchedule::isRecent(int index) const {
    return std::find(recent_.begin(), recent_.end(), index) != recent_.end();
}

FactSchedule::Urgency FactSchedule::urgencyOf(int index) const {
    const Fact fact = Fact::at(operation_, index);
    const FactHistory& seen = facts_.history(fact);
    const std::size_t at = static_cast<std::size_t>(index);
    const int drawn = drawnOrder_[at];
    const bool askedToday = posed_[at] || (seen.attempts > 0 && seen.last.day >= today_);
    switch (facts_.standing(fact)) {
        case FactStanding::NeverAsked: {
            if (posed_[at]) return {LEARNING_AGAIN_TODAY, lastPosed_[at], drawn};
            const bool few = learning_ < LEARNING_LIMIT;
            if (newThisRound_ < NEW_PER_ROUND)
                return {few ? ROUNDS_NEW : ROUNDS_NEW_LATE, 0, drawn};
            return {few ? MORE_NEW : NEW_AT_LAST, 0, drawn};
        }
        case FactStanding::Fluent: {
            const std::int64_t due = seen.last.day + reviewInterval(seen.daysInTime);
            const bool isDue = !askedToday && due <= today_;
            return {isDue ? REVIEW_DUE : FLUENT_NOT_DUE, due, drawn};
        }
        case FactStanding::Missed:
        case FactStanding::Right:
            break;
    }
    // Once more today, the longest unasked first, so that no fact is asked over and over.
    if (askedToday) return {LEARNING_AGAIN_TODAY, lastPosed_[at], drawn};
    // Missed first, then right but slow, then right in time on one day only.
    const int step = seen.last.result != AnswerOutcome::Right ? 0 : seen.last.inTime ? 2 : 1;
    return {LEARNING_NOT_TODAY, seen.last.day * 3 + step, drawn};
}

Fact FactSchedule::next() {
    learning_ = 0;
    for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
        const FactStanding standing = facts_.standing(Fact::at(operation_, index));
        if (standing == FactStanding::Missed || standing == FactStanding::Right) ++learning_;
    }

    int chosen = -1;
    // A missed fact comes back first once two others were asked since.
    auto due = comebacks_.end();
    for (auto it = comebacks_.begin(); it != comebacks_.end(); ++it) {
        if (it->second <= questions_ && !isRecent(it->first) &&
            (due == comebacks_.end() || it->second < due->second)) {
            due = it;
        }
    }
    if (due != comebacks_.end()) {
        chosen = due->first;
        comebacks_.erase(due);
    } else {
        const auto waiting = [this](int index) {
            return std::any_of(comebacks_.begin(), comebacks_.end(),
                               [index](const std::pair<int, int>& c) { return c.first == index; });
        };
        // Recent and waiting facts only when nothing else is left.
        for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
            Urgency best{};
            for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
                if (pass == 0 && (isRecent(index) || waiting(index))) continue;
                const Urgency urgency = urgencyOf(index);
                if (chosen < 0 || urgency < best) {
                    best = urgency;
                    chosen = index;
                }
            }
        }
        if (facts_.history(Fact::at(operation_, chosen)).attempts == 0 &&
            !posed_[static_cast<std::size_t>(chosen)]) {
            ++newThisRound_;
        }
        comebacks_.erase(
            std::remove_if(comebacks_.begin(), comebacks_.end(),
                           [chosen](const std::pair<int, int>& c) { return c.first == chosen; }),
            comebacks_.end());
    }

    posed_[static_cast<std::size_t>(chosen)] = true;
    lastPosed_[static_cast<std::size_t>(chosen)] = questions_ + 1;
    recent_.push_back(chosen);
    if (recent_.size() > static_cast<std::size_t>(QUESTIONS_BETWEEN))
        recent_.erase(recent_.begin());
    ++questions_;
    return Fact::at(operation_, chosen);
}

void FactSchedule::missed(const Fact& fact) {
    const int index = fact.index();
    int& returns = returns_[static_cast<std::size_t>(index)];
    if (fact.operation != operation_ || returns >= MOST_RETURNS) return;
    ++returns;
    comebacks_.emplace_back(index, questions_ + QUESTIONS_BETWEEN);
}
