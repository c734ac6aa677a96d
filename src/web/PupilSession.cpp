#include "PupilSession.h"

#include <sys/stat.h>

#include <utility>

#include "RecordHistory.h"

namespace {

// The review of the record at path; a pupil who has not answered yet has no record, and
// nothing due.
Expected<ReviewPlan> planOf(const std::string& path, std::int64_t today) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return ReviewPlan{};
    return planReview(path, today);
}

}  // namespace

PupilSession::~PupilSession() = default;

Status PupilSession::open(const std::string& path, SecondsClock clock) {
    record_.setClock(clock);
    if (Status opened = record_.open(path); !opened) return opened;
    // A failed write ends the session at once (checked), so nothing is told here.
    recorder_.emplace(record_, nullptr);
    return Done{};
}

Expected<std::unique_ptr<PupilSession>> PupilSession::practice(const std::string& path,
                                                               const PracticeSettings& settings,
                                                               SecondsClock clock) {
    std::unique_ptr<PupilSession> session(new PupilSession);
    if (Status opened = session->open(path, clock); !opened) return opened.failure();
    Expected<PracticeHistory> history = readPracticeHistory(path, settings.fluentSeconds);
    if (!history) return history.failure();
    session->history_.emplace(std::move(*history));
    PupilSession& self = *session;
    // The session chooses by every answer so far, this session's included.
    self.recorder_->setListener(
        [&self](const RecordLine& line) { self.history_->add(line, self.days_.dayOf(line.time)); });
    self.practice_ = std::make_unique<PracticeSession>(
        *self.history_, settings, self.days_.dayOf(self.record_.now()), &*self.recorder_);
    return session;
}

Expected<std::unique_ptr<PupilSession>> PupilSession::lesson(const std::string& path,
                                                             const LessonSettings& settings,
                                                             SecondsClock clock) {
    std::unique_ptr<PupilSession> session(new PupilSession);
    if (Status opened = session->open(path, clock); !opened) return opened.failure();
    session->lesson_ = std::make_unique<LessonSession>(settings, &*session->recorder_);
    return session;
}

Expected<std::unique_ptr<PupilSession>> PupilSession::review(const std::string& path, int hints,
                                                             unsigned int seed,
                                                             SecondsClock clock) {
    std::unique_ptr<PupilSession> session(new PupilSession);
    Expected<ReviewPlan> plan = planOf(path, session->days_.dayOf(clock()));
    if (!plan) return plan.failure();
    if (plan->dueCount() == 0) return Failure{NOTHING_DUE, ErrorCode::NothingDue};
    session->plan_.emplace(std::move(*plan));
    if (Status opened = session->open(path, clock); !opened) return opened.failure();
    session->lesson_ =
        std::make_unique<LessonSession>(*session->plan_, hints, seed, &*session->recorder_);
    return session;
}

Expected<SessionStep> PupilSession::checked(SessionStep step) {
    if (record_.unwritten() > 0) {
        Status flushed = record_.flush();
        if (!flushed) {
            waiting_ = SessionStep::Waiting::Nothing;
            practice_.reset();
            lesson_.reset();
            return Failure{"the answer could not be recorded: " + flushed.reason()};
        }
    }
    waiting_ = step.waiting;
    return step;
}

Expected<SessionStep> PupilSession::start() {
    if (practice_) return checked(practice_->start());
    if (lesson_) return checked(lesson_->start());
    return SessionStep{};
}

Expected<SessionStep> PupilSession::next(const ChildInput& input) {
    if (waiting_ == SessionStep::Waiting::Nothing) return SessionStep{};
    if (practice_) return checked(practice_->next(input));
    if (lesson_) return checked(lesson_->next(input));
    return SessionStep{};
}

const Problem* PupilSession::board() const {
    if (waiting_ != SessionStep::Waiting::Answer) return nullptr;
    if (practice_) return &practice_->board().problem;
    if (lesson_) return &lesson_->board().problem;
    return nullptr;
}

Expected<std::uint64_t> dueCount(const std::string& path, SecondsClock clock) {
    Expected<ReviewPlan> plan = planOf(path, LocalDays().dayOf(clock()));
    if (!plan) return plan.failure();
    return plan->dueCount();
}
