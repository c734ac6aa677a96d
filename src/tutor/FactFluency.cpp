#include "FactFluency.h"

#include <algorithm>

FactFluency::FactFluency(int fluentSeconds) : fluentTenths_(fluentSeconds * 10) {}

void FactFluency::add(const AnswerLine& line, std::int64_t day) {
    if (line.attempt != 1 || line.result == AnswerOutcome::Stop) return;
    const std::optional<Fact> fact = line.problem.fact();
    if (!fact) return;
    FactHistory& seen = facts_[static_cast<std::size_t>(fact->operation - 1)]
                              [static_cast<std::size_t>(fact->index())];
    const bool inTime = line.result == AnswerOutcome::Right && line.tenths <= fluentTenths_;
    const bool wasFluentNow =
        seen.attempts > 0 && seen.last.result == AnswerOutcome::Right && seen.daysInTime >= 2;
    if (seen.attempts == 0 || seen.last.day != day) {
        ++seen.days;
        seen.onLastDay = 0;
    }
    ++seen.onLastDay;
    if (!inTime && wasFluentNow) seen.fadedAfter = static_cast<int>(day - seen.last.day);
    if (!inTime && (wasFluentNow || seen.sinceFluent > 0)) ++seen.sinceFluent;
    if (!inTime) {
        seen.daysInTime = 0;
    } else if (seen.daysInTime == 0 || seen.last.day != day) {
        ++seen.daysInTime;
    }
    seen.last = {day, line.result, inTime};
    ++seen.attempts;
    if (seen.daysInTime >= 2) {
        seen.wasFluent = true;
        seen.sinceFluent = 0;
    }
}

const FactHistory& FactFluency::history(const Fact& fact) const {
    return facts_[static_cast<std::size_t>(fact.operation - 1)]
                 [static_cast<std::size_t>(fact.index())];
}

FactStanding FactFluency::standing(const Fact& fact) const {
    const FactHistory& seen = history(fact);
    if (seen.attempts == 0) return FactStanding::NeverAsked;
    if (seen.last.result != AnswerOutcome::Right) return FactStanding::Missed;
    // Right in time on two different days, with nothing but such answers since: a fact
    // answered in time twice on its second day stays fluent.
    return seen.daysInTime >= 2 ? FactStanding::Fluent : FactStanding::Right;
}

FactState FactFluency::state(const Fact& fact) const {
    const FactHistory& seen = history(fact);
    switch (standing(fact)) {
        case FactStanding::NeverAsked:
            return FactState::New;
        case FactStanding::Fluent:
            return FactState::Fluent;
        case FactStanding::Missed:
        case FactStanding::Right:
            break;
    }
    return seen.daysInTime > 0 ? FactState::FastOnce : FactState::Learning;
}

int FactFluency::fluentCount(int operation) const {
    int fluent = 0;
    for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
        if (isFluent(Fact::at(operation, index))) ++fluent;
    }
    return fluent;
}

bool FactFluency::anyAsked(int operation) const {
    const auto& facts = facts_[static_cast<std::size_t>(operation - 1)];
    return std::any_of(facts.begin(), facts.end(),
                       [](const FactHistory& seen) { return seen.attempts > 0; });
}

bool FactFluency::isSlip(const Fact& fact) const {
    const FactHistory& seen = history(fact);
    return seen.wasFluent && seen.sinceFluent == 1;
}

bool FactFluency::mayMoveOn(int operation) const {
    int fluent = 0;
    for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
        const Fact fact = Fact::at(operation, index);
        if (isFluent(fact)) {
            ++fluent;
        } else if (!isSlip(fact)) {
            return false;
        }
    }
    return fluent >= MOVE_ON_FLUENT;
}
