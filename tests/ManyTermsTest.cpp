// Problems of three to ten terms: drawn within 32 bits, shown whole, judged on their answer.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "ExactOracle.h"
#include "SimulatedStudent.h"
#include "UxaArithmeticTeachingData.h"
#include "UxaTeacher.h"

// With n operands in a[0] to a[n - 1], the answer goes to a[n] and the remainder of a division to
// a[n + 1]. Division is by the product of the later operands: 100 / 3 / 2 is 100 / 6, so 16
// remainder 4, whereas dividing step by step would leave a last remainder of 1.
TEST(ManyTermsArithmeticTest, AnswerGoesAfterTheOperands) {
    struct Case {
        std::vector<int> operands;
        int type;
        int answer;
        int remainder;  // for division
    };
    const std::vector<Case> cases = {
        {{3, 4, 5}, 1, 12, 0},
        {{3, 4, 5}, 2, -6, 0},
        {{3, 4, 5}, 3, 60, 0},
        {{100, 3, 2}, 4, 16, 4},
        {{5, 3, 2}, 4, 0, 5},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 55, 0},
        {{100, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 2, 46, 0},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 3, 3628800, 0},
        {{32768, 2, 2, 2, 2, 2, 2, 2, 2, 3}, 4, 42, 512},
    };
    // A marker that is no operand, answer or remainder in the table, so a slot that still holds it
    // was not written.
    const int untouched = -7;
    UxaIntArithTeachData data;
    for (const Case& c : cases) {
        // Room for the longest problem: ten operands, the answer and the remainder.
        std::array<int, 12> a{};
        a.fill(untouched);
        const int n = static_cast<int>(c.operands.size());
        for (int i = 0; i < n; ++i) a[i] = c.operands[i];
        data.doIntArithmetic(a.data(), c.type, n);
        const std::string row = std::to_string(n) + " terms, type " + std::to_string(c.type);
        for (int i = 0; i < n; ++i) EXPECT_EQ(a[i], c.operands[i]) << row;
        EXPECT_EQ(a[n], c.answer) << row;
        if (c.type == 4) {
            EXPECT_EQ(a[n + 1], c.remainder) << row;
        } else if (n + 1 < 12) {
            // Types without a remainder must leave the slot after the answer alone.
            EXPECT_EQ(a[n + 1], untouched) << row;
        }
    }
}

TEST(ManyTermsDrawTest, OperandsAndAnswersStayInRange) {
    // Indexed by type, which starts at 1, so slot 0 is only a filler.
    const char* const SIGNS[] = {"", " + ", " - ", " X ", " / "};
    UxaIntArithTeach teacher{};
    Draws draws(99);
    teacher.setDraws(draws);
    for (int terms : {3, 5, 10}) {
        for (int type = 1; type <= 4; ++type) {
            for (int level : {1, 100, 1000000}) {
                // Operands reach ten times the level but stop at 32768: level 1 gives 10, level
                // 100 gives 1000, and level 1000000 gives 32768.
                const int highest = std::min(level * 10, 32768);
                for (int draw = 0; draw < 300; ++draw) {
                    std::array<int, 12> a{};
                    teacher.giveNewIntQuestion(a.data(), level, type, 0, 1, terms);
                    std::string problem = std::to_string(a[0]);
                    // 64 bits, so that a product too large for an int is still seen as too large:
                    // three divisors of 32768 already make 2 to the power 45.
                    std::int64_t divisor = 1;
                    for (int i = 0; i < terms; ++i) {
                        ASSERT_GE(a[i], 1);
                        ASSERT_LE(a[i], highest);
                    }
                    for (int i = 1; i < terms; ++i) {
                        problem += SIGNS[type] + std::to_string(a[i]);
                        if (type == 4) divisor *= a[i];
                    }
                    if (type == 4) {
                        // The bound is on the product, not just on each divisor. At level 1 with
                        // ten terms, nine divisors may multiply to 10 at most, so no more than
                        // three of them can be above 1.
                        ASSERT_LE(divisor, highest);  // never 0, never beyond the level
                    }
                    // The problem is worked out again from its text, so the teacher's answer is
                    // not checked against its own arithmetic.
                    const WholeAnswer exact = wholeAnswerOf(problem);
                    ASSERT_TRUE(exact.known) << problem;
                    // Comes before the comparison so that an answer beyond 32 bits is reported as
                    // such.
                    ASSERT_LE(exact.answer, INT_MAX) << problem;
                    ASSERT_EQ(a[terms], exact.answer) << problem;
                    ASSERT_NE(a[terms], -100000);
                    ASSERT_NE(a[terms], -1000000);
                }
            }
        }
    }
}

TEST(ManyTermsDrawTest, LongSubtractionsNeverLandOnASpecialValue) {
    // With ten terms at the top level a difference reaches below -100000 often, so
    // over many draws an unguarded generator would hit it.
    UxaIntArithTeach teacher{};
    Draws draws(4);
    teacher.setDraws(draws);
    int below = 0;
    for (int draw = 0; draw < 200000; ++draw) {
        std::array<int, 12> a{};
        // Operands go up to 32768 here, so the lowest difference is 1 - 9 * 32768 = -294911. That
        // puts -100000 well within reach, while -1000000 lies beyond it.
        teacher.giveNewIntQuestion(a.data(), 5000, 2, 0, 1, 10);
        ASSERT_NE(a[10], -100000);
        ASSERT_NE(a[10], -1000000);
        // Adds 1 when the comparison is true and 0 when it is not.
        below += a[10] < -100000;
    }
    // Shows that the draws do pass the special value. If differences stayed above -100000, the
    // checks in the loop would hold without proving anything.
    EXPECT_GT(below, 1000);
}

TEST(ManyTermsQuestionTest, ShowsEveryOperand) {
    UxaIntArithTeach teacher{};
    std::array<int, 12> a{3, 4, 5};
    EXPECT_NE(
        teacher.askIntQuestion(a.data(), 1, 0, 1, 3).find("# What is 3 + 4 + 5? : \n\nAnswer"),
        std::string::npos);
    std::array<int, 12> d{100, 3, 2};
    const std::string three = teacher.askIntQuestion(d.data(), 4, 0, 1, 3);
    EXPECT_NE(three.find("(0)/2.\nFor more numbers, divide the first by the product of the others: "
                         "100 / 3 / 2 has the answer 16 4 because 100/6 = (16) + (4)/6.\n"
                         "# What is 100 / 3 / 2? : \n"),
              std::string::npos)
        << three;
    // The same array asked as two terms: the last argument decides how many operands count, and
    // the rule for more numbers appears only when there are more than two.
    EXPECT_EQ(teacher.askIntQuestion(d.data(), 4, 0, 1, 2).find("For more numbers"),
              std::string::npos);
}

// The first answer is wrong on purpose, which brings the same question once more. That repeat is
// among the eleven questions seen, and it must show the identical line, not a new draw.
TEST(ManyTermsClassroomTest, RoundsOfEveryTypeAreJudgedRight) {
    for (int terms : {3, 10}) {
        for (int type = 1; type <= 5; ++type) {
            SimulatedStudent student;
            // Multiplication gets the top level, where its factors come closest to the limit of 32
            // bits.
            student.rounds = {{type == 3 ? 1000000 : 7, type, terms, 0}};
            student.acts = {Act::Wrong, Act::Right};
            const std::string text = student.play(static_cast<unsigned>(terms * 10 + type));
            const std::string row = std::to_string(terms) + " terms, type " + std::to_string(type);
            EXPECT_TRUE(student.unexpected.empty()) << row;
            EXPECT_NE(text.find("\n100.000000.\n"), std::string::npos) << row;
            // An ASSERT, because the next lines index the first two questions.
            ASSERT_EQ(student.questions.size(), 11u) << row;
            EXPECT_TRUE(student.questions[1].repeat) << row;
            EXPECT_EQ(student.questions[1].line, student.questions[0].line) << row;
            for (const SeenQuestion& q : student.questions) {
                EXPECT_EQ(q.operands.size(), static_cast<std::size_t>(terms)) << q.line;
            }
        }
    }
}

// Each cap is the largest whole number whose power of that many terms fits an int. For three
// terms, 1290 cubed is 2146689000, below 2147483647, while 1291 cubed is 2151685171, above it. For
// ten terms, 8 fits and 9 does not.
TEST(ManyTermsDrawTest, FactorsReachTheLargestThatStillFitThirtyTwoBits) {
    struct Case {
        int terms, cap;
    };
    const Case cases[] = {{3, 1290}, {4, 215}, {5, 73}, {6, 35},
                          {7, 21},   {8, 14},  {9, 10}, {10, 8}};
    UxaIntArithTeach teacher{};
    Draws draws(3);
    teacher.setDraws(draws);
    for (const Case& c : cases) {
        int largest = 0;
        for (int draw = 0; draw < 4000; ++draw) {
            std::array<int, 12> a{};
            // At this level operands could otherwise go up to 32768, so what limits them here is
            // the product and not the level.
            teacher.giveNewIntQuestion(a.data(), 1000000, 3, 0, 1, c.terms);
            for (int i = 0; i < c.terms; ++i) largest = std::max(largest, a[i]);
        }
        // Equality checks both sides: a larger factor could overflow the product, and a smaller
        // maximum would mean the cap is never drawn. The widest range, 1290 for three terms, gets
        // 12000 operands to reach it.
        EXPECT_EQ(largest, c.cap) << c.terms << " terms";
    }
}
