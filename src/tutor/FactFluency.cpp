/*
 * Builds a history for each arithmetic fact from answer lines fed in one at a time, and tells from
 * it which facts are new, being learnt, fluent or slipped. add does the updating, with keep noting
 * the gaps in days over which a fact was kept or lost, and countQuestion the questions asked per
 * day; the public questions only read. Lines should come in the order they were answered, because
 * each is compared with the one before it for the same fact.
 */
#include "FactFluency.h"

#include <algorithm>

FactFluency::FactFluency(int fluentSeconds) : fluentTenths_(fluentSeconds * 10) {}

void FactFluency::add(const AnswerLine& line, std::int64_t day) {
    // Repeats and stops leave no trace, but a skipped first attempt goes on and counts as not
    // right.
    if (line.attempt != 1 || line.result == AnswerOutcome::Stop) return;
    const std::optional<Fact> fact = line.problem.fact();
    if (!fact) return;
    FactHistory& seen = facts_[static_cast<std::size_t>(fact->operation - 1)]
                              [static_cast<std::size_t>(fact->index())];
    // Has to run before attempts goes up below, since anyAsked looks at attempts to tell whether
    // this is the operation's first line.
    if (!anyAsked(fact->operation)) firstDay_[static_cast<std::size_t>(fact->operation - 1)] = day;
    const bool right = line.result == AnswerOutcome::Right;
    // Timed net of the day's typing: a child slow at the keys is not slow at recall. An
    // answer read off its help is not recall at all.
    const bool inTime = right && !line.helped && line.tenths - line.typingTenths <= fluentTenths_;
    const bool wasFluentNow =
        seen.attempts > 0 && seen.last.result == AnswerOutcome::Right && seen.daysInTime >= 2;
    // Needs the previous attempt, so it comes before seen.last is replaced; only a later day gets
    // through, so the gap is at least 1.
    if (seen.attempts > 0 && day > seen.last.day) keep(seen.last, day, right, inTime);
    if (seen.attempts == 0 || seen.last.day != day) {
        ++seen.days;
        seen.onLastDay = 0;
        if (right) ++seen.rightDays;
    } else if (right && (seen.last.result != AnswerOutcome::Right)) {
        // Missed earlier today, right now: today is its first right day again.
        ++seen.rightDays;
    }
    // For a new fact, right, missed and right again on one day gives 1, 0, 1.
    if (!right) seen.rightDays = 0;
    seen.everRight = seen.everRight || right;
    ++seen.onLastDay;
    countQuestion(day);
    if (!inTime && wasFluentNow) seen.fadedAfter = static_cast<int>(day - seen.last.day);
    // Starts at 1 with the answer that loses fluency, grows with each later one not in time, and
    // returns to 0 only when fluency is regained.
    if (!inTime && (wasFluentNow || seen.sinceFluent > 0)) ++seen.sinceFluent;
    // In time on days 1, 1 and 3 gives 1, 1, 2, which is fluent; one slow answer sets the count
    // back to 0.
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
    // A fact that was asked but has never been right still counts as New.
    if (!seen.everRight) return FactState::New;
    return seen.daysInTime > 0 ? FactState::FastOnce : FactState::Learning;
}

FactStates FactFluency::states(int operation) const {
    FactStates states;
    for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
        switch (state(Fact::at(operation, index))) {
            case FactState::New:
                ++states.fresh;
                break;
            case FactState::Learning:
                ++states.learning;
                break;
            case FactState::FastOnce:
                ++states.fastOnce;
                break;
            case FactState::Fluent:
                ++states.fluent;
                break;
        }
    }
    return states;
}

void FactFluency::keep(const FactHistory::Attempt& last, std::int64_t day, bool right,
                       bool inTime) {
    const int gap = static_cast<int>(std::min<std::int64_t>(day - last.day, MAX_GAP));
    const auto longest = [gap](int& kept) { kept = std::max(kept, gap); };
    // Here 0 stands for no gap seen yet, so the first gap replaces it instead of losing to it in
    // min.
    const auto shortest = [gap](int& lost) { lost = lost == 0 ? gap : std::min(lost, gap); };
    if (last.result != AnswerOutcome::Right) return;  // a miss tells nothing of keeping
    if (!last.inTime) {
        if (right) longest(keeping_.learningKept);
        if (!right) shortest(keeping_.learningLost);
        return;
    }
    // A miss after an answer in time may be a slip; slow but right is a fact fading.
    if (inTime) longest(keeping_.fluentKept);
    if (right && !inTime) shortest(keeping_.fluentLost);
}

void FactFluency::countQuestion(std::int64_t day) {
    if (onLastDay_ > 0 && day == lastDay_) {
        ++onLastDay_;
        return;
    }
    if (onLastDay_ > 0 && day < lastDay_) return;  // records joined out of order
    // Questions on days 5, 5 and 7 leave a count of 1 for day 7 and 2 for day 5, so questionsADay
    // gives 2 when today is 7 and 1 when it is 8.
    dayBefore_ = lastDay_;
    onDayBefore_ = onLastDay_;
    lastDay_ = day;
    onLastDay_ = 1;
}

std::int64_t FactFluency::firstDay(int operation, std::int64_t today) const {
    return anyAsked(operation) ? firstDay_[static_cast<std::size_t>(operation - 1)] : today;
}

int FactFluency::questionsADay(std::int64_t today) const {
    if (onLastDay_ > 0 && lastDay_ < today) return onLastDay_;
    if (onDayBefore_ > 0 && dayBefore_ < today) return onDayBefore_;
    return 0;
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
    // Answers in time don't raise sinceFluent, so a fact stays a slip until it is fluent again or
    // a second answer is not in time.
    return seen.wasFluent && seen.sinceFluent == 1;
}

bool FactFluency::mayMoveOn(int operation) const {
    int fluent = 0;
    for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
        const Fact fact = Fact::at(operation, index);
        if (isFluent(fact)) {
            ++fluent;
        } else if (!isSlip(fact)) {
            // One fact that is neither fluent nor a slip settles it; slips are let through but add
            // nothing towards MOVE_ON_FLUENT.
            return false;
        }
    }
    return fluent >= MOVE_ON_FLUENT;
}
