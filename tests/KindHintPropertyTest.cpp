// Fraction and decimal problems as lessons draw them, over many seeds at every setting:
// hints that are worth the answer and never give it, no subtraction below zero, and a
// record line that reads back as the same problem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HintExpression.h"
#include "NumberKinds.h"
#include "RecordLine.h"

namespace {

using hint_expression::hintFaults;
using hint_expression::isAnswerItself;

// What is wrong with one drawn problem at a level, "" when nothing.
std::string faultsOf(const Problem& problem, int level) {
    const std::string hint = hintFaults(problem, hintLines(problem, 1), hintLines(problem, 2));
    if (!hint.empty()) return hint;
    if (problem.operation == SUBTRACTION && problem.answer.value.numerator < 0) {
        return "below zero";
    }
    RecordLine line;
    line.time = 1797000000;
    line.round = 1;
    line.question = 1;
    line.attempt = 1;
    line.level = level;
    line.hints = 2;
    line.problem = problem;
    line.given = problem.answerText();
    line.tenths = 42;
    std::string text = formatRecordLine(line);
    text.pop_back();  // the line end
    RecordLine back;
    if (!parseRecordLine(text, back)) return "record line not read: " + text;
    if (!(back.problem == problem)) return "record line read as another problem: " + text;
    return "";
}

TEST(KindHintPropertyTest, DrawnProblemsTeachWithoutGivingTheAnswerAndReadBack) {
    struct Setting {
        NumberKind kind;
        int places;
        std::vector<int> levels;
    };
    const Setting settings[] = {
        {NumberKind::Fraction, 1, {1, 2, 5, 9, 30, 1000}},
        {NumberKind::Decimal, 1, {1, 3, 10, 1000, 1000000}},
        {NumberKind::Decimal, 2, {1, 3, 10, 1000, 1000000}},
        {NumberKind::Decimal, 3, {1, 3, 10, 1000, 1000000}},
    };
    for (const Setting& setting : settings) {
        const ProblemKind& kind = kindOf(setting.kind);
        for (const int level : setting.levels) {
            for (int operation = ADDITION; operation <= DIVISION; ++operation) {
                for (int terms = MIN_TERMS; terms <= MAX_TERMS; ++terms) {
                    for (unsigned seed = 1; seed <= 25; ++seed) {
                        Draws draws(seed);
                        const Problem problem =
                            kind.draw(draws, level, setting.places, operation, terms);
                        EXPECT_EQ(faultsOf(problem, level), "")
                            << kind.name() << " places " << setting.places << " level " << level
                            << " seed " << seed << ": " << problem.text();
                    }
                }
            }
        }
    }
}

// The check itself: what the issue counts as the answer given away, and what not.
TEST(KindHintPropertyTest, TheAnswerItselfIsToldFromAStep) {
    struct Case {
        const char* expression;
        bool answer;
    };
    const Case cases[] = {
        {"5/4", true},
        {"1 1/4", true},
        {"1 + 1/4", true},
        {"31 + 0.03", true},
        {"31.03", true},
        {"3103/100", true},
        {"(5 X 1)/(4 X 1)", true},
        {"7 X 1", true},
        {"7 + 0", true},
        {"(3 + 2)/6", false},
        {"(5 X 1)/(3 X 3)", false},
        {"31 - 0.20 + 0.23", false},
        {"1 + 122.64 \xC3\xB7 168", false},
        {"8 X 3 X 0.01", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isAnswerItself(c.expression), c.answer) << c.expression;
}

// The check itself: a step that multiplies or divides by 1, and what only looks like one.
TEST(KindHintPropertyTest, AStepByOneIsToldFromOthers) {
    struct Case {
        const char* expression;
        bool byOne;
    };
    const Case cases[] = {
        {"93 + 0.4 \xC3\xB7 1", true},
        {"93.4 \xC3\xB7 1 \xC3\xB7 2", true},
        {"(5 X 1)/(3 X 3)", true},
        {"168 X 1 X 0.1", true},
        {"1 + 122.64 \xC3\xB7 168", false},
        {"2/3 X 1/4", false},
        {"8 X 1.5", false},
        {"1 X 24 X 0.1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hint_expression::timesOrOverOne(c.expression), c.byOne) << c.expression;
    }
}

}  // namespace
