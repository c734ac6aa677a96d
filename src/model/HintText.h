#ifndef UXA_HINT_TEXT_H
#define UXA_HINT_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "HintSteps.h"

// The console's words of a worked hint: every hint line that a lesson, practice, a
// worksheet or the teacher prints is written here from the hint's steps, and nowhere else.

// The label that opens a standard hint's line.
constexpr std::string_view HINT_LABEL = "hint: ";

// An expression as the console writes it: "50 - 3 + 40 - 2", "(150 - 3)(20 + 3)", "15/5",
// "(3 + 2)/12", "290.64 \xC3\xB7 168". A side of a fraction bar that is a chain is written
// in brackets; a number is written as its terms and places stand.
std::string expressionText(const HintTerm& expression);
// The parts first to last (not included) of a chain, each after the sign before it, the
// first one too when it is not the chain's first: " - 3 - 2". A term that is no chain is
// its own part 0.
std::string partsText(const HintTerm& chain, std::size_t first, std::size_t last);
// What words say: "after cancelling 2, 3 and 5", "move both points 1 place to the right";
// "" for none.
std::string wordsText(const HintWords& words);

// The line of one place of a rounded hint: "hint: ", the split without its carried rests,
// and where there is a gathered step, " ; Extra hint: " and all of it.
std::string roundingLineText(const HintStep& split, const HintStep* gathered);
// A line of an expanded product after label: " = ", the step without its carried rests,
// a blank, and the carried rests.
std::string expansionLineText(std::string_view label, const HintStep& step);

// The lines of hint, without line ends; none when it has no steps. shown is the problem
// as its question shows it, which a worked hint's first line repeats. Worked: "hint: ",
// shown, " = " and the standard steps joined by " = ", then "Extra hint: = " and the extra
// steps so joined; each line ends with "; " and the words of its last step, when it has
// words. Rounded: a roundingLineText for each place. Expanded: "hint: " and the standard
// steps joined by " = ", then an expansionLineText labelled "Extra hint: " for each extra
// step. Split: as Worked, without shown.
std::vector<std::string> hintLines(const Hint& hint, std::string_view shown);
// The lines of problem's hint in hint mode hints, as the question shows them.
std::vector<std::string> hintLines(const Problem& problem, int hints);
// The hint as a question prints it: each line with its line end, and after a rounded hint
// that shows no extra step, a blank line.
std::string hintText(const Hint& hint, std::string_view shown);

#endif
