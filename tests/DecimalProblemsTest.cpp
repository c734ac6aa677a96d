#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "DecimalProblems.h"
#include "ExactOracle.h"
#include "NumberKinds.h"
#include "Problem.h"

namespace {

using Status = TypedAnswer::Status;

std::int64_t tenTo(int places) {
    std::int64_t power = 1;
    for (int i = 0; i < places; ++i) power *= 10;
    return power;
}

Exact valueOf(const Number& number) { return Exact::of(number.numerator, number.denominator); }

// Whether every number written in text, its point and leading zeros left out, is below 10^18.
bool numbersBelowBound(std::string_view text) {
    std::size_t significant = 0;
    for (const char c : text) {
        if (c >= '1' && c <= '9') {
            ++significant;
        } else if (c == '0') {
            significant += significant > 0 ? 1 : 0;
        } else if (c != '.') {
            if (significant > 18) return false;
            significant = 0;
        }
    }
    return significant <= 18;
}

// The ` = `-separated expressions of a hint line after its label, words after "; " left out.
std::vector<std::string_view> hintParts(std::string_view line, std::string_view label) {
    std::vector<std::string_view> parts;
    if (line.substr(0, label.size()) != label) return parts;
    line.remove_prefix(label.size());
    line = line.substr(0, line.find("; "));
    if (line.substr(0, 2) == "= ") line.remove_prefix(2);
    for (;;) {
        const std::size_t sign = line.find(" = ");
        parts.push_back(line.substr(0, sign));
        if (sign == std::string_view::npos) return parts;
        line.remove_prefix(sign + 3);
    }
}

Problem recorded(std::string_view text, int operation) {
    Problem problem;
    EXPECT_TRUE(readRecordProblem(text, operation, problem)) << text;
    return problem;
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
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
    const std::string manyDigits(300, '7');
    const Case cases[] = {
        {"0.75 - 0.25", SUBTRACTION, ".5", Status::Answer, ".5", true},
        {"0.75 - 0.25", SUBTRACTION, "0.50", Status::Answer, "0.50", true},
        {"0.75 - 0.25", SUBTRACTION, " \t0.5 ", Status::Answer, "0.5", true},
        {"0.75 - 0.25", SUBTRACTION, "0,5", Status::Answer, "0.5", true},
        {"0.75 - 0.25", SUBTRACTION, "-0.5", Status::Answer, "-0.5", false},
        {"0.25 - 0.75", SUBTRACTION, "-0.5", Status::Answer, "-0.5", true},
        {"0.25 - 0.75", SUBTRACTION, "-.5", Status::Answer, "-.5", true},
        {"0.25 - 0.75", SUBTRACTION, "-,50", Status::Answer, "-.50", true},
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
        {"2.5 + 2.5", ADDITION, "+5", Status::Unreadable, "", false},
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
        const std::string row =
            std::string(c.problem) + " <- \"" + std::string(c.line).substr(0, 40) + "\"";
        const Problem problem = recorded(c.problem, c.operation);
        const TypedAnswer typed = problem.readTyped(c.line);
        EXPECT_EQ(typed.status, c.status) << row;
        EXPECT_EQ(typed.text, c.text) << row;
        std::string note = "stale";
        EXPECT_EQ(problem.judge(typed, note), c.right) << row;
        EXPECT_EQ(note, "") << row;
    }
}

TEST(DecimalProblemsTest, HintsCountInWholeNumbersOfThePlace) {
    struct Case {
        const char* problem;
        int operation;
        int hints;
        const char* lines;
    };
    const Case cases[] = {
        {"3.75 + 1.50", ADDITION, 2,
         "hint: 3.75 + 1.50 = (375 + 150)/100; in hundredths\n"
         "Extra hint: = 525/100 = 5.25"},
        {"3.75 + 1.50", ADDITION, 1, "hint: 3.75 + 1.50 = (375 + 150)/100; in hundredths"},
        {"3.75 + 1.50", ADDITION, 0, ""},
        {"2.50 X 1.25", MULTIPLICATION, 2,
         "hint: 2.50 X 1.25 = (250 X 125)/10000; 4 decimal places in all\n"
         "Extra hint: = 31250/10000 = 3.125"},
        {"7.50 / 0.25", DIVISION, 2,
         "hint: 7.50 \xC3\xB7 0.25 = 750 \xC3\xB7 25; both times 100\n"
         "Extra hint: = 30"},
        {"3.75 - 1.50", SUBTRACTION, 2,
         "hint: 3.75 - 1.50 = (375 - 150)/100; in hundredths\n"
         "Extra hint: = 225/100 = 2.25"},
        {"1.500 - 3.750", SUBTRACTION, 2,
         "hint: 1.500 - 3.750 = (1500 - 3750)/1000; in thousandths\n"
         "Extra hint: = -2250/1000 = -2.25"},
        {"0.1 + 0.2 + 0.3 + 0.4", ADDITION, 2,
         "hint: 0.1 + 0.2 + 0.3 + 0.4 = (1 + 2 + 3 + 4)/10; in tenths\n"
         "Extra hint: = 10/10 = 1"},
        {"9.9 - 0.1 - 0.2 - 0.3", SUBTRACTION, 2,
         "hint: 9.9 - 0.1 - 0.2 - 0.3 = (99 - 1 - 2 - 3)/10; in tenths\n"
         "Extra hint: = 93/10 = 9.3"},
        {"3.5 + 1.25", ADDITION, 2,
         "hint: 3.5 + 1.25 = (350 + 125)/100; in hundredths\n"
         "Extra hint: = 475/100 = 4.75"},
        {"2.50 X 1.25 X 3", MULTIPLICATION, 2,
         "hint: 2.50 X 1.25 X 3 = (250 X 125 X 3)/10000; 4 decimal places in all\n"
         "Extra hint: = 93750/10000 = 9.375"},
        {"0.5 X 3", MULTIPLICATION, 2,
         "hint: 0.5 X 3 = (5 X 3)/10; 1 decimal place in all\n"
         "Extra hint: = 15/10 = 1.5"},
        {"7.5 / 2.5", DIVISION, 2,
         "hint: 7.5 \xC3\xB7 2.5 = 75 \xC3\xB7 25; both times 10\n"
         "Extra hint: = 3"},
        {"0.9 / 0.3 / 2", DIVISION, 2,
         "hint: 0.9 \xC3\xB7 0.3 \xC3\xB7 2 = 9 \xC3\xB7 3 \xC3\xB7 2; the first two times 10\n"
         "Extra hint: = 1.5"},
        {"0.0625 / 0.5", DIVISION, 2,
         "hint: 0.0625 \xC3\xB7 0.5 = 625 \xC3\xB7 5000; both times 10000\n"
         "Extra hint: = 0.125"},
    };
    for (const Case& c : cases) {
        const Problem problem = recorded(c.problem, c.operation);
        EXPECT_EQ(joinedLines(decimalHintLines(problem, c.hints)), c.lines)
            << c.problem << " mode " << c.hints;
    }
}

// What is wrong with a drawn problem, "" when nothing: ranges, places, exact answer, hints,
// the bound on shown numbers and the record's round trip.
std::string faultsOf(const Problem& problem, int level, int places, int operation, int terms) {
    if (problem.kind != &decimals() || problem.operation != operation || problem.terms() != terms) {
        return "not the problem asked for";
    }
    const std::int64_t range = std::min<std::int64_t>(10 * std::int64_t{level}, 32768);
    const std::int64_t scale = tenTo(places);
    const std::vector<Number>& operands = problem.operands;
    for (const Number& operand : operands) {
        if (operand.numerator < 1 || operand.denominator != tenTo(operand.places)) {
            return "operand not a positive decimal";
        }
    }
    const auto hasPlaces = [&](std::size_t i, int wanted, std::int64_t most) {
        return operands[i].places == wanted && operands[i].numerator <= most;
    };
    const Exact expected = exactValue(problem.text());
    if (!expected.known) return "the problem as shown has no value the test can work out";
    if (expected != valueOf(problem.answer.value)) return "answer not exact";
    if (problem.answer.value.denominator == 1 && isStopOrSkip(problem.answer.value.numerator)) {
        return "answer is a stop or skip value";
    }
    if (operation == ADDITION || operation == SUBTRACTION) {
        for (std::size_t i = 0; i < operands.size(); ++i) {
            if (!hasPlaces(i, places, range * scale)) return "operand out of range";
        }
    } else if (operation == MULTIPLICATION) {
        const auto withPlaces = static_cast<std::size_t>(std::min(terms, 6 / places));
        std::int64_t largest = 1;
        for (std::size_t i = 0; i < operands.size(); ++i) {
            const bool decimal = i < withPlaces;
            if (!hasPlaces(i, decimal ? places : 0, decimal ? range * scale : range)) {
                return "factor out of range or with the wrong places";
            }
            largest = std::max(largest, (operands[i].numerator + operands[i].denominator - 1) /
                                            operands[i].denominator);
        }
        std::int64_t power = tenTo(static_cast<int>(withPlaces) * places);
        for (int i = 0; i < terms; ++i) {
            if (__builtin_mul_overflow(power, largest, &power) || power >= DECIMAL_BOUND) {
                return "factors past the cap for their count";
            }
        }
    } else {
        if (!hasPlaces(1, places, range * scale)) return "first divisor out of range";
        Exact divisors = valueOf(operands[1]);
        for (std::size_t i = 2; i < operands.size(); ++i) {
            if (!hasPlaces(i, 0, range)) return "further divisor out of range or not whole";
            divisors = divisors * valueOf(operands[i]);
        }
        if (divisors.num > range * divisors.den) return "divisors past the range";
        const Number& dividend = operands[0];
        if (dividend.numerator > range * dividend.denominator) return "dividend past the range";
        if (dividend.places < places || dividend.places > 2 * places ||
            (dividend.places > places && dividend.numerator % 10 == 0)) {
            return "dividend not written with the places it needs";
        }
        if (!(expected * Exact::of(scale)).whole()) return "quotient has more places than chosen";
    }
    if (operands[0].places == 0) return "first operand without a point";
    std::vector<std::string> shown = {problem.text(), problem.recordText(), problem.answerText()};
    const std::vector<std::string> lines = decimalHintLines(problem, 2);
    if (lines.size() != 2 || decimalHintLines(problem, 1) != std::vector<std::string>{lines[0]}) {
        return "hint lines missing";
    }
    if (lines[0].rfind("hint: " + problem.text() + " = ", 0) != 0) return "hint not on the problem";
    const std::vector<std::string_view> first = hintParts(lines[0], "hint: ");
    const std::vector<std::string_view> later = hintParts(lines[1], "Extra hint: ");
    if (first.size() < 2 || later.empty() || later.back() != problem.answerText()) {
        return "hint does not end in the answer";
    }
    for (const std::vector<std::string_view>* parts : {&first, &later}) {
        for (const std::string_view part : *parts) {
            if (exactValue(part) != expected) return "hint step " + std::string(part);
        }
    }
    shown.insert(shown.end(), lines.begin(), lines.end());
    for (const std::string& text : shown) {
        if (!numbersBelowBound(text)) return "number past the bound in " + text;
    }
    Problem back;
    if (!readRecordProblem(problem.recordText(), operation, back) || !(back == problem)) {
        return "record does not read back";
    }
    return "";
}

TEST(DecimalProblemsTest, DrawnProblemsKeepTheirRulesAtEverySetting) {
    unsigned seed = 1;
    for (int places = MIN_PLACES; places <= MAX_PLACES; ++places) {
        for (const int level : {1, 10, 1000, 1000000}) {
            for (int terms = MIN_TERMS; terms <= MAX_TERMS; ++terms) {
                for (int operation = ADDITION; operation <= DIVISION; ++operation) {
                    for (int draw = 0; draw < 10; ++draw, ++seed) {
                        std::srand(seed);
                        const Problem problem = drawDecimalProblem(level, places, operation, terms);
                        std::srand(seed);
                        const bool again =
                            drawDecimalProblem(level, places, operation, terms) == problem;
                        EXPECT_EQ(faultsOf(problem, level, places, operation, terms) +
                                      (again ? "" : "another draw on the same seed"),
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
        {"0.000001 X 0.000001 X 0.000001", MULTIPLICATION, false},
        {"999999999999.999999 + 0.000001", ADDITION, false},
        {"1000000000.0 X 1000000000.0", MULTIPLICATION, false},
    };
    for (const Case& c : cases) {
        Problem problem;
        const bool read = readRecordProblem(c.text, c.operation, problem);
        EXPECT_EQ(read, c.read) << c.text;
        if (read) {
            EXPECT_EQ(problem.recordText(), c.text);
        }
    }
}

}  // namespace
