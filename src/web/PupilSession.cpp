/*
 * A RecordedSession is wrapped so that each step it gives gets an id and is remembered as the
 * current one. The factories come in two sets, one on a file path with the system's environment
 * and one on a KeptRecord with that record's own files; both end in of(), which passes a failure
 * on or takes ownership of the session. After that start() must come before next(), since it sets
 * the name that ids are built from, and both send their result through shown().
 */
#include "PupilSession.h"

#include <utility>

#include "Env.h"
#include "PupilRecord.h"

Expected<std::unique_ptr<PupilSession>> PupilSession::of(
    Expected<std::unique_ptr<RecordedSession>> session) {
    if (!session) return session.failure();
    return std::unique_ptr<PupilSession>(new PupilSession(std::move(*session)));
}

Expected<SessionStep> PupilSession::start(const std::string& name) {
    // Name and count are set before shown() runs, because it builds the first id from them.
    name_ = name;
    steps_ = 0;
    return shown(session_->start());
}

Expected<SessionStep> PupilSession::next(const ChildInput& input) {
    return shown(session_->next(input));
}

Expected<SessionStep> PupilSession::shown(Expected<SessionStep> step) {
    // A step not taken leaves none waited on: no input is for it.
    current_ = step ? *step : SessionStep{};
    // The count goes up only for a step that is waited on: a session named "k" gives "k-1", then
    // "k-2", and "" once it is over.
    step_ = current_.over() ? "" : name_ + "-" + std::to_string(++steps_);
    return step;
}

Expected<std::unique_ptr<PupilSession>> PupilSession::practice(const std::string& path,
                                                               const PracticeSettings& settings,
                                                               SecondsClock clock) {
    return of(RecordedSession::practice(systemEnv(clock), path, settings, nullptr));
}

Expected<std::unique_ptr<PupilSession>> PupilSession::lesson(const std::string& path,
                                                             const LessonSettings& settings,
                                                             SecondsClock clock) {
    return of(RecordedSession::lesson(systemEnv(clock), path, settings, nullptr));
}

Expected<std::unique_ptr<PupilSession>> PupilSession::review(const std::string& path, int hints,
                                                             unsigned int seed,
                                                             SecondsClock clock) {
    // One env serves both the plan and the session, so both use the same clock and files.
    const Env env = systemEnv(clock);
    // A pupil who has not answered yet has no record, and nothing due.
    if (env.files->missing(path)) return Failure{NOTHING_DUE, ErrorCode::NothingDue};
    Expected<ReviewPlan> plan = reviewPlan(env, path);
    if (!plan) return plan.failure();
    // The count is checked before the plan is moved into the session, as plan must not be read
    // after that.
    if (plan->dueCount() == 0) return Failure{NOTHING_DUE, ErrorCode::NothingDue};
    return of(RecordedSession::review(env, path, std::move(*plan), hints, seed, nullptr));
}

Expected<std::unique_ptr<PupilSession>> PupilSession::practice(KeptRecord& record,
                                                               const PracticeSettings& settings,
                                                               SecondsClock clock) {
    // The history is taken from the record, by the settings' fluentSeconds, and handed over, where
    // the overload on a path passes only the path and settings.
    Expected<PracticeHistory> history = record.history(settings.fluentSeconds);
    if (!history) return history.failure();
    // Env holds a pointer to the record's files, which is why record has to outlive the session.
    const Env env{clock, &record.files()};
    return of(
        RecordedSession::practice(env, record.path(), settings, std::move(*history), nullptr));
}

Expected<std::unique_ptr<PupilSession>> PupilSession::lesson(KeptRecord& record,
                                                             const LessonSettings& settings,
                                                             SecondsClock clock) {
    const Env env{clock, &record.files()};
    return of(RecordedSession::lesson(env, record.path(), settings, nullptr));
}

Expected<std::unique_ptr<PupilSession>> PupilSession::review(KeptRecord& record, int hints,
                                                             unsigned int seed,
                                                             SecondsClock clock) {
    const Env env{clock, &record.files()};
    // What is due depends on the day, taken here from the same clock the session then runs on.
    Expected<ReviewPlan> plan = record.reviewPlan(todayOf(env));
    if (!plan) return plan.failure();
    if (plan->dueCount() == 0) return Failure{NOTHING_DUE, ErrorCode::NothingDue};
    return of(RecordedSession::review(env, record.path(), std::move(*plan), hints, seed, nullptr));
}
