#ifndef UXA_PROBLEM_H
#define UXA_PROBLEM_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The facts of arithmetic that every part of the tutor shares: the kinds of number, the
// operations, their names and signs, the limits of a lesson's settings, and one problem
// with its answer, as shown, recorded and read back.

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
constexpr int MIN_HINTS = 0;   // no hints
constexpr int MAX_HINTS = 2;   // extra hints
constexpr int MIN_PLACES = 1;  // decimals: tenths
constexpr int MAX_PLACES = 3;  // decimals: thousandths
// Operands are drawn from 1 to this: a 15-bit draw, on which 32-bit products rest.
constexpr int MAX_WHOLE_OPERAND = 32768;
// Typed as an answer, these stop the lesson or skip the question, so no problem has them
// as its answer.
constexpr int STOP_VALUE = -1000000;
constexpr int SKIP_VALUE = -100000;

// The names of problem types 1 to 5, as options and records write them.
constexpr std::array<std::string_view, 5> TYPE_NAMES = {"addition", "subtraction", "multiplication",
                                                        "division", "mixed"};
// The names of the kinds of number 1 to 3, as the option --numbers takes them.
constexpr std::array<std::string_view, 3> KIND_NAMES = {"whole", "decimals", "fractions"};
// The signs between the operands of each operation, blanks included, as the record and
// whole-number questions write them.
constexpr std::array<std::string_view, 4> OPERATOR_TEXTS = {" + ", " - ", " X ", " / "};
// The division sign of fraction and decimal questions: a slash there would read as a
// fraction bar.
constexpr std::string_view DIVISION_SIGN = " \xC3\xB7 ";  // U+00F7

// The name of operation 1 to 4 ("addition" ... "division"); "" for any other number.
std::string_view operationName(int operation);
// The operation (1 to 4) with this name, or 0.
int operationNamed(std::string_view name);
// The group a report puts a problem in: "addition", "fraction addition", "decimal addition".
std::string groupName(NumberKind kind, int operation);

// text without the blanks, tabs and line-end characters at either end.
std::string_view trimmedLine(std::string_view text);

// One draw of the shared generator (std::rand), reduced to 1..n (n >= 1). Every draw of
// a lesson goes through here, in the order the lesson makes them.
int drawFrom(int n);

// How one answer to a posed problem ended.
enum class AnswerOutcome { Right, Wrong, Skip, Stop };
// "right", "wrong", "skip", "stop".
std::string_view outcomeName(AnswerOutcome outcome);
// The outcome with this name, if any.
std::optional<AnswerOutcome> outcomeNamed(std::string_view name);

// An exact number: numerator / denominator with denominator > 0. A fraction operand is in
// lowest terms; a decimal counts units of its last place (denominator 10^places); a whole
// number has denominator 1. places is how many digits a decimal shows after its point (0:
// written without a point).
struct Number {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    int places = 0;

    static Number whole(std::int64_t value) { return {value, 1, 0}; }
    bool operator==(const Number& other) const {
        return numerator == other.numerator && denominator == other.denominator &&
               places == other.places;
    }
};

// Whether two numbers are equal in value, whatever their terms or places.
bool sameValue(const Number& a, const Number& b);

// An answer. A whole-number division's is a quotient and a remainder; every other answer
// is a value alone (remainder 0). A fraction's or decimal's value is in lowest terms.
struct Answer {
    Number value;
    std::int64_t remainder = 0;
    bool operator==(const Answer& other) const {
        return value == other.value && remainder == other.remainder;
    }
};

// A line typed as the answer to a fraction or decimal problem, read.
struct TypedAnswer {
    enum class Status { Answer, Stop, Skip, Unreadable } status = Status::Unreadable;
    Number value;             // with Status::Answer, exact, as typed (not reduced)
    bool lowestTerms = true;  // a fraction written in lowest terms, improper or mixed
    std::string text;         // as the record keeps it: blanks made single, a decimal
                              // comma made a point
};

// One problem: its kind of number, operation, operands and answer. Division by several
// numbers divides by their product; subtraction takes every later operand from the first.
struct Problem {
    NumberKind kind = NumberKind::Whole;
    int operation = 0;             // ADDITION to DIVISION
    std::vector<Number> operands;  // MIN_TERMS to MAX_TERMS of them
    Answer answer;

    // The whole-number problem of these operands with its answer computed, if the lesson
    // could pose it: operation 1 to 4, 2 to 10 operands each 1 to MAX_WHOLE_OPERAND, a
    // product of factors or of divisors within 32 bits, an answer that is not a stop
    // or skip value.
    static std::optional<Problem> whole(int operation, const std::vector<int>& operands);
    // The whole-number problem as the teacher left it on the board: terms operands in
    // numbers, then the answer and (for a division) the remainder.
    static Problem posed(int operation, const int* numbers, int terms);
    // Computes the answer of a problem of any kind from its operation and operands. False
    // unless the lesson could pose it (each kind's bounds; see whole() for whole numbers).
    bool settle();

    int terms() const { return static_cast<int>(operands.size()); }
    bool isDivision() const { return operation == DIVISION; }
    // The operands of a whole-number problem as ints.
    std::vector<int> wholeOperands() const;

    // As the question shows it: "47 + 38", "100 / 3 / 2", "1/4 + 1/6", "2/3 ÷ 4/5".
    std::string text() const;
    // The same, cut before each sign: "47", " + 38".
    std::vector<std::string> textPieces() const;
    // As the record stores it: plain ASCII, the same whatever the locale ("2/3 / 4/5").
    std::string recordText() const;
    // The right answer as the record writes it: "85"; a division's "16 4"; "7/4"; "5.25".
    std::string answerText() const;
    // Any answer to this problem, written the same way.
    std::string answerText(const Answer& given) const;
    // Whether given is the answer: the value, and for a whole division the remainder too.
    bool judge(const Answer& given) const;
    // Judges a typed answer (Status::Answer): right when equal in value and, for a
    // fraction, in lowest terms. note is then "" or one line to print before the reply
    // (an equal fraction not in lowest terms).
    bool judge(const TypedAnswer& typed, std::string& note) const;

    // Reads a line typed as the answer to a fraction or decimal problem: the stop and
    // skip values, an answer of this kind, or nothing readable. Reads no more than line.
    TypedAnswer readTyped(std::string_view line) const;
    // What to print after a typed line that is no answer, before the prompt again.
    std::string unreadableText() const;

    // Reads a problem of any kind written as recordText writes it for operation (1 to 4)
    // into problem, reusing its room; the kind follows from the text. False, problem
    // unspecified, unless the text is exactly such a problem and settle() accepts it.
    static bool readRecord(std::string_view text, int operation, Problem& problem);
    // Reads a whole-number answer written as answerText writes one. Nothing unless it is
    // one, with a value that is not a stop or skip value (those end a question).
    std::optional<Answer> readAnswer(std::string_view text) const;
    // Reads the record's given cell for this problem: for whole numbers an answer as
    // answerText writes one, for the others a typed line's text as TypedAnswer keeps it.
    // Nothing unless the tutor could have recorded it as an answer; else whether it is
    // right.
    std::optional<bool> givenIsRight(std::string_view text) const;

    bool operator==(const Problem& other) const {
        return kind == other.kind && operation == other.operation && operands == other.operands &&
               answer == other.answer;
    }
};

#endif
