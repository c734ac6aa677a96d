#include "PracticeHistory.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "CivilDate.h"
#include "LevelSteps.h"
#include "RecordReader.h"
#include "UxaTeachingParameters.h"

PracticeHistory::PracticeHistory(int fluentSeconds) : facts_(fluentSeconds) {}

void PracticeHistory::add(const RecordLine& line, std::int64_t day) {
    facts_.add(line, day);

    const Problem& problem = line.problem;
    const PracticeGroup group{problem.kind->id(), problem.operation, problem.terms(),
                              problem.kind->lessonPlaces(problem)};
    if (!round_.open || round_.stopped || line.round != round_.number ||
        line.question < round_.lastQuestion) {
        closeRound();
        round_ = Round{};
        round_.open = true;
        round_.number = line.round;
        round_.group = group;
    }
    round_.lastQuestion = line.question;
    if (group.kind != round_.group.kind || group.terms != round_.group.terms ||
        group.places != round_.group.places) {
        round_.oneGroup = false;
    }
    // A round of several operations practised the mixed type.
    if (group.type != round_.group.type)
        round_.group.type = UxaArithTeachParams().getMaxArithTypes();
    if (line.result == AnswerOutcome::Stop) {
        round_.stopped = true;
    } else if (line.attempt == 1) {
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
}

void PracticeHistory::closeRound() {
    // A round cut short earns nothing: the group stays at the level the whole round
    // before it earned, which is the level the cut round was at.
    const int questions = UxaArithTeachParams().getMaxQuestions();
    if (!round_.open || !round_.oneGroup || round_.stopped || round_.questions < questions) return;
    const int highest = kindOf(round_.group.kind).highestLevel();
    earned_[round_.group] = earnedLevel(round_.level, round_.right, round_.questions, highest);
}

int PracticeHistory::startLevel(const PracticeGroup& group) const {
    const auto found = earned_.find(group);
    return found == earned_.end() ? 1 : found->second;
}

Expected<PracticeHistory> readPracticeHistory(const std::string& path, int fluentSeconds) {
    PracticeHistory history(fluentSeconds);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) return history;
    Expected<RecordReader> reader = RecordReader::open(path);
    if (!reader) return Failure{reader.reason()};
    LocalDays days;
    const Status read = reader->eachLine(
        [&history, &days](const RecordLine& line) { history.add(line, days.dayOf(line.time)); });
    if (!read) return Failure{read.reason()};
    history.endOfRecord();
    return history;
}
