/*
 * Pins the exact wording of the arithmetic hints, down to signs, spaces and line ends. The first
 * four tests are tables: expectTexts walks the rows, hintFor prepares a problem array and calls
 * one hint method through a member pointer, and the resulting string is compared with the row's
 * text. The last two tests go around that path: one calls the print operations directly to see
 * both strings they write, the other checks the hint inside a complete question. Hint methods read
 * the problem array, so the answer slots are filled before they are called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UxaArithmeticTeachingData.h"
#include "UxaTeacher.h"

namespace {

using GiveHints = void (UxaIntArithTeach::*)(int*, int, std::string&, int);

// Every call starts from this text, so each row also shows that s is replaced.
const char* const STALE = "stale text\n";

// One row of a table. The number of operands is also the number of terms, so a row with three
// operands tests a three-term problem. A row whose text is STALE expects the method to leave the
// string as it was.
struct Case {
    std::vector<int> operands;
    int mode;
    const char* text;
};

// Runs the give operation on a problem array whose answer slots are filled as
// askIntQuestion leaves them.
std::string hintFor(GiveHints give, int arithType, const std::vector<int>& operands, int mode) {
    // The operands go first and the remaining slots start at zero. std::copy does no bounds check,
    // so a row must leave room within the 12 slots for the answers as well.
    std::vector<int> array(12, 0);
    std::copy(operands.begin(), operands.end(), array.begin());
    const int terms = static_cast<int>(operands.size());
    // This has to run before the hint call, and arithType must name the same operation as give, or
    // the slots would hold the results of a different operation.
    UxaIntArithTeachData().doIntArithmetic(array.data(), arithType, terms);
    std::string s = STALE;
    UxaIntArithTeach teacher;
    (teacher.*give)(array.data(), mode, s, terms);
    return s;
}

// Builds the label printed when a row fails, for example "47 + 38 mode 2". The spaces come from op
// itself, and op is put only between operands, not before the first.
std::string rowName(const Case& c, const char* op) {
    std::string name;
    for (std::size_t i = 0; i < c.operands.size(); ++i) {
        name += (i > 0 ? op : "") + std::to_string(c.operands[i]);
    }
    return name + " mode " + std::to_string(c.mode);
}

// Taking the table by reference to an array lets N be deduced, so a table can grow without a count
// to keep in step. arithType and op must both match give: the first selects the arithmetic, the
// second only affects the failure label.
template <std::size_t N>
void expectTexts(GiveHints give, int arithType, const char* op, const Case (&cases)[N]) {
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT lets the later rows run after a mismatch. The left side is a
        // std::string, so the comparison is by content and not by pointer.
        EXPECT_EQ(hintFor(give, arithType, c.operands, c.mode), c.text) << rowName(c, op);
    }
}

// Mode 1 and mode 3 give the first rounding only, while mode 2 goes on to coarser ones and adds
// the extra hints. Each coarser line starts from the previous rounded numbers and puts its new
// remainders ahead of the older ones. For 4567 + 2389 the tens give 4570 - 3 and 2390 - 1, the
// hundreds then give 4600 - 30 and 2400 - 10, and the extra hint is 7000 - 30 - 10 - 3 - 1 = 6956.
// A tie goes down, so 45 becomes 40 + 5.
TEST(HintTextTest, Addition) {
    // The line ends are part of the contract. Mode 1 text ends in two, mode 2 text in one, and a
    // problem with nothing to round gives a single line end, not an empty string.
    const Case cases[] = {
        {{47, 38}, 1, "hint: 50 - 3 + 40 - 2\n\n"},
        {{47, 38}, 2, "hint: 50 - 3 + 40 - 2 ; Extra hint: 90 - 3 - 2\n"},
        {{47, 38}, 3, "hint: 50 - 3 + 40 - 2\n\n"},
        {{47, 38}, 0, "\n"},
        {{47, 38}, -1, "\n"},
        {{4567, 2389}, 1, "hint: 4570 - 3 + 2390 - 1\n\n"},
        {{4567, 2389},
         2,
         "hint: 4570 - 3 + 2390 - 1 ; Extra hint: 6960 - 3 - 1\n"
         "hint: 4600 - 30 + 2400 - 10 ; Extra hint: 7000 - 30 - 10 - 3 - 1\n"
         "hint: 5000 - 400 + 2000 + 400 ; Extra hint: 7000 - 400 + 400 - 30 - 10 - 3 - 1\n"},
        {{7, 38}, 2, "hint: 7 + 40 - 2 ; Extra hint: 47 - 2\n"},
        {{150, 38},
         2,
         "hint: 150 + 40 - 2 ; Extra hint: 190 - 2\n"
         "hint: 100 + 50 + 40 ; Extra hint: 140 + 50 - 2\n"},
        {{995, 5},
         2,
         "hint: 990 + 5 + 5 ; Extra hint: 995 + 5\n"
         "hint: 1000 - 10 + 5 ; Extra hint: 1005 - 10 + 5\n"},
        {{45, 45}, 2, "hint: 40 + 5 + 40 + 5 ; Extra hint: 80 + 5 + 5\n"},
        {{15, 5}, 1, "hint: 10 + 5 + 5\n\n"},
        {{27495, 3862},
         2,
         "hint: 27490 + 5 + 3860 + 2 ; Extra hint: 31350 + 5 + 2\n"
         "hint: 27500 - 10 + 3900 - 40 ; Extra hint: 31400 - 10 - 40 + 5 + 2\n"
         "hint: 27000 + 500 + 4000 - 100 ; Extra hint: 31000 + 500 - 100 - 10 - 40 + 5 + 2\n"
         "hint: 30000 - 3000 + 4000 ; Extra hint: 34000 - 3000 + 500 - 100 - 10 - 40 + 5 + "
         "2\n"},
        {{234567, 345678},
         2,
         "hint: 234570 - 3 + 345680 - 2 ; Extra hint: 580250 - 3 - 2\n"
         "hint: 234600 - 30 + 345700 - 20 ; Extra hint: 580300 - 30 - 20 - 3 - 2\n"
         "hint: 235000 - 400 + 346000 - 300 ; Extra hint: 581000 - 400 - 300 - 30 - 20 - 3 - "
         "2\n"
         "hint: 230000 + 5000 + 350000 - 4000 ; Extra hint: 580000 + 5000 - 4000 - 400 - 300 - "
         "30 - 20 - 3 - 2\n"},
        // Level 4 rounds to a million; level 5 would be 10^10 and is never tried.
        {{1234567, 3},
         2,
         "hint: 1234570 - 3 + 3 ; Extra hint: 1234573 - 3\n"
         "hint: 1234600 - 30 + 3 ; Extra hint: 1234603 - 30 - 3\n"
         "hint: 1235000 - 400 + 3 ; Extra hint: 1235003 - 400 - 30 - 3\n"
         "hint: 1230000 + 5000 + 3 ; Extra hint: 1230003 + 5000 - 400 - 30 - 3\n"
         "hint: 1000000 + 230000 + 3 ; Extra hint: 1000003 + 230000 + 5000 - 400 - 30 - 3\n"},
        {{99999999, 100000001}, 2, "hint: 100000000 - 1 + 100000001 ; Extra hint: 200000001 - 1\n"},
        {{40, 30}, 2, "\n"},
        {{9, 9}, 1, "\n"},
        {{40, 7}, 2, "\n"},
        {{4567, 2389, 123}, 1, "hint: 4570 - 3 + 2390 - 1 + 120 + 3\n\n"},
        {{4567, 2389, 123},
         2,
         "hint: 4570 - 3 + 2390 - 1 + 120 + 3 ; Extra hint: 7080 - 3 - 1 + 3\n"
         "hint: 4600 - 30 + 2400 - 10 + 100 + 20 ; Extra hint: 7100 - 30 - 10 + 20 - 3 - 1 + 3\n"
         "hint: 5000 - 400 + 2000 + 400 + 100 ; Extra hint: 7100 - 400 + 400 - 30 - 10 + 20 - 3 "
         "- 1 + 3\n"},
        {{40, 30, 7, 9}, 2, "\n"},
    };
    expectTexts(&UxaIntArithTeach::giveHintsForIntAddition, 1, " + ", cases);
}

// Remainders of the numbers being subtracted change sign: 38 is 40 - 2, so taking it away reads -
// 40 + 2, whereas 2400 = 2000 + 400 reads - 2000 - 400. The extra hint combines the rounded parts
// even when that gives zero or less: 23 - 47 starts from 20 - 50 = -30, and 52 - 48 keeps the
// leading 0.
TEST(HintTextTest, Subtraction) {
    const Case cases[] = {
        {{47, 38}, 1, "hint: 50 - 3 - 40 + 2\n\n"},
        {{47, 38}, 2, "hint: 50 - 3 - 40 + 2 ; Extra hint: 10 - 3 + 2\n"},
        {{47, 38}, 3, "hint: 50 - 3 - 40 + 2\n\n"},
        {{47, 38}, 0, "\n"},
        {{4567, 2389},
         2,
         "hint: 4570 - 3 - 2390 + 1 ; Extra hint: 2180 - 3 + 1\n"
         "hint: 4600 - 30 - 2400 + 10 ; Extra hint: 2200 - 30 + 10 - 3 + 1\n"
         "hint: 5000 - 400 - 2000 - 400 ; Extra hint: 3000 - 400 - 400 - 30 + 10 - 3 + 1\n"},
        {{23, 47}, 2, "hint: 20 + 3 - 50 + 3 ; Extra hint: -30 + 3 + 3\n"},
        {{38, 47}, 2, "hint: 40 - 2 - 50 + 3 ; Extra hint: -10 - 2 + 3\n"},
        {{52, 48}, 2, "hint: 50 + 2 - 50 + 2 ; Extra hint: 0 + 2 + 2\n"},
        {{40, 37}, 2, "hint: 40 - 40 + 3 ; Extra hint: 0 + 3\n"},
        {{7, 38}, 2, "hint: 7 - 40 + 2 ; Extra hint: -33 + 2\n"},
        {{45, 15}, 2, "hint: 40 + 5 - 10 - 5 ; Extra hint: 30 + 5 - 5\n"},
        {{150, 38},
         2,
         "hint: 150 - 40 + 2 ; Extra hint: 110 + 2\n"
         "hint: 100 + 50 - 40 ; Extra hint: 60 + 50 + 2\n"},
        {{995, 5},
         2,
         "hint: 990 + 5 - 5 ; Extra hint: 985 + 5\n"
         "hint: 1000 - 10 - 5 ; Extra hint: 995 - 10 + 5\n"},
        {{1000, 1}, 2, "\n"},
        {{5, 5}, 1, "\n"},
        {{40, 30}, 2, "\n"},
        {{4567, 2389, 123}, 1, "hint: 4570 - 3 - 2390 + 1 - 120 - 3\n\n"},
        {{4567, 2389, 123},
         2,
         "hint: 4570 - 3 - 2390 + 1 - 120 - 3 ; Extra hint: 2060 - 3 + 1 - 3\n"
         "hint: 4600 - 30 - 2400 + 10 - 100 - 20 ; Extra hint: 2100 - 30 + 10 - 20 - 3 + 1 - 3\n"
         "hint: 5000 - 400 - 2000 - 400 - 100 ; Extra hint: 2900 - 400 - 400 - 30 + 10 - 20 - 3 "
         "+ 1 - 3\n"},
    };
    expectTexts(&UxaIntArithTeach::giveHintsForIntSubtraction, 2, " - ", cases);
}

// The first line multiplies out the rounded forms, where two minus signs make a plus. Each extra
// line splits only the leading product of the line before and carries the other products along as
// a tail. For 147 X 23, 150 X 20 becomes 100 X 20 + 50 X 20, and the tail + 150 X 3 - 3 X 20 - 3 X
// 3 brings the sum to 3381. The two spaces mark the seam between the split and the tail. With
// nothing to split, or with three operands, a nonzero mode empties the string.
TEST(HintTextTest, Multiplication) {
    const Case cases[] = {
        {{147, 23}, 1, "hint: (150 - 3)(20 + 3) = 150 X 20 + 150 X 3 - 3 X 20 - 3 X 3\n"},
        {{147, 23},
         2,
         "hint: (150 - 3)(20 + 3) = 150 X 20 + 150 X 3 - 3 X 20 - 3 X 3\n"
         "Extra hint:  = 100 X 20 + 50 X 20  + 150 X 3 - 3 X 20 - 3 X 3\n"},
        {{147, 23}, 3, "hint: (150 - 3)(20 + 3) = 150 X 20 + 150 X 3 - 3 X 20 - 3 X 3\n"},
        {{147, 23}, 0, STALE},  // mode 0 returns before touching s
        {{1234, 5678},
         2,
         "hint: (1230 + 4)(5680 - 2) = 1230 X 5680 - 1230 X 2 + 4 X 5680 - 4 X 2\n"
         "Extra hint:  = 1200 X 5700 - 1200 X 20 + 30 X 5700 - 30 X 20  - 1230 X 2 + 4 X 5680 - "
         "4 X 2\n"
         "Extra hint:  = 1000 X 6000 - 1000 X 300 + 200 X 6000 - 200 X 300  - 1200 X 20 + 30 X "
         "5700 - 30 X 20 - 1230 X 2 + 4 X 5680 - 4 X 2\n"},
        {{147, 3},
         2,
         "hint: (150 - 3)3 = 150 X 3 - 3 X 3\n"
         "Extra hint:  = 100 X 3 + 50 X 3  - 3 X 3\n"},
        {{3, 47}, 1, "hint: 3(50 - 3) = 3 X 50 - 3 X 3\n"},
        {{150, 23},
         2,
         "hint: 150(20 + 3) = 150 X 20 + 150 X 3\n"
         "Extra hint:  = 100 X 20 + 50 X 20  + 150 X 3\n"},
        {{7, 8}, 2, ""},
        {{40, 300}, 1, ""},
        {{10, 10}, 2, ""},
        {{13, 17}, 1, "hint: (10 + 3)(20 - 3) = 10 X 20 - 10 X 3 + 3 X 20 - 3 X 3\n"},
        {{10, 15}, 1, "hint: 10(10 + 5) = 10 X 10 + 10 X 5\n"},
        {{25, 25}, 2, "hint: (20 + 5)(20 + 5) = 20 X 20 + 20 X 5 + 5 X 20 + 5 X 5\n"},
        {{47, 28}, 1, "hint: (50 - 3)(30 - 2) = 50 X 30 - 50 X 2 - 3 X 30 + 3 X 2\n"},
        {{47, 23}, 2, "hint: (50 - 3)(20 + 3) = 50 X 20 + 50 X 3 - 3 X 20 - 3 X 3\n"},
        {{999, 999}, 2, "hint: (1000 - 1)(1000 - 1) = 1000 X 1000 - 1000 X 1 - 1 X 1000 + 1 X 1\n"},
        {{101, 7}, 2, "hint: (100 + 1)7 = 100 X 7 + 1 X 7\n"},
        {{155, 250},
         2,
         "hint: (150 + 5)250 = 150 X 250 + 5 X 250\n"
         "Extra hint:  = 100 X 200 + 100 X 50 + 50 X 200 + 50 X 50  + 5 X 250\n"},
        {{1234567, 3},
         2,
         "hint: (1234570 - 3)3 = 1234570 X 3 - 3 X 3\n"
         "Extra hint:  = 1234600 X 3 - 30 X 3  - 3 X 3\n"
         "Extra hint:  = 1235000 X 3 - 400 X 3  - 30 X 3 - 3 X 3\n"
         "Extra hint:  = 1230000 X 3 + 5000 X 3  - 400 X 3 - 30 X 3 - 3 X 3\n"
         "Extra hint:  = 1000000 X 3 + 230000 X 3  + 5000 X 3 - 400 X 3 - 30 X 3 - 3 X 3\n"},
        {{32768, 2},
         2,
         "hint: (32770 - 2)2 = 32770 X 2 - 2 X 2\n"
         "Extra hint:  = 32800 X 2 - 30 X 2  - 2 X 2\n"
         "Extra hint:  = 33000 X 2 - 200 X 2  - 30 X 2 - 2 X 2\n"
         "Extra hint:  = 30000 X 2 + 3000 X 2  - 200 X 2 - 30 X 2 - 2 X 2\n"},
        {{47, 38, 5}, 2, ""},
        {{47, 38, 5}, 0, STALE},
    };
    expectTexts(&UxaIntArithTeach::giveHintsForIntMultiplication, 3, " X ", cases);
}

// The dividend is split into the largest multiple of the divisor and the remainder, and mode 2
// then works out the quotient: 17/5 = 15/5 + 2/5 = 3 + 2/5. Zero parts are still printed. Several
// divisors are first multiplied together, so 100/3/2 becomes 100/6 = 96/6 + 4/6. A zero divisor
// leaves an empty text, and so does mode 0, unlike in multiplication, where mode 0 leaves the
// string alone.
TEST(HintTextTest, Division) {
    const Case cases[] = {
        {{17, 5}, 1, "hint: 17/5 = 15/5 + 2/5\n"},
        {{17, 5}, 2, "hint: 17/5 = 15/5 + 2/5\nExtra hint: = 3 + 2/5\n"},
        {{17, 5}, 0, ""},
        {{3, 7}, 2, "hint: 3/7 = 0/7 + 3/7\nExtra hint: = 0 + 3/7\n"},
        {{20, 4}, 2, "hint: 20/4 = 20/4 + 0/4\nExtra hint: = 5 + 0/4\n"},
        {{9, 1}, 2, "hint: 9/1 = 9/1 + 0/1\nExtra hint: = 9 + 0/1\n"},
        {{5, 5}, 2, "hint: 5/5 = 5/5 + 0/5\nExtra hint: = 1 + 0/5\n"},
        {{100, 7}, 2, "hint: 100/7 = 98/7 + 2/7\nExtra hint: = 14 + 2/7\n"},
        {{100, 3, 2}, 1, "hint: 100/3/2 = 100/6 = 96/6 + 4/6\n"},
        {{100, 3, 2}, 2, "hint: 100/3/2 = 100/6 = 96/6 + 4/6\nExtra hint: = 16 + 4/6\n"},
        {{5, 2, 2, 2}, 2, "hint: 5/2/2/2 = 5/8 = 0/8 + 5/8\nExtra hint: = 0 + 5/8\n"},
        {{17, 0}, 2, ""},
        {{100, 3, 0}, 2, ""},
        {{7, 65536, 65536}, 2, ""},  // the divisor's product is beyond int
    };
    expectTexts(&UxaIntArithTeach::giveHintsForIntDivision, 4, " / ", cases);
}

// Checks one rounding step at a time, including the tail in save that the next, coarser step would
// append.
TEST(HintTextTest, PrintOperationsComposeOneLineAndItsTail) {
    using Print =
        void (*)(UxaIntArithTeach&, int*, int, int, int, int, int, std::string&, std::string&);
    // The lambdas capture nothing, so they convert to plain function pointers, and operations with
    // different parameter lists fit in one table.
    const Print add = [](UxaIntArithTeach& t, int* a, int r0w, int r1w, int r0r, int r1r, int mode,
                         std::string& s, std::string& save) {
        t.printHintsForIntAddition(a, r0w, r1w, r0r, r1r, mode, s, save);
    };
    const Print subtract = [](UxaIntArithTeach& t, int* a, int r0w, int r1w, int r0r, int r1r,
                              int mode, std::string& s, std::string& save) {
        t.printHintsForIntSubtraction(a, r0w, r1w, r0r, r1r, mode, s, save);
    };
    // The multiplication operation takes the label as text instead of a mode, so the mode column
    // has no effect on these rows.
    const Print multiplyExtra = [](UxaIntArithTeach& t, int* a, int r0w, int r1w, int r0r, int r1r,
                                   int, std::string& s, std::string& save) {
        t.printHintsForIntMultiplication(a, r0w, r1w, r0r, r1r, s, "Extra hint: ", save);
    };
    // For each operand, the rounded part and the remainder add up to the operand: 47 is r0w 50 and
    // r0r -3. Zero in both means the operand is not split and is printed whole, as with the 7 in 7
    // - 40 + 2.
    struct PrintCase {
        const char* name;
        Print print;
        int a, b, r0w, r1w, r0r, r1r, mode;
        const char* text;
        const char* save;
    };
    // The rows differ in what happens to the two strings. Addition in mode 1 writes its line but
    // leaves save alone; without a split it empties s. Multiplication without a split touches
    // neither string.
    const PrintCase cases[] = {
        {"add both", add, 47, 38, 50, 40, -3, -2, 2,
         "hint: 50 - 3 + 40 - 2 ; Extra hint: 90 - 3 - 2", " - 3 - 2"},
        {"add mode 1 keeps save", add, 47, 38, 50, 40, -3, -2, 1, "hint: 50 - 3 + 40 - 2\n",
         "old save"},
        {"add no split", add, 40, 30, 0, 0, 0, 0, 2, "", "old save"},
        {"subtract second only", subtract, 7, 38, 0, 40, 0, -2, 2,
         "hint: 7 - 40 + 2 ; Extra hint: -33 + 2", " + 2"},
        {"multiply extra first only", multiplyExtra, 150, 20, 100, 0, 50, 0, 2,
         "Extra hint:  = 100 X 20 + 50 X 20 ", " + 50 X 20"},
        {"multiply no split", multiplyExtra, 40, 30, 0, 0, 0, 0, 2, "old text", "old save"},
    };
    UxaIntArithTeach teacher;
    for (const PrintCase& c : cases) {
        int pair[] = {c.a, c.b};
        // Both strings are filled afresh for each row, so text that survives shows that the
        // operation did not write to it, and one row cannot pass its tail to the next.
        std::string s = "old text";
        std::string save = "old save";
        c.print(teacher, pair, c.r0w, c.r1w, c.r0r, c.r1r, c.mode, s, save);
        EXPECT_EQ(s, c.text) << c.name;
        EXPECT_EQ(save, c.save) << c.name;
    }
    // The table only uses the extra label, so this repeats the case without a split under the
    // label of the first line. Both strings must again stay as they were.
    int pair[] = {40, 30};
    std::string s = "old text";
    std::string save = "old save";
    teacher.printHintsForIntMultiplication(pair, 0, 0, 0, 0, s, "hint: ", save);
    EXPECT_EQ(s, "old text");
    EXPECT_EQ(save, "old save");
}

// Asks for the same problem with two values of actFac and expects the same question, hint and
// answer prompt at the end of the text.
TEST(HintTextTest, QuestionShowsTheSameHintWhenPosedAgain) {
    struct QuestionCase {
        int a, b, arithType;
        const char* questionAndHint;
    };
    const QuestionCase cases[] = {
        {47, 38, 1,
         "# What is 47 + 38? : \nhint: 50 - 3 + 40 - 2 ; Extra hint: 90 - 3 - 2\n\nAnswer = : "},
        {47, 38, 2,
         "# What is 47 - 38? : \nhint: 50 - 3 - 40 + 2 ; Extra hint: 10 - 3 + 2\n\nAnswer = : "},
        {147, 3, 3,
         "# What is 147 X 3? : \nhint: (150 - 3)3 = 150 X 3 - 3 X 3\n"
         "Extra hint:  = 100 X 3 + 50 X 3  - 3 X 3\n\nAnswer = : "},
        {17, 5, 4,
         "# What is 17 / 5? : \nhint: 17/5 = 15/5 + 2/5\nExtra hint: = 3 + 2/5\n\nAnswer = : "},
    };
    UxaIntArithTeach teacher;
    for (const QuestionCase& c : cases) {
        for (int actFac : {1, 10}) {
            // A fresh array for each call keeps anything written by the first asking from reaching
            // the second. The slots after the two operands start at zero.
            int array[12] = {c.a, c.b};
            const std::string text = teacher.askIntQuestion(array, c.arithType, 2, actFac, 2);
            const std::string expected = c.questionAndHint;
            // This must stop the test on failure: the sizes are unsigned, so with a shorter text
            // the subtraction below would wrap around and substr would throw.
            ASSERT_GE(text.size(), expected.size()) << "type " << c.arithType;
            // Only the end of the text is compared, so whatever precedes the question may differ
            // between the two values of actFac.
            EXPECT_EQ(text.substr(text.size() - expected.size()), expected)
                << "type " << c.arithType << " actFac " << actFac;
        }
    }
}

}  // namespace
