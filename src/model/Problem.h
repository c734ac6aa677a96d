#ifndef UXA_PROBLEM_H
#define UXA_PROBLEM_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Draws.h"
#include "TeachingValues.h"

// The facts of arithmetic that every part of the tutor shares: the operations, their
// names and signs, the limits of a lesson's settings, exact numbers and answers, one
// problem, and the face through which every kind of number (whole numbers, decimals,
// fractions) poses, writes, reads, judges and hints its problems. The kinds themselves
// sit above this unit, each in a unit of its own; NumberKinds holds them all.

// Which kind of number a lesson teaches, as the teaching parameter and --numbers number
// it. Only the table of kinds turns one into the kind's rules.
enum class NumberKind { Whole = 1, Decimal = 2, Fraction = 3 };

// Operations as the lesson numbers them; the mixed type (the teaching parameters' highest
// type) draws one of the four per problem.
constexpr int ADDITION = 1;
constexpr int SUBTRACTION = 2;
constexpr int MULTIPLICATION = 3;
constexpr int DIVISION = 4;

// The limits of a lesson's settings (MIN_TERMS, MAX_HINTS, ...) are teaching values.
// Operands are drawn from 1 to this: a 15-bit draw, on which 32-bit products rest.
constexpr int MAX_WHOLE_OPERAND = DRAW_RANGE;

// The names of problem types 1 to 5, as options and records write them.
constexpr std::array<std::string_view, 5> TYPE_NAMES = {"addition", "subtraction", "multiplication",
                                                        "division", "mixed"};
// The names of hint modes 0 to 2, as options take them.
constexpr std::array<std::string_view, MAX_HINTS + 1> HINT_NAMES = {"none", "standard", "extra"};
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

// Whether a whole number typed as an answer would stop the lesson or skip the question
// (the teaching parameters' stop and skip values): no problem has one as its answer.
bool isStopOrSkip(std::int64_t value);
// Whether a trimmed typed line is the stop value, or the skip value, as a whole number.
bool isStopText(std::string_view word);
bool isSkipText(std::string_view word);

// text without the blanks, tabs and line-end characters at either end.
std::string_view trimmedLine(std::string_view text);

// The pieces of text between any of the separator characters, empty ones left out.
std::vector<std::string_view> splitNonEmpty(std::string_view text, std::string_view separators);

// Appends value in decimal digits, a minus sign for a negative one.
void appendWhole(std::string& text, std::int64_t value);
// Appends units of the places-th decimal place (0 to 18) with exactly places digits after
// a point, a minus sign for a negative count: "0.20", "12.300", "-3".
void appendUnits(std::string& text, std::int64_t units, int places);
// Reads a whole number as the tutor writes one (no sign but a minus, no leading zero, no
// "-0") from low to high. False for anything else, value then unspecified. Inline: a
// record's reader takes a dozen of these a line.
inline bool readWholeText(std::string_view text, std::int64_t low, std::int64_t high,
                          std::int64_t& value) {
    // 19 digits always fit the unsigned count, and 64 bits hold every value that reads.
    constexpr std::size_t MOST_DIGITS = 19;
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    const std::size_t digits = text.size() - first;
    if (digits == 0 || digits > MOST_DIGITS || (text[first] == '0' && text.size() > 1)) {
        return false;
    }
    std::uint64_t count = 0;
    for (std::size_t i = first; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        count = count * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (count > static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return false;
    // -2^63 is built from its neighbour, since 2^63 has no int64.
    value = negative ? -static_cast<std::int64_t>(count - 1) - 1 : static_cast<std::int64_t>(count);
    return value >= low && value <= high;
}

// The exact value modulo 2^32 as two's complement: what int arithmetic would give
// where overflow is not defined.
int wrapToInt(std::int64_t value);

// The largest r >= 1 with r to the power k not above limit (limit >= 1, k >= 1).
std::int64_t largestRoot(std::int64_t limit, int k);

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

// Facts to know by heart, for a and b from 1 to FACT_SIDE: a + b, (a + b) - b, a X b and
// (a X b) / b, where the kind has facts.
constexpr int FACT_SIDE = 10;
constexpr int FACTS_PER_OPERATION = FACT_SIDE * FACT_SIDE;

// How long a right answer to a fact may take and still count as known by heart, unless
// another time is set: recall, rather than counting.
constexpr int DEFAULT_FLUENT_SECONDS = 3;
constexpr int MIN_FLUENT_SECONDS = 1;
constexpr int MAX_FLUENT_SECONDS = 60;

struct Fact {
    int operation = 0;  // ADDITION to DIVISION
    int a = 0;          // 1 to FACT_SIDE: the answer of a subtraction or division fact
    int b = 0;          // 1 to FACT_SIDE
    // 0 to FACTS_PER_OPERATION - 1, row by row.
    int index() const { return (a - 1) * FACT_SIDE + (b - 1); }
    static Fact at(int operation, int index) {
        return {operation, index / FACT_SIDE + 1, index % FACT_SIDE + 1};
    }
    bool operator==(const Fact& other) const {
        return operation == other.operation && a == other.a && b == other.b;
    }
};

// What form an answer takes, as the kind of its problem judges it.
struct AnswerForm {
    enum class Type {
        Whole,              // a whole number
        QuotientRemainder,  // a whole-number division's quotient and remainder
        Fraction,           // a proper fraction in lowest terms
        MixedNumber,        // a whole number and a proper fraction in lowest terms, or the
                            // improper fraction in lowest terms
        Decimal,            // a decimal of at most places places
    };
    Type type = Type::Whole;
    int places = 0;  // Decimal: the places the answer needs

    bool operator==(const AnswerForm& other) const {
        return type == other.type && places == other.places;
    }
};

// Why a right amount typed is not taken: the first fault of its form.
enum class FormFault {
    None,
    WholeNumber,     // a whole amount written as a fraction ("4/2")
    WithoutZero,     // a mixed number with the whole part 0 ("0 3/8")
    NotLowestTerms,  // a fraction not in lowest terms ("6/8", "1 10/8")
    MixedAboveOne,   // a mixed number whose fraction is not below 1 ("1 5/4")
};
// A fault of form with the fraction its words name: WithoutZero's, as typed.
struct FormNote {
    FormFault fault = FormFault::None;
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;

    bool operator==(const FormNote& other) const {
        return fault == other.fault && numerator == other.numerator &&
               denominator == other.denominator;
    }
};

// A line typed as the answer to a problem, read.
struct TypedAnswer {
    enum class Status { Answer, Stop, Skip, Unreadable } status = Status::Unreadable;
    Number value;                // with Status::Answer, exact, as typed (not reduced)
    std::int64_t remainder = 0;  // a whole-number division's, typed after its quotient
    bool tooLarge = false;       // a value past what value holds: read, but never the answer
    FormNote formFault;          // the first fault of the form a right amount is written in
    std::string text;            // as the record keeps it: blanks made single, a decimal
                                 // comma made a point
};

// A text of at most CAPACITY characters held in place, never on the heap: an answer or a
// number written to be compared. Characters past CAPACITY are dropped; every answer and
// pair of 64-bit numbers fits.
class ShortText {
  public:
    static constexpr std::size_t CAPACITY = 64;

    void put(char c) {
        if (size_ < CAPACITY) text_[size_++] = c;
    }
    void put(std::string_view piece);
    // value in decimal digits, a minus sign for a negative one.
    void putWhole(std::int64_t value);
    void putCount(std::uint64_t value);
    // units of the places-th decimal place (0 to 18), as appendUnits writes them.
    void putUnits(std::int64_t units, int places);
    std::string_view view() const { return {text_, size_}; }

  private:
    char text_[CAPACITY]{};
    std::size_t size_ = 0;
};

struct Problem;
struct Hint;

// One kind of number: everything the tutor does with its problems, and what the kind can
// do. Each kind is one unit that implements this face; nothing else asks which kind a
// problem is.
class ProblemKind {
  public:
    ProblemKind() = default;
    ProblemKind(const ProblemKind&) = delete;
    ProblemKind& operator=(const ProblemKind&) = delete;
    ProblemKind(ProblemKind&&) = delete;
    ProblemKind& operator=(ProblemKind&&) = delete;
    virtual ~ProblemKind() = default;

    // Its number and name, as --numbers takes them ("whole", "decimals", "fractions").
    virtual NumberKind id() const = 0;
    virtual std::string_view name() const = 0;
    // Put before an operation's name to name a report's group ("fraction "), or "".
    virtual std::string_view groupPrefix() const = 0;
    // The highest level of its lessons (the lowest is the teaching parameters').
    virtual int highestLevel() const = 0;

    // What the kind can do.
    // Whether its lessons set how many decimal places their numbers have.
    virtual bool hasPlaces() const { return false; }
    // The places of the lesson that posed problem, a problem of this kind, where the kind
    // has places; 0 elsewhere.
    virtual int lessonPlaces(const Problem& /*problem*/) const { return 0; }
    // Whether it has facts to learn by heart (7 X 8).
    virtual bool hasFacts() const { return false; }
    // Whether answers are read as whole numbers, a division's with its remainder, rather
    // than as lines; a division then has a remainder to give.
    virtual bool answersWithRemainder() const { return false; }
    // Whether a long hint may break before a product's signs on a printed page.
    virtual bool breaksProducts() const { return true; }

    // Draws a problem of operation (1 to 4) and terms (2 to 10) at level from draws;
    // places (1 to 3) matters only where hasPlaces. Always one that settle accepts.
    virtual Problem draw(Draws& draws, int level, int places, int operation, int terms) const = 0;
    // Computes problem.answer from its operation and operands. False unless a lesson of
    // this kind could have posed it.
    virtual bool settle(Problem& problem) const = 0;
    // Whether a lesson at level (with places, where the kind has them) could have drawn
    // problem, a settled problem of this kind.
    virtual bool couldDraw(const Problem& problem, int level) const = 0;

    // Appends one operand as problems show it.
    virtual void appendOperand(std::string& text, const Number& operand) const = 0;
    // The sign a question shows between the operands of operation (1 to 4).
    virtual std::string_view shownSign(int operation) const;
    // Reads one operand exactly as appendOperand writes it into value. False for
    // anything else.
    virtual bool readOperand(std::string_view text, Number& value) const = 0;
    // Writes an answer to problem as the record writes it: "85", a division's "16 4",
    // "7/4", "5.25".
    virtual void writeAnswer(ShortText& text, const Problem& problem,
                             const Answer& given) const = 0;
    // The same as a string.
    std::string answerText(const Problem& problem, const Answer& given) const;
    // Whether text is problem's answer exactly as writeAnswer writes it; builds no string.
    virtual bool isAnswerText(const Problem& problem, std::string_view text) const;

    // Reads a trimmed typed line that is not the stop or skip value as an answer.
    virtual TypedAnswer readTyped(std::string_view word) const = 0;
    // The same as an answer to problem, where what may be typed depends on the problem.
    virtual TypedAnswer readTyped(const Problem& /*problem*/, std::string_view word) const {
        return readTyped(word);
    }
    // What to print after a typed answer that is no answer, before the prompt again.
    virtual std::string_view unreadableText() const = 0;
    // The line that names a fault of form, with its line end; "" for none.
    virtual std::string formFaultText(const FormNote& /*note*/) const { return ""; }
    // Reads the record's given cell: nothing unless the tutor could have recorded it as
    // an answer to problem; else whether it is right. Unless a kind says otherwise, what
    // the tutor records is the typed line as readTyped keeps it, nothing else. The kinds
    // read it without building a string, as a record's reader checks every line with it.
    virtual std::optional<bool> givenIsRight(const Problem& problem, std::string_view text) const;

    // The answer of problem as the tutor shows it to the child: "56", "14 r 2", "7/4".
    virtual std::string shownAnswer(const Problem& problem) const;
    // The form problem's answer takes, a problem of this kind with its answer.
    virtual AnswerForm answerForm(const Problem& problem) const = 0;
    // The same as practice asks it, where a fact (fact true) may ask for less.
    virtual AnswerForm practiceAnswerForm(const Problem& problem, bool /*fact*/) const {
        return answerForm(problem);
    }
    // Which fact problem is, if it is one: the kind has facts, and problem has two terms
    // in the form of a fact.
    virtual std::optional<Fact> factOf(const Problem& /*problem*/) const { return std::nullopt; }
    // The problem of fact, where the kind has facts.
    virtual std::optional<Problem> factProblem(const Fact& /*fact*/) const;
    // The lowest level that could pose every fact of operation; 0 where the kind has none.
    virtual int factLevel(int /*operation*/) const { return 0; }
    // The worked hint of problem in hint mode hints, as steps (HintSteps): none in mode 0.
    // HintText writes its lines.
    virtual Hint hint(const Problem& problem, int hints) const = 0;
    // How a title names the numbers of a lesson with places ("Fractions", "Decimals with
    // 2 places"); "" where a title need not say.
    virtual std::string numbersTitle(int /*places*/) const { return ""; }
    // The introduction that opens a lesson, and the instruction line of the level.
    virtual std::string introductionText() const = 0;
    virtual std::string levelInstructionsText() const = 0;
    // The question as the lesson prints it: the stop (actFac 1) or skip (actFac 10)
    // instruction, what the answer looks like, the question line, the hint of hint mode
    // hints and the answer prompt.
    virtual std::string questionText(const Problem& problem, int hints, int actFac) const = 0;
    // The question as practice poses it: the lesson's, unless a fact (fact true) asks for
    // less than the lesson's instruction says.
    virtual std::string practiceQuestionText(const Problem& problem, int hints, int actFac,
                                             bool /*fact*/) const {
        return questionText(problem, hints, actFac);
    }
};

// One problem: its kind of number, operation, operands and answer. Division by several
// numbers divides by their product; subtraction takes every later operand from the first.
struct Problem {
    const ProblemKind* kind = nullptr;  // never null once drawn, read or built
    int operation = 0;                  // ADDITION to DIVISION
    std::vector<Number> operands;       // MIN_TERMS to MAX_TERMS of them
    Answer answer;

    int terms() const { return static_cast<int>(operands.size()); }
    bool isDivision() const { return operation == DIVISION; }
    // Whether the answer has a remainder to give: a whole-number division's.
    bool hasRemainder() const { return isDivision() && kind->answersWithRemainder(); }
    // The operands as ints, for a whole-number problem.
    std::vector<int> wholeOperands() const;

    // Computes the answer from the operation and operands by the kind's rules. False
    // unless the lesson could pose it.
    bool settle() { return kind->settle(*this); }

    // As the question shows it: "47 + 38", "100 / 3 / 2", "1/4 + 1/6", "2/3 ÷ 4/5".
    std::string text() const;
    // Appends the same to text.
    void appendText(std::string& text) const;
    // The same, cut before each sign: "47", " + 38".
    std::vector<std::string> textPieces() const;
    // As the record stores it: plain ASCII, the same whatever the locale ("2/3 / 4/5").
    std::string recordText() const;
    // The right answer as the record writes it: "85"; a division's "16 4"; "7/4"; "5.25".
    std::string answerText() const { return kind->answerText(*this, answer); }
    // Whether text is the right answer exactly as answerText writes it; builds no string.
    bool isAnswerText(std::string_view text) const { return kind->isAnswerText(*this, text); }
    // The right answer as the tutor shows it to the child: "56", "14 r 2", "7/4".
    std::string shownAnswer() const { return kind->shownAnswer(*this); }
    // Which fact this is, if it is one.
    std::optional<Fact> fact() const { return kind->factOf(*this); }
    // Any answer to this problem, written the same way.
    std::string answerText(const Answer& given) const { return kind->answerText(*this, given); }
    // Whether given is the answer: equal in value and, where there is one, in remainder.
    bool judge(const Answer& given) const;
    // Judges a typed answer (Status::Answer): right when equal in value and written in a
    // form the kind takes. note is then no fault or the first fault of a right amount's
    // form.
    bool judge(const TypedAnswer& typed, FormNote& note) const;
    // The same, note then "" or the line that names the fault, to print before the reply.
    bool judge(const TypedAnswer& typed, std::string& note) const;

    // Reads a line typed as the answer: the stop and skip values, an answer of this kind,
    // or nothing readable. Reads no more than line.
    TypedAnswer readTyped(std::string_view line) const;
    // What to print after a typed line that is no answer, before the prompt again.
    std::string_view unreadableText() const { return kind->unreadableText(); }

    // Reads operands written as recordText writes them for operation (1 to 4) into
    // problem, reusing its room; with its kind set, and then settled. False, problem
    // unspecified, unless the text is exactly such a problem of kind.
    static bool readRecord(const ProblemKind& kind, std::string_view text, int operation,
                           Problem& problem);
    // Reads the record's given cell for this problem. Nothing unless the tutor could
    // have recorded it as an answer; else whether it is right.
    std::optional<bool> givenIsRight(std::string_view text) const {
        return kind->givenIsRight(*this, text);
    }

    bool operator==(const Problem& other) const {
        return kind == other.kind && operation == other.operation && operands == other.operands &&
               answer == other.answer;
    }
};

#endif
