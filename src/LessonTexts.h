#ifndef UXA_LESSON_TEXTS_H
#define UXA_LESSON_TEXTS_H

#include <string>
#include <string_view>
#include <vector>

// The words every kind of lesson shares, built around what differs between the kinds.

// The prompt after every question.
constexpr std::string_view ANSWER_PROMPT = "Answer = : ";

// The line of slashes that opens a round's report and the prompt after it.
std::string reportBanner();
// The introduction that opens a lesson of what ("fractions", "decimal numbers").
std::string kindIntroductionText(std::string_view what);
// The instruction line of the level, for levels from the lowest to highest.
std::string levelInstructionsText(int highest);
// The line that opens a question: how to quit (actFac 1) or skip it (actFac 10), then a
// blank line.
std::string questionOpeningText(int actFac);
// The question line of a problem as shown, its hint lines (without line ends) and the
// answer prompt after a blank line.
std::string questionLinesText(const std::string& shown, const std::vector<std::string>& hint);

#endif
