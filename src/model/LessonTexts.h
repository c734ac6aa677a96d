#ifndef UXA_LESSON_TEXTS_H
#define UXA_LESSON_TEXTS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words every kind of lesson shares, built around what differs between the kinds.

// The prompt after every question.
constexpr std::string_view ANSWER_PROMPT = "Answer = : ";
// The line printed when a token is not a whole number, before the prompt is repeated.
constexpr const char* WHOLE_NUMBER_NEEDED = "Please type a whole number.\n";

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

// The columns a line takes on a terminal: one for each character, as UTF-8 writes it.
std::size_t columns(std::string_view line);
// Appends pieces as lines of at most width columns, the first after lead and the rest
// after indent blanks (as many as lead takes, unless given), each line ending before a
// piece that would pass the width. A piece that starts with blanks drops them at the
// start of a line, and one of blanks alone is dropped where it would pass the width. A
// single piece wider than a line still gets a line of its own.
void appendWrapped(std::string& text, std::size_t width, const std::string& lead,
                   const std::vector<std::string>& pieces,
                   std::optional<std::size_t> indent = std::nullopt);
// text with each line wider than width columns broken at blanks: before the last " = "
// that fits past the middle, else at the last blank that fits; the blank is dropped. A word wider
// than a line stays whole.
std::string wrappedLines(std::string_view text, std::size_t width);

#endif
