#ifndef UXA_ANSWER_INPUT_H
#define UXA_ANSWER_INPUT_H

#include <optional>
#include <string>
#include <vector>

#include "LessonObserver.h"
#include "Problem.h"
#include "ProblemSource.h"
#include "SessionSteps.h"

// What the child's input to the problem on the board came to.
struct InputJudgement {
    AnswerOutcome outcome = AnswerOutcome::Skip;
    Answer given;       // meaningful for Right and Wrong
    std::string typed;  // a typed line's answer as the record keeps it; "" for numbers
    FormNote note;      // the fault of a right amount's form, if any
};

// Judges input as the answer to problem: the stop and skip values and requests, a whole
// answer read as numbers, or a line read by the problem's kind. Nothing when the input
// holds no answer; events then has what to show before the child tries again (the
// prompt alone after a blank line, that nothing was readable and the prompt after
// anything else).
std::optional<InputJudgement> judgeInput(const Problem& problem, const ChildInput& input,
                                         std::vector<SessionEvent>& events);

// A problem on the board as a session asks it.
struct Asking {
    const PosedProblem& posed;
    int round = 0;     // of the run, from 1
    int question = 0;  // the number shown
    int attempt = 0;   // 1 when first posed, then 2, 3, ...
    int hints = 0;
    bool helped = false;  // the problem's help was shown
};

// Judges input as the answer to the problem asked and tells observer (may be null) of
// it. Nothing when the input holds no answer: step then has what to show and waits for
// an answer again.
std::optional<InputJudgement> takeAnswer(const Asking& asking, const ChildInput& input,
                                         LessonObserver* observer, SessionStep& step);

// The events of a reply to a judged answer to problem: the form note, then praise or
// encouragement (one draw from draws). Nothing for a skip or a stop.
void appendReply(Draws& draws, const Problem& problem, const InputJudgement& judged,
                 std::vector<SessionEvent>& events);

#endif
