#ifndef UXA_HINT_STEPS_H
#define UXA_HINT_STEPS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Problem.h"

// A worked hint as data: the steps a child can take towards a problem's answer, each an
// expression equal to the problem in value, the words that go with a step, and which
// steps the standard and the extra hint show. Every number is exact and in the terms the
// step shows it. The last step of a hint still has an operation to do: a hint is never
// the answer itself. A front end lays a hint out from this alone; HintText writes the
// console's lines of it.

// How a step writes an operation.
enum class HintSign {
    Spaced,   // the record's sign between blanks: " + ", " - ", " X ", " / "
    Divided,  // the division sign between blanks: " \xC3\xB7 "
    Beside,   // a product written side by side, brackets against the factor: "(150 - 3)3"
};

// An operation between two parts of a chain, and how a step writes it.
struct HintOperation {
    int operation = ADDITION;  // ADDITION to DIVISION
    HintSign sign = HintSign::Spaced;

    bool operator==(const HintOperation& other) const {
        return operation == other.operation && sign == other.sign;
    }
};

// One expression of a step, as a tree.
struct HintTerm {
    enum class Form {
        Number,    // number
        Chain,     // parts[0], then each later part after operations[i - 1], worked from the
                   // left: additions and subtractions only, or products and quotients only,
                   // a part of the other sort being a chain or brackets of its own
        Brackets,  // parts[0] in brackets
        Bar,       // parts[0] over parts[1], below a fraction bar
    };
    Form form = Form::Number;
    // Number: a whole number, a fraction in the terms shown (not reduced: "15/5"), or a
    // decimal with exactly the places shown ("0.20" is 20 hundredths). Its sign is its own.
    Number number;
    // Number: whether it is a fraction, written over its denominator even when that is 1.
    bool fraction = false;
    std::vector<HintTerm> parts;
    std::vector<HintOperation> operations;  // Chain: one fewer than parts

    static HintTerm of(const Number& value);
    static HintTerm whole(std::int64_t value) { return of(Number::whole(value)); }
    // numerator over denominator (denominator >= 1), as it stands.
    static HintTerm fractionOf(std::int64_t numerator, std::int64_t denominator);
    static HintTerm inBrackets(HintTerm inner);
    static HintTerm over(HintTerm top, HintTerm bottom);
    // A chain of first alone, to which then appends; first stays one part even when it is
    // a chain itself.
    static HintTerm chainOf(HintTerm first);

    // Appends part to this chain after operation; a term that is no chain first becomes
    // the first part of one.
    HintTerm& then(int operation, HintTerm part, HintSign sign = HintSign::Spaced);
    // How many parts a chain has; 1 for any other term.
    std::size_t size() const { return form == Form::Chain ? parts.size() : 1; }

    bool operator==(const HintTerm& other) const;
    bool operator!=(const HintTerm& other) const { return !(*this == other); }
};

// Words that go with a step, by what they say, and the numbers they name.
struct HintWords {
    enum class Code {
        None,
        DivideTopByBottom,   // what is left: the bottom goes into the top
        DivideTopAndBottom,  // what is left: divide the top and the bottom by numbers[0]
        Cancelled,           // what the step did: cancel the factors numbers, in order
        MovedPoints,         // what the step did: move both points numbers[0] places right
    };
    Code code = Code::None;
    std::vector<std::int64_t> numbers;

    bool operator==(const HintWords& other) const {
        return code == other.code && numbers == other.numbers;
    }
};

// One step: an expression equal to the problem in value, and where it belongs.
struct HintStep {
    HintTerm expression;
    HintWords words;
    // Whether only extra hints show it; the standard hint shows the others.
    bool extra = false;
    // The place value a rounding step rounds its numbers at (10, 100, ...); 0 for none.
    std::int64_t place = 0;
    // How many parts at the end of the expression's chain are the rests carried from
    // rounding at the finer places before, which the step itself leaves as they were.
    std::size_t carried = 0;

    // A step of expression and words that the standard hint shows and that rounds nothing.
    static HintStep of(HintTerm expression, HintWords words = {});
};

// How the steps of a hint follow one another.
enum class HintLayout {
    // The problem, then each step in turn: the standard ones, then the extra ones.
    Worked,
    // By place value, finest first: at each place, the numbers split into rounded values
    // and rests, then (extra) the rounded values worked out, the rests still to do.
    Rounded,
    // The product with its factors split in brackets and then multiplied out (standard);
    // then (extra) the same again for each coarser place.
    Expanded,
    // The division written as fractions, down to whole parts over the divisor and the
    // remainder over it (standard); then (extra) the whole parts worked out.
    Split,
};

// A worked hint: no steps where the problem has none or the hint mode shows none.
struct Hint {
    HintLayout layout = HintLayout::Worked;
    std::vector<HintStep> steps;
};

// The worked hint of steps taken one after another (at least one): the standard hint
// shows the first, extra hints (extra true) the others too.
Hint workedHint(std::vector<HintStep> steps, bool extra);

#endif
