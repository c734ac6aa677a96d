// Facts in the problem model: which whole-number problems are facts, the problem of
// each fact, the level that poses them all, and typed whole answers read from a line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DecimalProblems.h"
#include "FractionProblems.h"
#include "NumberKinds.h"
#include "Problem.h"
#include "WholeProblems.h"

namespace {

// The whole-number problem of these operands; a row that is none is a fault of the table.
Problem whole(int operation, const std::vector<int>& operands) {
    const std::optional<Problem> problem = wholeProblem(operation, operands);
    if (!problem) {
        // Records the failure and carries on. FAIL would return without a value, which a function
        // returning a Problem cannot do.
        ADD_FAILURE() << "no problem of operation " << operation;
        // A problem without operands lets the rest of the table be built and checked after the
        // failure.
        return Problem{&wholeNumbers(), operation, {}, {}};
    }
    return *problem;
}

// A problem of kind written as the record writes it.
Problem recorded(const ProblemKind& kind, const char* text, int operation) {
    // Used for fractions and decimals, which wholeProblem does not build. If the text is refused,
    // the failure is recorded and the problem is returned as the read left it.
    Problem problem;
    if (!Problem::readRecord(kind, text, operation, problem)) {
        ADD_FAILURE() << "not a problem of " << kind.name() << ": " << text;
    }
    return problem;
}

// Comparing texts makes a failure readable and covers the case of no fact as well. The operation
// is part of the text, so 7 and 8 under division do not pass for 7 and 8 under multiplication.
std::string factText(const std::optional<Fact>& fact) {
    if (!fact) return "no fact";
    return "{" + std::to_string(fact->operation) + ", " + std::to_string(fact->a) + ", " +
           std::to_string(fact->b) + "}";
}

// A fact is named by a and b, each from 1 to 10, and not by the operands. For 15 - 8 the first
// operand is a + b, so a is 7; 19 - 8 would need a = 11 and is no fact. Other kinds of number give
// none, even when a sum such as 1.5 + 2.5 comes out whole.
TEST(FactsTest, WholeProblemsOfTwoTermsInTheFormOfAFactAreFacts) {
    struct Case {
        Problem problem;
        std::optional<Fact> fact;
    };
    const Case cases[] = {
        {whole(MULTIPLICATION, {7, 8}), Fact{MULTIPLICATION, 7, 8}},
        {whole(SUBTRACTION, {15, 8}), Fact{SUBTRACTION, 7, 8}},  // (a + b) - b
        {whole(DIVISION, {56, 8}), Fact{DIVISION, 7, 8}},        // (a X b) / b
        {whole(ADDITION, {10, 10}), Fact{ADDITION, 10, 10}},
        {whole(ADDITION, {1, 1}), Fact{ADDITION, 1, 1}},
        {whole(DIVISION, {57, 8}), std::nullopt},  // not exact
        {whole(MULTIPLICATION, {7, 11}), std::nullopt},
        {whole(ADDITION, {11, 1}), std::nullopt},
        {whole(SUBTRACTION, {8, 8}), std::nullopt},   // a = 0
        {whole(SUBTRACTION, {19, 8}), std::nullopt},  // a = 11
        {whole(DIVISION, {8, 80}), std::nullopt},     // a = 0
        {whole(ADDITION, {1, 2, 3}), std::nullopt},
        {whole(MULTIPLICATION, {7, 8, 1}), std::nullopt},
        {recorded(fractions(), "1/2 + 1/3", ADDITION), std::nullopt},
        {recorded(fractions(), "1/2 X 1/3", MULTIPLICATION), std::nullopt},
        {recorded(decimals(), "0.7 X 8", MULTIPLICATION), std::nullopt},
        {recorded(decimals(), "1.5 + 2.5", ADDITION), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(factText(c.problem.fact()), factText(c.fact)) << c.problem.text();
    }
}

TEST(FactsTest, OnlyWholeNumbersHaveFacts) {
    for (const ProblemKind* kind : numberKinds()) {
        // Kinds are told apart by address, so wholeNumbers must return the same object that
        // numberKinds lists.
        const bool isWhole = kind == &wholeNumbers();
        EXPECT_EQ(kind->hasFacts(), isWhole) << kind->name();
        EXPECT_EQ(kind->factProblem(Fact{MULTIPLICATION, 7, 8}).has_value(), isWhole)
            << kind->name();
        // Level 0 stands for a kind without facts; the whole numbers pose their multiplication
        // facts from level 1.
        EXPECT_EQ(kind->factLevel(MULTIPLICATION), isWhole ? 1 : 0) << kind->name();
    }
}

// Goes from index to fact to problem and back to the fact. A fact that changed on the way would
// have its answers counted under another one. The last check asks whether practice at the fact
// level could draw that problem.
TEST(FactsTest, EveryFactRoundTripsAndItsLevelPosesIt) {
    const ProblemKind& kind = wholeNumbers();
    // Relies on the four operations being consecutive integers from ADDITION to DIVISION.
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        const int level = kind.factLevel(operation);
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            const Fact fact = Fact::at(operation, index);
            ASSERT_EQ(fact.index(), index);
            const std::optional<Problem> problem = kind.factProblem(fact);
            // Fatal, because the checks below dereference the problem.
            ASSERT_TRUE(problem) << factText(fact);
            EXPECT_EQ(problem->terms(), 2) << factText(fact);
            EXPECT_EQ(factText(problem->fact()), factText(fact)) << problem->text();
            EXPECT_TRUE(kind.couldDraw(*problem, level)) << problem->text() << " at " << level;
        }
    }
}

// Being high enough is covered by the round trip test; this one shows that the level is not higher
// than needed, by finding a fact that the level below cannot draw.
TEST(FactsTest, FactLevelIsTheLowestThatPosesEveryFact) {
    const ProblemKind& kind = wholeNumbers();
    struct Case {
        int operation;
        int level;
    };
    const Case cases[] = {{ADDITION, 1}, {SUBTRACTION, 2}, {MULTIPLICATION, 1}, {DIVISION, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(kind.factLevel(c.operation), c.level) << operationName(c.operation);
        // Level 1 is the lowest, so there is nothing below it to try.
        if (c.level == 1) continue;
        bool allBelow = true;
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            const std::optional<Problem> problem = kind.factProblem(Fact::at(c.operation, index));
            // One such fact settles it. A fact without a problem is passed over, so it cannot pose
            // as the proof.
            if (problem && !kind.couldDraw(*problem, c.level - 1)) allBelow = false;
        }
        EXPECT_FALSE(allBelow) << operationName(c.operation) << " at " << c.level - 1;
    }
}

// 7 times 14 is 98, which leaves 2 of 100 and gives "14 r 2". 56 / 8 leaves 0, and then the
// remainder is dropped from the text.
TEST(FactsTest, ShownAnswerGivesARemainderOnlyWhenThereIsOne) {
    struct Case {
        Problem problem;
        const char* shown;
    };
    const Case cases[] = {
        {whole(DIVISION, {56, 8}), "7"},
        {whole(DIVISION, {100, 7}), "14 r 2"},
        {whole(MULTIPLICATION, {7, 8}), "56"},
        {whole(SUBTRACTION, {15, 8}), "7"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.problem.shownAnswer(), c.shown) << c.problem.text();
}

// How a typed line ends: "right", "wrong", "unreadable", "stop" or "skip".
std::string outcomeOf(const Problem& problem, const std::string& line) {
    // Reading and judging are separate steps: stop, skip and unreadable lines return before judge
    // is called.
    const TypedAnswer typed = problem.readTyped(line);
    switch (typed.status) {
        case TypedAnswer::Status::Stop:
            return "stop";
        case TypedAnswer::Status::Skip:
            return "skip";
        case TypedAnswer::Status::Unreadable:
            return "unreadable";
        case TypedAnswer::Status::Answer:
            break;
    }
    std::string note;
    const bool right = problem.judge(typed, note);
    // Whole answers have only one form to accept, so judge must leave the note empty whether right
    // or wrong.
    EXPECT_EQ(note, "") << problem.text() << " <- " << line;
    return right ? "right" : "wrong";
}

// Division takes a remainder with or without r; a missing one counts as 0, so "7" is right for 56
// / 8 and "14" is wrong for 100 / 7. A product takes one number only, so even "56 0" is
// unreadable. Stop and skip are recognised by the value of the number, so leading zeros do not
// hide them.
TEST(FactsTest, TypedWholeAnswersAreReadFromALine) {
    const Problem exact = whole(DIVISION, {56, 8});
    const Problem withRest = whole(DIVISION, {100, 7});
    const Problem product = whole(MULTIPLICATION, {7, 8});
    struct Case {
        // A reference, so the problems above must outlive the table.
        const Problem& problem;
        const char* line;
        const char* outcome;
    };
    // 4294967352 is 2 to the power 32 plus 56. Cut down to 32 bits it would become 56 and be
    // judged right, so it has to be refused as unreadable.
    const Case cases[] = {
        {exact, "7", "right"},
        {exact, "7 0", "right"},
        {exact, "7 r 0", "right"},
        {exact, " 7\t0 ", "right"},
        {exact, "7 1", "wrong"},
        {exact, "8", "wrong"},
        {exact, "7 0 0", "unreadable"},
        {exact, "7 r", "unreadable"},
        {exact, "x", "unreadable"},
        {exact, "", "unreadable"},
        {exact, "-1000000", "stop"},
        {exact, "-1000000 3", "stop"},
        {exact, "-100000", "skip"},
        {withRest, "14 2", "right"},
        {withRest, "14 r 2", "right"},
        {withRest, "14 R 2", "right"},
        {withRest, "14", "wrong"},
        {withRest, "14 3", "wrong"},
        {withRest, "15 2", "wrong"},
        {product, "56", "right"},
        {product, "57", "wrong"},
        {product, "56 0", "unreadable"},
        {product, "56 r 0", "unreadable"},
        {product, "-1000000", "stop"},
        {product, "-100000", "skip"},
        // Signs and leading zeros as the lesson reads a number at its prompt.
        {product, "+56", "right"},
        {product, "056", "right"},
        {product, "+0056", "right"},
        {product, "+57", "wrong"},
        {product, "++56", "unreadable"},
        {product, "+-56", "unreadable"},
        {product, "+", "unreadable"},
        {product, "5 6", "unreadable"},
        {product, "56.0", "unreadable"},
        {product, "4294967352", "unreadable"},  // 56 beyond the int range
        {product, "-01000000", "stop"},
        {product, "-0100000", "skip"},
        {exact, "+7 r 00", "right"},
        {exact, "07 +0", "right"},
        {withRest, "014 +2", "right"},
        {withRest, "14 -2", "wrong"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcomeOf(c.problem, c.line), c.outcome)
            << c.problem.text() << " <- \"" << c.line << "\"";
    }
}

}  // namespace
