#ifndef UXA_REPLIES_H
#define UXA_REPLIES_H

#include <functional>
#include <string>

#include "Draws.h"
#include "SessionSteps.h"

// What the tutor gives back to the child, chosen: which praise or encouragement, and the
// advice a round's share right earns. ConsoleWords words them.

// Which words of praise follow a right answer, by one draw from draws: 0 to 3.
int drawPraise(Draws& draws);
// Which words of encouragement follow a wrong answer, chosen the same way.
int drawEncouragement(Draws& draws);

// The advice for a share that reaches percent exactly when atLeast(percent) holds.
RoundAdvice roundAdvice(const std::function<bool(int percent)>& atLeast);
// The advice of right of questions right, the shares compared exactly. A round without
// questions meets no threshold.
RoundAdvice adviceFor(int right, int questions);

// The prompt after a round's report: the banner, then how to continue or quit.
std::string continuePromptText();

#endif
