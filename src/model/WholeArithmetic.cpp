#include "WholeArithmetic.h"

#include <algorithm>
#include <array>
#include <cstdint>

std::optional<WholeResult> wholeResult(const int* operands, int operation, int terms) {
    const int* a = operands;
    if (terms < 1) return std::nullopt;
    switch (operation) {
        case ADDITION: {
            std::int64_t sum = 0;
            for (int i = 0; i < terms; ++i) sum = wrapToInt(sum + a[i]);
            return WholeResult{static_cast<int>(sum), 0};
        }
        case SUBTRACTION: {
            std::int64_t difference = a[0];
            for (int i = 1; i < terms; ++i) difference = wrapToInt(difference - a[i]);
            return WholeResult{static_cast<int>(difference), 0};
        }
        case MULTIPLICATION: {
            std::int64_t product = a[0];
            for (int i = 1; i < terms; ++i) product = wrapToInt(product * a[i]);
            return WholeResult{static_cast<int>(product), 0};
        }
        case DIVISION: {
            // Dividing by several numbers is dividing by their product, so the
            // remainder is the one the student writes over that product.
            std::int64_t divisor = 1;
            for (int i = 1; i < terms; ++i) divisor = wrapToInt(divisor * a[i]);
            if (divisor == 0) return std::nullopt;
            const std::int64_t dividend = a[0];
            return WholeResult{wrapToInt(dividend / divisor), static_cast<int>(dividend % divisor)};
        }
        default:
            return std::nullopt;
    }
}

bool writeWholeAnswer(int* board, int operation, int terms) {
    if (terms > MAX_TERMS) return false;
    const std::optional<WholeResult> result = wholeResult(board, operation, terms);
    if (!result) return false;
    board[terms] = result->value;
    if (operation == DIVISION) board[terms + 1] = result->remainder;
    return true;
}

WholeCaps wholeOperandCaps(int level, int operation, int terms) {
    // A modulus above the draw range changes no draw, so capping it keeps every
    // operand identical while keeping the level product away from int overflow.
    const std::int64_t wanted = static_cast<std::int64_t>(LEVEL_FACTOR) * std::max(level, 1);
    const int cap = static_cast<int>(std::clamp<std::int64_t>(wanted, 1, MAX_WHOLE_OPERAND));
    const int count = std::max(terms, 2);
    // Caps that keep the answer within 32 bits; with two terms both equal the level's.
    WholeCaps caps{cap, cap};
    if (operation == MULTIPLICATION) {
        // Worked out once for every number of terms a lesson has.
        constexpr int LESSON_COUNTS = MAX_TERMS - MIN_TERMS + 1;
        static const std::array<int, LESSON_COUNTS> roots = [] {
            std::array<int, LESSON_COUNTS> root{};
            for (int i = 0; i < LESSON_COUNTS; ++i) {
                root[static_cast<std::size_t>(i)] =
                    static_cast<int>(largestRoot(INT32_MAX, MIN_TERMS + i));
            }
            return root;
        }();
        const int root = count >= MIN_TERMS && count <= MAX_TERMS
                             ? roots[static_cast<std::size_t>(count - MIN_TERMS)]
                             : static_cast<int>(largestRoot(INT32_MAX, count));
        caps.first = caps.other = std::min(cap, root);
    }
    // Divisors whose product stays within the dividend's range, so quotients are mostly above 0.
    if (operation == DIVISION) caps.other = static_cast<int>(largestRoot(cap, count - 1));
    return caps;
}

void drawWholeOperands(Draws& draws, int* board, int level, int operation, int terms) {
    const WholeCaps caps = wholeOperandCaps(level, operation, terms);
    const int count = std::max(terms, 2);
    const bool known = operation >= ADDITION && operation <= DIVISION;
    for (;;) {
        board[0] = draws.from(caps.first);
        for (int i = 1; i < count; ++i) board[i] = draws.from(caps.other);
        if (!known || !writeWholeAnswer(board, operation, count)) break;
        // Only a long subtraction can land on a special value; draw that problem again.
        if (!isStopOrSkip(board[count])) break;
    }
}

std::optional<WholeSplit> splitAtPlace(int n, int place) {
    // Only the lower neighbour of n can be the split point, so test it directly
    // instead of walking every multiple of place up to the bound.
    if (place <= 0 || n <= place || n % place == 0) return std::nullopt;
    const int lower = (n / place) * place;
    if (lower >= ONE_HUNDRED_MILLION) return std::nullopt;
    const int upper = lower + place;  // below 2 * ONE_HUNDRED_MILLION, since place <= lower
    const int down = n - lower;
    const int up = upper - n;
    if (down <= up) return WholeSplit{lower, down};
    return WholeSplit{upper, -up};
}
