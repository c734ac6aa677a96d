/*
 * Pins down the teaching constants and the int arithmetic of the teaching record. The record's
 * arithmetic works on one int array: with n terms the operands fill slots 0 to n-1, the answer
 * goes to slot n, and a division's remainder to slot n+1. The arithmetic tests hand
 * doIntArithmetic an array of their own with known values already in the answer slots, so they see
 * both what a call writes and what it leaves alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>

#include "UxaArithmeticTeachingData.h"
#include "UxaTeachingParameters.h"

TEST(TeachParamsTest, DefaultsAreTheTutorsConstants) {
    const UxaArithTeachParams p;
    const int ints[][2] = {
        {p.getTen(), 10},
        {p.getOneHundred(), 100},
        {p.getOneThousand(), 1000},
        {p.getTenThousand(), 10000},
        {p.getHundredThousand(), 100000},
        {p.getOneHundredMillion(), 100000000},
        {p.getCont(), 1},
        {p.getCorrect(), 1},
        {p.getIncorrect(), 0},
        {p.getStopProgram(), -1000000},
        {p.getSkipQuestion(), -100000},
        {p.getLevelFactor(), 10},
        {p.getMinLevel(), 1},
        {p.getMaxIntLevel(), 1000000},
        {p.getMaxDecLevel(), 1000000},
        {p.getMaxFracLevel(), 1000},
        {p.getMaxQuestions(), 10},
        {p.getMaxCorrectResponses(), 4},
        {p.getMaxIncorrectResponses(), 4},
        {p.getMinArithTypes(), 1},
        {p.getMaxArithTypes(), 5},
        {p.getIntegersDecimalsFractions(), 1},
    };
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(ints[i][0], ints[i][1]) << "row " << i;
    // Compared without a tolerance: 50, 85 and 70 are whole numbers, which a double holds exactly.
    EXPECT_EQ(p.getGoBackLevel(), 50.0);
    EXPECT_EQ(p.getPassToNextLevel(), 85.0);
    EXPECT_EQ(p.getPracticeBeforePass(), 70.0);
    EXPECT_EQ(p.getRequestTeachHelp(), 70.0);
}

TEST(TeachDataTest, NewRecordHasTwoTermsAndTheTypeNames) {
    UxaIntArithTeachData data;
    // The slot counts are operands plus two for the answer: 2 + 2 = 4 at the start and at the
    // least, 10 + 2 = 12 at the most.
    EXPECT_EQ(data.getNumbersIntQsAs(), 4);
    EXPECT_EQ(data.getMaxNumbersIntQsAs(), 12);
    EXPECT_EQ(data.getMinNumbersIntQsAs(), 4);
    EXPECT_EQ(data.getNumberOfAs(), 2);
    EXPECT_EQ(data.getIntArithTerms(), 2);
    EXPECT_EQ(data.getMinIntArithTerms(), 2);
    EXPECT_EQ(data.getMaxIntArithTerms(), 10);
    EXPECT_EQ(data.getArithType(), 0);
    EXPECT_EQ(data.getArithTypeRandom(), 0);
    EXPECT_EQ(data.getDifficultyLevel(), 0);
    const std::string* names = data.getArithTypesNames();
    const char* expected[] = {"addition", "subtraction", "multiplication", "division",
                              "mixed: add, subtract, multiply, divide"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(names[i], expected[i]) << "type " << i + 1;
}

TEST(TeachDataTest, SetArrayCopiesExactlyTheUsedSlots) {
    UxaIntArithTeachData data;
    // Points into the record itself, so what the setter copies later shows through it; -1 marks a
    // slot that no copy reached.
    int* own = data.getNumbersIntQsAsArray();
    for (int i = 0; i < 12; ++i) own[i] = -1;
    std::array<int, 12> given{};
    for (int i = 0; i < 12; ++i) given[i] = i + 1;
    // The used count has to be set before the copy, since it decides how many slots are taken
    // over: with 5, slots 0 to 4 become 1 to 5.
    data.setNumbersIntQsAs(5);
    data.setNumbersIntQsAsArray(given.data());
    for (int i = 0; i < 12; ++i) EXPECT_EQ(own[i], i < 5 ? i + 1 : -1) << "slot " << i;
    data.setNumbersIntQsAsArray(own);  // its own array: nothing changes
    EXPECT_EQ(own[4], 5);
}

TEST(TeachDataTest, ArithmeticWritesTheAnswerSlots) {
    struct Case {
        int a, b, type, slot2, slot3;
    };
    // No case has 99 as a result, so finding it after the call proves the slot was not written.
    const int untouched = 99;
    const Case cases[] = {
        {7, 2, 1, 9, untouched},  {7, 2, 2, 5, untouched},
        {3, 7, 2, -4, untouched}, {7, 2, 3, 14, untouched},
        {7, 2, 4, 3, 1},          {1, 2, 4, 0, 1},
        {2, 2, 4, 1, 0},          {7, 2, 5, untouched, untouched},
        {-7, 2, 4, -3, -1},  // truncates toward zero; the remainder takes the dividend's sign
    };
    UxaIntArithTeachData data;
    for (const Case& c : cases) {
        std::array<int, 12> a{};
        a.fill(untouched);
        a[0] = c.a;
        a[1] = c.b;
        // With two terms the result lands in slot 2. Slot 3 changes only for type 4, and the mixed
        // type 5 changes neither.
        data.doIntArithmetic(a.data(), c.type, 2);
        EXPECT_EQ(a[2], c.slot2) << c.a << " type " << c.type << " " << c.b;
        EXPECT_EQ(a[3], c.slot3) << c.a << " type " << c.type << " " << c.b;
        EXPECT_EQ(a[0], c.a);
        EXPECT_EQ(a[1], c.b);
    }
}

TEST(TeachDataTest, DivisionRemainderSurvivesALaterAddition) {
    std::array<int, 12> a{7, 2};
    UxaIntArithTeachData data;
    data.doIntArithmetic(a.data(), 4, 2);
    // The division leaves 3 and 1 in slots 2 and 3; the addition replaces the 3 with 9 and must
    // not clear the 1.
    data.doIntArithmetic(a.data(), 1, 2);
    EXPECT_EQ(a[2], 9);
    EXPECT_EQ(a[3], 1);
}

TEST(TeachDataTest, ResultsBeyondThirtyTwoBitsWrapInsteadOfOverflowing) {
    struct Case {
        int a, b, type, expected;
    };
    // 65536 x 65536 is 2^32, whose low 32 bits are 0; INT_MIN / -1 would be 2^31, one past
    // INT_MAX, and wraps back to INT_MIN.
    const Case cases[] = {
        {INT_MAX, 1, 1, INT_MIN},
        {INT_MIN, 1, 2, INT_MAX},
        {65536, 65536, 3, 0},
        {INT_MIN, -1, 4, INT_MIN},
    };
    UxaIntArithTeachData data;
    for (const Case& c : cases) {
        std::array<int, 12> a{c.a, c.b};
        data.doIntArithmetic(a.data(), c.type, 2);
        EXPECT_EQ(a[2], c.expected) << c.a << " type " << c.type << " " << c.b;
    }
}

TEST(TeachDataTest, DivisionByZeroWritesNothing) {
    std::array<int, 12> a{5, 0, 42, 43};
    UxaIntArithTeachData data;
    data.doIntArithmetic(a.data(), 4, 2);
    EXPECT_EQ(a[2], 42);
    EXPECT_EQ(a[3], 43);
}
