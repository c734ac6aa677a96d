#include "ReviewPlan.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "CivilDate.h"
#include "NumberKinds.h"
#include "RecordReader.h"

namespace {

constexpr std::size_t MAX_REVIEW = 10;  // one round
// Missed problems followed at most, so that memory stays in step with a real record
// however a file was made; misses of further problems are counted, not followed.
constexpr std::size_t MAX_MISSED = 500000;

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
    std::uint64_t missesLeftOut = 0;
    const Status read = reader->eachLine([&](const RecordLine& line) {
        if (line.result == AnswerOutcome::Wrong) {
            std::string key = line.problem.recordText();
            auto found = missed.find(key);
            if (found == missed.end()) {
                if (missed.size() >= MAX_MISSED) {
                    ++missesLeftOut;
                    return;
                }
                found = missed.emplace(std::move(key), MissedProblem{}).first;
            }
            MissedProblem& problem = found->second;
            problem.operation = line.problem.operation;
            problem.level = line.level;
            ++problem.misses;
            problem.lastMissTime = line.time;
            problem.lastMissDay = days.dayOf(line.time);
            problem.firstRightDay.reset();
            problem.learnt = false;
        } else if (line.result == AnswerOutcome::Right && line.attempt == 1) {
            const auto found = missed.find(line.problem.recordText());
            if (found == missed.end()) return;
            MissedProblem& problem = found->second;
            const std::int64_t day = days.dayOf(line.time);
            if (day <= problem.lastMissDay) return;  // the same day proves little
            if (!problem.firstRightDay) {
                problem.firstRightDay = day;
            } else if (*problem.firstRightDay != day) {
                problem.learnt = true;
            }
        }
    });
    if (!read) return Failure{read.reason()};

    ReviewPlan plan;
    plan.skipped = reader->skipped();
    plan.missesLeftOut = missesLeftOut;
    std::vector<std::pair<const std::string*, const MissedProblem*>> due;
    for (const auto& [text, problem] : missed) {
        if (problem.learnt) continue;
        if (problem.lastMissDay < today) {
            due.emplace_back(&text, &problem);
        } else if (!plan.nextDue || problem.lastMissDay + 1 < *plan.nextDue) {
            plan.nextDue = problem.lastMissDay + 1;
        }
    }
    plan.dueCount = due.size();
    const auto shown = static_cast<std::ptrdiff_t>(std::min(due.size(), MAX_REVIEW));
    std::partial_sort(due.begin(), due.begin() + shown, due.end(),
                      [](const auto& a, const auto& b) {
                          if (a.second->misses != b.second->misses)
                              return a.second->misses > b.second->misses;
                          if (a.second->lastMissTime != b.second->lastMissTime) {
                              return a.second->lastMissTime < b.second->lastMissTime;
                          }
                          return *a.first < *b.first;
                      });
    due.resize(static_cast<std::size_t>(shown));
    for (const auto& [text, problem] : due) {
        // The key was written from a problem that read, so it reads back.
        Problem again;
        if (readRecordProblem(*text, problem->operation, again)) {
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

std::string openingText(const ReviewPlan& plan) {
    const std::string due = std::to_string(plan.dueCount);
    std::string text =
        "Review of problems you missed: " + due + (plan.dueCount == 1 ? " is due" : " are due");
    if (plan.dueCount > plan.due.size()) {
        text += ", " + std::to_string(plan.due.size()) + " in this round";
    }
    return text + ".\n";
}

std::string leftOutText(const ReviewPlan& plan) {
    if (plan.missesLeftOut == 0) return "";
    return std::to_string(plan.missesLeftOut) + " misses of problems past the first " +
           std::to_string(MAX_MISSED) + " were left out of the review.\n";
}
