#include "PupilSummary.h"

#include <algorithm>

#include "CivilDate.h"
#include "PracticeHistory.h"
#include "RecordHistory.h"

namespace {

// Today and the days before it that make a week.
constexpr std::int64_t WEEK_DAYS = 7;
// Today and the days before it that make a fortnight.
constexpr std::int64_t FORTNIGHT_DAYS = 14;

int fluentOfAll(const FactFluency& facts) {
    int fluent = 0;
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        fluent += facts.fluentCount(operation);
    }
    return fluent;
}

}  // namespace

Expected<PupilSummary> summarisePupil(const RecordFiles& files, const std::string& path,
                                      std::int64_t today, int fluentSeconds) {
    PupilSummary summary;
    PracticeHistory history(fluentSeconds);
    bool inFortnight = false;  // a line of the fortnight has been read
    std::array<int, DIVISION> factAnswers{};
    std::array<bool, WEEK_DAYS> weekDays{};  // [today - day]: a day of the week practised
    const Status read = eachRecordLine(files, path, [&](const RecordLine& line, std::int64_t day) {
        const bool fortnight = day <= today && day > today - FORTNIGHT_DAYS;
        if (fortnight && !inFortnight) {
            inFortnight = true;
            summary.fluentBeforeFortnight = fluentOfAll(history.facts());
        }
        history.add(line, day);
        if (!isAnswer(line)) return;
        // Lines come in time order, but records joined end to end may not.
        summary.lastDay = std::max(summary.lastDay.value_or(day), day);
        summary.firstDay = std::min(summary.firstDay.value_or(day), day);
        if (!fortnight) return;
        if (const std::optional<Fact> fact = line.problem.fact()) {
            if (fact->operation >= ADDITION && fact->operation <= DIVISION) {
                ++factAnswers[static_cast<std::size_t>(fact->operation - 1)];
            }
        }
        if (isQuestion(line)) {
            ++summary.questionsThisFortnight;
            if (line.result == AnswerOutcome::Right) ++summary.rightFirstThisFortnight;
        }
        if (day <= today - WEEK_DAYS) return;
        ++summary.answersThisWeek;
        summary.tenthsThisWeek += std::min(std::max(line.tenths, 0), COUNTED_TENTHS_MAX);
        weekDays[static_cast<std::size_t>(today - day)] = true;
        if (!isQuestion(line)) return;
        ++summary.questionsThisWeek;
        if (line.result == AnswerOutcome::Right) ++summary.rightFirstThisWeek;
    });
    if (!read) return read.failure();
    history.endOfRecord();
    summary.daysThisWeek = static_cast<int>(std::count(weekDays.begin(), weekDays.end(), true));
    summary.fluentNow = fluentOfAll(history.facts());
    if (!inFortnight) summary.fluentBeforeFortnight = summary.fluentNow;
    const auto most = std::max_element(factAnswers.begin(), factAnswers.end());
    if (*most > 0) summary.practised = static_cast<int>(most - factAnswers.begin()) + ADDITION;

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
