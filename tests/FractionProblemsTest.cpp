#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ExactOracle.h"
#include "FractionProblems.h"
#include "NumberKinds.h"
#include "Problem.h"

namespace {

using Status = TypedAnswer::Status;

// The problem a record cell holds, settled; nothing when the cell is refused.
std::optional<Problem> recorded(std::string_view text, int operation) {
    Problem problem;
    if (!readRecordProblem(text, operation, problem)) return std::nullopt;
    return problem;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + separator.size());
    }
}

// Whether every run of digits in text is a count within the bound.
bool countsWithinBound(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::int64_t n = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), n);
        if (error != std::errc() || n > FRACTION_BOUND) return false;
        i = static_cast<std::size_t>(end - text.data());
    }
    return true;
}

struct TypedCase {
    const char* problem;  // as the record writes it
    int operation;
    const char* line;
    Status status;
    bool right;
    bool noted;        // judged with a note: equal, not in lowest terms
    const char* text;  // as the record keeps the line; nullptr when no answer
};

TEST(FractionProblemsTest, TypedAnswersAreReadAndJudged) {
    const TypedCase cases[] = {
        {"3/4 + 1/2 + 1/2", ADDITION, "7/4", Status::Answer, true, false, "7/4"},
        {"3/4 + 1/2 + 1/2", ADDITION, "1 3/4", Status::Answer, true, false, "1 3/4"},
        {"3/4 + 1/2 + 1/2", ADDITION, "  7  /  4 ", Status::Answer, true, false, "7 / 4"},
        {"3/4 + 1/2 + 1/2", ADDITION, "1\t 3/ 4\r", Status::Answer, true, false, "1 3/ 4"},
        {"3/4 + 1/2 + 1/2", ADDITION, "14/8", Status::Answer, false, true, "14/8"},
        {"3/4 + 1/2 + 1/2", ADDITION, "1 6/8", Status::Answer, false, true, "1 6/8"},
        {"3/4 + 1/2 + 1/2", ADDITION, "7/5", Status::Answer, false, false, "7/5"},
        {"3/4 + 1/2 + 1/2", ADDITION, "-7/4", Status::Answer, false, false, "-7/4"},
        {"3/4 + 1/2 + 1/2", ADDITION, "seven/4", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "1/0", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "3/", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "/4", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "1 2", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "1/2 1/3", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "7/4 7/4", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "7/4/1", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "1,75", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "7/4,", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "1.75", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "07/4", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "- 7/4", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "1 -3/4", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "+7/4", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "7000000/4", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "   ", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "-1000000", Status::Stop, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, " -100000 ", Status::Skip, false, false, nullptr},
        {"1/2 + 1/2 + 1/2 + 1/2", ADDITION, "2", Status::Answer, true, false, "2"},
        {"1/2 + 1/2 + 1/2 + 1/2", ADDITION, "2/1", Status::Answer, false, true, "2/1"},
        {"1/2 + 1/2 + 1/2 + 1/2", ADDITION, "4/2", Status::Answer, false, true, "4/2"},
        {"1/2 + 1/2 + 1/2 + 1/2", ADDITION, "1 2/2", Status::Answer, false, true, "1 2/2"},
        {"1/2 + 1/2 + 1/2 + 1/2", ADDITION, "-2", Status::Answer, false, false, "-2"},
        {"3/4 + 3/4 + 3/4", ADDITION, "1 5/4", Status::Answer, false, true, "1 5/4"},
        {"3/4 + 3/4 + 3/4", ADDITION, "2 1/4", Status::Answer, true, false, "2 1/4"},
        {"1/4 - 3/4", SUBTRACTION, "-1/2", Status::Answer, true, false, "-1/2"},
        {"1/4 - 3/4", SUBTRACTION, "-2/4", Status::Answer, false, true, "-2/4"},
        {"1/4 - 3/4", SUBTRACTION, "0 -1/2", Status::Unreadable, false, false, nullptr},
        {"1/4 - 3/4", SUBTRACTION, "-0 1/2", Status::Answer, false, true, "-0 1/2"},
        {"1/4 - 3/4", SUBTRACTION, "1/2", Status::Answer, false, false, "1/2"},
        {"1/4 - 1/2 - 1/2 - 1/2 - 1/2", SUBTRACTION, "-1 3/4", Status::Answer, true, false,
         "-1 3/4"},
        {"1/4 - 1/2 - 1/2 - 1/2 - 1/2", SUBTRACTION, "-7/4", Status::Answer, true, false, "-7/4"},
        {"1/4 - 1/2 - 1/2 - 1/2 - 1/2", SUBTRACTION, "-1 6/8", Status::Answer, false, true,
         "-1 6/8"},
        {"1/2 - 1/2", SUBTRACTION, "0", Status::Answer, true, false, "0"},
        {"1/2 - 1/2", SUBTRACTION, "0/2", Status::Answer, false, true, "0/2"},
        {"2/3 / 4/5", DIVISION, "5/6", Status::Answer, true, false, "5/6"},
        {"2/3 / 4/5", DIVISION, "10/12", Status::Answer, false, true, "10/12"},
    };
    for (const TypedCase& c : cases) {
        const std::string row = std::string(c.problem) + " <- \"" + c.line + "\"";
        const std::optional<Problem> problem = recorded(c.problem, c.operation);
        ASSERT_TRUE(problem) << row;
        const TypedAnswer typed = problem->readTyped(c.line);
        std::string note = "stale";
        EXPECT_EQ(typed.status, c.status) << row;
        EXPECT_EQ(problem->judge(typed, note), c.right) << row;
        EXPECT_EQ(!note.empty(), c.noted) << row;
        if (c.text != nullptr) {
            EXPECT_EQ(typed.text, c.text) << row;
        }
    }
}

TEST(FractionProblemsTest, TypedValueIsKeptAsTyped) {
    struct Case {
        const char* line;
        std::int64_t numerator, denominator;
    };
    const Case cases[] = {
        {"6/8", 6, 8}, {"1 1/2", 3, 2}, {"-1 1/2", -3, 2}, {"-3", -3, 1}, {"0", 0, 1},
    };
    for (const Case& c : cases) {
        const TypedAnswer typed = readTypedFraction(c.line);
        EXPECT_EQ(typed.value, (Number{c.numerator, c.denominator, 0})) << c.line;
    }
}

struct HintCase {
    const char* problem;  // as the record writes it
    int operation;
    const char* standard;
    const char* extra;
};

TEST(FractionProblemsTest, HintsShowEveryStep) {
    const HintCase cases[] = {
        {"1/2 + 1/2", ADDITION, "hint: 1/2 + 1/2 = (1 + 1)/2", "Extra hint: = 2/2 = 1"},
        {"1/4 + 1/6", ADDITION, "hint: 1/4 + 1/6 = 3/12 + 2/12", "Extra hint: = 5/12"},
        {"5/6 - 1/3", SUBTRACTION, "hint: 5/6 - 1/3 = 5/6 - 2/6", "Extra hint: = 3/6 = 1/2"},
        {"2/3 X 9/10", MULTIPLICATION, "hint: 2/3 X 9/10 = (2 X 9)/(3 X 10)",
         "Extra hint: = 18/30 = 3/5"},
        {"2/3 / 4/5", DIVISION, "hint: 2/3 ÷ 4/5 = 2/3 X 5/4", "Extra hint: = 10/12 = 5/6"},
        {"3/4 + 1/2 + 1/2", ADDITION, "hint: 3/4 + 1/2 + 1/2 = 3/4 + 2/4 + 2/4",
         "Extra hint: = 7/4 = 1 3/4"},
        {"1/4 + 1/2", ADDITION, "hint: 1/4 + 1/2 = 1/4 + 2/4", "Extra hint: = 3/4"},
        {"1/4 - 3/4", SUBTRACTION, "hint: 1/4 - 3/4 = (1 - 3)/4", "Extra hint: = -2/4 = -1/2"},
        {"1/2 - 1/2", SUBTRACTION, "hint: 1/2 - 1/2 = (1 - 1)/2", "Extra hint: = 0/2 = 0"},
        {"1/4 - 1/2 - 1/2 - 1/2 - 1/2", SUBTRACTION,
         "hint: 1/4 - 1/2 - 1/2 - 1/2 - 1/2 = 1/4 - 2/4 - 2/4 - 2/4 - 2/4",
         "Extra hint: = -7/4 = -1 3/4"},
        {"1/2 X 2/3 X 3/4", MULTIPLICATION, "hint: 1/2 X 2/3 X 3/4 = (1 X 2 X 3)/(2 X 3 X 4)",
         "Extra hint: = 6/24 = 1/4"},
        {"1/2 / 1/3 / 3/4", DIVISION, "hint: 1/2 ÷ 1/3 ÷ 3/4 = 1/2 X 3/1 X 4/3",
         "Extra hint: = 12/6 = 2"},
        {"5/6 / 1/3", DIVISION, "hint: 5/6 ÷ 1/3 = 5/6 X 3/1", "Extra hint: = 15/6 = 5/2 = 2 1/2"},
    };
    for (const HintCase& c : cases) {
        const std::optional<Problem> problem = recorded(c.problem, c.operation);
        ASSERT_TRUE(problem) << c.problem;
        EXPECT_EQ(fractionHintLines(*problem, 0), std::vector<std::string>{}) << c.problem;
        EXPECT_EQ(fractionHintLines(*problem, 1), std::vector<std::string>{c.standard})
            << c.problem;
        EXPECT_EQ(fractionHintLines(*problem, 2), (std::vector<std::string>{c.standard, c.extra}))
            << c.problem;
    }
}

// Checks one hint line: its label, then parts joined by " = ", each worth the answer, no
// part the same as the one before; returns the parts.
std::vector<std::string_view> checkHintLine(std::string_view line, std::string_view label,
                                            const Exact& answer, const std::string& row) {
    EXPECT_EQ(line.substr(0, label.size()), label) << row;
    line.remove_prefix(std::min(label.size(), line.size()));
    line = line.substr(0, line.find("; "));  // words after the working
    const std::vector<std::string_view> parts = split(line, " = ");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(exactValue(parts[i]), answer) << row << ": \"" << parts[i] << "\" in " << line;
        if (i > 0) {
            EXPECT_NE(parts[i], parts[i - 1]) << row << ": " << line;
        }
    }
    return parts;
}

TEST(FractionProblemsTest, DrawnProblemsAreRightAndStayWithinTheBound) {
    for (const int level : {1, 3, 9, 99, 1000}) {
        for (int operation = ADDITION; operation <= DIVISION; ++operation) {
            for (int terms = MIN_TERMS; terms <= MAX_TERMS; ++terms) {
                for (unsigned seed = 1; seed <= 20; ++seed) {
                    std::srand(seed);
                    const Problem problem = drawFractionProblem(level, operation, terms);
                    const std::string row = "level " + std::to_string(level) + " " +
                                            std::string(operationName(operation)) + " of " +
                                            std::to_string(terms) + " seed " +
                                            std::to_string(seed) + ": " + problem.text();
                    ASSERT_EQ(problem.kind, &fractions()) << row;
                    ASSERT_EQ(problem.operation, operation) << row;
                    ASSERT_EQ(problem.terms(), terms) << row;
                    for (const Number& operand : problem.operands) {
                        EXPECT_TRUE(operand.places == 0 && operand.denominator >= 2 &&
                                    operand.denominator <= level + 1 && operand.numerator >= 1 &&
                                    operand.numerator < operand.denominator &&
                                    std::gcd(operand.numerator, operand.denominator) == 1)
                            << row;
                    }

                    const Exact exact = exactValue(problem.text());
                    ASSERT_TRUE(exact.known) << row;
                    EXPECT_EQ(problem.answer, (Answer{{exact.num, exact.den, 0}, 0})) << row;

                    const std::vector<std::string> lines = fractionHintLines(problem, 2);
                    ASSERT_EQ(lines.size(), 2u) << row;
                    EXPECT_EQ(fractionHintLines(problem, 1), std::vector<std::string>{lines[0]})
                        << row;
                    for (const std::string& text :
                         {problem.text(), problem.answerText(), lines[0], lines[1]}) {
                        EXPECT_TRUE(countsWithinBound(text)) << row << ": " << text;
                    }
                    const std::vector<std::string_view> first =
                        checkHintLine(lines[0], "hint: ", exact, row);
                    ASSERT_FALSE(first.empty()) << row;
                    EXPECT_EQ(first[0], problem.text()) << row;
                    const std::vector<std::string_view> later =
                        checkHintLine(lines[1], "Extra hint: = ", exact, row);
                    const bool mixed =
                        exact.den > 1 && (exact.num > exact.den || -exact.num > exact.den);
                    ASSERT_GE(later.size(), mixed ? 2u : 1u) << row;
                    EXPECT_EQ(later[later.size() - (mixed ? 2 : 1)], problem.answerText()) << row;

                    Problem read;
                    EXPECT_TRUE(readRecordProblem(problem.recordText(), operation, read)) << row;
                    EXPECT_EQ(read, problem) << row;
                }
            }
        }
    }
}

TEST(FractionProblemsTest, LevelsReachEveryDenominatorOfTheirRange) {
    for (const int level : {1, 3, 9}) {
        std::vector<bool> seen(static_cast<std::size_t>(level) + 2, false);
        std::srand(7);
        for (int draw = 0; draw < 100; ++draw) {
            for (const Number& operand : drawFractionProblem(level, ADDITION, 2).operands) {
                if (operand.denominator <= level + 1) {
                    seen[static_cast<std::size_t>(operand.denominator)] = true;
                }
            }
        }
        for (int denominator = 2; denominator <= level + 1; ++denominator) {
            EXPECT_TRUE(seen[static_cast<std::size_t>(denominator)])
                << "level " << level << " denominator " << denominator;
        }
    }
}

TEST(FractionProblemsTest, RecordCellsAreReadOnlyAsWritten) {
    struct Case {
        const char* text;
        int operation;
        bool read;
    };
    const Case cases[] = {
        {"1/2 + 1/3", ADDITION, true},
        {"2/3 / 4/5", DIVISION, true},
        {"2/3 X 4/5", MULTIPLICATION, true},
        {"1/1000 X 1/1000", MULTIPLICATION, true},
        {"1/1000 X 1/1001", MULTIPLICATION, false},
        {"1/997 + 1/998 + 1/999", ADDITION, false},
        {"2/4 + 1/3", ADDITION, false},
        {"0/3 + 1/2", ADDITION, false},
        {"3/2 + 1/3", ADDITION, false},
        {"1/1 + 1/2", ADDITION, false},
        {"1 + 1/2", ADDITION, false},
        {"1/2 + 1/1002", ADDITION, false},
        {"1 / 2 + 1/3", ADDITION, false},
        {"1/2 +  1/3", ADDITION, false},
        {"1/2 + 1/3 ", ADDITION, false},
        {"01/2 + 1/3", ADDITION, false},
        {"1/02 + 1/3", ADDITION, false},
        {"1/2 + -1/3", ADDITION, false},
        {"1/2 + 1/3", SUBTRACTION, false},
        {"1/2 ÷ 1/3", DIVISION, false},
        {"1/2", ADDITION, false},
        {"1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2", ADDITION, false},
    };
    for (const Case& c : cases) {
        const std::optional<Problem> problem = recorded(c.text, c.operation);
        EXPECT_EQ(problem.has_value(), c.read) << c.text;
        if (problem) {
            EXPECT_EQ(problem->recordText(), c.text) << c.text;
        }
    }
}

}  // namespace
