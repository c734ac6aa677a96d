/*
 * Boils one pupil's practice record down to a summary of the last week and fortnight in a single
 * pass. Each line goes first to a history, which judges the facts, and then to the tally, which
 * adds it to its local day's counts and notes how many facts are fluent by then. The days near
 * today are added up only at the end, while the current fluency and the last round come from the
 * history.
 */
#include "PupilSummary.h"

#include <algorithm>
#include <iterator>

#include "CivilDate.h"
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

// The history must have taken this line first, or the change in fluency it brings would be noticed
// only at a later answer to the same fact.
void SummaryTally::add(const RecordLine& line, std::int64_t day, const FactFluency& facts) {
    if (!isAnswer(line)) return;
    // Lines come in time order, but records joined end to end may not.
    lastDay_ = std::max(lastDay_.value_or(day), day);
    Counts& counts = days_[day];
    ++counts.answers;
    // An answer of 90 seconds, 900 tenths, adds 600; a negative time adds 0.
    counts.tenths += std::min(std::max(line.tenths, 0), COUNTED_TENTHS_MAX);
    if (const std::optional<Fact> fact = line.problem.fact()) {
        if (fact->operation >= ADDITION && fact->operation <= DIVISION) {
            const auto row = static_cast<std::size_t>(fact->operation - 1);
            ++counts.factAnswers[row];
            // A line changes only its own fact's standing.
            bool& was = fluent_[row][static_cast<std::size_t>(fact->index())];
            const bool now = facts.isFluent(*fact);
            // 1 when the fact has just become fluent, -1 when it no longer is, else 0: the totals
            // stay right without a recount at each line.
            const int change = (now ? 1 : 0) - (was ? 1 : 0);
            fluentOf_[row] += change;
            fluentTotal_ += change;
            was = now;
        }
    }
    // Each answer overwrites these, so the last one read for a day leaves its closing totals.
    counts.fluentAfter = fluentTotal_;
    counts.knownAfter = fluentOf_;
    if (!isQuestion(line)) return;
    ++counts.questions;
    if (line.result == AnswerOutcome::Right) ++counts.rightFirst;
}

PupilSummary SummaryTally::summary(const PracticeHistory& history, std::int64_t today) const {
    PupilSummary summary;
    summary.lastDay = lastDay_;
    if (!days_.empty()) summary.firstDay = days_.begin()->first;
    // With today 100 this is the first practice day from 87 on, as 87 to 100 make 14 days.
    const auto fortnight = days_.lower_bound(today - FORTNIGHT_DAYS + 1);
    // Before the fortnight stand the facts known at the end of the last day before it.
    summary.fluentBeforeFortnight =
        fortnight == days_.begin() ? 0 : std::prev(fortnight)->second.fluentAfter;
    std::array<int, DIVISION> factAnswers{};
    for (auto day = fortnight; day != days_.end() && day->first <= today; ++day) {
        const Counts& counts = day->second;
        summary.questionsThisFortnight += counts.questions;
        summary.rightFirstThisFortnight += counts.rightFirst;
        for (std::size_t row = 0; row < factAnswers.size(); ++row) {
            factAnswers[row] += counts.factAnswers[row];
        }
        // With today 100, days 87 to 93 count for the fortnight alone, 94 to 100 for the week too.
        if (day->first <= today - WEEK_DAYS) continue;
        ++summary.daysThisWeek;
        summary.answersThisWeek += counts.answers;
        summary.questionsThisWeek += counts.questions;
        summary.rightFirstThisWeek += counts.rightFirst;
        summary.tenthsThisWeek += counts.tenths;
    }
    // Of equal counts max_element gives the first, hence the lower operation on a tie.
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
    summary.fluentNow = fluentOfAll(facts);
    // The history also holds lines dated after today, so without this their new facts would look
    // like progress made in a fortnight without practice.
    if (fortnight == days_.end() || fortnight->first > today) {
        summary.fluentBeforeFortnight = summary.fluentNow;  // nothing new without practice
    }
    return summary;
}

Expected<PupilSummary> summarisePupil(const RecordFiles& files, const std::string& path,
                                      std::int64_t today, int fluentSeconds) {
    PracticeHistory history(fluentSeconds);
    SummaryTally tally;
    const Status read = eachRecordLine(files, path, [&](const RecordLine& line, std::int64_t day) {
        history.add(line, day);
        tally.add(line, day, history.facts());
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
