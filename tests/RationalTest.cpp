/*
 * Checks the arithmetic, storage and printing of Rational against tables of hand-worked results.
 * Each row pairs a small function that builds a value with the exact numerator, denominator and
 * text expected of it, and one shared loop runs every table. Fractions are compared part by part,
 * not by value, so 4/4 and 1/1 count as different results. The last test stands apart, since it
 * swaps the buffer of std::cout.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iostream>
#include <sstream>
#include <string>

#include "Rational.h"

namespace {

struct Case {
    const char* expression;
    // A plain function pointer, which a lambda converts to only if it captures nothing; the value
    // is therefore built when the loop calls it, not when the table is.
    Rational (*make)();
    int numerator;
    int denominator;
    const char* printed;
};

// Goes through the stream overload of print, so the text compared includes the newline that ends
// it.
std::string printed(const Rational& r) {
    std::ostringstream out;
    r.print(out);
    return out.str();
}

// Taking the array by reference lets N be deduced, so a row can be added without keeping a count.
// The expression is streamed into each check because all rows fail at the same source lines.
template <std::size_t N>
void expectAll(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        const Rational r = c.make();
        EXPECT_EQ(r.getNumerator(), c.numerator) << c.expression;
        EXPECT_EQ(r.getDenominator(), c.denominator) << c.expression;
        EXPECT_EQ(printed(r), c.printed) << c.expression;
    }
}

// Two fractions are added over the product of their denominators, even when these are equal: 1/2 +
// 1/2 gives (1*2 + 1*2)/(2*2) = 4/4.
TEST(RationalTest, WorkedExamples) {
    const Case cases[] = {
        {"1/2 + 1/3", [] { return Rational(1, 2) + Rational(1, 3); }, 5, 6, "5/6\n"},
        {"1/2 + 1/2", [] { return Rational(1, 2) + Rational(1, 2); }, 4, 4, "4/4\n"},
        {"1/2 - 3/4", [] { return Rational(1, 2) - Rational(3, 4); }, -2, 8, "-2/8\n"},
        {"1/2 * 2/3", [] { return Rational(1, 2) * Rational(2, 3); }, 2, 6, "2/6\n"},
        {"1/2 / 3/4", [] { return Rational(1, 2) / Rational(3, 4); }, 4, 6, "4/6\n"},
        {"1/2 + 1", [] { return Rational(1, 2) + 1; }, 3, 2, "3/2\n"},
        {"1/2 - 1", [] { return Rational(1, 2) - 1; }, -1, 2, "-1/2\n"},
        {"2/3 * 2", [] { return Rational(2, 3) * 2; }, 4, 3, "4/3\n"},
        {"2/3 / 2", [] { return Rational(2, 3) / 2; }, 2, 6, "2/6\n"},
        {"default", [] { return Rational(); }, 1, 1, "1/1\n"},
    };
    expectAll(cases);
}

// A minus sign stays in the part where the multiplication puts it: 1/2 divided by -1/2 is
// (1*2)/(2*-1) = 2/-2.
TEST(RationalTest, NeverReducesAndLeavesSignsWhereTheyArise) {
    const Case cases[] = {
        {"2/4 * 1", [] { return Rational(2, 4) * 1; }, 2, 4, "2/4\n"},
        {"2/4 / 1/1", [] { return Rational(2, 4) / Rational(); }, 2, 4, "2/4\n"},
        {"3/6 - 0", [] { return Rational(3, 6) - 0; }, 3, 6, "3/6\n"},
        {"1/-2", [] { return Rational(1, -2); }, 1, -2, "1/-2\n"},
        {"-1/-2", [] { return Rational(-1, -2); }, -1, -2, "-1/-2\n"},
        {"1/2 / -1", [] { return Rational(1, 2) / -1; }, 1, -2, "1/-2\n"},
        {"1/2 / -1/2", [] { return Rational(1, 2) / Rational(-1, 2); }, 2, -2, "2/-2\n"},
        {"1/-2 + 1/2", [] { return Rational(1, -2) + Rational(1, 2); }, 0, -4, "0/-4\n"},
        {"1/-2 * -1", [] { return Rational(1, -2) * -1; }, -1, -2, "-1/-2\n"},
        {"-1/2 * -1/2", [] { return Rational(-1, 2) * Rational(-1, 2); }, 1, 4, "1/4\n"},
    };
    expectAll(cases);
}

// A zero denominator follows the same formulas: 1/0 + 1/2 is (1*2 + 1*0)/(0*2) = 2/0.
TEST(RationalTest, ZeroDenominatorIsStoredAndCarried) {
    const Case cases[] = {
        {"1/2 / 0/3", [] { return Rational(1, 2) / Rational(0, 3); }, 3, 0, "3/0\n"},
        {"1/2 / 0", [] { return Rational(1, 2) / 0; }, 1, 0, "1/0\n"},
        {"3/0", [] { return Rational(3, 0); }, 3, 0, "3/0\n"},
        {"1/0 + 1/2", [] { return Rational(1, 0) + Rational(1, 2); }, 2, 0, "2/0\n"},
        {"1/0 - 2", [] { return Rational(1, 0) - 2; }, 1, 0, "1/0\n"},
        {"1/0 * 3", [] { return Rational(1, 0) * 3; }, 3, 0, "3/0\n"},
    };
    expectAll(cases);
}

// Beyond the int range every result is the exact value modulo 2^32 as two's complement.
TEST(RationalTest, OverflowWrapsToTwosComplement) {
    // For example, 46341 * 46341 = 2147488281 is above INT_MAX, and less 2^32 it is -2147479015. A
    // denominator wraps too: 65536 * 65536 is 2^32, which leaves 0.
    const Case cases[] = {
        {"INT_MAX/1 + 1", [] { return Rational(INT_MAX, 1) + 1; }, INT_MIN, 1, "-2147483648/1\n"},
        {"INT_MIN/1 - 1", [] { return Rational(INT_MIN, 1) - 1; }, INT_MAX, 1, "2147483647/1\n"},
        {"INT_MAX/1 - INT_MIN", [] { return Rational(INT_MAX, 1) - INT_MIN; }, -1, 1, "-1/1\n"},
        {"INT_MAX/1 * 2", [] { return Rational(INT_MAX, 1) * 2; }, -2, 1, "-2/1\n"},
        {"INT_MIN/1 * -1", [] { return Rational(INT_MIN, 1) * -1; }, INT_MIN, 1, "-2147483648/1\n"},
        {"1/INT_MIN / -1", [] { return Rational(1, INT_MIN) / -1; }, 1, INT_MIN, "1/-2147483648\n"},
        {"46340/1 * 46340 (fits)", [] { return Rational(46340, 1) * 46340; }, 2147395600, 1,
         "2147395600/1\n"},
        {"46341/1 * 46341", [] { return Rational(46341, 1) * 46341; }, -2147479015, 1,
         "-2147479015/1\n"},
        {"65536/3 * 65537", [] { return Rational(65536, 3) * 65537; }, 65536, 3, "65536/3\n"},
        {"1/65536 * 1/65536", [] { return Rational(1, 65536) * Rational(1, 65536); }, 1, 0,
         "1/0\n"},
        {"INT_MAX/1 + INT_MAX/1", [] { return Rational(INT_MAX, 1) + Rational(INT_MAX, 1); }, -2, 1,
         "-2/1\n"},
        {"INT_MIN/1 - INT_MAX/1", [] { return Rational(INT_MIN, 1) - Rational(INT_MAX, 1); }, 1, 1,
         "1/1\n"},
        {"INT_MAX/INT_MAX * INT_MAX/INT_MAX",
         [] { return Rational(INT_MAX, INT_MAX) * Rational(INT_MAX, INT_MAX); }, 1, 1, "1/1\n"},
        // Both cross products are 2^62; their exact sum, 2^63, does not even fit 64 bits.
        {"INT_MIN/INT_MIN + INT_MIN/INT_MIN",
         [] { return Rational(INT_MIN, INT_MIN) + Rational(INT_MIN, INT_MIN); }, 0, 0, "0/0\n"},
    };
    expectAll(cases);
}

TEST(RationalTest, PrintWithoutArgumentWritesToStandardOutput) {
    std::ostringstream captured;
    std::streambuf* const saved = std::cout.rdbuf(captured.rdbuf());
    Rational(1, -2).print();
    // Must come before captured is destroyed, or std::cout would keep a pointer to a dead buffer.
    std::cout.rdbuf(saved);
    EXPECT_EQ(captured.str(), "1/-2\n");
}

}  // namespace
