#include "FractionProblems.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "HintText.h"
#include "LessonTexts.h"
#include "TeachingValues.h"

namespace {

// The highest level draws denominators up to one above it; no operand is ever larger.
int highestFractionLevel() { return MAX_FRAC_LEVEL; }
// A fraction drawn this many times without coming out in lowest terms is reduced.
constexpr int DRAWS_PER_FRACTION = 4;
// Problems drawn with one largest denominator before it is halved.
constexpr int DRAWS_PER_RANGE = 4;

bool withinBound(std::int64_t value) { return value >= -FRACTION_BOUND && value <= FRACTION_BOUND; }

void appendFraction(std::string& text, std::int64_t numerator, std::int64_t denominator) {
    appendWhole(text, numerator);
    text += '/';
    appendWhole(text, denominator);
}

// The numbers of a problem's working. Addition and subtraction: every operand over the
// least common denominator, then the sum or difference of the scaled numerators over it.
// Multiplication and division: the product of the numerators (a divisor turned over
// gives its denominator) over the product of the denominators.
struct Working {
    std::int64_t numerator = 0;    // the combined numerator, not reduced
    std::int64_t denominator = 1;  // the common denominator or the product's
    bool shared = false;           // every operand of a sum already a fraction over denominator
};

// Whether the problem is one the lesson could pose: operation, number of terms, and
// every operand a fraction in lowest terms with a denominator up to one above the highest
// level; proper, but for the first number of a subtraction, which may be a mixed number
// (a whole part below the most terms).
bool posable(const Problem& problem) {
    if (problem.operation < ADDITION || problem.operation > DIVISION ||
        problem.terms() < MIN_TERMS || problem.terms() > MAX_TERMS) {
        return false;
    }
    for (std::size_t i = 0; i < problem.operands.size(); ++i) {
        const Number& n = problem.operands[i];
        const std::int64_t wholes = i == 0 && problem.operation == SUBTRACTION ? MAX_TERMS : 1;
        if (n.places != 0 || n.denominator < 2 || n.denominator > highestFractionLevel() + 1 ||
            n.numerator < 1 || n.numerator >= wholes * n.denominator ||
            std::gcd(n.numerator, n.denominator) != 1) {
            return false;
        }
    }
    return true;
}

// Works a posable problem out; false when a number of the working passes the bound.
// Every number shown in a hint or answer is one of these or smaller: a reduced form
// lies below its source, a cancelled factor below its factor.
bool work(const Problem& problem, Working& working) {
    const std::vector<Number>& operands = problem.operands;
    if (problem.operation == ADDITION || problem.operation == SUBTRACTION) {
        std::int64_t common = 1;
        for (const Number& operand : operands) {
            // common <= bound and a denominator <= 1001 keep this far inside 64 bits.
            common = common / std::gcd(common, operand.denominator) * operand.denominator;
            if (common > FRACTION_BOUND) return false;
        }
        std::int64_t total = 0;
        for (std::size_t i = 0; i < operands.size(); ++i) {
            // A numerator below ten times its denominator: at most ten times the bound.
            const std::int64_t scaled = operands[i].numerator * (common / operands[i].denominator);
            if (!withinBound(scaled)) return false;
            total += i == 0 || problem.operation == ADDITION ? scaled : -scaled;
        }
        const bool shared =
            operands[0].numerator < operands[0].denominator &&
            std::all_of(operands.begin(), operands.end(),
                        [common](const Number& n) { return n.denominator == common; });
        working = {total, common, shared};
        return withinBound(total);
    }
    std::int64_t numerator = 1;
    std::int64_t denominator = 1;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const bool turned = problem.operation == DIVISION && i > 0;
        // Each running product is checked while at most bound * 1001, far inside 64 bits.
        numerator *= turned ? operands[i].denominator : operands[i].numerator;
        denominator *= turned ? operands[i].numerator : operands[i].denominator;
        if (numerator > FRACTION_BOUND || denominator > FRACTION_BOUND) return false;
    }
    working = {numerator, denominator, false};
    return true;
}

// What is left to do once a fraction numerator/denominator is worked out: nothing when
// it is already the answer as written, else how to bring it to lowest terms.
HintWords reducingWords(std::int64_t numerator, std::int64_t denominator) {
    const std::int64_t divisor = std::gcd(numerator, denominator);
    if (denominator != 1 && denominator == divisor) return {HintWords::Code::DivideTopByBottom, {}};
    if (divisor <= 1) return {};
    return {HintWords::Code::DivideTopAndBottom, {divisor}};
}

// The factors other than 1 multiplied, 1 where there are none.
HintTerm productOf(const std::vector<std::int64_t>& factors, std::size_t& unlike) {
    HintTerm term = HintTerm::whole(1);
    unlike = 0;
    for (const std::int64_t factor : factors) {
        if (factor == 1) continue;
        if (unlike++ == 0) {
            term = HintTerm::whole(factor);
        } else {
            term.then(MULTIPLICATION, HintTerm::whole(factor));
        }
    }
    return term;
}

// (a X b X c)/(d X e) over a bar, factors of 1 left out (a side of nothing else is 1);
// products says whether it still has a product to work out, so that it is not the answer
// written another way.
HintTerm productOver(const std::vector<std::int64_t>& top, const std::vector<std::int64_t>& bottom,
                     bool& products) {
    std::size_t above = 0;
    std::size_t below = 0;
    HintTerm over = HintTerm::over(productOf(top, above), productOf(bottom, below));
    products = std::max(above, below) >= 2;
    return over;
}

// The steps of a sum or difference: every number over the common denominator, unless
// they all are, then the numerators to add or take away over it.
void sumSteps(const Problem& problem, const Working& working, std::vector<HintStep>& steps) {
    const std::vector<Number>& operands = problem.operands;
    const int sign = problem.operation == SUBTRACTION ? SUBTRACTION : ADDITION;
    HintTerm over;
    HintTerm numerators;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const std::int64_t scaled =
            operands[i].numerator * (working.denominator / operands[i].denominator);
        if (i == 0) {
            over = HintTerm::fractionOf(scaled, working.denominator);
            numerators = HintTerm::whole(scaled);
        } else {
            over.then(sign, HintTerm::fractionOf(scaled, working.denominator));
            numerators.then(sign, HintTerm::whole(scaled));
        }
    }
    if (!working.shared) steps.push_back(HintStep::of(std::move(over)));
    steps.push_back(
        HintStep::of(HintTerm::over(std::move(numerators), HintTerm::whole(working.denominator)),
                     reducingWords(working.numerator, working.denominator)));
}

// The steps of a product or quotient: the divisors turned over, the products across, then
// the factors that top and bottom share cancelled; a step that would be the answer
// itself (1 X 3 over 2 X 1) is left out.
void productSteps(const Problem& problem, const Working& working, std::vector<HintStep>& steps) {
    const std::vector<Number>& operands = problem.operands;
    const bool division = problem.operation == DIVISION;
    std::vector<std::int64_t> top;
    std::vector<std::int64_t> bottom;
    top.reserve(operands.size());
    bottom.reserve(operands.size());
    HintTerm turned;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const bool over = division && i > 0;
        top.push_back(over ? operands[i].denominator : operands[i].numerator);
        bottom.push_back(over ? operands[i].numerator : operands[i].denominator);
        HintTerm fraction = HintTerm::fractionOf(top.back(), bottom.back());
        if (i == 0) {
            turned = std::move(fraction);
        } else {
            turned.then(MULTIPLICATION, std::move(fraction));
        }
    }
    if (division) steps.push_back(HintStep::of(std::move(turned)));
    bool multiplied = false;
    HintTerm across = productOver(top, bottom, multiplied);
    if (multiplied) steps.push_back(HintStep::of(std::move(across)));
    // Once a top and a bottom factor share nothing, dividing either further keeps it so:
    // one pass over the pairs leaves no factor in common.
    std::vector<std::int64_t> cancelled;
    for (std::int64_t& up : top) {
        for (std::int64_t& down : bottom) {
            const std::int64_t divisor = std::gcd(up, down);
            if (divisor > 1) {
                up /= divisor;
                down /= divisor;
                cancelled.push_back(divisor);
            }
        }
    }
    bool left = false;
    HintTerm shorter = cancelled.empty() ? HintTerm() : productOver(top, bottom, left);
    if (left) {
        steps.push_back(HintStep::of(std::move(shorter), {HintWords::Code::Cancelled, cancelled}));
    } else if (multiplied) {
        // Words on the top and the bottom only where one top and one bottom are shown.
        steps.back().words = reducingWords(working.numerator, working.denominator);
    }
}

// Every step of a problem's working after the problem, each equal to it in value and
// each with an operation still to do: the answer itself is never a step.
std::vector<HintStep> hintSteps(const Problem& problem, const Working& working) {
    std::vector<HintStep> steps;
    steps.reserve(3);
    if (problem.operation == ADDITION || problem.operation == SUBTRACTION) {
        sumSteps(problem, working, steps);
    } else {
        productSteps(problem, working, steps);
    }
    return steps;
}

// Reads a line from its start: blanks, signs, counts.
struct Cursor {
    std::string_view rest;

    // Passes blanks; whether there were any.
    bool blanks() {
        const std::size_t passed = std::min(rest.find_first_not_of(" \t"), rest.size());
        rest.remove_prefix(passed);
        return passed > 0;
    }
    bool take(char c) {
        if (rest.empty() || rest[0] != c) return false;
        rest.remove_prefix(1);
        return true;
    }
    // A count of at most most digits without a leading zero.
    bool count(std::int64_t& value, std::size_t most) {
        const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
        if (digits == 0 || digits > most || (rest[0] == '0' && digits > 1)) return false;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + digits, value);
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        return error == std::errc();
    }
};

// Digits of an operand's part: the bound has 7, and no operand part reaches it.
constexpr std::size_t OPERAND_DIGITS = 7;
// Digits of a typed part: 18 always fit in 64 bits.
constexpr std::size_t TYPED_DIGITS = 18;

// One fraction with a denominator from 2 to top (top >= 2), then a numerator below it.
Number drawFraction(Draws& draws, int top) {
    std::int64_t numerator = 1;
    std::int64_t denominator = 2;
    for (int draw = 0; draw < DRAWS_PER_FRACTION; ++draw) {
        denominator = 1 + draws.from(top - 1);
        numerator = draws.from(static_cast<int>(denominator) - 1);
        if (std::gcd(numerator, denominator) == 1) return {numerator, denominator, 0};
    }
    // A proper fraction reduced stays proper, so its denominator stays from 2 to top.
    const std::int64_t divisor = std::gcd(numerator, denominator);
    return {numerator / divisor, denominator / divisor, 0};
}

// Puts before the first number of a subtraction the least whole number that keeps the
// answer from going below zero (the answer then lies below 1). Leaves the problem as
// drawn when its common denominator passes the bound: it is drawn again anyway.
void raiseFirst(std::vector<Number>& operands) {
    std::int64_t common = 1;
    for (const Number& operand : operands) {
        common = common / std::gcd(common, operand.denominator) * operand.denominator;
        if (common > FRACTION_BOUND) return;
    }
    std::int64_t others = 0;  // at most nine times the bound
    for (std::size_t i = 1; i < operands.size(); ++i) {
        others += operands[i].numerator * (common / operands[i].denominator);
    }
    Number& first = operands[0];
    const std::int64_t drawn = first.numerator * (common / first.denominator);
    const std::int64_t wholes = others > drawn ? (others - drawn + common - 1) / common : 0;
    first.numerator += wholes * first.denominator;
}

// What is wrong with the form of a typed fraction or mixed number that has a '/': of this
// lead (the whole part), numerator and denominator.
FormFault formFaultOf(bool mixed, std::int64_t lead, std::int64_t numerator,
                      std::int64_t denominator) {
    if (numerator % denominator == 0) return FormFault::WholeNumber;
    if (mixed && lead == 0) return FormFault::WithoutZero;
    if (std::gcd(numerator, denominator) != 1) return FormFault::NotLowestTerms;
    if (mixed && numerator > denominator) return FormFault::MixedAboveOne;
    return FormFault::None;
}

// The line that names a fault of form; "" for none.
std::string formFaultLine(const FormNote& note) {
    switch (note.fault) {
        case FormFault::WholeNumber:
            return "That is the right amount, but write it as a whole number.\n";
        case FormFault::WithoutZero: {
            std::string line = "That is the right amount, but write it as ";
            appendFraction(line, note.numerator, note.denominator);
            line += ", without the 0.\n";
            // Long parts would pass 80 columns: then the fault alone.
            return line.size() <= 81 ? line
                                     : "That is the right amount, but write it without the 0.\n";
        }
        case FormFault::NotLowestTerms:
            return "That is the right amount, but not in lowest terms.\n";
        case FormFault::MixedAboveOne:
            return "That is the right amount, but in a mixed number the fraction is below 1.\n";
        case FormFault::None:
            break;
    }
    return "";
}

// A trimmed typed line read as a fraction: its value, whether 64 bits could not hold it
// as typed, and the fault of its form.
struct TypedFraction {
    Number value;
    bool tooLarge = false;
    FormFault fault = FormFault::None;
    std::int64_t numerator = 0;  // as typed, for the fault's words
    std::int64_t denominator = 1;
};

// Reads a trimmed typed line as readTypedFraction does. False when it is no fraction.
bool readTypedParts(std::string_view line, TypedFraction& typed) {
    if (line.empty()) return false;
    // [+-]whole, [+-]numerator / denominator, or [+-]whole numerator / denominator.
    Cursor cursor{line};
    const bool negative = !cursor.take('+') && cursor.take('-');
    std::int64_t lead = 0;
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    if (!cursor.count(lead, TYPED_DIGITS)) return false;
    const bool gap = cursor.blanks();
    bool mixed = false;
    if (cursor.rest.empty()) {
        numerator = lead;
    } else if (cursor.take('/')) {
        cursor.blanks();
        if (!cursor.count(denominator, TYPED_DIGITS)) return false;
        numerator = lead;
    } else {
        mixed = true;
        if (!gap || !cursor.count(numerator, TYPED_DIGITS)) return false;
        cursor.blanks();
        if (!cursor.take('/')) return false;
        cursor.blanks();
        if (!cursor.count(denominator, TYPED_DIGITS)) return false;
    }
    if (!cursor.rest.empty() || denominator == 0) return false;

    typed.numerator = numerator;
    typed.denominator = denominator;
    typed.fault = line.find('/') != std::string_view::npos
                      ? formFaultOf(mixed, lead, numerator, denominator)
                      : FormFault::None;
    if (mixed) {
        // Kept as typed while 64 bits hold it, else in lower terms; past 64 bits even then,
        // the whole part passes the bound or the reduced denominator does, and no answer
        // has that value.
        std::int64_t top = 0;
        if (__builtin_mul_overflow(lead, denominator, &top) ||
            __builtin_add_overflow(top, numerator, &top)) {
            const std::int64_t divisor = std::gcd(numerator, denominator);
            numerator /= divisor;
            denominator /= divisor;
            typed.tooLarge = __builtin_mul_overflow(lead, denominator, &top) ||
                             __builtin_add_overflow(top, numerator, &top);
        }
        numerator = top;
    }
    typed.value = {negative ? -numerator : numerator, denominator, 0};
    return true;
}

}  // namespace

// Each fraction: a denominator from 2 to the largest allowed, then a numerator from 1 to
// the denominator minus 1; a pair not in lowest terms is drawn again, four draws in all,
// and the last is reduced if it is still not in lowest terms. A subtraction's first
// fraction then gets the least whole number that keeps its answer from going below zero.
//
// The bound: a problem whose working would show a number beyond 1,000,000 is drawn
// again, four problems in all with denominators up to level + 1; then four with
// denominators up to half that largest one, and so on, halving it each time (rounding
// down) until it reaches 2, where every fraction is a half. Problems of halves always
// stay far inside the bound (ten halves add to 10/2, subtract from 9 1/2 to 1/2,
// multiply to 1/1024 and divide to 512/2), so a draw ends after at most 40 problems,
// keeping its number of terms and operation, with every denominator still from 2 to
// level + 1.
Problem drawFractionProblem(Draws& draws, int level, int operation, int terms) {
    level = std::clamp(level, MIN_LEVEL, highestFractionLevel());
    Problem problem;
    problem.kind = &fractions();
    problem.operation = operation;
    problem.operands.resize(static_cast<std::size_t>(std::clamp(terms, MIN_TERMS, MAX_TERMS)));
    for (int top = level + 1;; top = std::max(2, top / 2)) {
        for (int attempt = 0; attempt < DRAWS_PER_RANGE; ++attempt) {
            std::generate(problem.operands.begin(), problem.operands.end(),
                          [&draws, top] { return drawFraction(draws, top); });
            if (operation == SUBTRACTION) raiseFirst(problem.operands);
            if (settleFraction(problem)) return problem;
        }
        // Halves always settle; only an operation outside 1 to 4 comes this far.
        if (top == 2) return problem;
    }
}

bool settleFraction(Problem& problem) {
    Working working;
    if (!posable(problem) || !work(problem, working)) return false;
    // School has no numbers below zero yet; so no answer is a stop or skip value either.
    if (working.numerator < 0) return false;
    const std::int64_t divisor = std::gcd(working.numerator, working.denominator);
    problem.answer = {{working.numerator / divisor, working.denominator / divisor, 0}, 0};
    return true;
}

namespace {

void putFraction(ShortText& text, const Number& value) {
    text.putWhole(value.numerator);
    if (value.denominator != 1) {
        text.put('/');
        text.putWhole(value.denominator);
    }
}

}  // namespace

std::string fractionText(const Number& value) {
    ShortText text;
    putFraction(text, value);
    return std::string(text.view());
}

void appendFractionOperand(std::string& text, const Number& value) {
    if (value.numerator > value.denominator && value.denominator >= 2) {
        appendWhole(text, value.numerator / value.denominator);
        text += ' ';
        appendFraction(text, value.numerator % value.denominator, value.denominator);
    } else {
        appendWhole(text, value.numerator);
        if (value.denominator != 1) {
            text += '/';
            appendWhole(text, value.denominator);
        }
    }
}

bool readFraction(std::string_view text, Number& value) {
    Cursor cursor{text};
    std::int64_t lead = 0;
    std::int64_t numerator = 0;
    std::int64_t denominator = 0;
    if (!cursor.count(numerator, OPERAND_DIGITS)) return false;
    if (cursor.take(' ')) {
        lead = numerator;
        if (lead < 1 || !cursor.count(numerator, OPERAND_DIGITS)) return false;
    }
    if (!cursor.take('/') || !cursor.count(denominator, OPERAND_DIGITS) || !cursor.rest.empty()) {
        return false;
    }
    if (numerator < 1 || denominator < 2 || numerator >= denominator ||
        std::gcd(numerator, denominator) != 1) {
        return false;
    }
    value = {lead * denominator + numerator, denominator, 0};
    return true;
}

TypedAnswer readTypedFraction(std::string_view line) {
    TypedAnswer typed;
    line = trimmedLine(line);
    TypedFraction parts;
    if (!readTypedParts(line, parts)) return typed;
    typed.status = TypedAnswer::Status::Answer;
    typed.formFault = {parts.fault, parts.numerator, parts.denominator};
    typed.value = parts.value;
    typed.tooLarge = parts.tooLarge;
    // Only digits, signs, '/' and blanks got here, so the text holds no comma.
    typed.text.reserve(line.size());
    for (const char c : line) {
        const bool blank = c == ' ' || c == '\t';
        if (!blank) {
            typed.text += c;
        } else if (!typed.text.empty() && typed.text.back() != ' ') {
            typed.text += ' ';
        }
    }
    return typed;
}

Hint fractionHint(const Problem& problem, int hints) {
    Working working;
    if ((hints != 1 && hints != 2) || !posable(problem) || !work(problem, working)) return {};
    return workedHint(hintSteps(problem, working), hints == 2);
}

namespace {

class Fractions : public ProblemKind {
  public:
    NumberKind id() const override { return NumberKind::Fraction; }
    std::string_view name() const override { return "fractions"; }
    std::string_view groupPrefix() const override { return "fraction "; }
    int highestLevel() const override { return highestFractionLevel(); }

    Problem draw(Draws& draws, int level, int /*places*/, int operation, int terms) const override {
        return drawFractionProblem(draws, level, operation, terms);
    }
    bool settle(Problem& problem) const override { return settleFraction(problem); }
    // A subtraction's first number has the least whole part that keeps the answer at or
    // above zero: its answer lies below 1.
    bool couldDraw(const Problem& problem, int level) const override {
        const Number& answer = problem.answer.value;
        return std::all_of(problem.operands.begin(), problem.operands.end(),
                           [level](const Number& n) { return n.denominator <= level + 1; }) &&
               (problem.operation != SUBTRACTION || answer.numerator < answer.denominator);
    }

    void appendOperand(std::string& text, const Number& operand) const override {
        appendFractionOperand(text, operand);
    }
    bool readOperand(std::string_view text, Number& value) const override {
        return readFraction(text, value);
    }
    void writeAnswer(ShortText& text, const Problem& /*problem*/,
                     const Answer& given) const override {
        putFraction(text, given.value);
    }
    TypedAnswer readTyped(std::string_view word) const override { return readTypedFraction(word); }
    // What readTypedFraction keeps of a typed line: trimmed, each run of blanks one blank.
    std::optional<bool> givenIsRight(const Problem& problem, std::string_view text) const override {
        TypedFraction typed;
        if (text != trimmedLine(text) || text.find('\t') != std::string_view::npos ||
            text.find("  ") != std::string_view::npos || isStopText(text) || isSkipText(text) ||
            !readTypedParts(text, typed)) {
            return std::nullopt;
        }
        return !typed.tooLarge && typed.fault == FormFault::None &&
               sameValue(typed.value, problem.answer.value);
    }
    std::string_view unreadableText() const override {
        return "Please type a fraction such as 3/4 or 1 1/2, or a whole number.\n";
    }
    std::string formFaultText(const FormNote& note) const override { return formFaultLine(note); }
    // A whole amount is written as one, one below 1 as a proper fraction, any other as a
    // mixed number (or its improper fraction).
    AnswerForm answerForm(const Problem& problem) const override {
        const Number& value = problem.answer.value;
        if (value.numerator % value.denominator == 0) return {AnswerForm::Type::Whole, 0};
        if (value.numerator < value.denominator) return {AnswerForm::Type::Fraction, 0};
        return {AnswerForm::Type::MixedNumber, 0};
    }

    Hint hint(const Problem& problem, int hints) const override {
        return fractionHint(problem, hints);
    }
    std::string numbersTitle(int /*places*/) const override { return "Fractions"; }
    std::string introductionText() const override { return kindIntroductionText("fractions"); }
    std::string levelInstructionsText() const override {
        return ::levelInstructionsText(highestLevel());
    }
    std::string questionText(const Problem& problem, int hints, int actFac) const override {
        const std::string shown = problem.text();
        return questionOpeningText(actFac) +
               "Answer with a fraction in lowest terms (5/12, 7/4, 1 3/4) or a whole number.\n" +
               questionLinesText(shown, ::hintLines(fractionHint(problem, hints), shown));
    }
};

}  // namespace

const ProblemKind& fractions() {
    static const Fractions kind;
    return kind;
}
