#include "PupilSummary.h"

#include <algorithm>

#include "CivilDate.h"
#include "PracticeHistory.h"
#include "RecordHistory.h"

namespace {

// Today and the days before it that make a week.
constexpr std::int64_t WEEK_DAYS = 7;

}  // namespace

Expected<PupilSummary> summarisePupil(const RecordFiles& files, const std::string& path,
                                      std::int64_t today, int fluentSeconds) {
    PupilSummary summary;
    PracticeHistory history(fluentSeconds);
    const Status read = eachRecordLine(files, path, [&](const RecordLine& line, std::int64_t day) {
        history.add(line, day);
        if (!isAnswer(line)) return;
        // Lines come in time order, but records joined end to end may not.
        summary.lastDay = std::max(summary.lastDay.value_or(day), day);
        if (day > today || day <= today - WEEK_DAYS) return;
        ++summary.answersThisWeek;
        if (!isQuestion(line)) return;
        ++summary.questionsThisWeek;
        if (line.result == AnswerOutcome::Right) ++summary.rightFirstThisWeek;
    });
    if (!read) return read.failure();
    history.endOfRecord();

    const FactFluency& facts = history.facts();
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        const auto row = static_cast<std::size_t>(operation - 1);
        summary.fluent[row] = facts.fluentCount(operation);
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            summary.fluentFacts[row][static_cast<std::size_t>(index)] =
                facts.isFluent(Fact::at(operation, index));
        }
    }
    if (const auto last = history.lastPractised()) {
        summary.lastGroup = last->group;
        summary.lastLevel = last->level;
    }
    return summary;
}

Expected<PupilSummary> summarisePupil(const std::string& path, std::int64_t today,
                                      int fluentSeconds) {
    return summarisePupil(systemRecordFiles(), path, today, fluentSeconds);
}

std::string isoDate(std::int64_t day) { return formatDate(day); }
