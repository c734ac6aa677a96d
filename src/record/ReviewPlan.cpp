#include "ReviewPlan.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "CivilDate.h"
#include "RecordReader.h"

namespace {

constexpr std::size_t MAX_REVIEW = 10;  // one round

// What the record says of one problem that has been missed.
struct MissedProblem {
    int operation = 0;
    int level = 0;
    std::uint64_t misses = 0;
    std::int64_t lastMissTime = 0;
    std::int64_t lastMissDay = 0;
    std::optional<std::int64_t> firstRightDay;  // a later day answered right at once
    bool learnt = false;                        // right at once on two later days
};

}  // namespace

Expected<ReviewPlan> planReview(const std::string& path, std::int64_t today) {
    Expected<RecordReader> reader = RecordReader::open(path);
    if (!reader) return Failure{reader.reason()};
    LocalDays days;
    std::unordered_map<std::string, MissedProblem> missed;
    RecordLine line;
    while (reader->next(line)) {
        if (line.result == AnswerOutcome::Wrong) {
            MissedProblem& problem = missed[line.problem.recordText()];
            problem.operation = line.problem.operation;
            problem.level = line.level;
            ++problem.misses;
            problem.lastMissTime = line.time;
            problem.lastMissDay = days.dayOf(line.time);
            problem.firstRightDay.reset();
            problem.learnt = false;
        } else if (line.result == AnswerOutcome::Right && line.attempt == 1) {
            const auto found = missed.find(line.problem.recordText());
            if (found == missed.end()) continue;
            MissedProblem& problem = found->second;
            const std::int64_t day = days.dayOf(line.time);
            if (day <= problem.lastMissDay) continue;  // the same day proves little
            if (!problem.firstRightDay) {
                problem.firstRightDay = day;
            } else if (*problem.firstRightDay != day) {
                problem.learnt = true;
            }
        }
    }
    if (const Status read = reader->status(); !read) return Failure{read.reason()};

    ReviewPlan plan;
    plan.skipped = reader->skipped();
    std::vector<std::pair<const std::string*, const MissedProblem*>> due;
    for (const auto& [text, problem] : missed) {
        if (problem.learnt) continue;
        if (problem.lastMissDay < today) {
            due.emplace_back(&text, &problem);
        } else if (!plan.nextDue || problem.lastMissDay + 1 < *plan.nextDue) {
            plan.nextDue = problem.lastMissDay + 1;
        }
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        if (a.second->misses != b.second->misses) return a.second->misses > b.second->misses;
        if (a.second->lastMissTime != b.second->lastMissTime) {
            return a.second->lastMissTime < b.second->lastMissTime;
        }
        return *a.first < *b.first;
    });
    if (due.size() > MAX_REVIEW) due.resize(MAX_REVIEW);
    for (const auto& [text, problem] : due) {
        // The key was written from a problem that read, so it reads back.
        Problem again;
        if (Problem::readRecord(*text, problem->operation, again)) {
            plan.due.push_back({std::move(again), problem->level});
        }
    }
    if (!plan.due.empty()) plan.nextDue.reset();
    return plan;
}

std::string nothingDueText(const ReviewPlan& plan) {
    if (!plan.nextDue) return "Nothing to review: no missed problem is waiting.\n";
    return "Nothing to review today; the next problem falls due on " + formatDate(*plan.nextDue) +
           ".\n";
}
