#ifndef UXA_PUPIL_SESSION_H
#define UXA_PUPIL_SESSION_H

#include <cstdint>
#include <memory>
#include <string>

#include "Expected.h"
#include "KeptRecord.h"
#include "LessonSession.h"
#include "PracticeSession.h"
#include "RecordClock.h"
#include "RecordedSession.h"

// One pupil's session on the page: practice, a lesson or a review, recorded in the system's
// files on clock's time exactly as the console records it. Every answer is in the record
// before the step that replies to it is returned; a line that can't be written ends the
// session with the reason, so that no reply acknowledges an answer the record lacks.
class PupilSession {
  public:
    // A session on the record at path, created if missing; the reason when it can't be used.
    static Expected<std::unique_ptr<PupilSession>> practice(const std::string& path,
                                                            const PracticeSettings& settings,
                                                            SecondsClock clock);
    static Expected<std::unique_ptr<PupilSession>> lesson(const std::string& path,
                                                          const LessonSettings& settings,
                                                          SecondsClock clock);
    // Nothing due, a missing record's nothing included, is a Failure of code NothingDue,
    // whose reason is NOTHING_DUE.
    static Expected<std::unique_ptr<PupilSession>> review(const std::string& path, int hints,
                                                          unsigned int seed, SecondsClock clock);
    static constexpr const char* NOTHING_DUE = "nothing is due";
    // The same on a record the server keeps: the session starts on what record holds, and
    // each line it writes is kept there. record outlives the session.
    static Expected<std::unique_ptr<PupilSession>> practice(KeptRecord& record,
                                                            const PracticeSettings& settings,
                                                            SecondsClock clock);
    static Expected<std::unique_ptr<PupilSession>> lesson(KeptRecord& record,
                                                          const LessonSettings& settings,
                                                          SecondsClock clock);
    static Expected<std::unique_ptr<PupilSession>> review(KeptRecord& record, int hints,
                                                          unsigned int seed, SecondsClock clock);

    // The first step; then the step that follows each input. The reason instead when an
    // answer could not be written to the record. Each step waited on has an id of its own:
    // name, which no other session may have, and the step's count in the session.
    Expected<SessionStep> start(const std::string& name);
    Expected<SessionStep> next(const ChildInput& input);

    // What the session waits for now.
    SessionStep::Waiting waiting() const { return session_->waiting(); }
    // The problem on the board, while waiting for an answer.
    const Problem* board() const { return session_->board(); }
    // The help of the problem on the board was shown: practice records its answers so.
    void helpShown() { session_->helpShown(); }
    // The step waited on now, as start() or next() last gave it.
    const SessionStep& current() const { return current_; }
    // The id of that step, the one an input must name; "" while nothing is waited on.
    const std::string& step() const { return step_; }

  private:
    explicit PupilSession(std::unique_ptr<RecordedSession> session)
        : session_(std::move(session)) {}
    static Expected<std::unique_ptr<PupilSession>> of(
        Expected<std::unique_ptr<RecordedSession>> session);
    // Keeps step as the one waited on, under the next id.
    Expected<SessionStep> shown(Expected<SessionStep> step);

    std::unique_ptr<RecordedSession> session_;
    std::string name_;
    std::uint64_t steps_ = 0;
    SessionStep current_;
    std::string step_;
};

#endif
