#include "ReviewPlan.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "CivilDate.h"
#include "NumberKinds.h"

namespace {

// Missed problems followed at most, so that memory stays in step with a real record
// however a file was made; misses of further problems are counted, not followed.
constexpr std::size_t MAX_MISSED = 500000;

}  // namespace

Expected<ReviewPlan> planReview(const RecordFiles& files, const std::string& path,
                                std::int64_t today) {
    LocalDays days;
    ReviewPlan plan;
    auto& missed = plan.missed_;
    const Expected<std::uint64_t> skipped = files.read(path, [&](const RecordLine& line) {
        if (line.result == AnswerOutcome::Wrong) {
            std::string key = line.problem.recordText();
            auto found = missed.find(key);
            if (found == missed.end()) {
                if (missed.size() >= MAX_MISSED) {
                    ++plan.missesLeftOut_;
                    return;
                }
                found = missed.emplace(std::move(key), ReviewPlan::MissedProblem{}).first;
            }
            auto& problem = found->second;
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
            auto& problem = found->second;
            const std::int64_t day = days.dayOf(line.time);
            if (day <= problem.lastMissDay) return;  // the same day proves little
            if (!problem.firstRightDay) {
                problem.firstRightDay = day;
            } else if (*problem.firstRightDay != day) {
                problem.learnt = true;
            }
        }
    });
    if (!skipped) return skipped.failure();

    plan.skipped_ = *skipped;
    for (const auto& entry : missed) {
        const auto& problem = entry.second;
        if (problem.learnt) continue;
        // Not learnt, so every right answer since the miss fell on one later day: a
        // problem answered right today waits for a later day, as one missed today does.
        const std::int64_t lastDay = problem.firstRightDay.value_or(problem.lastMissDay);
        if (lastDay < today) {
            plan.due_.push_back(&entry);
        } else if (!plan.nextDue_ || lastDay + 1 < *plan.nextDue_) {
            plan.nextDue_ = lastDay + 1;
        }
    }
    std::sort(plan.due_.begin(), plan.due_.end(), [](const auto* a, const auto* b) {
        if (a->second.misses != b->second.misses) return a->second.misses > b->second.misses;
        if (a->second.lastMissTime != b->second.lastMissTime) {
            return a->second.lastMissTime < b->second.lastMissTime;
        }
        return a->first < b->first;
    });
    if (!plan.due_.empty()) plan.nextDue_.reset();
    Expected<ReviewPlan> planned(std::move(plan));  // moving keeps the pointers good
    return planned;
}

Expected<ReviewPlan> planReview(const std::string& path, std::int64_t today) {
    return planReview(systemRecordFiles(), path, today);
}

std::optional<PosedProblem> ReviewPlan::take() {
    while (taken_ < due_.size()) {
        const auto& [text, missed] = *due_[taken_++];
        // The key was written from a problem that read, so it reads back.
        PosedProblem posed;
        if (readRecordProblem(text, missed.operation, posed.problem)) {
            posed.level = missed.level;
            return posed;
        }
    }
    return std::nullopt;
}

std::string nothingDueText(const ReviewPlan& plan) {
    if (!plan.nextDue()) return "Nothing to review: no missed problem is waiting.\n";
    return "Nothing to review today; the next problem falls due on " + formatDate(*plan.nextDue()) +
           ".\n";
}

std::string leftOutText(const ReviewPlan& plan) {
    if (plan.missesLeftOut() == 0) return "";
    return std::to_string(plan.missesLeftOut()) + " misses of problems past the first " +
           std::to_string(MAX_MISSED) + " were left out of the review.\n";
}
