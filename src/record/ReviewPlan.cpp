/*
 * Keeps a running tally of missed problems and turns it into one day's review. ReviewMisses::add
 * folds in record lines one at a time, in the record's order, and plan copies the problems due on
 * a day into a ReviewPlan, which then stands apart from later lines. ReviewPlan::take hands those
 * out in sorted order, while planReview runs the whole path over one reading of a file.
 */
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

namespace {

// Not learnt, so every right answer since the miss fell on one later day: a problem
// answered right today waits for a later day, as one missed today does.
std::int64_t lastDayOf(const MissedProblem& problem) {
    return problem.firstRightDay.value_or(problem.lastMissDay);
}

// A miss on day 100 is due from day 101. Answered right on 101 it waits until 102, and answered
// right again on 102 it is learnt and no longer due.
bool isDue(const MissedProblem& problem, std::int64_t today) {
    return !problem.learnt && lastDayOf(problem) < today;
}

}  // namespace

// A wrong answer counts at any attempt, so two wrong attempts at one question are two misses,
// while a right answer counts at the first attempt alone. Skips and later right answers change
// nothing.
void ReviewMisses::add(const RecordLine& line, std::int64_t day) {
    MissedProblem* problem = nullptr;
    if (line.result == AnswerOutcome::Wrong) {
        std::string key = line.problem.recordText();
        auto found = missed_.find(key);
        if (found == missed_.end()) {
            // The bound stops new problems from being followed; one already in the map goes on
            // collecting misses.
            if (missed_.size() >= MAX_MISSED) {
                ++missesLeftOut_;
                return;
            }
            found = missed_.emplace(std::move(key), MissedProblem{}).first;
        }
        problem = &found->second;
    } else if (line.result == AnswerOutcome::Right && line.attempt == 1) {
        const auto found = missed_.find(line.problem.recordText());
        if (found == missed_.end()) return;
        problem = &found->second;
        if (day <= problem->lastMissDay) return;  // the same day proves little
    } else {
        return;
    }
    // Taken before the problem changes, so that the kept count can be moved by the difference
    // below. A problem just added has a last miss day of 0 and would look due on any later day,
    // though it was never counted; the test on misses rules it out.
    const bool wasDue = problem->misses > 0 && due_ && isDue(*problem, due_->first);
    if (line.result == AnswerOutcome::Wrong) {
        problem->operation = line.problem.operation;
        problem->level = line.level;
        ++problem->misses;
        problem->lastMissTime = line.time;
        problem->lastMissDay = day;
        // A new miss starts the problem over: earlier right days no longer count and a learnt
        // problem comes back.
        problem->firstRightDay.reset();
        problem->learnt = false;
    } else if (!problem->firstRightDay) {
        problem->firstRightDay = day;
    } else if (*problem->firstRightDay != day) {
        // A second right answer on the day of the first leaves the problem as it was; one on
        // another day makes it learnt.
        problem->learnt = true;
    }
    // With the count asked for day 101, a problem missed on day 100 and now right on 101 goes from
    // due to not due, and the count drops by one. The unsigned sum handles -1 by wrapping, and
    // cannot pass below zero because a problem that was due had been counted.
    if (due_) due_->second += (isDue(*problem, due_->first) ? 1 : 0) - (wasDue ? 1 : 0);
}

std::uint64_t ReviewMisses::dueCount(std::int64_t today) {
    // One day's count is kept, so asking for two days in turn walks the whole map each time.
    if (!due_ || due_->first != today) {
        const auto count =
            std::count_if(missed_.begin(), missed_.end(),
                          [today](const auto& entry) { return isDue(entry.second, today); });
        due_.emplace(today, static_cast<std::uint64_t>(count));
    }
    return due_->second;
}

ReviewPlan ReviewMisses::plan(std::int64_t today, std::uint64_t skipped) const {
    ReviewPlan plan;
    plan.skipped_ = skipped;
    plan.missesLeftOut_ = missesLeftOut_;
    for (const auto& entry : missed_) {
        const MissedProblem& problem = entry.second;
        if (problem.learnt) continue;
        if (isDue(problem, today)) {
            // The map's elements stay where they are as it grows.
            plan.due_.push_back(&*plan.missed_.insert(entry).first);
        } else if (!plan.nextDue_ || lastDayOf(problem) + 1 < *plan.nextDue_) {
            // Here the problem's last day is today or later, so this is a day after today. Of last
            // days 100 and 103, with today 100, it keeps 101.
            plan.nextDue_ = lastDayOf(problem) + 1;
        }
    }
    std::sort(plan.due_.begin(), plan.due_.end(), [](const auto* a, const auto* b) {
        if (a->second.misses != b->second.misses) return a->second.misses > b->second.misses;
        if (a->second.lastMissTime != b->second.lastMissTime) {
            return a->second.lastMissTime < b->second.lastMissTime;
        }
        // The text is unique in the map, so this last comparison leaves no ties and the order does
        // not hang on how the map is laid out.
        return a->first < b->first;
    });
    // The next day has a meaning just for a plan with nothing due, so it is cleared otherwise.
    if (!plan.due_.empty()) plan.nextDue_.reset();
    return plan;
}

Expected<ReviewPlan> planReview(const RecordFiles& files, const std::string& path,
                                std::int64_t today) {
    LocalDays days;
    ReviewMisses misses;
    const Expected<std::uint64_t> skipped =
        files.read(path, [&](const RecordLine& line) { misses.add(line, days.dayOf(line.time)); });
    if (!skipped) return skipped.failure();
    return misses.plan(today, *skipped);
}

Expected<ReviewPlan> planReview(const std::string& path, std::int64_t today) {
    return planReview(systemRecordFiles(), path, today);
}

std::optional<PosedProblem> ReviewPlan::take() {
    // The position moves on before the text is read back, so a problem that does not read is
    // passed over and also leaves the count of those left.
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

// Meant for a plan with nothing due: one with due problems has no next day either, and would be
// described as having nothing waiting.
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
