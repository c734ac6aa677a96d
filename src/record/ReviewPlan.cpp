#include "ReviewPlan.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_map>

#include "CivilDate.h"
#include "PracticeRecord.h"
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

// The operands of a problem as the record writes it: numbers between one-letter operators.
std::vector<int> operandsOf(std::string_view problem) {
    std::vector<int> operands;
    while (!problem.empty()) {
        int value = 0;
        const auto [end, error] = std::from_chars(problem.data(), problem.data() + problem.size(), value);
        if (error != std::errc()) break;
        operands.push_back(value);
        problem.remove_prefix(static_cast<std::size_t>(end - problem.data()));
        problem.remove_prefix(std::min<std::size_t>(3, problem.size()));  // " + "
    }
    return operands;
}

}  // namespace

std::optional<ReviewPlan> planReview(const std::string& path, std::int64_t today,
                                     std::string& error) {
    RecordReader reader(path);
    if (!reader.error().empty()) {
        error = reader.error();
        return std::nullopt;
    }
    LocalDays days;
    std::unordered_map<std::string, MissedProblem> missed;
    RecordView line;
    while (reader.next(line)) {
        if (line.result == "wrong") {
            MissedProblem& problem = missed[std::string(line.problem)];
            problem.operation = operationNumber(line.operation);
            problem.level = line.level;
            ++problem.misses;
            problem.lastMissTime = line.time;
            problem.lastMissDay = days.dayOf(line.time);
            problem.firstRightDay.reset();
            problem.learnt = false;
        } else if (line.result == "right" && line.attempt == 1) {
            const auto found = missed.find(std::string(line.problem));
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
    if (!reader.error().empty()) {
        error = reader.error();
        return std::nullopt;
    }

    ReviewPlan plan;
    plan.skipped = reader.skipped();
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
        plan.due.push_back({problem->operation, problem->level, operandsOf(*text)});
    }
    if (!plan.due.empty()) plan.nextDue.reset();
    return plan;
}

std::string nothingDueText(const ReviewPlan& plan) {
    if (!plan.nextDue) return "Nothing to review: no missed problem is waiting.\n";
    return "Nothing to review today; the next problem falls due on " + formatDate(*plan.nextDue) +
           ".\n";
}
