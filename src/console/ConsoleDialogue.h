#ifndef UXA_CONSOLE_DIALOGUE_H
#define UXA_CONSOLE_DIALOGUE_H

#include <functional>
#include <iosfwd>
#include <optional>

#include "SessionSteps.h"

// The console as a front end of the tutor's sessions: it prints what a session gives,
// in the console's words, and reads what the child types.

// Prints the events of step in the console's words, in order.
void showStep(const SessionStep& step, std::ostream& out);

// Reads the child's answer line: the line as typed (blank or not), or a line too long to
// keep. Nothing at the end of input.
std::optional<ChildInput> readAnswerInput(std::istream& in, std::ostream& out);

// Reads a whole-number answer as numbers, the quotient and remainder of a division
// (unless the first is the stop or skip value) on one line or two; after a word that is
// no whole number says so and asks the whole answer again. Nothing at the end of input.
std::optional<ChildInput> readWholeInput(std::istream& in, std::ostream& out, bool division);

// Shows step, then for as long as the session waits for an answer reads one with read,
// hands it to next and shows what follows. Returns the last step: over, or waiting to
// continue. Nothing when the input ended first; a line end is printed then, since nobody
// is left to answer.
std::optional<SessionStep> playAtConsole(SessionStep step,
                                         const std::function<SessionStep(const ChildInput&)>& next,
                                         const std::function<std::optional<ChildInput>()>& read,
                                         std::ostream& out);

#endif
