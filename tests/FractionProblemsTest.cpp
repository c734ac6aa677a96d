/*
 * Checks fraction problems from the draw or the record cell through to the judged answer and the
 * hints. Most tables start from a cell as the record writes it: recorded turns it into a Problem,
 * which then reads and judges a typed line or gives its hints. Drawn problems go the other way:
 * they come from a seed, are compared with an exact value worked out separately from their text,
 * and are then written as a cell and read back. The tests share no state, and their messages name
 * the row that failed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ExactOracle.h"
#include "FractionProblems.h"
#include "HintExpression.h"
#include "HintText.h"
#include "NumberKinds.h"
#include "Problem.h"

namespace {

using Status = TypedAnswer::Status;

// The problem a record cell holds, settled; nothing when the cell is refused.
std::optional<Problem> recorded(std::string_view text, int operation) {
    // The problem is handed out only when the read succeeds, so whatever a refused read left in it
    // is dropped.
    Problem problem;
    if (!readRecordProblem(text, operation, problem)) return std::nullopt;
    return problem;
}

// Whether every run of digits in text is a count within the bound.
bool countsWithinBound(std::string_view text) {
    // The loop header has no step because each branch moves i itself: by one past a character that
    // is no digit, or past a whole run of digits. Signs are skipped like other characters, so only
    // the size of a number is tested.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::int64_t n = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), n);
        // A run too long for 64 bits comes back as an error and counts as over the bound. Because
        // the run starts at a digit, from_chars takes at least one character, so the loop moves
        // on.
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
    // What judge returns. It is false for an equal amount in another form too: 14/8 for 7/4 is not
    // right, but it is noted.
    bool right;
    bool noted;        // judged with a note: equal, not in lowest terms
    const char* text;  // as the record keeps the line; nullptr when no answer
};

TEST(FractionProblemsTest, TypedAnswersAreReadAndJudged) {
    // The first problem comes to 3/4 + 2/4 + 2/4 = 7/4. Space around a line is dropped and a run
    // of spaces or tabs within it becomes one space in the kept text, while a sign must touch its
    // number. The long rows mark the edge of what can be read: a whole part of 18 digits is an
    // answer, a top of 19 digits is unreadable.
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
        {"3/4 + 1/2 + 1/2", ADDITION, "+7/4", Status::Answer, true, false, "+7/4"},
        {"3/4 + 1/2 + 1/2", ADDITION, "+ 7/4", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "+-7/4", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "7000000/4000000", Status::Answer, false, true,
         "7000000/4000000"},
        {"3/4 + 1/2 + 1/2", ADDITION, "1000000000000000000/4", Status::Unreadable, false, false,
         nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "999999999999999999 1/2", Status::Answer, false, false,
         "999999999999999999 1/2"},
        {"3/4 + 1/2 + 1/2", ADDITION, "   ", Status::Unreadable, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, "-1000000", Status::Stop, false, false, nullptr},
        {"3/4 + 1/2 + 1/2", ADDITION, " -100000 ", Status::Skip, false, false, nullptr},
        {"1/2 + 1/2 + 1/2 + 1/2", ADDITION, "2", Status::Answer, true, false, "2"},
        {"1/2 + 1/2 + 1/2 + 1/2", ADDITION, "2/1", Status::Answer, false, true, "2/1"},
        {"1/2 + 1/2 + 1/2 + 1/2", ADDITION, "1 2/2", Status::Answer, false, true, "1 2/2"},
        {"1/2 + 1/2 + 1/2 + 1/2", ADDITION, "-2", Status::Answer, false, false, "-2"},
        {"3/4 + 3/4 + 3/4", ADDITION, "2 1/4", Status::Answer, true, false, "2 1/4"},
        {"1 1/4 - 3/4", SUBTRACTION, "1/2", Status::Answer, true, false, "1/2"},
        {"1 1/4 - 3/4", SUBTRACTION, "-1/2", Status::Answer, false, false, "-1/2"},
        {"1 1/4 - 3/4", SUBTRACTION, "0 -1/2", Status::Unreadable, false, false, nullptr},
        {"1/2 - 1/2", SUBTRACTION, "0", Status::Answer, true, false, "0"},
        {"1/2 - 1/2", SUBTRACTION, "0/2", Status::Answer, false, true, "0/2"},
        {"2/3 / 4/5", DIVISION, "5/6", Status::Answer, true, false, "5/6"},
        {"2/3 / 4/5", DIVISION, "10/12", Status::Answer, false, true, "10/12"},
    };
    for (const TypedCase& c : cases) {
        const std::string row = std::string(c.problem) + " <- \"" + c.line + "\"";
        const std::optional<Problem> problem = recorded(c.problem, c.operation);
        // Fatal, because the lines below dereference the problem.
        ASSERT_TRUE(problem) << row;
        const TypedAnswer typed = problem->readTyped(c.line);
        // The note starts out filled, so judge must clear it when it has nothing to say; a note
        // left untouched would count as given in the check below.
        std::string note = "stale";
        EXPECT_EQ(typed.status, c.status) << row;
        EXPECT_EQ(problem->judge(typed, note), c.right) << row;
        EXPECT_EQ(!note.empty(), c.noted) << row;
        // Rows without an answer give no text, and what typed.text then holds is left unchecked.
        if (c.text != nullptr) {
            EXPECT_EQ(typed.text, c.text) << row;
        }
    }
}

TEST(FractionProblemsTest, TypedValueIsKeptAsTyped) {
    struct Case {
        const char* line;
        // The sign covers the whole mixed number, so -1 1/2 is -(1 X 2 + 1) = -3 over 2. Nothing
        // is reduced at this point: 1 2/4 stays 6 over 4, which is how a form not in lowest terms
        // can still be told from 3/2.
        std::int64_t numerator, denominator;
    };
    // In the last row the top as typed would be 100 X 10^17 + 5 X 10^16, about 1.005 X 10^19,
    // while 64 signed bits end near 9.22 X 10^18. The value is therefore expected as 201/2.
    const Case cases[] = {
        {"6/8", 6, 8},
        {"1 1/2", 3, 2},
        {"1 2/4", 6, 4},
        {"-1 1/2", -3, 2},
        {"+3", 3, 1},
        {"-3", -3, 1},
        {"0", 0, 1},
        // Past 64 bits as typed, a mixed number is kept in lower terms.
        {"100 50000000000000000/100000000000000000", 201, 2},
    };
    for (const Case& c : cases) {
        const TypedAnswer typed = readTypedFraction(c.line);
        EXPECT_EQ(typed.value, (Number{c.numerator, c.denominator, 0})) << c.line;
    }
}

TEST(FractionProblemsTest, ARightAmountInAnotherFormGetsItsFirstFault) {
    struct Case {
        const char* problem;  // as the record writes it
        int operation;
        const char* line;
        const char* note;  // "" for a right answer
    };
    // One note is given even where two faults apply, and the rows fix which comes first. 4/2 is
    // told to be a whole number before lowest terms are mentioned, 0 6/16 is told to lose its 0
    // although 6/16 can still be reduced, and 1 10/8 is told about lowest terms before its
    // fraction above 1. The last sum is 295262/218920 = 147631/109460, and 21258864/15762240 is
    // that with both parts multiplied by 144.
    const Case cases[] = {
        {"1/2 + 1/2", ADDITION, "1/1",
         "That is the right amount, but write it as a whole number.\n"},
        {"1/2 + 1/2 + 1/2 + 1/2", ADDITION, "4/2",
         "That is the right amount, but write it as a whole number.\n"},
        {"1/2 + 1/2 + 1/2 + 1/2", ADDITION, "1 2/2",
         "That is the right amount, but write it as a whole number.\n"},
        {"1/8 + 1/4", ADDITION, "0 3/8",
         "That is the right amount, but write it as 3/8, without the 0.\n"},
        {"1/8 + 1/4", ADDITION, "0 6/16",
         "That is the right amount, but write it as 6/16, without the 0.\n"},
        {"1/8 + 1/4", ADDITION, "6/16", "That is the right amount, but not in lowest terms.\n"},
        {"1/8 + 1/4", ADDITION, "0 300000000000000/800000000000000",
         "That is the right amount, but write it without the 0.\n"},
        {"1/8 + 1/4", ADDITION, "+3/8", ""},
        {"3/4 + 3/4 + 3/4", ADDITION, "1 5/4",
         "That is the right amount, but in a mixed number the fraction is below 1.\n"},
        {"3/4 + 3/4 + 3/4", ADDITION, "1 10/8",
         "That is the right amount, but not in lowest terms.\n"},
        {"3/4 + 3/4 + 3/4", ADDITION, "9/4", ""},
        {"141/260 + 679/842", ADDITION, "21258864/15762240",
         "That is the right amount, but not in lowest terms.\n"},
        {"141/260 + 679/842", ADDITION, "147631/109460", ""},
        {"141/260 + 679/842", ADDITION, "1 38171/109460", ""},
    };
    for (const Case& c : cases) {
        const std::optional<Problem> problem = recorded(c.problem, c.operation);
        ASSERT_TRUE(problem) << c.problem;
        std::string note = "stale";
        // A row is right exactly when its expected note is empty, so the table needs no separate
        // column for it.
        EXPECT_EQ(problem->judge(problem->readTyped(c.line), note), *c.note == '\0')
            << c.problem << " <- " << c.line;
        EXPECT_EQ(note, c.note) << c.problem << " <- " << c.line;
    }
}

TEST(FractionProblemsTest, HintsTeachStepsAndStopBeforeTheAnswer) {
    struct Case {
        const char* problem;  // as the record writes it
        int operation;
        const char* standard;
        const char* extra;  // "" when mode 2 has nothing to add
    };
    // The hints go as far as the last step before the result. For 1/4 + 1/6 the standard hint
    // brings both to twelfths and the extra one stops at (3 + 2)/12, without 5/12. Where the
    // result still needs reducing, the divisor is named instead: 5/6 - 1/3 leaves (5 - 2)/6, to be
    // divided by 3. When the standard hint already reaches that last step, as with 1/5 + 2/5, the
    // extra one is empty.
    const Case cases[] = {
        {"1/4 + 1/6", ADDITION, "hint: 1/4 + 1/6 = 3/12 + 2/12", "Extra hint: = (3 + 2)/12"},
        {"1/5 + 2/5", ADDITION, "hint: 1/5 + 2/5 = (1 + 2)/5", ""},
        {"3/4 + 1/2 + 1/2", ADDITION, "hint: 3/4 + 1/2 + 1/2 = 3/4 + 2/4 + 2/4",
         "Extra hint: = (3 + 2 + 2)/4"},
        {"5/6 - 1/3", SUBTRACTION, "hint: 5/6 - 1/3 = 5/6 - 2/6",
         "Extra hint: = (5 - 2)/6; then divide the top and the bottom by 3"},
        {"1 1/3 - 1/2", SUBTRACTION, "hint: 1 1/3 - 1/2 = 8/6 - 3/6", "Extra hint: = (8 - 3)/6"},
        {"1/2 - 1/2", SUBTRACTION, "hint: 1/2 - 1/2 = (1 - 1)/2; then divide the top by the bottom",
         ""},
        {"2 1/4 - 1/2 - 3/4 - 1/3", SUBTRACTION,
         "hint: 2 1/4 - 1/2 - 3/4 - 1/3 = 27/12 - 6/12 - 9/12 - 4/12",
         "Extra hint: = (27 - 6 - 9 - 4)/12; then divide the top and the bottom by 4"},
        {"5/6 X 2/3", MULTIPLICATION, "hint: 5/6 X 2/3 = (5 X 2)/(6 X 3)",
         "Extra hint: = 5/(3 X 3); after cancelling 2"},
        {"1/2 X 2/3 X 3/4", MULTIPLICATION,
         "hint: 1/2 X 2/3 X 3/4 = (2 X 3)/(2 X 3 X 4); then divide the top and the bottom by 6",
         ""},
        {"2/3 X 5/7", MULTIPLICATION, "hint: 2/3 X 5/7 = (2 X 5)/(3 X 7)", ""},
        {"2/3 / 4/5", DIVISION, "hint: 2/3 \xC3\xB7 4/5 = 2/3 X 5/4",
         "Extra hint: = (2 X 5)/(3 X 4) = 5/(3 X 2); after cancelling 2"},
        {"1/2 / 3/10", DIVISION, "hint: 1/2 \xC3\xB7 3/10 = 1/2 X 10/3",
         "Extra hint: = 10/(2 X 3); then divide the top and the bottom by 2"},
        // A factor of 1 is left out of a product, on top or below.
        {"4/5 X 5/6 X 7/9", MULTIPLICATION, "hint: 4/5 X 5/6 X 7/9 = (4 X 5 X 7)/(5 X 6 X 9)",
         "Extra hint: = (2 X 7)/(3 X 9); after cancelling 2 and 5"},
        {"1/3 X 2/5 X 1/7", MULTIPLICATION, "hint: 1/3 X 2/5 X 1/7 = 2/(3 X 5 X 7)", ""},
        {"1/2 / 1/3", DIVISION, "hint: 1/2 \xC3\xB7 1/3 = 1/2 X 3/1", ""},
        {"1/2 / 1/2", DIVISION, "hint: 1/2 \xC3\xB7 1/2 = 1/2 X 2/1", ""},
    };
    for (const Case& c : cases) {
        const std::optional<Problem> problem = recorded(c.problem, c.operation);
        ASSERT_TRUE(problem) << c.problem;
        hint_expression::expectHints(*problem, c.standard, c.extra);
    }
}

TEST(FractionProblemsTest, DrawnProblemsAreRightAndStayWithinTheBound) {
    for (const int level : {1, 3, 9, 99, 1000}) {
        // Counting through the operations relies on their constants being consecutive from
        // ADDITION to DIVISION.
        for (int operation = ADDITION; operation <= DIVISION; ++operation) {
            for (int terms = MIN_TERMS; terms <= MAX_TERMS; ++terms) {
                for (unsigned seed = 1; seed <= 20; ++seed) {
                    // A new Draws for each problem ties it to its own seed, so the numbers in the
                    // failure message are enough to draw it again.
                    Draws draws(seed);
                    const Problem problem = drawFractionProblem(draws, level, operation, terms);
                    const std::string row = "level " + std::to_string(level) + " " +
                                            std::string(operationName(operation)) + " of " +
                                            std::to_string(terms) + " seed " +
                                            std::to_string(seed) + ": " + problem.text();
                    // Kinds are compared by address, so the problem must point at the very object
                    // that fractions() refers to.
                    ASSERT_EQ(problem.kind, &fractions()) << row;
                    ASSERT_EQ(problem.operation, operation) << row;
                    ASSERT_EQ(problem.terms(), terms) << row;
                    // The operand has to be taken by reference: the first number is recognised by
                    // its address, and a copy would never match. A first number of 1 1/3 is held
                    // as 4/3, and 4 % 3 gives the drawn top 1. At level 1 the checks leave 1/2 as
                    // the only fraction.
                    for (const Number& operand : problem.operands) {
                        // A subtraction's first number keeps its drawn fraction under its
                        // whole part.
                        const std::int64_t top =
                            operation == SUBTRACTION && &operand == &problem.operands[0]
                                ? operand.numerator % operand.denominator
                                : operand.numerator;
                        EXPECT_TRUE(operand.places == 0 && operand.denominator >= 2 &&
                                    operand.denominator <= level + 1 && top >= 1 &&
                                    top < operand.denominator &&
                                    std::gcd(operand.numerator, operand.denominator) == 1)
                            << row;
                    }

                    // The expected value is worked out from the text the pupil sees, not from the
                    // operands, so a text that does not match its operands or answer fails here
                    // too. An unknown value would make the comparison meaningless, hence the fatal
                    // check.
                    const Exact exact = exactValue(problem.text());
                    ASSERT_TRUE(exact.known) << row;
                    EXPECT_EQ(problem.answer, (Answer{{exact.num, exact.den, 0}, 0})) << row;

                    // The mode 2 lines are kept because they serve twice: they are compared with
                    // the mode 1 lines for faults, and then each line has its numbers checked
                    // against the bound.
                    const std::vector<std::string> lines =
                        hintLines(fractionHint(problem, 2), problem.text());
                    EXPECT_EQ(
                        hint_expression::hintFaults(
                            problem, hintLines(fractionHint(problem, 1), problem.text()), lines),
                        "")
                        << row;
                    for (const std::string& text : lines) {
                        EXPECT_TRUE(countsWithinBound(text)) << row << ": " << text;
                    }
                    EXPECT_TRUE(countsWithinBound(problem.text())) << row;
                    EXPECT_TRUE(countsWithinBound(problem.answerText())) << row;
                    // A drawn subtraction comes to at least 0 and less than 1, even when its first
                    // number has a whole part. Cells read from a record are not held to this: 9
                    // 1/2 - 1/2 is accepted further down.
                    if (operation == SUBTRACTION) {
                        EXPECT_TRUE(exact.num >= 0 && exact.num < exact.den) << row;
                    }

                    // What is written to the record must read back as an equal problem, so a
                    // practice record can stand in for the problem that was drawn.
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
        // Indexed by denominator up to level + 1, which takes level + 2 places; 0 and 1 stay
        // unused. Level 1 has three places and checks only the one for 2.
        std::vector<bool> seen(static_cast<std::size_t>(level) + 2, false);
        // One Draws serves all the draws of a level. Making it inside the loop would draw the same
        // problem each time from the same seed.
        Draws draws(7);
        for (int draw = 0; draw < 100; ++draw) {
            // The loop binds to a data member of the returned problem, which keeps that whole
            // temporary alive until the loop ends. Going through a function that returns a
            // reference to the operands would not reliably do so.
            for (const Number& operand : drawFractionProblem(draws, level, ADDITION, 2).operands) {
                // Keeps the index inside the vector. A denominator above the range is left to the
                // test of drawn problems, which fails on it.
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
    // The first number of a subtraction may have a whole part from 1 to 9, written as a mixed
    // number: 1 1/3 reads, while 4/3, 0 1/2 and 10 1/2 do not. Sizes count as well as form: the
    // bottoms of 1/1000 X 1/1000 multiply to 1000000 and are accepted, those of 1/1000 X 1/1001 to
    // 1001000 and are refused. A difference below 0, such as 1/4 - 3/4, is refused too.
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
        {"1 1/3 - 1/2", SUBTRACTION, true},
        {"9 1/2 - 1/2", SUBTRACTION, true},
        {"1/4 - 3/4", SUBTRACTION, false},
        {"1 1/2 + 1/3", ADDITION, false},
        {"1/2 - 1 1/3", SUBTRACTION, false},
        {"4/3 - 1/2", SUBTRACTION, false},
        {"1 2/4 - 1/3", SUBTRACTION, false},
        {"0 1/2 - 1/3", SUBTRACTION, false},
        {"10 1/2 - 1/3", SUBTRACTION, false},
        {"1  1/3 - 1/2", SUBTRACTION, false},
        {"1/2 ÷ 1/3", DIVISION, false},
        {"1/2", ADDITION, false},
        {"1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2 + 1/2", ADDITION, false},
    };
    for (const Case& c : cases) {
        const std::optional<Problem> problem = recorded(c.text, c.operation);
        EXPECT_EQ(problem.has_value(), c.read) << c.text;
        if (problem) {
            // A cell that reads must be written back character for character, so one problem has
            // one spelling in the record.
            EXPECT_EQ(problem->recordText(), c.text) << c.text;
        }
    }
}

}  // namespace
