/*
 * Builds the event that shows a question: both public functions fill it through posed, and differ
 * in the answer form they ask of the problem's kind and in the marks practice sets afterwards.
 */
#include "SessionSteps.h"

namespace {

// The right answer is not put in the event, and practice and fact keep their false defaults, as a
// lesson needs.
SessionEvent posed(const Problem& problem, int number, int attempt, int hints, AnswerForm form) {
    SessionEvent question;
    question.type = SessionEvent::Type::Question;
    question.number = number;
    question.attempt = attempt;
    question.problem = problem.text();
    question.kind = problem.kind->id();
    question.operation = problem.operation;
    question.operands = problem.operands;
    question.form = form;
    question.hintMode = hints;
    question.hint = problem.kind->hint(problem, hints);
    return question;
}

}  // namespace

SessionEvent questionEvent(const Problem& problem, int number, int attempt, int hints) {
    return posed(problem, number, attempt, hints, problem.kind->answerForm(problem));
}

SessionEvent practiceQuestionEvent(const Problem& problem, int number, int attempt, int hints,
                                   bool fact) {
    SessionEvent question =
        posed(problem, number, attempt, hints, problem.kind->practiceAnswerForm(problem, fact));
    question.practice = true;
    question.fact = fact;
    return question;
}
