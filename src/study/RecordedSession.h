#ifndef UXA_RECORDED_SESSION_H
#define UXA_RECORDED_SESSION_H

#include <memory>
#include <optional>
#include <string>

#include "CivilDate.h"
#include "Env.h"
#include "Expected.h"
#include "LessonRecorder.h"
#include "LessonSession.h"
#include "PracticeSession.h"
#include "RecordSink.h"
#include "ReviewPlan.h"

// A session kept in a pupil's record, read and written through its Env: practice, a
// lesson or a review. Every judged answer, skip and stop becomes a line of the record,
// appended before the step that replies to it is given. A line that can't be written is
// told to warn, once, and the session goes on, the line kept for a later write; without
// warn it ends the session with the reason, so that no reply acknowledges an answer the
// record lacks.
class RecordedSession {
  public:
    using Warning = LessonRecorder::Warning;

    RecordedSession(const RecordedSession&) = delete;
    RecordedSession& operator=(const RecordedSession&) = delete;
    RecordedSession(RecordedSession&&) = delete;
    RecordedSession& operator=(RecordedSession&&) = delete;
    ~RecordedSession();

    // Each opens the record at path, created if missing; the reason instead when it can't
    // be used.
    // Practice, choosing by every answer the record holds, this session's included.
    static Expected<std::unique_ptr<RecordedSession>> practice(const Env& env,
                                                               const std::string& path,
                                                               const PracticeSettings& settings,
                                                               Warning warn);
    // Practice as above on history, which the caller read of the record to its end,
    // rather than reading the record.
    static Expected<std::unique_ptr<RecordedSession>> practice(const Env& env,
                                                               const std::string& path,
                                                               const PracticeSettings& settings,
                                                               PracticeHistory history,
                                                               Warning warn);
    // A lesson of problems drawn by settings.
    static Expected<std::unique_ptr<RecordedSession>> lesson(const Env& env,
                                                             const std::string& path,
                                                             const LessonSettings& settings,
                                                             Warning warn);
    // A review of plan, which has problems due, with hints and seed.
    static Expected<std::unique_ptr<RecordedSession>> review(const Env& env,
                                                             const std::string& path,
                                                             ReviewPlan plan, int hints,
                                                             unsigned int seed, Warning warn);
    // The record alone, for a lesson or a review that a front end plays itself and tells
    // observer() of; it has no steps.
    static Expected<std::unique_ptr<RecordedSession>> played(const Env& env,
                                                             const std::string& path, Warning warn);

    // The first step; then the step that follows each input. Without warn, the reason
    // instead when an answer could not be written, which ends the session.
    Expected<SessionStep> start();
    Expected<SessionStep> next(const ChildInput& input);

    // What the session waits for now.
    SessionStep::Waiting waiting() const { return waiting_; }
    // The problem on the board, while waiting for an answer; none while waiting for a copy.
    const Problem* board() const;
    // The help of the problem on the board was shown. In practice its answers are then
    // recorded as given after help, and never count as fast; a lesson or a review shows
    // its hints by its settings, and records them so.
    void helpShown();

    // What keeps the record: to be told of each problem shown and answer judged.
    LessonObserver& observer() { return *recorder_; }
    // At the end: writes the lines still kept, if it now can. Done when none is left,
    // else how many could not be written.
    Status finish() { return recorder_->finish(); }

  private:
    RecordedSession() = default;
    static Expected<std::unique_ptr<RecordedSession>> opened(const Env& env,
                                                             const std::string& path, Warning warn);
    Expected<SessionStep> checked(SessionStep step);
    // Makes this a practice session on history.
    void practise(PracticeHistory history, const PracticeSettings& settings);

    std::unique_ptr<RecordSink> record_;
    std::optional<LessonRecorder> recorder_;
    bool endsOnFailure_ = false;
    std::optional<PracticeHistory> history_;
    std::optional<ReviewPlan> plan_;
    std::unique_ptr<PracticeSession> practice_;
    std::unique_ptr<LessonSession> lesson_;
    LocalDays days_;
    SessionStep::Waiting waiting_ = SessionStep::Waiting::Nothing;
};

#endif
