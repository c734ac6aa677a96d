#ifndef UXA_CONSOLE_WORDS_H
#define UXA_CONSOLE_WORDS_H

#include <string>

#include "SessionSteps.h"

// The console's words for what a session tells: every event worded exactly as the console
// prints it, from the event's data alone. Front ends call it; the sessions never do.

// What the console prints for event, line ends and prompts included; "" for the end.
std::string consoleText(const SessionEvent& event);
// The same words without the console's layout: a round's opening line, a Remember's line
// unwrapped and without the prompt, the lines of a round's end that practice or a page
// shows. Any other event's words are its text.
std::string consoleLine(const SessionEvent& event);

// A reply on a line of its own: "\n", praise words (right) or encouragement words (0 to 3,
// the last for any other value), "\n".
std::string replyText(bool right, int words);
// The report of a lesson's round of answered questions with correct of them right: the
// banner, the share right in percent as "%f" writes it (66.666667), and the advice of the
// thresholds (adviceFor): go to the next level, practise more, or return to the previous
// level.
std::string roundReportText(int answered, int correct);

#endif
