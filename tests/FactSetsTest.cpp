// Sets of facts as teachers teach them: read from a list, what each holds of every
// operation, the order new facts come in, and practice's refusals of a set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FactSets.h"
#include "PracticeFacts.h"

namespace {

// The facts of operation a set holds, as "a,b" pairs in row order.
std::string heldOf(const FactChoice& choice, int operation) {
    // The walk goes by index, so the facts come out in the order Fact::at numbers them, and the
    // expected strings must list them in that same order. A space goes in only between two pairs,
    // so a set with no facts of the operation gives an empty string.
    std::string held;
    for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
        const Fact fact = Fact::at(operation, index);
        if (!choice.holds(fact)) continue;
        if (!held.empty()) held += " ";
        held += std::to_string(fact.a) + "," + std::to_string(fact.b);
    }
    return held;
}

// A refused list is recorded as a failure with its reason and an empty set stands in for it, so
// the caller's loop goes on to its other rows. EXPECT is used because a fatal ASSERT can only
// return from a void function.
FactChoice readOrEmpty(const std::string& text) {
    const Expected<FactChoice> read = readFactChoice(text);
    EXPECT_TRUE(read) << text << ": " << read.reason();
    return read ? *read : FactChoice{};
}

TEST(FactSetsTest, AListReadsIntoTheSameSetAsItIsWritten) {
    struct Case {
        const char* typed;
        const char* written;
    };
    // Numbers are written in ascending order, then doubles, then make10, whatever order they were
    // typed in, and a repeat such as 7,7 is written once.
    const Case cases[] = {
        {"2,5,10", "2,5,10"},
        {"10,2,5", "2,5,10"},
        {"1", "1"},
        {"doubles", "doubles"},
        {"make10,3", "3,make10"},
        {"7,7", "7"},
        {"doubles,make10,1", "1,doubles,make10"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(factChoiceText(readOrEmpty(c.typed)), c.written) << c.typed;
        // The written form must read back into an equal set: 10,2,5 is written as 2,5,10, and
        // reading that gives what 10,2,5 gave.
        EXPECT_EQ(readOrEmpty(factChoiceText(readOrEmpty(c.typed))), readOrEmpty(c.typed));
    }
}

TEST(FactSetsTest, AWordThatIsNoSetIsNamed) {
    struct Case {
        const char* typed;
        // The first word refused, just as typed, with its spaces and capitals: "2,5,11" gets past
        // 2 and 5 and names 11.
        const char* word;
    };
    const Case cases[] = {
        {"triples", "triples"},
        {"2,5,11", "11"},
        {"0", "0"},
        {"", ""},
        {"2,,5", ""},
        {"2,", ""},
        {"05", "05"},
        {"Doubles", "Doubles"},
        {" 2", " 2"},
        {"2.0", "2.0"},
        {"make 10", "make 10"},
        {"-1", "-1"},
    };
    for (const Case& c : cases) {
        const Expected<FactChoice> read = readFactChoice(c.typed);
        // The refused word can itself be empty, as between the commas of "2,,5" or after the comma
        // that ends "2,", so an empty reason does not show that a list was read. The refusal is
        // therefore checked first.
        ASSERT_FALSE(read) << c.typed;
        EXPECT_EQ(read.reason(), c.word) << c.typed;
        EXPECT_EQ(read.code(), ErrorCode::Invalid) << c.typed;
    }
}

TEST(FactSetsTest, ANumbersFactsAreThoseWithItAsAnOperandDivisorOrNumberTakenAway) {
    struct Case {
        const char* set;
        int operation;
        // A number's set has 19 facts of multiplication or addition: 10 by each operand, less the
        // one counted twice, such as 1,1. In division and subtraction only b counts, which leaves
        // 10.
        const char* held;
    };
    const Case cases[] = {
        {"1", MULTIPLICATION,
         "1,1 1,2 1,3 1,4 1,5 1,6 1,7 1,8 1,9 1,10 2,1 3,1 4,1 5,1 6,1 7,1 8,1 9,1 10,1"},
        {"10", ADDITION,
         "1,10 2,10 3,10 4,10 5,10 6,10 7,10 8,10 9,10 10,1 10,2 10,3 10,4 10,5 10,6 10,7 10,8 "
         "10,9 10,10"},
        // (a X 3) / 3 and (a + 3) - 3: the divisor, the number taken away.
        {"3", DIVISION, "1,3 2,3 3,3 4,3 5,3 6,3 7,3 8,3 9,3 10,3"},
        {"3", SUBTRACTION, "1,3 2,3 3,3 4,3 5,3 6,3 7,3 8,3 9,3 10,3"},
        {"doubles", ADDITION, "1,1 2,2 3,3 4,4 5,5 6,6 7,7 8,8 9,9 10,10"},
        // 2a - a is the fact (a, a); 10 - b is (10 - b, b).
        {"doubles", SUBTRACTION, "1,1 2,2 3,3 4,4 5,5 6,6 7,7 8,8 9,9 10,10"},
        {"make10", SUBTRACTION, "1,9 2,8 3,7 4,6 5,5 6,4 7,3 8,2 9,1"},
        {"make10", ADDITION, "1,9 2,8 3,7 4,6 5,5 6,4 7,3 8,2 9,1"},
        // Multiplication and division have no named sets.
        {"doubles", MULTIPLICATION, ""},
        {"make10", DIVISION, ""},
        {"2,doubles", DIVISION, "1,2 2,2 3,2 4,2 5,2 6,2 7,2 8,2 9,2 10,2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(heldOf(readOrEmpty(c.set), c.operation), c.held) << c.set << " " << c.operation;
    }
    EXPECT_EQ(heldOf(FactChoice{}, ADDITION), "") << "an empty set holds nothing";
}

TEST(FactSetsTest, NewFactsComeInTheOrderTeachersTeachThem) {
    // The rank of a fact: the first group it belongs to.
    struct Case {
        Fact fact;
        // A fact of two groups takes the lower rank: 10 X 1 is 0 as a fact of 1, though 10 X 7 is
        // 1, and 1 + 9 is 0, though 3 + 7, which also makes ten, is 3.
        int rank;
    };
    const Case cases[] = {
        {{MULTIPLICATION, 1, 7}, 0},
        {{MULTIPLICATION, 7, 1}, 0},
        {{MULTIPLICATION, 10, 1}, 0},
        {{MULTIPLICATION, 10, 7}, 1},
        {{MULTIPLICATION, 2, 9}, 2},
        {{MULTIPLICATION, 5, 9}, 3},
        {{MULTIPLICATION, 9, 7}, 4},
        {{MULTIPLICATION, 4, 4}, 5},
        {{MULTIPLICATION, 3, 3}, 5},
        {{MULTIPLICATION, 3, 8}, 6},
        {{MULTIPLICATION, 4, 7}, 7},
        {{MULTIPLICATION, 6, 7}, 8},
        {{MULTIPLICATION, 8, 7}, 9},
        {{MULTIPLICATION, 8, 8}, 5},
        {{MULTIPLICATION, 8, 6}, 8},
        // Division by its divisor: 9 / 3 is (3, 3), a square.
        {{DIVISION, 7, 10}, 1},
        {{DIVISION, 10, 7}, 9},
        {{DIVISION, 3, 3}, 5},
        {{ADDITION, 1, 9}, 0},
        {{ADDITION, 10, 6}, 1},
        {{ADDITION, 6, 6}, 2},
        {{ADDITION, 3, 7}, 3},
        {{ADDITION, 2, 9}, 4},
        {{ADDITION, 4, 5}, 5},
        {{ADDITION, 8, 7}, 5},
        {{ADDITION, 3, 9}, 6},
        // Subtraction by the number taken away: 6 - 5 is no fact of 1, 6 - 1 is.
        {{SUBTRACTION, 1, 5}, 6},
        {{SUBTRACTION, 5, 1}, 0},
        {{SUBTRACTION, 5, 5}, 2},
        {{SUBTRACTION, 4, 5}, 5},
        {{SUBTRACTION, 3, 7}, 3},
        {{SUBTRACTION, 9, 2}, 4},
        {{SUBTRACTION, 2, 9}, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(teachingRank(c.fact), c.rank)
            << c.fact.operation << ": " << c.fact.a << ", " << c.fact.b;
    }
}

TEST(FactSetsTest, PracticeRefusesASetOfFactsTheOperationLacks) {
    struct Case {
        const char* typed;
        // With no operation given only the words themselves are checked, so doubles passes with
        // nullopt and is refused for multiplication.
        std::optional<int> type;
        const char* reason;  // "" when it reads
    };
    const Case cases[] = {
        {"triples", std::nullopt, "'triples' is not a set (numbers 1 to 10, doubles, make10)"},
        {"2,x", ADDITION, "'x' is not a set (numbers 1 to 10, doubles, make10)"},
        {"doubles", MULTIPLICATION,
         "'doubles' is not a set of multiplication facts (numbers 1 to 10)"},
        {"3,make10", DIVISION, "'make10' is not a set of division facts (numbers 1 to 10)"},
        {"2", MIXED_TYPE, "a set is of one operation's facts, and mixed operations have none"},
        {"doubles", std::nullopt, ""},
        {"doubles,make10", SUBTRACTION, ""},
        {"2,5,10", MULTIPLICATION, ""},
    };
    for (const Case& c : cases) {
        const Expected<FactChoice> read = practiceFactChoice(c.typed, c.type);
        EXPECT_EQ(read.reason(), c.reason) << c.typed;
        // Fails only for a refusal with another code; a list that reads passes, and its code is
        // not asked for.
        EXPECT_EQ(!read && read.code() != ErrorCode::Invalid, false) << c.typed;
    }
}

}  // namespace
