#include "SessionSteps.h"

#include "HintText.h"

SessionEvent questionEvent(const Problem& problem, int number, int attempt, int hints) {
    // A first attempt offers to stop the session, a repeat to skip the problem.
    return questionEvent(problem, number, attempt, hints,
                         problem.kind->questionText(problem, hints, attempt == 1 ? 1 : 10));
}

SessionEvent questionEvent(const Problem& problem, int number, int attempt, int hints,
                           const std::string& asked) {
    SessionEvent question;
    question.type = SessionEvent::Type::Question;
    question.number = number;
    question.attempt = attempt;
    question.problem = problem.text();
    question.hints = hintLines(problem, hints);
    question.text = "\nQuestion #: " + std::to_string(number) + "\n" + asked;
    return question;
}
