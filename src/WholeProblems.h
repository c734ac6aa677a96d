#ifndef UXA_WHOLE_PROBLEMS_H
#define UXA_WHOLE_PROBLEMS_H

#include <optional>
#include <vector>

#include "Problem.h"

// Problems of whole numbers: drawn, computed, worded and hinted by the teacher and the
// problem record on their problem array, so that a lesson, a worksheet and a record all
// meet the same problems. Nothing outside this unit sees that array.

// The kind of whole numbers.
const ProblemKind& wholeNumbers();

// The whole-number problem of these operands with its answer computed, if a lesson could
// pose it: operation 1 to 4, 2 to 10 operands each 1 to MAX_WHOLE_OPERAND, a product of
// factors or of divisors within 32 bits, an answer that is not a stop or skip value.
std::optional<Problem> wholeProblem(int operation, const std::vector<int>& operands);

#endif
