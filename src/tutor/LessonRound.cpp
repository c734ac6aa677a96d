/*
 * Runs one round as a small state machine whose steps carry the events to show and what to wait
 * for. start() must come first, since the board stays empty until advance() has drawn a problem.
 * After that, next() judges each input, updates the counts and flags, and passes its step to
 * advance(), which ends the round or poses a question. ReviewRound keeps this flow and supplies
 * its own opening and closing events.
 */
#include "LessonRound.h"

#include <optional>
#include <utility>

#include "AnswerInput.h"
#include "Replies.h"

LessonRound::LessonRound(ProblemSource& source, Draws& draws, int hints, int round,
                         LessonObserver* observer)
    : source_(source),
      draws_(draws),
      hints_(hints),
      round_(round),
      observer_(observer),
      questions_(source.questions()) {}

SessionStep LessonRound::start() { return advance({}); }

SessionStep LessonRound::advance(SessionStep step) {
    // The count is tested even when a repeat is pending: with 10 questions, a wrong first answer
    // to the tenth makes answered_ 10 and ends the round without a repeat. The source is asked for
    // more only when a new problem is needed.
    if (answered_ >= questions_ || (newNext_ && !source_.hasMore())) {
        ended_ = true;
        step.events.push_back(endEvent());
        step.waiting =
            mayContinue() ? SessionStep::Waiting::Continue : SessionStep::Waiting::Nothing;
        return step;
    }
    if (newNext_) {
        // A repeat keeps its number; a new problem after a skip shows the same one.
        question_ = answered_ + 1;
        board_ = source_.next();
        attempt_ = 1;
    } else {
        repeat_ = true;
        ++attempt_;
    }
    step.events.push_back(questionEvent(board_.problem, question_, attempt_, hints_));
    step.waiting = SessionStep::Waiting::Answer;
    if (observer_ != nullptr) observer_->problemShown();
    return step;
}

SessionStep LessonRound::next(const ChildInput& input) {
    SessionStep step;
    if (ended_ || stopped_) return step;
    const std::optional<InputJudgement> judged =
        takeAnswer({board_, round_, question_, attempt_, hints_}, input, observer_, step);
    // Without a judgement the step goes back as takeAnswer left it: no count moves and the same
    // question stands.
    if (!judged) return step;
    // The source hears the outcome before advance() asks it for more.
    source_.answered(attempt_, judged->outcome);

    switch (judged->outcome) {
        // A stop bypasses advance(), so it yields no RoundEnd event.
        case AnswerOutcome::Stop:
            stopped_ = true;
            step.events.push_back(SessionEvent{});  // SessionEvent::Type::End
            return step;
        case AnswerOutcome::Skip:
            ++skips_;
            newNext_ = true;
            repeat_ = false;
            break;
        case AnswerOutcome::Right:
        case AnswerOutcome::Wrong:
            // Only a problem's first answer counts; a right repeat still counts as right.
            if (!repeat_) ++answered_;
            // A problem missed once and then right adds one to answered_ and one to correct_ but
            // nothing to rightFirst_, so correct_ never exceeds answered_.
            if (judged->outcome == AnswerOutcome::Right) {
                ++correct_;
                if (attempt_ == 1) ++rightFirst_;
                newNext_ = true;
                repeat_ = false;
            } else {
                newNext_ = false;
            }
            // Added before advance() appends the next question or the round's end, so the reply
            // comes first.
            appendReply(draws_, board_.problem, *judged, step.events);
            break;
    }
    return advance(std::move(step));
}

SessionEvent LessonRound::endEvent() const {
    // The console's lesson has always reported the share right at any attempt.
    SessionEvent end = countsEvent(answered_);
    end.counted = Counting::AnyAttempt;
    return end;
}

// The caller picks questions because both pieces of advice are worked out against it.
SessionEvent LessonRound::countsEvent(int questions) const {
    SessionEvent end;
    end.type = SessionEvent::Type::RoundEnd;
    end.session = SessionEvent::Session::Lesson;
    end.round = round_;
    end.questions = questions;
    end.rightFirst = rightFirst_;
    end.rightAny = correct_;
    end.skips = skips_;
    end.adviceFirst = adviceFor(rightFirst_, questions);
    end.adviceAny = adviceFor(correct_, questions);
    return end;
}

// The round number is left for the caller to set.
SessionEvent ReviewRound::opening(const ReviewRounds& rounds) {
    SessionEvent event;
    event.type = SessionEvent::Type::Round;
    event.session = SessionEvent::Session::Review;
    event.due = rounds.dueAtStart();
    event.questions = rounds.questions();
    return event;
}

SessionEvent ReviewRound::endEvent() const {
    // A review gives no advice: its round ends with what is still due.
    SessionEvent end = countsEvent(rounds_.questions());
    end.session = SessionEvent::Session::Review;
    end.adviceFirst = RoundAdvice::Nothing;
    end.adviceAny = RoundAdvice::Nothing;
    end.due = rounds_.left();
    return end;
}
