#ifndef UXA_WHOLE_ARITHMETIC_H
#define UXA_WHOLE_ARITHMETIC_H

#include <optional>

#include "Problem.h"

// The arithmetic of whole-number problems as lessons compute it, in ints, on a board: the
// operands in slots 0 to terms - 1 and the answer slots after them, a division's quotient
// and then its remainder. Nothing here keeps state or touches a stream.

// The answer slots after the operands, and the board of the longest problem.
constexpr int WHOLE_ANSWER_SLOTS = 2;
constexpr int WHOLE_BOARD_SIZE = MAX_TERMS + WHOLE_ANSWER_SLOTS;

// The answer of a whole-number problem; remainder is a division's, 0 for the others.
struct WholeResult {
    int value = 0;
    int remainder = 0;
};

// The answer of the terms (1 or more) operands of operation: 1 the sum, 2 the first
// minus the others, 3 the product, 4 the quotient and remainder of the first by the
// product D of the others. Nothing for another operation, terms below 1 or D = 0.
// Every step wraps beyond 32 bits (two's complement), as int arithmetic would.
std::optional<WholeResult> wholeResult(const int* operands, int operation, int terms);

// Writes wholeResult of the terms (1 to MAX_TERMS) operands on board into the answer slot
// board[terms], and a division's remainder into board[terms + 1]. False, the board as it
// was, where there is no answer.
bool writeWholeAnswer(int* board, int operation, int terms);

// The largest first operand and the largest of the others a new problem draws.
struct WholeCaps {
    int first = 0;
    int other = 0;
};

// The caps of a problem of operation with terms operands at level: LEVEL_FACTOR x level
// (level below 1 taken as 1), at most MAX_WHOLE_OPERAND; with more than two terms, factors
// capped so that the product fits 32 bits and divisors so that theirs stays within it.
WholeCaps wholeOperandCaps(int level, int operation, int terms);

// Draws max(terms, 2) operands within wholeOperandCaps from draws, the first and
// then the others in order, into board, and for operation 1 to 4 writes the answer slots;
// a problem whose answer is a stop or skip value is drawn again. board holds at least
// max(terms, 2) + WHOLE_ANSWER_SLOTS ints.
void drawWholeOperands(Draws& draws, int* board, int level, int operation, int terms);

// One operand at one place value: the nearest multiple and the signed rest.
struct WholeSplit {
    int rounded = 0;
    int rest = 0;
};

// Splits n into the nearest multiple of place and a signed rest (n = rounded + rest; an
// exact half rounds down). Nothing when n is not above place, is a multiple of it, or its
// lower multiple is not below ONE_HUNDRED_MILLION, or place is not above 0.
std::optional<WholeSplit> splitAtPlace(int n, int place);

#endif
