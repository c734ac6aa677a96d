#ifndef UXA_PUPIL_SESSION_H
#define UXA_PUPIL_SESSION_H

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
    // answer could not be written to the record.
    Expected<SessionStep> start() { return session_->start(); }
    Expected<SessionStep> next(const ChildInput& input) { return session_->next(input); }

    // What the session waits for now.
    SessionStep::Waiting waiting() const { return session_->waiting(); }
    // The problem on the board, while waiting for an answer.
    const Problem* board() const { return session_->board(); }

  private:
    explicit PupilSession(std::unique_ptr<RecordedSession> session)
        : session_(std::move(session)) {}
    static Expected<std::unique_ptr<PupilSession>> of(
        Expected<std::unique_ptr<RecordedSession>> session);

    std::unique_ptr<RecordedSession> session_;
};

#endif
