/*
 * Ties a practice, lesson or review session to the record that keeps its answers. Each factory
 * goes through opened, which sets up the record and its recorder, and then builds the one session
 * that reports to that recorder; played builds none. start and next pass every step of a session
 * through checked, which withholds the step if its answer couldn't be written and no warning was
 * wanted. waiting_ holds what the last step asked for and governs what next, board and helpShown
 * do.
 */
#include "RecordedSession.h"

#include <utility>

#include "RecordHistory.h"

// Members are destroyed in reverse order of declaration, so practice_ and lesson_ go before the
// history, plan, recorder and record they were built on.
RecordedSession::~RecordedSession() = default;

Expected<std::unique_ptr<RecordedSession>> RecordedSession::opened(const Env& env,
                                                                   const std::string& path,
                                                                   Warning warn) {
    Expected<std::unique_ptr<RecordSink>> record = env.files->append(path, env.clock);
    if (!record) return record.failure();
    std::unique_ptr<RecordedSession> session(new RecordedSession);
    session->record_ = std::move(*record);
    // Without warn a failed write ends the session at once (checked), so nothing is told.
    session->endsOnFailure_ = !warn;
    // warn is moved away here, so endsOnFailure_ has to be set from it first.
    session->recorder_.emplace(*session->record_, std::move(warn));
    return session;
}

Expected<std::unique_ptr<RecordedSession>> RecordedSession::practice(
    const Env& env, const std::string& path, const PracticeSettings& settings, Warning warn) {
    // The record is opened before it is read, so a missing one has been created by the time its
    // history is wanted. If reading fails, the session is dropped and the reason returned.
    Expected<std::unique_ptr<RecordedSession>> session = opened(env, path, std::move(warn));
    if (!session) return session;
    Expected<PracticeHistory> history =
        readPracticeHistory(*env.files, path, settings.fluentSeconds);
    if (!history) return history.failure();
    (*session)->practise(std::move(*history), settings);
    return session;
}

Expected<std::unique_ptr<RecordedSession>> RecordedSession::practice(
    const Env& env, const std::string& path, const PracticeSettings& settings,
    PracticeHistory history, Warning warn) {
    Expected<std::unique_ptr<RecordedSession>> session = opened(env, path, std::move(warn));
    if (!session) return session;
    (*session)->practise(std::move(history), settings);
    return session;
}

void RecordedSession::practise(PracticeHistory history, const PracticeSettings& settings) {
    // The history must be in its member before the next steps, as the listener adds to it and the
    // session is built on it.
    history_.emplace(std::move(history));
    // The session chooses by every answer so far, this session's included.
    recorder_->setListener(
        [this](const RecordLine& line) { history_->add(line, days_.dayOf(line.time)); });
    // The day comes from the record's own clock, and is fixed for the session even if it runs past
    // midnight; the listener works out each line's day from that line's time.
    const std::int64_t today = days_.dayOf(record_->now());
    recorder_->setTyping(today, history_->typingOn(today));
    practice_ = std::make_unique<PracticeSession>(*history_, settings, today, &*recorder_);
}

Expected<std::unique_ptr<RecordedSession>> RecordedSession::lesson(const Env& env,
                                                                   const std::string& path,
                                                                   const LessonSettings& settings,
                                                                   Warning warn) {
    Expected<std::unique_ptr<RecordedSession>> session = opened(env, path, std::move(warn));
    if (!session) return session;
    (*session)->lesson_ = std::make_unique<LessonSession>(settings, &*(*session)->recorder_);
    return session;
}

Expected<std::unique_ptr<RecordedSession>> RecordedSession::review(const Env& env,
                                                                   const std::string& path,
                                                                   ReviewPlan plan, int hints,
                                                                   unsigned int seed,
                                                                   Warning warn) {
    Expected<std::unique_ptr<RecordedSession>> session = opened(env, path, std::move(warn));
    if (!session) return session;
    RecordedSession& self = **session;
    // The plan is moved into the session first, and the lesson is built from that member, not from
    // the parameter, which ends with this call.
    self.plan_.emplace(std::move(plan));
    self.lesson_ = std::make_unique<LessonSession>(*self.plan_, hints, seed, &*self.recorder_);
    return session;
}

Expected<std::unique_ptr<RecordedSession>> RecordedSession::played(const Env& env,
                                                                   const std::string& path,
                                                                   Warning warn) {
    return opened(env, path, std::move(warn));
}

// Runs after the session has taken the input and made its step. Lines still unwritten get one more
// try by flush: if it succeeds the step is given as usual, if not the step is dropped and the
// failure returned.
Expected<SessionStep> RecordedSession::checked(SessionStep step) {
    if (endsOnFailure_ && record_->unwritten() > 0) {
        const Status flushed = record_->flush();
        if (!flushed) {
            // With waiting_ at Nothing and both sessions gone, later calls of next give an empty
            // step and board gives null.
            waiting_ = SessionStep::Waiting::Nothing;
            practice_.reset();
            lesson_.reset();
            return flushed.failure("the answer could not be recorded: ");
        }
    }
    waiting_ = step.waiting;
    return step;
}

Expected<SessionStep> RecordedSession::start() {
    if (practice_) return checked(practice_->start());
    if (lesson_) return checked(lesson_->start());
    return SessionStep{};
}

Expected<SessionStep> RecordedSession::next(const ChildInput& input) {
    // Input that comes before start, or after the session has ended, changes nothing and gets an
    // empty step.
    if (waiting_ == SessionStep::Waiting::Nothing) return SessionStep{};
    if (practice_) return checked(practice_->next(input));
    if (lesson_) return checked(lesson_->next(input));
    return SessionStep{};
}

void RecordedSession::helpShown() {
    // Does nothing for a lesson or a review, nor in practice when no problem is on the board, as
    // while the child copies an answer.
    if (practice_ && board() != nullptr) practice_->helpShown();
}

// The pointer leads into the running session, so it must not be kept beyond the next step, which
// may change the board or end the session.
const Problem* RecordedSession::board() const {
    if (waiting_ != SessionStep::Waiting::Answer) return nullptr;
    if (practice_) return practice_->copying() ? nullptr : &practice_->board().problem;
    if (lesson_) return &lesson_->board().problem;
    return nullptr;
}
