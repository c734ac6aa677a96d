#ifndef UXA_WHOLE_PROBLEMS_H
#define UXA_WHOLE_PROBLEMS_H

#include <optional>
#include <string>
#include <vector>

#include "Problem.h"

// Problems of whole numbers: drawn, computed and hinted by WholeArithmetic and WholeHints,
// worded here, so that a lesson, a worksheet and a record all meet the same problems.

// The kind of whole numbers.
const ProblemKind& wholeNumbers();

// The whole-number problem of these operands with its answer computed, if a lesson could
// pose it: operation 1 to 4, 2 to 10 operands each 1 to MAX_WHOLE_OPERAND, a product of
// factors or of divisors within 32 bits, an answer that is not a stop or skip value.
std::optional<Problem> wholeProblem(int operation, const std::vector<int>& operands);

// The introduction that opens a whole-number lesson.
std::string wholeIntroductionText();
// The question of the problem of operation (1 to 4) on the terms operands of a problem
// array, as a lesson prints it: the stop (actFac 1) or skip (actFac 10) instruction, what a
// division's answer looks like, the question line, the hint of hint mode hints, a blank
// line and the answer prompt. Another operation joins the operands without a sign.
std::string wholeQuestionText(const int* numbersIntQsAs, int operation, int hints, int actFac,
                              int terms);
// The same from the question line on: the question line, the hint, a blank line and the
// answer prompt.
std::string wholeQuestionLines(const int* numbersIntQsAs, int operation, int hints, int terms);

#endif
