#ifndef UXA_NUMBER_KINDS_H
#define UXA_NUMBER_KINDS_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "Problem.h"

// The table of the kinds of number a lesson can teach: the one place that turns a kind's
// number or name into its rules. A new kind is one unit and one entry here.

constexpr std::size_t KIND_COUNT = 3;

// The kind of number and, where the kind has them, the places a lesson teaches.
struct LessonNumbers {
    NumberKind kind = NumberKind::Whole;
    int places = MIN_PLACES;
};

// Every kind, in the order of their numbers (1 to KIND_COUNT).
const std::array<const ProblemKind*, KIND_COUNT>& numberKinds();
// The rules of a kind; std::out_of_range for a value that names no kind.
const ProblemKind& kindOf(NumberKind kind);
// The names of kinds 1 to KIND_COUNT, as --numbers takes them.
std::array<std::string_view, KIND_COUNT> kindNames();

// The kind whose facts (7 X 8) a record's fact table holds, or null when none has facts.
const ProblemKind* factKind();
// The fact at row a, column b of operation's grid (1 to 4) as kind writes it: "a X b",
// "(a X b) / b". Subtraction and division undo the operation numbered just before them.
std::string factForm(const ProblemKind& kind, int operation);

// Reads a problem of any kind written as Problem::recordText writes it for operation (1
// to 4) into problem, reusing its room; the kind follows from the text. False, problem
// unspecified, unless the text is exactly such a problem and its kind settles it.
bool readRecordProblem(std::string_view text, int operation, Problem& problem);

#endif
