#ifndef UXA_PROBLEM_H
#define UXA_PROBLEM_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The facts of arithmetic that every part of the tutor shares: the operations, their
// names and signs, the limits of a lesson's settings, and one problem with its answer.

// The kind of number a lesson teaches, as the teaching parameter numbers it.
enum class NumberKind { Whole = 1, Decimal = 2, Fraction = 3 };

// Problem types as the lesson numbers them; MIXED draws one of the four per problem.
constexpr int ADDITION = 1;
constexpr int SUBTRACTION = 2;
constexpr int MULTIPLICATION = 3;
constexpr int DIVISION = 4;
constexpr int MIXED = 5;

// The limits of a lesson's settings and numbers (the levels are teaching parameters).
constexpr int MIN_TERMS = 2;
constexpr int MAX_TERMS = 10;
constexpr int MIN_HINTS = 0;  // no hints
constexpr int MAX_HINTS = 2;  // extra hints
// Operands are drawn from 1 to this: a 15-bit draw, on which 32-bit products rest.
constexpr int MAX_WHOLE_OPERAND = 32768;
// Typed as an answer, these stop the lesson or skip the question, so no problem has them
// as its answer.
constexpr int STOP_VALUE = -1000000;
constexpr int SKIP_VALUE = -100000;

// The names of problem types 1 to 5, as options and records write them.
constexpr std::array<std::string_view, 5> TYPE_NAMES = {"addition", "subtraction",
                                                        "multiplication", "division", "mixed"};
// The signs between the operands of each operation, blanks included.
constexpr std::array<std::string_view, 4> OPERATOR_TEXTS = {" + ", " - ", " X ", " / "};

// The name of operation 1 to 4 ("addition" ... "division"); "" for any other number.
std::string_view operationName(int operation);
// The operation (1 to 4) with this name, or 0.
int operationNamed(std::string_view name);

// How one answer to a posed problem ended.
enum class AnswerOutcome { Right, Wrong, Skip, Stop };
// "right", "wrong", "skip", "stop".
std::string_view outcomeName(AnswerOutcome outcome);
// The outcome with this name, if any.
std::optional<AnswerOutcome> outcomeNamed(std::string_view name);

// An answer: a division's quotient and remainder, or a value alone (remainder 0).
struct Answer {
    std::int64_t value = 0;
    std::int64_t remainder = 0;
    bool operator==(const Answer& other) const {
        return value == other.value && remainder == other.remainder;
    }
};

// One problem: its kind of number, operation, operands and answer. Division by several
// numbers divides by their product; subtraction takes every later operand from the first.
struct Problem {
    NumberKind kind = NumberKind::Whole;
    int operation = 0;          // ADDITION to DIVISION
    std::vector<int> operands;  // MIN_TERMS to MAX_TERMS of them
    Answer answer;

    // The whole-number problem of these operands with its answer computed, if the lesson
    // could pose it: operation 1 to 4, 2 to 10 operands each 1 to MAX_WHOLE_OPERAND, a
    // product of factors or of divisors within 32 bits, an answer that is not a stop
    // or skip value.
    static std::optional<Problem> whole(int operation, std::vector<int> operands);
    // The problem as the teacher left it on the board: terms operands in numbers, then
    // the answer and (for a division) the remainder.
    static Problem posed(int operation, const int* numbers, int terms);

    int terms() const { return static_cast<int>(operands.size()); }
    bool isDivision() const { return operation == DIVISION; }

    // As the question shows it: "47 + 38", "100 / 3 / 2".
    std::string text() const;
    // As the record stores it: plain ASCII, the same whatever the locale.
    std::string recordText() const;
    // The right answer as the record writes it: "85"; a division's "16 4".
    std::string answerText() const;
    // Any answer to this problem, written the same way.
    std::string answerText(const Answer& given) const;
    // Whether given is the answer: the value, and for a division the remainder too.
    bool judge(const Answer& given) const;

    // Reads a problem written as recordText writes it for operation (1 to 4) into
    // problem, reusing its room. False, problem unspecified, unless the text is exactly
    // such a problem and whole() accepts it.
    static bool readRecord(std::string_view text, int operation, Problem& problem);
    // Reads an answer to this problem written as answerText writes one. Nothing unless it
    // is one, with a value that is not a stop or skip value (those end a question).
    std::optional<Answer> readAnswer(std::string_view text) const;

    bool operator==(const Problem& other) const {
        return kind == other.kind && operation == other.operation &&
               operands == other.operands && answer == other.answer;
    }
};

#endif
