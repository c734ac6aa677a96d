/*
 * Answers questions about a pupil's record as of today by passing the Env's files and its clock's
 * local day to the review and summary code.
 */
#include "PupilRecord.h"

#include "CivilDate.h"

std::int64_t todayOf(const Env& env) { return LocalDays().dayOf(env.clock()); }

Expected<ReviewPlan> reviewPlan(const Env& env, const std::string& path) {
    return planReview(*env.files, path, todayOf(env));
}

Expected<std::uint64_t> dueCount(const Env& env, const std::string& path) {
    // reviewPlan fails on a missing record, so a new pupil's zero is settled before it is asked.
    if (env.files->missing(path)) return std::uint64_t{0};
    const Expected<ReviewPlan> plan = reviewPlan(env, path);
    if (!plan) return plan.failure();
    return plan->dueCount();
}

Expected<PupilSummary> pupilSummary(const Env& env, const std::string& path, int fluentSeconds) {
    return summarisePupil(*env.files, path, todayOf(env), fluentSeconds);
}
