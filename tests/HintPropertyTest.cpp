/*
 * Draws random problems from fixed seeds for four integer operations and checks their hints mainly
 * by value, not exact wording. Each problem is written out as text and valued by the exact oracle;
 * the expressions cut from the mode 2 hint text must then be worth the same, except that the hint
 * parts of later rounding lines follow on from the line before. The mode 1 text must be what the
 * first mode 2 line yields, or hold no hint where mode 2 has none.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "ExactOracle.h"
#include "SplitText.h"
#include "UxaArithmeticTeachingData.h"
#include "UxaTeacher.h"

namespace {

using GiveHints = void (UxaIntArithTeach::*)(int*, int, std::string&, int);

// Whether every fraction in a sum of "a/b/c" fractions and whole numbers is written
// over d: its denominators multiply to d.
bool everyFractionOver(const std::string& part, std::int64_t d) {
    for (const std::string& term : splitOn(part, " + ")) {
        const std::vector<std::string> pieces = splitOn(term, "/");
        std::int64_t denominator = 1;
        // Dividing twice divides by the product: in "7/2/3" the pieces after the first give 2 X 3
        // = 6, which matches a d of 6. A term with no bar has a single piece and passes as a whole
        // number.
        for (std::size_t i = 1; i < pieces.size(); ++i) denominator *= std::stoll(pieces[i]);
        if (pieces.size() > 1 && denominator != d) return false;
    }
    return true;
}

// Only records a failure when the closing line end is absent, and still drops the last piece, so
// later checks then see one line fewer.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines = splitOn(text, "\n");
    EXPECT_EQ(lines.back(), "") << "text does not end with a line end: " << text;
    lines.pop_back();
    return lines;
}

// Holds the operands at the front of array and their count in terms. draw makes 12 slots, more
// than the ten operands of the longest problem drawn here.
struct Problem {
    std::vector<int> array;
    int terms;
};

// Calls the give operation and checks that the problem array comes back unchanged.
std::string hintFor(GiveHints give, const Problem& p, int mode) {
    std::vector<int> array = p.array;
    std::string s;
    UxaIntArithTeach teacher;
    (teacher.*give)(array.data(), mode, s, p.terms);
    EXPECT_EQ(array, p.array) << "the hint changed the problem array";
    return s;
}

Problem draw(std::mt19937& rng, int arithType, int terms, int maxOperand = 32768) {
    std::uniform_int_distribution<int> operand(1, maxOperand);
    Problem p{std::vector<int>(12, 0), terms};
    for (int i = 0; i < terms; ++i) p.array[i] = operand(rng);
    UxaIntArithTeachData().doIntArithmetic(p.array.data(), arithType, terms);
    return p;
}

// The problem as the tutor writes it, its operands joined by sign (" + ").
std::string textOf(const Problem& p, const std::string& sign) {
    std::string text = std::to_string(p.array[0]);
    for (int i = 1; i < p.terms; ++i) text += sign + std::to_string(p.array[i]);
    return text;
}

// Every extra part and the first hint part add up to the answer; a later line's hint
// part adds up to the operands it splits, which are the values the line before
// rounded to, as its extra part shows them first.
void checkRoundingHints(GiveHints give, int arithType, bool subtract) {
    std::mt19937 rng(7129);
    for (int round = 0; round < 1500; ++round) {
        // Every third round has 2, 5 or 8 terms, as round % 9 is then 0, 3 or 6; the others have
        // two.
        const int terms = round % 3 == 0 ? 2 + round % 9 : 2;
        const Problem p = draw(rng, arithType, terms);
        const std::string problem = textOf(p, subtract ? " - " : " + ");
        const Exact answer = exactValue(problem);
        SCOPED_TRACE(problem);

        const std::string extra = hintFor(give, p, 2);
        const std::string standard = hintFor(give, p, 1);
        if (extra == "\n") {
            EXPECT_EQ(standard, "\n");
            continue;
        }
        const std::vector<std::string> lines = linesOf(extra);
        Exact previousLead = answer;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const std::vector<std::string> parts = splitOn(lines[k], " ; Extra hint: ");
            ASSERT_EQ(parts.size(), 2u) << lines[k];
            ASSERT_EQ(parts[0].rfind("hint: ", 0), 0u) << lines[k];
            EXPECT_EQ(exactValue(parts[0].substr(6)), previousLead) << lines[k];
            EXPECT_EQ(exactValue(parts[1]), answer) << lines[k];
            // Carries the extra part's first number to the next line: if it began with "90 - 5",
            // the next hint part would have to be worth 90.
            previousLead = exactValue(parts[1].substr(0, parts[1].find(' ')));
        }
        EXPECT_EQ(standard, splitOn(lines[0], " ; ")[0] + "\n\n");
    }
}

TEST(HintPropertyTest, AdditionPartsAddUpToTheirSums) {
    checkRoundingHints(&UxaIntArithTeach::giveHintsForIntAddition, 1, false);
}

TEST(HintPropertyTest, SubtractionPartsAddUpToTheirDifferences) {
    checkRoundingHints(&UxaIntArithTeach::giveHintsForIntSubtraction, 2, true);
}

TEST(HintPropertyTest, MultiplicationLinesExpandTheProduct) {
    std::mt19937 rng(3301);
    for (int round = 0; round < 1500; ++round) {
        const Problem p = draw(rng, 3, 2);
        const std::string problem = textOf(p, " X ");
        const Exact product = exactValue(problem);
        SCOPED_TRACE(problem);

        const std::string extra = hintFor(&UxaIntArithTeach::giveHintsForIntMultiplication, p, 2);
        const std::string standard =
            hintFor(&UxaIntArithTeach::giveHintsForIntMultiplication, p, 1);
        // No hint is empty text here, whereas the rounding hints give a lone line end.
        if (extra.empty()) {
            EXPECT_EQ(standard, "");
            continue;
        }
        const std::vector<std::string> lines = linesOf(extra);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            ASSERT_EQ(lines[k].rfind(k == 0 ? "hint: " : "Extra hint:  = ", 0), 0u) << lines[k];
            // The first " = " ends the problem on the opening line and the label on later ones, so
            // what follows is the expansion alone.
            const std::size_t equals = lines[k].find(" = ");
            EXPECT_EQ(exactValue(lines[k].substr(equals + 3)), product) << lines[k];
        }
        EXPECT_EQ(standard, lines[0] + "\n");
    }
}

TEST(HintPropertyTest, DivisionPartsAreTheDividendOverTheDivisors) {
    std::mt19937 rng(5077);
    for (int round = 0; round < 1500; ++round) {
        // Odd rounds have 4, 6, 8 or 10 terms. Those limited to operands up to 9 have 4 or 8, so
        // their divisors multiply to at most 9^7 = 4782969 and fit.
        const int terms = round % 2 == 0 ? 2 : 3 + round % 8;
        // Small divisors keep the product of many of them within int now and then.
        const Problem p = draw(rng, 4, terms, round % 4 == 1 ? 9 : 32768);
        const std::string problem = textOf(p, " / ");
        const Exact quotient = exactValue(problem);
        std::int64_t divisor = 1;
        bool fits = true;
        for (int i = 1; i < terms && fits; ++i) {
            divisor *= p.array[i];
            // Stopping at the first product above INT_MAX keeps the 64-bit one from overflowing,
            // as one more factor is at most 32768.
            fits = divisor <= INT_MAX;
        }
        SCOPED_TRACE(problem);

        const std::string extra = hintFor(&UxaIntArithTeach::giveHintsForIntDivision, p, 2);
        const std::string standard = hintFor(&UxaIntArithTeach::giveHintsForIntDivision, p, 1);
        if (!fits) {
            EXPECT_EQ(extra, "");
            EXPECT_EQ(standard, "");
            continue;
        }
        const std::vector<std::string> lines = linesOf(extra);
        ASSERT_EQ(lines.size(), 2u) << extra;
        ASSERT_EQ(lines[0].rfind("hint: ", 0), 0u) << lines[0];
        const std::vector<std::string> parts = splitOn(lines[0].substr(6), " = ");
        // Two terms give the problem and one rewriting; longer problems must show one form more.
        EXPECT_EQ(parts.size(), terms == 2 ? 2u : 3u) << lines[0];
        for (const std::string& part : parts) {
            EXPECT_EQ(exactValue(part), quotient) << lines[0];
            EXPECT_TRUE(everyFractionOver(part, divisor)) << lines[0];
        }
        ASSERT_EQ(lines[1].rfind("Extra hint: = ", 0), 0u) << lines[1];
        EXPECT_EQ(exactValue(lines[1].substr(14)), quotient) << lines[1];
        EXPECT_TRUE(everyFractionOver(lines[1].substr(14), divisor)) << lines[1];
        EXPECT_EQ(standard, lines[0] + "\n");
    }
}

}  // namespace
