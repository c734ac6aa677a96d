#ifndef UXA_ANSWER_INPUT_H
#define UXA_ANSWER_INPUT_H

#include <optional>
#include <string>
#include <vector>

#include "Problem.h"
#include "SessionSteps.h"

// What the child's input to the problem on the board came to.
struct InputJudgement {
    AnswerOutcome outcome = AnswerOutcome::Skip;
    Answer given;       // meaningful for Right and Wrong
    std::string typed;  // a typed line's answer as the record keeps it; "" for numbers
    std::string note;   // "" or the line that names a right amount's wrong form
};

// Judges input as the answer to problem: the stop and skip values and requests, a whole
// answer read as numbers, or a line read by the problem's kind. Nothing when the input
// holds no answer; events then has what to show before the child tries again (the
// prompt alone after a blank line, the kind's reason and the prompt after anything else).
std::optional<InputJudgement> judgeInput(const Problem& problem, const ChildInput& input,
                                         std::vector<SessionEvent>& events);

// The events of a reply to a judged answer: the form note, then praise or encouragement
// (one draw of the shared generator). Nothing for a skip or a stop.
void appendReply(const InputJudgement& judged, std::vector<SessionEvent>& events);

#endif
