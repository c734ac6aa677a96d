/*
 * Checks decimal problems from their record text and from seeded draws. The fixed tables build
 * each problem with recorded or readRecordProblem and then compare how typed answers are judged,
 * which hints are given and which texts are refused. Drawn problems go through faultsOf, which
 * tests their ranges and places, works out the value again from the shown text with exactValue,
 * and checks the hints and the way back from the record. A draw depends on its seed alone, so the
 * seed in a failure message is enough to repeat it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DecimalProblems.h"
#include "ExactOracle.h"
#include "HintExpression.h"
#include "HintText.h"
#include "NumberKinds.h"
#include "Problem.h"

namespace {

using Status = TypedAnswer::Status;

// places must be from 0 to 18, since 10^19 does not fit a signed 64-bit integer; 0 gives 1.
std::int64_t tenTo(int places) {
    std::int64_t power = 1;
    for (int i = 0; i < places; ++i) power *= 10;
    return power;
}

// Values are compared as whole-number fractions, so no rounding of a double can hide or invent a
// difference.
Exact valueOf(const Number& number) { return Exact::of(number.numerator, number.denominator); }

// Whether every number written in text, its point and leading zeros left out, is below 10^18.
bool numbersBelowBound(std::string_view text) {
    // Counts digits from the first one that is not zero, as at most 18 of them keep a number below
    // 10^18. The point is passed over, so 16.80 counts as 4 and 0.05 as 1.
    std::size_t significant = 0;
    for (const char c : text) {
        if (c >= '1' && c <= '9') {
            ++significant;
        } else if (c == '0') {
            // A zero counts once another digit has come before it; leading zeros add nothing to
            // the size.
            significant += significant > 0 ? 1 : 0;
        } else if (c != '.') {
            // Any other character ends a number, so the count is checked and started again for the
            // next one.
            if (significant > 18) return false;
            significant = 0;
        }
    }
    // The text may end in a digit, and then the last number has not been checked in the loop.
    return significant <= 18;
}

Problem recorded(std::string_view text, int operation) {
    Problem problem;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one. After a failure the caller goes on with whatever problem was left.
    EXPECT_TRUE(readRecordProblem(text, operation, problem)) << text;
    return problem;
}

TEST(DecimalProblemsTest, TypedAnswersAreReadAndJudgedByValue) {
    struct Case {
        const char* problem;
        int operation;
        const char* line;
        Status status;
        const char* text;
        bool right;
    };
    // The table keeps a bare pointer into this string, so it must be declared before the table and
    // stay unchanged while the table is in use.
    const std::string manyDigits(300, '7');
    // The text is kept as typed, apart from outer blanks and a decimal comma turned into a point,
    // so "+,50" becomes "+.50". The value decides whether it is right: 0.50 and .5 both answer
    // 0.75 - 0.25. A long run of zeros after the point still reads, but a long run of leading
    // zeros does not, even where the value is 5. "-100000" alone skips the question, while
    // "-100000.0" is an ordinary wrong answer.
    const Case cases[] = {
        {"0.75 - 0.25", SUBTRACTION, ".5", Status::Answer, ".5", true},
        {"0.75 - 0.25", SUBTRACTION, "0.50", Status::Answer, "0.50", true},
        {"0.75 - 0.25", SUBTRACTION, " \t0.5 ", Status::Answer, "0.5", true},
        {"0.75 - 0.25", SUBTRACTION, "0,5", Status::Answer, "0.5", true},
        {"0.75 - 0.25", SUBTRACTION, "-0.5", Status::Answer, "-0.5", false},
        {"0.75 - 0.25", SUBTRACTION, "+,50", Status::Answer, "+.50", true},
        {"0.75 - 0.25", SUBTRACTION, "+.5", Status::Answer, "+.5", true},
        {"3.75 + 1.50", ADDITION, "5.25", Status::Answer, "5.25", true},
        {"3.75 + 1.50", ADDITION, "5,25", Status::Answer, "5.25", true},
        {"3.75 + 1.50", ADDITION, "5.250", Status::Answer, "5.250", true},
        {"3.75 + 1.50", ADDITION, "05.25", Status::Answer, "05.25", true},
        {"3.75 + 1.50", ADDITION, "5.24", Status::Answer, "5.24", false},
        {"3.75 + 1.50", ADDITION, "525", Status::Answer, "525", false},
        {"2.5 + 2.5", ADDITION, "5.", Status::Answer, "5.", true},
        {"2.5 + 2.5", ADDITION, "5", Status::Answer, "5", true},
        {"2.5 + 2.5", ADDITION, "5.0", Status::Answer, "5.0", true},
        {"2.5 + 2.5", ADDITION, "-5", Status::Answer, "-5", false},
        {"999999.999 X 999999.999", MULTIPLICATION, "999999998000.000001", Status::Answer,
         "999999998000.000001", true},
        {"2.5 + 2.5", ADDITION, "1e3", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "1.2.3", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "5,0.", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "..", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, ".", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "-", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "--5", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "+5", Status::Answer, "+5", true},
        {"2.5 + 2.5", ADDITION, "+-5", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "-+5", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "+", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "5.000000000000000000000000", Status::Answer,
         "5.000000000000000000000000", true},
        {"154971119425.107686 + 1.000000", ADDITION, "154971119426.1076860", Status::Answer,
         "154971119426.1076860", true},
        {"154971119425.107686 + 1.000000", ADDITION, "154971119426.10768600001", Status::Unreadable,
         "", false},
        {"2.5 + 2.5", ADDITION, "5-", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "five", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "5 .0", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "5 5", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "0x5", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "   ", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "5000000000000000000", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "0000000000000000005", Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, manyDigits.c_str(), Status::Unreadable, "", false},
        {"2.5 + 2.5", ADDITION, "-1000000", Status::Stop, "", false},
        {"2.5 + 2.5", ADDITION, " -100000 ", Status::Skip, "", false},
        {"2.5 + 2.5", ADDITION, "-100000.0", Status::Answer, "-100000.0", false},
    };
    for (const Case& c : cases) {
        // The typed line is cut to 40 characters for the message, as one case has 300 digits.
        const std::string row =
            std::string(c.problem) + " <- \"" + std::string(c.line).substr(0, 40) + "\"";
        const Problem problem = recorded(c.problem, c.operation);
        const TypedAnswer typed = problem.readTyped(c.line);
        EXPECT_EQ(typed.status, c.status) << row;
        EXPECT_EQ(typed.text, c.text) << row;
        // The note starts with text in it, so the check below shows that judge empties it, also
        // for input that is unreadable, a stop or a skip.
        std::string note = "stale";
        EXPECT_EQ(problem.judge(typed, note), c.right) << row;
        EXPECT_EQ(note, "") << row;
    }
}

TEST(DecimalProblemsTest, HintsGoByPlaceValueAndStopBeforeTheAnswer) {
    struct Case {
        const char* problem;
        int operation;
        const char* standard;
        const char* extra;  // "" when mode 2 has nothing to add
    };
    // In 16.80 + 14.23 the first number is nearer to 17 and becomes 17 - 0.20, the second becomes
    // 14 + 0.23, and the extra hint joins the wholes to 31. In 29.064 / 16.8 both numbers are
    // multiplied by 10, then one 168 is taken from 290.64, which leaves 122.64 to divide. The
    // bytes \xC3\xB7 are the division sign in UTF-8, which hints show where the record has a
    // slash.
    const Case cases[] = {
        {"16.80 + 14.23", ADDITION, "hint: 16.80 + 14.23 = 17 - 0.20 + 14 + 0.23",
         "Extra hint: = 31 - 0.20 + 0.23"},
        {"16.00 + 14.23", ADDITION, "hint: 16.00 + 14.23 = 16.00 + 14 + 0.23", ""},
        {"0.75 + 0.48", ADDITION, "hint: 0.75 + 0.48 = 0.7 + 0.05 + 0.5 - 0.02",
         "Extra hint: = 1.2 + 0.05 - 0.02"},
        {"0.3 + 0.4", ADDITION, "hint: 0.3 + 0.4 = (3 + 4) X 0.1", ""},
        {"3.0 + 5.0", ADDITION, "hint: 3.0 + 5.0 = 3 + 5", ""},
        {"16.8 - 14.3", SUBTRACTION, "hint: 16.8 - 14.3 = 17 - 0.2 - 14 - 0.3",
         "Extra hint: = 3 - 0.2 - 0.3"},
        {"16.0 - 6.5", SUBTRACTION, "hint: 16.0 - 6.5 = 16.0 - 6 - 0.5", "Extra hint: = 10 - 0.5"},
        {"9.9 - 0.1 - 0.2 - 0.3", SUBTRACTION,
         "hint: 9.9 - 0.1 - 0.2 - 0.3 = 10 - 0.1 - 0.1 - 0.2 - 0.3", "Extra hint: = 9.4 - 0.1"},
        {"16.8 X 14.23", MULTIPLICATION, "hint: 16.8 X 14.23 = 16.8 X 14 + 16.8 X 0.23",
         "Extra hint: = 16 X 14 + 0.8 X 14 + 16 X 0.23 + 0.8 X 0.23"},
        {"2.50 X 1.25 X 3", MULTIPLICATION, "hint: 2.50 X 1.25 X 3 = 2.50 X 3 + 2.50 X 0.25 X 3",
         "Extra hint: = 2 X 3 + 0.50 X 3 + 2 X 0.25 X 3 + 0.50 X 0.25 X 3"},
        {"0.8 X 0.23", MULTIPLICATION, "hint: 0.8 X 0.23 = 0.8 X 0.2 + 0.8 X 0.03", ""},
        {"0.8 X 0.3", MULTIPLICATION, "hint: 0.8 X 0.3 = 8 X 3 X 0.01", ""},
        {"1.0 X 2.4", MULTIPLICATION, "hint: 1.0 X 2.4 = 24 X 0.1", ""},
        // A step times 1 or divided by 1 is left out; so is a hint that would be nothing else.
        {"2.4 X 1.0", MULTIPLICATION, "hint: 2.4 X 1.0 = 24 X 0.1", ""},
        {"16.8 X 1 X 14.23", MULTIPLICATION, "hint: 16.8 X 1 X 14.23 = 16.8 X 14 + 16.8 X 0.23",
         "Extra hint: = 16 X 14 + 0.8 X 14 + 16 X 0.23 + 0.8 X 0.23"},
        {"9.34 / 0.1 / 1", DIVISION, "hint: 9.34 \xC3\xB7 0.1 \xC3\xB7 1 = 9.34 X 10", ""},
        {"4.0 / 1.0 / 1", DIVISION, "hint: 4.0 \xC3\xB7 1.0 \xC3\xB7 1 = 40 X 0.1", ""},
        {"29.064 / 16.8 / 1", DIVISION,
         "hint: 29.064 \xC3\xB7 16.8 \xC3\xB7 1 = 290.64 \xC3\xB7 168; move both points 1 "
         "place to the right",
         "Extra hint: = 168 \xC3\xB7 168 + 122.64 \xC3\xB7 168 = 1 + 122.64 \xC3\xB7 168"},
        {"9.6 / 1 / 3", DIVISION, "hint: 9.6 \xC3\xB7 1 \xC3\xB7 3 = 9.6 \xC3\xB7 3",
         "Extra hint: = 9 \xC3\xB7 3 + 0.6 \xC3\xB7 3 = 3 + 0.6 \xC3\xB7 3"},
        {"29.064 / 16.8", DIVISION,
         "hint: 29.064 \xC3\xB7 16.8 = 290.64 \xC3\xB7 168; move both points 1 place to the right",
         "Extra hint: = 168 \xC3\xB7 168 + 122.64 \xC3\xB7 168 = 1 + 122.64 \xC3\xB7 168"},
        {"7.50 / 0.25", DIVISION,
         "hint: 7.50 \xC3\xB7 0.25 = 750 \xC3\xB7 25; move both points 2 places to the right", ""},
        {"7.5 / 3", DIVISION, "hint: 7.5 \xC3\xB7 3 = 6 \xC3\xB7 3 + 1.5 \xC3\xB7 3",
         "Extra hint: = 2 + 1.5 \xC3\xB7 3"},
        {"0.9 / 3", DIVISION, "hint: 0.9 \xC3\xB7 3 = (9 \xC3\xB7 3) X 0.1", ""},
        {"0.9 / 0.3 / 2", DIVISION,
         "hint: 0.9 \xC3\xB7 0.3 \xC3\xB7 2 = 9 \xC3\xB7 3 \xC3\xB7 2; move both points 1 place "
         "to the right",
         "Extra hint: = 9 \xC3\xB7 6 = 6 \xC3\xB7 6 + 3 \xC3\xB7 6 = 1 + 3 \xC3\xB7 6"},
    };
    for (const Case& c : cases) {
        const Problem problem = recorded(c.problem, c.operation);
        hint_expression::expectHints(problem, c.standard, c.extra);
    }
}

// What is wrong with a drawn problem, "" when nothing: ranges, places, exact answer, hints,
// the bound on shown numbers and the record's round trip.
std::string faultsOf(const Problem& problem, int level, int places, int operation, int terms) {
    // The checks below pick operands by position, so the operation and the number of terms are
    // settled first. The first fault found is returned.
    if (problem.kind != &decimals() || problem.operation != operation || problem.terms() != terms) {
        return "not the problem asked for";
    }
    // The range is 10 for each level up to a cap of 32768: level 1 gives 10, level 1000 gives
    // 10000 and level 1000000 gives 32768.
    const std::int64_t range = std::min<std::int64_t>(10 * std::int64_t{level}, 32768);
    // Numerators count units of the last place, so a range of 10 at 2 places means a numerator of
    // at most 1000.
    const std::int64_t scale = tenTo(places);
    const std::vector<Number>& operands = problem.operands;
    for (const Number& operand : operands) {
        // The denominator must be the power of ten of the places as written, not a reduced one:
        // 0.50 is 50 over 100, which keeps its last zero.
        if (operand.numerator < 1 || operand.denominator != tenTo(operand.places)) {
            return "operand not a positive decimal";
        }
    }
    // The limit is compared with the numerator, so callers multiply it by scale for a decimal
    // operand and pass the plain range for a whole one.
    const auto hasPlaces = [&](std::size_t i, int wanted, std::int64_t most) {
        return operands[i].places == wanted && operands[i].numerator <= most;
    };
    // The value is worked out from the text a child sees, so a fault in either the text or the
    // stored answer shows up.
    const Exact expected = exactValue(problem.text());
    if (!expected.known) return "the problem as shown has no value the test can work out";
    if (expected != valueOf(problem.answer.value)) return "answer not exact";
    // Typed input is checked for the stop and skip values before it is taken as an answer, so a
    // child could not give such a whole number as an answer.
    if (problem.answer.value.denominator == 1 && isStopOrSkip(problem.answer.value.numerator)) {
        return "answer is a stop or skip value";
    }
    if (operation == ADDITION) {
        for (std::size_t i = 0; i < operands.size(); ++i) {
            if (!hasPlaces(i, places, range * scale)) return "operand out of range";
        }
    } else if (operation == SUBTRACTION) {
        // The first number is the others' sum and a number of the range: the answer.
        std::int64_t others = 0;
        for (std::size_t i = 1; i < operands.size(); ++i) {
            if (!hasPlaces(i, places, range * scale)) return "operand out of range";
            others += operands[i].numerator;
        }
        // The rest is the answer in units of the last place. 16.8 - 14.3 leaves 25 tenths, which
        // must lie between 1 and, at level 1 with one place, 100.
        const std::int64_t rest = operands[0].numerator - others;
        if (operands[0].places != places || rest < 1 || rest > range * scale) {
            return "first number not the others' sum and one of the range";
        }
    } else if (operation == MULTIPLICATION) {
        // The factors share at most six decimal places, and the first ones carry them. With 2
        // places and 4 terms, 6 / 2 = 3, so three factors have a point and the fourth is whole.
        const auto withPlaces = static_cast<std::size_t>(std::min(terms, 6 / places));
        std::int64_t largest = 1;
        for (std::size_t i = 0; i < operands.size(); ++i) {
            const bool decimal = i < withPlaces;
            if (!hasPlaces(i, decimal ? places : 0, decimal ? range * scale : range)) {
                return "factor out of range or with the wrong places";
            }
            // Each factor is rounded up to a whole number, so 2.50 gives (250 + 99) / 100 = 3 and
            // the largest is never taken too small.
            largest = std::max(largest, (operands[i].numerator + operands[i].denominator - 1) /
                                            operands[i].denominator);
        }
        // Bounds the product's numerator by the power of ten of all its places times the largest
        // factor once for each term. Two factors of at most 3 with 2 places each give 10000 X 3 X
        // 3 = 90000.
        std::int64_t power = tenTo(static_cast<int>(withPlaces) * places);
        for (int i = 0; i < terms; ++i) {
            // The overflow test comes first, because a product that wrapped round could look small
            // enough to pass the bound.
            if (__builtin_mul_overflow(power, largest, &power) || power >= DECIMAL_BOUND) {
                return "factors past the cap for their count";
            }
        }
    } else {
        if (!hasPlaces(1, places, range * scale)) return "first divisor out of range";
        // Dividing by several numbers is dividing by their product, so the product is held to the
        // range as well: 0.9 / 0.3 / 2 divides by 0.6 in all.
        Exact divisors = valueOf(operands[1]);
        for (std::size_t i = 2; i < operands.size(); ++i) {
            if (!hasPlaces(i, 0, range)) return "further divisor out of range or not whole";
            divisors = divisors * valueOf(operands[i]);
        }
        // Both sides are multiplied by the denominator, so the comparison stays in whole numbers.
        if (divisors.num > range * divisors.den) return "divisors past the range";
        const Number& dividend = operands[0];
        if (dividend.numerator > range * dividend.denominator) return "dividend past the range";
        // A divisor and a quotient with the chosen places can need twice as many in the dividend.
        // Places beyond the chosen ones must be needed: at one place 0.15 / 0.3 may stand, but
        // 0.60 / 0.3 has to be written 0.6 / 0.3.
        if (dividend.places < places || dividend.places > 2 * places ||
            (dividend.places > places && dividend.numerator % 10 == 0)) {
            return "dividend not written with the places it needs";
        }
        // At 2 places a quotient of 0.25 times 100 is 25 and passes, while 0.125 times 100 is 12.5
        // and does not.
        if (!(expected * Exact::of(scale)).whole()) return "quotient has more places than chosen";
    }
    // A record text whose first number has no point, such as 3 + 1.25, is refused as a decimal
    // problem.
    if (operands[0].places == 0) return "first operand without a point";
    // Gathers the texts with numbers in them, the hint lines of mode 2 being added below, so that
    // one loop can hold them all to the bound.
    std::vector<std::string> shown = {problem.text(), problem.recordText(), problem.answerText()};
    const std::vector<std::string> lines = hintLines(decimalHint(problem, 2), problem.text());
    const std::string hintFault = hint_expression::hintFaults(
        problem, hintLines(decimalHint(problem, 1), problem.text()), lines);
    if (!hintFault.empty()) return hintFault;
    shown.insert(shown.end(), lines.begin(), lines.end());
    for (const std::string& text : shown) {
        if (!numbersBelowBound(text)) return "number past the bound in " + text;
    }
    Problem back;
    // The problem read back must equal the drawn one as a whole, not just give the same answer.
    if (!readRecordProblem(problem.recordText(), operation, back) || !(back == problem)) {
        return "record does not read back";
    }
    return "";
}

TEST(DecimalProblemsTest, DrawnProblemsKeepTheirRulesAtEverySetting) {
    // The seed runs on through all the loops, so each draw has one of its own and no setting
    // repeats the numbers of another.
    unsigned seed = 1;
    for (int places = MIN_PLACES; places <= MAX_PLACES; ++places) {
        // The last level is far past the point where the range stops growing, so the cap is tested
        // too.
        for (const int level : {1, 10, 1000, 1000000}) {
            for (int terms = MIN_TERMS; terms <= MAX_TERMS; ++terms) {
                for (int operation = ADDITION; operation <= DIVISION; ++operation) {
                    for (int draw = 0; draw < 10; ++draw, ++seed) {
                        Draws draws(seed);
                        const Problem problem =
                            drawDecimalProblem(draws, level, places, operation, terms);
                        // A second source on the same seed must lead to the same problem, which
                        // fails if the draw takes anything from outside its arguments.
                        Draws again(seed);
                        const bool same =
                            drawDecimalProblem(again, level, places, operation, terms) == problem;
                        // Both texts are empty when all is well, so a single check reports a
                        // broken rule, an unsteady draw or both.
                        EXPECT_EQ(faultsOf(problem, level, places, operation, terms) +
                                      (same ? "" : "another draw on the same seed"),
                                  "")
                            << "seed " << seed << " places " << places << " level " << level
                            << " terms " << terms << " operation " << operation << ": "
                            << problem.recordText();
                    }
                }
            }
        }
    }
}

TEST(DecimalProblemsTest, TenthsAddUpExactly) {
    Problem problem;
    problem.kind = &decimals();
    problem.operation = ADDITION;
    // Each operand is a numerator, a denominator and its places. The sum is 3 over 10 exactly,
    // where adding the doubles 0.1 and 0.2 gives slightly more than 0.3.
    problem.operands = {{1, 10, 1}, {2, 10, 1}};
    ASSERT_TRUE(problem.settle());
    EXPECT_EQ(problem.answerText(), "0.3");
    EXPECT_EQ(problem.text(), "0.1 + 0.2");
}

TEST(DecimalProblemsTest, RecordCellsReadBackOnlyAsWritten) {
    struct Case {
        const char* text;
        int operation;
        bool read;
    };
    // Spelling counts, so 03.50, .5 and a doubled space are refused. So are results that cannot be
    // used: 1.0 / 0.3 has no end, 0.25 - 0.75 is below zero, though 0 itself is allowed. Size
    // counts in units of the last place: 999999999999.999998 + 0.000001 stays one millionth under
    // 10^12 and reads, while starting from .999999 reaches it and does not. Three factors with 17
    // places together read; with 18 they do not.
    const Case cases[] = {
        {"3.50 + 1.25", ADDITION, true},
        {"3.5 + 1.25", ADDITION, true},  // places may differ within a sum
        {"0.07 + 12.30", ADDITION, true},
        {"7.50 / 0.25", DIVISION, true},
        {"1.0 / 8", DIVISION, true},
        {"0.9 / 0.3 / 2", DIVISION, true},
        {"2.50 X 1.25 X 3", MULTIPLICATION, true},
        {"0.000001 X 0.000001 X 0.00001", MULTIPLICATION, true},
        {"999999999999.999998 + 0.000001", ADDITION, true},
        {"03.50 + 1.25", ADDITION, false},
        {"3. + 1.25", ADDITION, false},
        {".5 + 1.25", ADDITION, false},
        {"3,50 + 1.25", ADDITION, false},
        {"1e3 + 1.25", ADDITION, false},
        {"3.50 + 1e3", ADDITION, false},
        {"3.50 + 03", ADDITION, false},
        {"3 + 1.25", ADDITION, false},
        {"-3.50 + 1.25", ADDITION, false},
        {"0.0 + 1.25", ADDITION, false},
        {"1.25 + 0", ADDITION, false},
        {"1.1234567 + 1.25", ADDITION, false},
        {"1.25 +  1.25", ADDITION, false},
        {"1.25 + 1.25 ", ADDITION, false},
        {"1.25 - 1.25", ADDITION, false},
        {"0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1 + 0.1", ADDITION, false},
        {"7.50 \xC3\xB7 0.25", DIVISION, false},
        {"1.0 / 0.3", DIVISION, false},
        {"0.9 / 0.3 / 0.2", DIVISION, false},
        {"0.5 - 100000.5", SUBTRACTION, false},
        {"0.5 - 1000000.5", SUBTRACTION, false},
        {"0.25 - 0.75", SUBTRACTION, false},
        {"0.75 - 0.75", SUBTRACTION, true},
        {"65536.0 - 32768.0", SUBTRACTION, true},
        {"0.000001 X 0.000001 X 0.000001", MULTIPLICATION, false},
        {"999999999999.999999 + 0.000001", ADDITION, false},
        {"1000000000.0 X 1000000000.0", MULTIPLICATION, false},
    };
    for (const Case& c : cases) {
        Problem problem;
        const bool read = readRecordProblem(c.text, c.operation, problem);
        EXPECT_EQ(read, c.read) << c.text;
        if (read) {
            // An accepted text must come back character for character, so 3.50 may not turn into
            // 3.5. After a refusal the problem is not looked at.
            EXPECT_EQ(problem.recordText(), c.text);
        }
    }
}

}  // namespace
