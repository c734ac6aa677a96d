#include "SessionSteps.h"

SessionEvent questionEvent(const Problem& problem, int number, int attempt, int hints) {
    SessionEvent question;
    question.type = SessionEvent::Type::Question;
    question.number = number;
    question.attempt = attempt;
    question.problem = problem.text();
    question.hints = problem.kind->hintLines(problem, hints);
    // A first attempt offers to stop the session, a repeat to skip the problem.
    question.text = "\nQuestion #: " + std::to_string(number) + "\n" +
                    problem.kind->questionText(problem, hints, attempt == 1 ? 1 : 10);
    return question;
}
