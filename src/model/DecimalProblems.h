#ifndef UXA_DECIMAL_PROBLEMS_H
#define UXA_DECIMAL_PROBLEMS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "HintSteps.h"
#include "Problem.h"

// Problems of decimals: how they are drawn, written, read, judged and hinted. A decimal
// is a whole count of units of its last place, so no arithmetic here is ever rounded.
// Every number a problem or its hints show stays below DECIMAL_BOUND.
constexpr std::int64_t DECIMAL_BOUND = 1000000000000000000;  // 10^18

// The kind of decimals.
const ProblemKind& decimals();

// Draws a problem of terms (2 to 10) decimals with places (1 to 3) for operation (1 to
// 4) at level (1 to 1000000), all draws from draws: each operand from one unit of
// the last place to ten times the level, at most 32768, written with exactly that many
// places; a division's dividend is the divisor (or the product of the divisors) times a
// drawn quotient of that many places, only the first divisor has places and further
// divisors are whole; a multiplication's answer has at most 6 places, further factors
// being whole. Factors and divisors of longer problems are bounded as whole-number
// lessons bound them. A subtraction's first number is the sum of the others and one more
// number drawn as they are, which is its answer: never below zero, while the first
// number may pass the range. Always ends with a problem that settleDecimal accepts.
Problem drawDecimalProblem(Draws& draws, int level, int places, int operation, int terms);

// Computes problem.answer (exact, in lowest terms) from its operation and operands.
// False unless every operand is a decimal the lesson could show (a positive count of
// units, places 0 to 6; the first with places, a division's further divisors without), a
// division comes out exact, every number shown stays below the bound and a subtraction's
// answer is not below zero. Operands of a sum may differ in places.
bool settleDecimal(Problem& problem);

// An operand as problems write it, with exactly its places: "3.50", "0.07", "12.300",
// and "3" for a whole further factor or divisor (places 0).
std::string decimalText(const Number& value);
// A value in its shortest exact form, always with a point where it has a fraction part
// and never in any locale's form: "5.25", "30", "0.375", "-0.5".
std::string decimalValueText(const Number& value);
// Reads one operand of a record's problem cell exactly as decimalText writes one. False
// for anything else.
bool readDecimal(std::string_view text, Number& value);

// Reads a line typed as an answer (the caller has looked for the stop and skip values):
// "5.25", "-0.5", "+0.5", ".5", "-.5", "5.", "5.250", "5", "5,25" (a decimal comma), with
// blanks at either end. Unreadable: "1e3", "1.2.3", "..", "+-5", letters, more than 18
// digits, zeros at the end of the decimal part not counted (every answer has fewer). text
// keeps the number as typed, trimmed, with a point for a decimal comma.
TypedAnswer readTypedDecimal(std::string_view line);

// The worked hint of a decimal problem, by place value and none of its steps the answer:
// nothing in hint mode 0, nor where a whole number is multiplied or divided by 1 alone;
// the first step in mode 1, and from mode 2 the later steps too, each with an operation
// still to do. Sums round to whole numbers (or tenths) and carry the rests; products
// split a factor into its whole and decimal parts; divisions move both points to make the
// divisor whole, then split the dividend into a multiple of the divisor and a rest. A
// step may have words.
Hint decimalHint(const Problem& problem, int hints);

#endif
