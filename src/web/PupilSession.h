#ifndef UXA_PUPIL_SESSION_H
#define UXA_PUPIL_SESSION_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "CivilDate.h"
#include "Expected.h"
#include "LessonRecorder.h"
#include "LessonSession.h"
#include "PracticeRecord.h"
#include "PracticeSession.h"
#include "ReviewPlan.h"

// One pupil's session on the page: practice, a lesson or a review, kept in the pupil's
// record exactly as the console keeps it. Every answer is in the record before the step
// that replies to it is returned; a line that can't be written ends the session with
// the reason, so that no reply acknowledges an answer the record lacks.
class PupilSession {
  public:
    PupilSession(const PupilSession&) = delete;
    PupilSession& operator=(const PupilSession&) = delete;
    PupilSession(PupilSession&&) = delete;
    PupilSession& operator=(PupilSession&&) = delete;
    ~PupilSession();

    // A session on the record at path, created if missing; the reason when it can't be used.
    static Expected<std::unique_ptr<PupilSession>> practice(const std::string& path,
                                                            const PracticeSettings& settings,
                                                            SecondsClock clock);
    static Expected<std::unique_ptr<PupilSession>> lesson(const std::string& path,
                                                          const LessonSettings& settings,
                                                          SecondsClock clock);
    // Nothing due is a Failure of code NothingDue, whose reason is NOTHING_DUE.
    static Expected<std::unique_ptr<PupilSession>> review(const std::string& path, int hints,
                                                          unsigned int seed, SecondsClock clock);
    static constexpr const char* NOTHING_DUE = "nothing is due";

    // The first step; then the step that follows each input. The reason instead when an
    // answer could not be written to the record.
    Expected<SessionStep> start();
    Expected<SessionStep> next(const ChildInput& input);

    // What the session waits for now.
    SessionStep::Waiting waiting() const { return waiting_; }
    // The problem on the board, while waiting for an answer.
    const Problem* board() const;

  private:
    PupilSession() = default;
    Status open(const std::string& path, SecondsClock clock);
    Expected<SessionStep> checked(SessionStep step);

    PracticeRecord record_;
    std::optional<LessonRecorder> recorder_;
    std::optional<PracticeHistory> history_;
    std::optional<ReviewPlan> plan_;
    std::unique_ptr<PracticeSession> practice_;
    std::unique_ptr<LessonSession> lesson_;
    LocalDays days_;
    SessionStep::Waiting waiting_ = SessionStep::Waiting::Nothing;
};

// How many problems of the record at path are due for review today.
Expected<std::uint64_t> dueCount(const std::string& path, SecondsClock clock);

#endif
