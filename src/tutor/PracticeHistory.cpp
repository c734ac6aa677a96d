#include "PracticeHistory.h"

#include "LevelSteps.h"
#include "TeachingValues.h"

PracticeHistory::PracticeHistory(int fluentSeconds) : facts_(fluentSeconds) {}

void PracticeHistory::add(const AnswerLine& line, std::int64_t day) {
    facts_.add(line, day);
    anyLine_ = true;
    lastLineDay_ = day;
    lastTyping_ = line.typingTenths;

    const PracticeGroup group = PracticeGroup::of(line.problem);
    if (starts_.startsRound(line)) {
        closeRound();
        round_ = Round{};
        round_.open = true;
        round_.group = group;
    }
    if (group.kind != round_.group.kind || group.terms != round_.group.terms ||
        group.places != round_.group.places) {
        round_.oneGroup = false;
    }
    // A round of several operations practised the mixed type.
    if (group.type != round_.group.type) round_.group.type = MIXED_TYPE;
    if (line.result == AnswerOutcome::Stop) {
        round_.stopped = true;
        return;
    }
    round_.answeredLevel = line.level;
    if (line.attempt == 1) {
        // Missed problems that come back open a round at their own level; the round's
        // own problems follow.
        round_.level = line.level;
        ++round_.questions;
        if (line.result == AnswerOutcome::Right) ++round_.right;
    }
}

void PracticeHistory::endOfRecord() {
    closeRound();
    round_ = Round{};
    starts_ = RoundStarts{};
}

void PracticeHistory::closeRound() {
    if (round_.practisedOneGroup()) {
        lastClosed_ = Practised{round_.group, round_.answeredLevel};
    }
    // A round cut short earns nothing: the group stays at the level the whole round
    // before it earned, which is the level the cut round was at.
    if (!round_.open || !round_.oneGroup || round_.stopped || round_.questions < MAX_QUESTIONS) {
        return;
    }
    const int highest = kindOf(round_.group.kind).highestLevel();
    earned_[round_.group] = earnedLevel(round_.level, round_.right, round_.questions, highest);
}

int PracticeHistory::startLevel(const PracticeGroup& group) const {
    const auto found = earned_.find(group);
    return found == earned_.end() ? 1 : found->second;
}

std::optional<PracticeHistory::Practised> PracticeHistory::lastPractised() const {
    if (round_.practisedOneGroup()) {
        return Practised{round_.group, round_.answeredLevel};
    }
    return lastClosed_;
}
