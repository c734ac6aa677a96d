/*
 * Turns what the child entered into a judged outcome, and that into the events shown in reply.
 * takeAnswer calls judgeInput, then either leaves the step waiting for an answer, with the events
 * to show first, or tells the observer and hands the judgement back. appendReply takes such a
 * judgement, so reply words are drawn only for a right or wrong answer. Nothing is kept between
 * calls: results travel in the return value, the events and the step.
 */
#include "AnswerInput.h"

#include <utility>

#include "Replies.h"
#include "TeachingValues.h"

namespace {

// An event of type about an answer line to problem, for the reason note.
SessionEvent noteEvent(SessionEvent::Type type, const Problem& problem, AnswerNote note) {
    SessionEvent event;
    event.type = type;
    event.kind = problem.kind->id();
    event.note = note;
    return event;
}

}  // namespace

std::optional<InputJudgement> judgeInput(const Problem& problem, const ChildInput& input,
                                         std::vector<SessionEvent>& events) {
    InputJudgement judged;
    switch (input.kind) {
        case ChildInput::Kind::Skip:
            judged.outcome = AnswerOutcome::Skip;
            return judged;
        case ChildInput::Kind::Stop:
            judged.outcome = AnswerOutcome::Stop;
            return judged;
        case ChildInput::Kind::Whole: {
            if (input.value == STOP_PROGRAM) {
                judged.outcome = AnswerOutcome::Stop;
                return judged;
            }
            // The outcome still holds its default, Skip, so returning here reports a skip;
            // changing that default would change this path and the typed skip below.
            if (input.value == SKIP_QUESTION) return judged;
            // A remainder sent with a problem that has none is replaced by 0 before judging, so it
            // can't affect the verdict.
            judged.given = {Number::whole(input.value),
                            problem.hasRemainder() ? input.remainder : 0};
            judged.outcome =
                problem.judge(judged.given) ? AnswerOutcome::Right : AnswerOutcome::Wrong;
            return judged;
        }
        case ChildInput::Kind::Line: {
            const TypedAnswer typed = problem.readTyped(input.text);
            if (typed.status == TypedAnswer::Status::Stop) {
                judged.outcome = AnswerOutcome::Stop;
                return judged;
            }
            if (typed.status == TypedAnswer::Status::Skip) return judged;
            if (typed.status == TypedAnswer::Status::Answer) {
                judged.given = {typed.value, typed.remainder};
                judged.typed = typed.text;
                // This judge also takes the note, which appendReply reads later to put a form
                // event ahead of the reply.
                judged.outcome =
                    problem.judge(typed, judged.note) ? AnswerOutcome::Right : AnswerOutcome::Wrong;
                return judged;
            }
            // A blank line asks again without a word.
            if (trimmedLine(input.text).empty()) {
                events.push_back(noteEvent(SessionEvent::Type::Prompt, problem, AnswerNote::Blank));
                return std::nullopt;
            }
            break;
        }
        case ChildInput::Kind::TooLong:
            break;
        case ChildInput::Kind::Continue:
            return std::nullopt;  // nothing to answer: the question stands
    }
    // Reached by a line that held no answer yet wasn't blank, and by one that was too long: the
    // message goes out before the prompt.
    events.push_back(noteEvent(SessionEvent::Type::Unreadable, problem, AnswerNote::Unreadable));
    events.push_back(noteEvent(SessionEvent::Type::Prompt, problem, AnswerNote::Unreadable));
    return std::nullopt;
}

std::optional<InputJudgement> takeAnswer(const Asking& asking, const ChildInput& input,
                                         LessonObserver* observer, SessionStep& step) {
    const Problem& problem = asking.posed.problem;
    std::optional<InputJudgement> judged = judgeInput(problem, input, step.events);
    if (!judged) {
        step.waiting = SessionStep::Waiting::Answer;
        return judged;
    }
    // Skips and stops are reported too, since they are judgements; blank or unreadable input has
    // returned above and never reaches the observer.
    if (observer != nullptr) {
        observer->answerJudged({asking.round, asking.question, asking.attempt, problem,
                                asking.posed.level, asking.hints, judged->given, judged->outcome,
                                judged->typed, asking.helped});
    }
    return judged;
}

void appendReply(Draws& draws, const Problem& problem, const InputJudgement& judged,
                 std::vector<SessionEvent>& events) {
    // Leaving before any draw keeps a skip or stop from advancing draws.
    if (judged.outcome != AnswerOutcome::Right && judged.outcome != AnswerOutcome::Wrong) return;
    if (judged.note.fault != FormFault::None) {
        SessionEvent note = noteEvent(SessionEvent::Type::Note, problem, AnswerNote::Form);
        note.formFault = judged.note;
        events.push_back(std::move(note));
    }
    SessionEvent reply;
    reply.type = SessionEvent::Type::Reply;
    reply.right = judged.outcome == AnswerOutcome::Right;
    reply.words = reply.right ? drawPraise(draws) : drawEncouragement(draws);
    events.push_back(std::move(reply));
}
