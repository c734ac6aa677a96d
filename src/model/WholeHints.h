#ifndef UXA_WHOLE_HINTS_H
#define UXA_WHOLE_HINTS_H

#include <string>
#include <vector>

#include "HintSteps.h"
#include "Problem.h"

// The worked hints of whole-number problems, from the operands of a problem array
// (slots 0 to terms - 1; terms is kept within MIN_TERMS to MAX_TERMS). Hint mode 1 gives
// the standard hint, 2 the extra one too. Nothing here writes the array. The hints are
// built as steps; their texts are HintText's lines of those steps.

// The hint of the problem of operation (1 to 4) as steps: none in hint mode 0 or below,
// for another operation, or where the problem has none. Sums and differences are
// Rounded, products Expanded, divisions Split.
Hint wholeHintOf(const int* numbersIntQsAs, int operation, int hints, int terms);
// The same for a whole-number problem.
Hint wholeProblemHint(const Problem& problem, int hints);

// An addition's or subtraction's hint: "hint: " and each operand rounded at ten with its
// signed rest ("hint: 50 - 3 + 40 - 2"), ended by "\n\n" in hint mode 1. In mode 2 the line
// goes on with " ; Extra hint: ", the rounded total and the rests, ends with "\n", and a
// line follows for each rounding at 100, 1000, 10000, 1000000, ... until a place splits
// nothing. Just "\n" in hint mode 0 or when nothing splits at ten.
std::string wholeAdditionHint(const int* numbersIntQsAs, int hints, int terms);
std::string wholeSubtractionHint(const int* numbersIntQsAs, int hints, int terms);
// One addition (subtract false) or subtraction line of two operands from one split each
// (rounded values, then rests; a rounded value of 0 leaves its operand whole) into s, and
// in hint mode 2 its tail of rests into save. With neither split, s is "" and save as it was.
void wholeRoundingLine(const int* numbersIntQsAs, int r0w, int r1w, int r0r, int r1r, int hints,
                       bool subtract, std::string& s, std::string& save);

// A multiplication's hint of two factors: the bracketed expansion of the factors rounded at
// ten, then in hint mode 2 the rounded products at higher places. "" in hint mode 0 and for
// more than two factors.
std::string wholeMultiplicationHint(const int* numbersIntQsAs, int hints, int terms);
// One product line of two factors from one split each into s and its tail into save. sss
// is the label: exactly "hint: " gives the bracketed standard line, any other label an
// extra line. With neither factor split, s and save are left untouched.
void wholeProductLine(const int* numbersIntQsAs, int r0w, int r1w, int r0r, int r1r, std::string& s,
                      const std::string& sss, std::string& save);

// A division's hint: the dividend over the product of the divisors as whole times divisor
// plus the remainder, and in hint mode 2 the whole and the remainder. "" in hint mode 0, for
// a divisor of 0 or a product of divisors beyond 32 bits.
std::string wholeDivisionHint(const int* numbersIntQsAs, int hints, int terms);

// The hint of the problem of operation (1 to 4) as a question prints it: "" in hint mode 0
// or below, for another operation, or when the problem has none.
std::string wholeHint(const int* numbersIntQsAs, int operation, int hints, int terms);

#endif
