#include "PupilSummary.h"

#include <algorithm>

#include "CivilDate.h"
#include "RecordHistory.h"

namespace {

// Today and the days before it that make a week.
constexpr std::int64_t WEEK_DAYS = 7;

}  // namespace

void SummaryTally::add(const RecordLine& line, std::int64_t day) {
    if (!isAnswer(line)) return;
    // Lines come in time order, but records joined end to end may not.
    lastDay_ = std::max(lastDay_.value_or(day), day);
    Counts& counts = days_[day];
    ++counts.answers;
    if (!isQuestion(line)) return;
    ++counts.questions;
    if (line.result == AnswerOutcome::Right) ++counts.rightFirst;
}

PupilSummary SummaryTally::summary(const PracticeHistory& history, std::int64_t today) const {
    PupilSummary summary;
    summary.lastDay = lastDay_;
    for (auto day = days_.lower_bound(today - WEEK_DAYS + 1);
         day != days_.end() && day->first <= today; ++day) {
        summary.answersThisWeek += day->second.answers;
        summary.questionsThisWeek += day->second.questions;
        summary.rightFirstThisWeek += day->second.rightFirst;
    }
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

Expected<PupilSummary> summarisePupil(const RecordFiles& files, const std::string& path,
                                      std::int64_t today, int fluentSeconds) {
    PracticeHistory history(fluentSeconds);
    SummaryTally tally;
    const Status read = eachRecordLine(files, path, [&](const RecordLine& line, std::int64_t day) {
        history.add(line, day);
        tally.add(line, day);
    });
    if (!read) return read.failure();
    history.endOfRecord();
    return tally.summary(history, today);
}

Expected<PupilSummary> summarisePupil(const std::string& path, std::int64_t today,
                                      int fluentSeconds) {
    return summarisePupil(systemRecordFiles(), path, today, fluentSeconds);
}

std::string isoDate(std::int64_t day) { return formatDate(day); }
