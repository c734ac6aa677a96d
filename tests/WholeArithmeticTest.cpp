// The model's whole-number arithmetic, hints and replies against the fixed classes that
// now hand their work to it: the same answers, caps, draws, hint texts and report figures.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ConsoleWords.h"
#include "UxaArithmeticTeachingData.h"
#include "UxaTeacher.h"
#include "WholeArithmetic.h"
#include "WholeHints.h"

namespace {

constexpr int UNSET = 12345;  // in the answer slots before a call: shows what it wrote

// Names a table row in failure messages, for example "operation 4: 100 3 2".
std::string rowName(const std::vector<int>& operands, int operation) {
    std::string name = "operation " + std::to_string(operation) + ":";
    for (const int operand : operands) name += " " + std::to_string(operand);
    return name;
}

TEST(WholeArithmeticTest, AnswersWrapAsIntArithmeticAndMatchTheTeachingData) {
    struct Case {
        int operation;
        std::vector<int> operands;
        std::optional<WholeResult> answer;
    };
    // A division divides the first operand by the product of the others: 100, 3, 2 is 100 / 6, so
    // 16 remainder 4. Quotients are cut towards zero, so -7 / 2 is -3 remainder -1. Sums and
    // products wrap at 32 bits: 46341 x 46341 = 2147488281, less 2^32, is -2147479015. INT_MIN /
    // -1 wraps back to INT_MIN, where the plain C++ division would overflow.
    const Case cases[] = {
        {ADDITION, {INT_MAX, 1}, WholeResult{INT_MIN, 0}},
        {ADDITION, std::vector<int>(10, 32768), WholeResult{327680, 0}},
        {ADDITION, {7}, WholeResult{7, 0}},
        {SUBTRACTION, {1, 2, 3}, WholeResult{-4, 0}},
        {SUBTRACTION, {INT_MIN, 1}, WholeResult{INT_MAX, 0}},
        {MULTIPLICATION, {65536, 65536}, WholeResult{0, 0}},
        {MULTIPLICATION, {46341, 46341}, WholeResult{-2147479015, 0}},
        {DIVISION, {100, 3, 2}, WholeResult{16, 4}},
        {DIVISION, {-7, 2}, WholeResult{-3, -1}},
        {DIVISION, {INT_MIN, -1}, WholeResult{INT_MIN, 0}},
        {DIVISION, {7}, WholeResult{7, 0}},
        {DIVISION, {5, 0}, std::nullopt},
        {DIVISION, {7, 65536, 65536}, std::nullopt},  // the divisors' product wraps to 0
        {0, {1, 2}, std::nullopt},
        {5, {1, 2}, std::nullopt},
    };
    for (const Case& c : cases) {
        const int terms = static_cast<int>(c.operands.size());
        const std::optional<WholeResult> got = wholeResult(c.operands.data(), c.operation, terms);
        // Must stop the test on a mismatch, since got is dereferenced below whenever the row
        // expects an answer.
        ASSERT_EQ(got.has_value(), c.answer.has_value()) << rowName(c.operands, c.operation);
        std::vector<int> board = c.operands;
        // Everything behind the operands is filled with the marker, so a slot the call didn't
        // write can be told from one it set to 0.
        board.resize(WHOLE_BOARD_SIZE, UNSET);
        UxaIntArithTeachData().doIntArithmetic(board.data(), c.operation, terms);
        // The answer goes right behind the last operand, so its place depends on the number of
        // terms; a remainder takes the slot after it.
        const std::size_t slot = c.operands.size();
        if (!c.answer) {
            // A problem without an answer must leave the board alone, and the row has no values to
            // compare with below.
            EXPECT_EQ(board[slot], UNSET) << rowName(c.operands, c.operation);
            continue;
        }
        EXPECT_EQ(got->value, c.answer->value) << rowName(c.operands, c.operation);
        EXPECT_EQ(got->remainder, c.answer->remainder) << rowName(c.operands, c.operation);
        EXPECT_EQ(board[slot], c.answer->value) << rowName(c.operands, c.operation);
        // Only a division has a remainder slot to write.
        EXPECT_EQ(board[slot + 1], c.operation == DIVISION ? c.answer->remainder : UNSET)
            << rowName(c.operands, c.operation);
    }
}

TEST(WholeArithmeticTest, TheTeachingDataKeepsItsOwnBoundOnTerms) {
    UxaIntArithTeachData data;
    data.setMaxNumbersIntQsAs(5);  // room for three operands and the two answer slots
    std::vector<int> board = {1, 2, 3, 4, UNSET, UNSET};
    // Four operands and two answer slots need six places, one over the bound of 5, so nothing may
    // be written, not even for an addition that has no remainder.
    data.doIntArithmetic(board.data(), ADDITION, 4);
    EXPECT_EQ(board[4], UNSET);
    data.doIntArithmetic(board.data(), ADDITION, 3);
    // Three operands just fit: 1 + 2 + 3 = 6 goes to the fourth slot, over the 4 that was an
    // operand in the call before.
    EXPECT_EQ(board[3], 6);
}

TEST(WholeArithmeticTest, CapsKeepProductsWithin32BitsAndMatchTheTeacher) {
    struct Case {
        int level, operation, terms, first, other;
    };
    // The first cap starts from ten times the level, held at 32768. Multiplication also limits
    // every operand so that the full product fits an int: 8^10 is 1073741824, while 9^10 is too
    // large. Division limits the product of the divisors to the first cap: at level 3277 with ten
    // terms there are nine divisors, and 3^9 = 19683 fits below 32768 but 4^9 = 262144 doesn't.
    const Case cases[] = {
        {1, ADDITION, 2, 10, 10},
        {0, SUBTRACTION, 2, 10, 10},  // a level below 1 counts as 1
        {-5, ADDITION, 3, 10, 10},
        {3276, ADDITION, 2, 32760, 32760},
        {3277, ADDITION, 2, 32768, 32768},  // the draw's range
        {INT_MAX, ADDITION, 2, 32768, 32768},
        {10000, MULTIPLICATION, 2, 32768, 32768},
        {10000, MULTIPLICATION, 3, 1290, 1290},  // 1290^3 <= INT_MAX < 1291^3
        {100, MULTIPLICATION, 10, 8, 8},
        {5, DIVISION, 2, 50, 50},
        {5, DIVISION, 3, 50, 7},  // 7 x 7 <= 50
        {3277, DIVISION, 10, 32768, 3},
        {5, DIVISION, 1, 50, 50},  // one term draws two
    };
    for (const Case& c : cases) {
        const WholeCaps caps = wholeOperandCaps(c.level, c.operation, c.terms);
        int first = 0;
        int other = 0;
        // The teacher returns the same two caps through references; both start at 0, which no row
        // expects, so an unwritten one is caught.
        UxaIntArithTeach{}.getIntOperandCaps(c.level, c.operation, c.terms, first, other);
        const std::string row = "level " + std::to_string(c.level) + ", operation " +
                                std::to_string(c.operation) + ", terms " + std::to_string(c.terms);
        EXPECT_EQ(caps.first, c.first) << row;
        EXPECT_EQ(caps.other, c.other) << row;
        EXPECT_EQ(first, c.first) << row;
        EXPECT_EQ(other, c.other) << row;
    }
}

// A seed replays a lesson only while every draw keeps its place: the first operand,
// then the others, one draw each as std::rand() gives it, and nothing else drawn.
// The largest r with r^k not above the limit, beside its neighbour above, for limits at
// and around powers, the ones caps and a record's reader ask for, and the largest.
TEST(WholeArithmeticTest, LargestRootIsTheLastWholeRootNotAboveTheLimit) {
    struct Case {
        std::int64_t limit;
        int k;
        std::int64_t root;
    };
    // Neighbouring limits test the exact step: 99 gives 9 and 100 gives 10. The row just below
    // 2^62 would trip a root taken in double, which can't tell that limit from 2^62 itself.
    // 2097151 is 2^21 - 1, because (2^21)^3 is 2^63, one more than LLONG_MAX; for the same reason
    // 2 is the 62nd root but no longer the 63rd.
    const Case cases[] = {
        {1, 1, 1},
        {1, 5, 1},
        {7, 1, 7},
        {32768, 1, 32768},
        {INT_MAX, 1, INT_MAX},
        {3, 2, 1},
        {4, 2, 2},
        {99, 2, 9},
        {100, 2, 10},
        {32768, 2, 181},
        {INT_MAX, 2, 46340},
        {INT_MAX, 3, 1290},
        {INT_MAX, 10, 8},
        {1000, 3, 10},
        {999, 3, 9},
        {1024, 10, 2},
        {1023, 10, 1},
        {std::int64_t{1} << 62, 2, std::int64_t{1} << 31},
        {(std::int64_t{1} << 62) - 1, 2, (std::int64_t{1} << 31) - 1},
        {LLONG_MAX, 3, 2097151},
        {LLONG_MAX, 62, 2},
        {LLONG_MAX, 63, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(largestRoot(c.limit, c.k), c.root) << c.limit << " root " << c.k;
    }
}

TEST(WholeArithmeticTest, DrawsOneRandomNumberPerOperandInOrder) {
    struct Case {
        int level, operation, terms;
    };
    const Case cases[] = {
        {3, ADDITION, 2}, {50, SUBTRACTION, 5}, {1000, MULTIPLICATION, 3},
        {7, DIVISION, 4}, {3277, ADDITION, 10}, {2, DIVISION, 2},
    };
    for (const Case& c : cases) {
        const WholeCaps caps = wholeOperandCaps(c.level, c.operation, c.terms);
        for (unsigned int seed = 1; seed <= 20; ++seed) {
            int board[WHOLE_BOARD_SIZE] = {};
            Draws draws(seed);
            drawWholeOperands(draws, board, c.level, c.operation, c.terms);
            // Taken right after the operands, this number shows where the generator stands. It is
            // compared below with the C library's next number, so one draw too many or too few is
            // noticed.
            const int next = draws.next();
            // Restarts the C library's sequence at the same seed, so its first number belongs to
            // the first operand.
            std::srand(seed);
            std::vector<int> expected;
            for (int i = 0; i < c.terms; ++i) {
                // The remainder by the cap runs from 0 to cap - 1, and adding 1 makes it 1 to the
                // cap, so no operand is 0. With a cap of 30, a value of 59 after the first
                // remainder gives 29 + 1 = 30.
                expected.push_back(
                    (std::rand() % MAX_WHOLE_OPERAND) % (i == 0 ? caps.first : caps.other) + 1);
            }
            // Stops here on a difference, because the checks that follow rely on these operands.
            ASSERT_EQ(std::vector<int>(board, board + c.terms), expected)
                << rowName(expected, c.operation) << " seed " << seed;
            EXPECT_EQ(std::rand(), next) << rowName(expected, c.operation) << " seed " << seed;
            // Drawing also works out the answer and stores it behind the operands. The result can
            // be dereferenced because a drawn divisor is at least 1 and the divisors' product
            // stays within the first cap.
            EXPECT_EQ(board[c.terms], wholeResult(board, c.operation, c.terms)->value);

            int teacherBoard[WHOLE_BOARD_SIZE] = {};
            // A separate generator from the same seed, so the teacher repeats the draws from their
            // start instead of continuing after them.
            Draws teacherDraws(seed);
            UxaIntArithTeach teacher;
            teacher.setDraws(teacherDraws);
            teacher.drawIntOperands(teacherBoard, c.level, c.operation, c.terms);
            // Compares whole boards, not just operands: the answer slots must match, and so must
            // the slots neither call has a use for.
            EXPECT_EQ(std::vector<int>(teacherBoard, teacherBoard + WHOLE_BOARD_SIZE),
                      std::vector<int>(board, board + WHOLE_BOARD_SIZE));
        }
    }
}

TEST(WholeArithmeticTest, TheTeachersHintsAreTheModelsHints) {
    struct Case {
        int operation;
        std::vector<int> operands;
    };
    const Case cases[] = {
        {ADDITION, {47, 38}},
        {ADDITION, {4567, 2389, 12}},
        {SUBTRACTION, {123456789, 98765}},
        {MULTIPLICATION, {47, 38}},
        {MULTIPLICATION, {5, 6}},  // nothing splits: no hint
        {MULTIPLICATION, {47, 38, 2}},
        {DIVISION, {100, 3, 2}},
        {DIVISION, {7, 65536, 65536}},  // divisors past 32 bits: no hint
    };
    for (const Case& c : cases) {
        // Runs one past the valid modes on each side, so the teacher and the model must also agree
        // on what -1 and 3 give.
        for (int hints = -1; hints <= 3; ++hints) {
            std::vector<int> board = c.operands;
            board.resize(WHOLE_BOARD_SIZE, 0);
            const int terms = static_cast<int>(c.operands.size());
            const std::string model = wholeHint(board.data(), c.operation, hints, terms);
            UxaIntArithTeach teacher;
            EXPECT_EQ(teacher.giveHintsForIntProblem(board.data(), c.operation, hints, terms),
                      model)
                << rowName(c.operands, c.operation) << " hints " << hints;
            // The give operations replace what s held, except a multiplication in mode 0.
            std::string s = "stale";
            using Give = void (UxaIntArithTeach::*)(int*, int, std::string&, int);
            // In the order of the operation codes, since the call below picks its entry with
            // operation - 1; moving one would test the wrong function.
            const Give gives[] = {&UxaIntArithTeach::giveHintsForIntAddition,
                                  &UxaIntArithTeach::giveHintsForIntSubtraction,
                                  &UxaIntArithTeach::giveHintsForIntMultiplication,
                                  &UxaIntArithTeach::giveHintsForIntDivision};
            (teacher.*gives[c.operation - 1])(board.data(), hints, s, terms);
            const bool kept = c.operation == MULTIPLICATION && hints == 0;
            if (hints > 0) {
                EXPECT_EQ(s, model) << rowName(c.operands, c.operation) << " hints " << hints;
            } else if (kept) {
                EXPECT_EQ(s, "stale") << rowName(c.operands, c.operation);
            }
        }
    }
}

// The report's figure is written without printf; it must read as "%f" writes it.
TEST(WholeArithmeticTest, TheReportsPercentageIsWrittenAsPrintfWritesIt) {
    // Starts at 0 answered, where the division gives not-a-number or infinity instead of a figure,
    // and the report must still read as printf writes it. Going to one more correct than answered
    // adds percentages above 100, such as 2 of 1 for 200.000000.
    for (int answered = 0; answered <= 120; ++answered) {
        for (int correct = 0; correct <= answered + 1; ++correct) {
            // Large enough for any double: the greatest has 309 digits before the point, and "%f"
            // adds a point and six more.
            char figure[400];
            std::snprintf(figure, sizeof figure, "%f",
                          static_cast<double>(correct) / static_cast<double>(answered) * 100.0);
            // The line breaks and full stop around the figure make the match exact; without them
            // 5.000000 would also be found inside 85.000000.
            const std::string line = "\n\n" + std::string(figure) + ".\n\n";
            EXPECT_NE(roundReportText(answered, correct).find(line), std::string::npos)
                << correct << " of " << answered;
        }
    }
}

}  // namespace
