#ifndef UXA_REPLIES_H
#define UXA_REPLIES_H

#include <functional>
#include <string>

#include "Draws.h"

// What the tutor says back to the child: praise, encouragement, a round's report with its
// advice, and the prompt to go on. Texts only; the caller prints them and reads replies.

// Words of praise after a right answer, chosen by one draw from draws: "\n", the
// message, "\n".
std::string praiseText(Draws& draws);
// Words of encouragement after a wrong answer, chosen the same way.
std::string encouragementText(Draws& draws);

// The report of a lesson's round of answered questions with correct of them right: the
// banner, the share right in percent as "%f" writes it (66.666667), and the advice of the
// thresholds: go to the next level, practise more, or return to the previous level.
std::string roundReportText(int answered, int correct);
// What a round's share right advises: the thresholds' three rules, one message each.
enum class RoundAdvice { NextLevel, PractiseMore, PreviousLevel, Nothing };
// The advice for a share that reaches percent exactly when atLeast(percent) holds.
RoundAdvice roundAdvice(const std::function<bool(int percent)>& atLeast);
// The advice's words, without a line end; "" for Nothing.
std::string roundAdviceWords(RoundAdvice advice);
// How practice, and a lesson shown on a page, sum up a round: "This round: 8 of 10 right
// at the first attempt."
std::string roundEndLine(int rightFirst, int questions);

// The prompt after a round's report: the banner, then how to continue or quit.
std::string continuePromptText();

#endif
