#include "FractionProblems.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "LessonTexts.h"
#include "UxaTeachingParameters.h"

namespace {

// The highest level draws denominators up to one above it; no operand is ever larger.
int highestFractionLevel() { return UxaArithTeachParams().getMaxFracLevel(); }
// A fraction drawn this many times without coming out in lowest terms is reduced.
constexpr int DRAWS_PER_FRACTION = 4;
// Problems drawn with one largest denominator before it is halved.
constexpr int DRAWS_PER_RANGE = 4;

constexpr std::string_view PLUS = OPERATOR_TEXTS[ADDITION - 1];
constexpr std::string_view MINUS = OPERATOR_TEXTS[SUBTRACTION - 1];
constexpr std::string_view TIMES = OPERATOR_TEXTS[MULTIPLICATION - 1];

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
    bool shared = false;           // every operand of a sum already over denominator
};

// Whether the problem is one the lesson could pose: operation, number of terms, and
// every operand a proper fraction in lowest terms with a denominator up to 1001.
bool posable(const Problem& problem) {
    if (problem.operation < ADDITION || problem.operation > DIVISION ||
        problem.terms() < MIN_TERMS || problem.terms() > MAX_TERMS) {
        return false;
    }
    return std::all_of(problem.operands.begin(), problem.operands.end(), [](const Number& n) {
        return n.places == 0 && n.denominator >= 2 && n.denominator <= highestFractionLevel() + 1 &&
               n.numerator >= 1 && n.numerator < n.denominator &&
               std::gcd(n.numerator, n.denominator) == 1;
    });
}

// Works a posable problem out; false when a number of the working passes the bound.
// Every number shown in a hint or answer is one of these or smaller: scaled numerators
// lie below the common denominator, a reduced or mixed form below its source.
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
            const std::int64_t scaled = operands[i].numerator * (common / operands[i].denominator);
            total += i == 0 || problem.operation == ADDITION ? scaled : -scaled;
        }
        const bool shared =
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

// The first step after the problem: the combined numerator over a shared denominator,
// each operand over the least common one, the products in brackets, or the divisors
// turned over.
void appendFirstStep(std::string& line, const Problem& problem, const Working& working) {
    const std::vector<Number>& operands = problem.operands;
    const std::string_view sign = problem.operation == SUBTRACTION ? MINUS : PLUS;
    switch (problem.operation) {
        case ADDITION:
        case SUBTRACTION:
            if (working.shared) {
                line += '(';
                for (std::size_t i = 0; i < operands.size(); ++i) {
                    if (i > 0) line += sign;
                    appendWhole(line, operands[i].numerator);
                }
                line += ")/";
                appendWhole(line, working.denominator);
                return;
            }
            for (std::size_t i = 0; i < operands.size(); ++i) {
                if (i > 0) line += sign;
                appendFraction(
                    line, operands[i].numerator * (working.denominator / operands[i].denominator),
                    working.denominator);
            }
            return;
        case MULTIPLICATION:
            line += '(';
            for (std::size_t i = 0; i < operands.size(); ++i) {
                if (i > 0) line += TIMES;
                appendWhole(line, operands[i].numerator);
            }
            line += ")/(";
            for (std::size_t i = 0; i < operands.size(); ++i) {
                if (i > 0) line += TIMES;
                appendWhole(line, operands[i].denominator);
            }
            line += ')';
            return;
        default:
            for (std::size_t i = 0; i < operands.size(); ++i) {
                if (i > 0) {
                    line += TIMES;
                    appendFraction(line, operands[i].denominator, operands[i].numerator);
                } else {
                    appendFraction(line, operands[i].numerator, operands[i].denominator);
                }
            }
    }
}

// The later steps: the combined fraction, then in lowest terms when that reads
// differently, then as a mixed number when above 1 and not whole.
void appendLaterSteps(std::string& line, const Working& working) {
    appendFraction(line, working.numerator, working.denominator);
    const std::int64_t divisor = std::gcd(working.numerator, working.denominator);
    const Number answer{working.numerator / divisor, working.denominator / divisor, 0};
    // The combined denominator is at least 2, so only a reduction changes the text.
    if (divisor != 1) {
        line += " = ";
        line += fractionText(answer);
    }
    const std::int64_t size = answer.numerator < 0 ? -answer.numerator : answer.numerator;
    if (answer.denominator > 1 && size > answer.denominator) {
        line += " = ";
        if (answer.numerator < 0) line += '-';
        appendWhole(line, size / answer.denominator);
        line += ' ';
        appendFraction(line, size % answer.denominator, answer.denominator);
    }
}

// Reads a line from its start: blanks, a minus sign, counts.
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
    // A count of digits without a leading zero, from 0 to the bound.
    bool count(std::int64_t& value) {
        const std::size_t digits = std::min(rest.find_first_not_of("0123456789"), rest.size());
        if (digits == 0 || (rest[0] == '0' && digits > 1)) return false;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + digits, value);
        if (error != std::errc() || value > FRACTION_BOUND) return false;
        rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        return true;
    }
};

// One fraction with a denominator from 2 to top (top >= 2), then a numerator below it.
Number drawFraction(int top) {
    std::int64_t numerator = 1;
    std::int64_t denominator = 2;
    for (int draw = 0; draw < DRAWS_PER_FRACTION; ++draw) {
        denominator = 1 + drawFrom(top - 1);
        numerator = drawFrom(static_cast<int>(denominator) - 1);
        if (std::gcd(numerator, denominator) == 1) return {numerator, denominator, 0};
    }
    // A proper fraction reduced stays proper, so its denominator stays from 2 to top.
    const std::int64_t divisor = std::gcd(numerator, denominator);
    return {numerator / divisor, denominator / divisor, 0};
}

}  // namespace

// Each fraction: a denominator from 2 to the largest allowed, then a numerator from 1 to
// the denominator minus 1; a pair not in lowest terms is drawn again, four draws in all,
// and the last is reduced if it is still not in lowest terms.
//
// The bound: a problem whose working would show a number beyond 1,000,000 is drawn
// again, four problems in all with denominators up to level + 1; then four with
// denominators up to half that largest one, and so on, halving it each time (rounding
// down) until it reaches 2, where every fraction is a half. Problems of halves always
// stay far inside the bound (ten halves add to 10/2, subtract to -8/2, multiply to
// 1/1024 and divide to 512/2), so a draw ends after at most 40 problems, keeping its
// number of terms and operation, with every denominator still from 2 to level + 1.
Problem drawFractionProblem(int level, int operation, int terms) {
    level = std::clamp(level, UxaArithTeachParams().getMinLevel(), highestFractionLevel());
    Problem problem;
    problem.kind = &fractions();
    problem.operation = operation;
    problem.operands.resize(static_cast<std::size_t>(std::clamp(terms, MIN_TERMS, MAX_TERMS)));
    for (int top = level + 1;; top = std::max(2, top / 2)) {
        for (int attempt = 0; attempt < DRAWS_PER_RANGE; ++attempt) {
            std::generate(problem.operands.begin(), problem.operands.end(),
                          [top] { return drawFraction(top); });
            if (settleFraction(problem)) return problem;
        }
        // Halves always settle; only an operation outside 1 to 4 comes this far.
        if (top == 2) return problem;
    }
}

bool settleFraction(Problem& problem) {
    Working working;
    if (!posable(problem) || !work(problem, working)) return false;
    // No answer is a stop or skip value: only a subtraction goes below zero, and it takes
    // at most nine fractions below 1 from a positive one.
    const std::int64_t divisor = std::gcd(working.numerator, working.denominator);
    problem.answer = {{working.numerator / divisor, working.denominator / divisor, 0}, 0};
    return true;
}

std::string fractionText(const Number& value) {
    std::string text;
    appendWhole(text, value.numerator);
    if (value.denominator != 1) {
        text += '/';
        appendWhole(text, value.denominator);
    }
    return text;
}

bool readFraction(std::string_view text, Number& value) {
    Cursor cursor{text};
    std::int64_t numerator = 0;
    std::int64_t denominator = 0;
    if (!cursor.count(numerator) || !cursor.take('/') || !cursor.count(denominator) ||
        !cursor.rest.empty()) {
        return false;
    }
    if (numerator < 1 || denominator < 2 || std::gcd(numerator, denominator) != 1) return false;
    value = {numerator, denominator, 0};
    return true;
}

TypedAnswer readTypedFraction(std::string_view line) {
    TypedAnswer typed;
    line = trimmedLine(line);
    if (line.empty()) return typed;

    // [-]whole, [-]numerator / denominator, or [-]whole numerator / denominator.
    Cursor cursor{line};
    const bool negative = cursor.take('-');
    std::int64_t lead = 0;
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    if (!cursor.count(lead)) return typed;
    const bool gap = cursor.blanks();
    bool mixed = false;
    bool whole = false;
    if (cursor.rest.empty()) {
        whole = true;
        numerator = lead;
    } else if (cursor.take('/')) {
        cursor.blanks();
        if (!cursor.count(denominator)) return typed;
        numerator = lead;
    } else {
        mixed = true;
        if (!gap || !cursor.count(numerator)) return typed;
        cursor.blanks();
        if (!cursor.take('/')) return typed;
        cursor.blanks();
        if (!cursor.count(denominator)) return typed;
    }
    if (!cursor.rest.empty() || denominator == 0) return typed;

    const bool reduced = std::gcd(numerator, denominator) == 1;
    if (mixed) {
        // "1 5/4", "1 2/4", "0 1/2" have a value but are not mixed numbers in lowest terms.
        typed.lowestTerms = lead >= 1 && numerator >= 1 && numerator < denominator && reduced;
        numerator += lead * denominator;  // both within the bound: far inside 64 bits
    } else {
        // "2/1" is a whole number not in lowest terms, as "0/5" is.
        typed.lowestTerms = whole || (denominator >= 2 && reduced);
    }
    typed.status = TypedAnswer::Status::Answer;
    typed.value = {negative ? -numerator : numerator, denominator, 0};
    // Only digits, '-', '/' and blanks got here, so the text holds no comma.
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

std::vector<std::string> fractionHintLines(const Problem& problem, int hints) {
    Working working;
    if ((hints != 1 && hints != 2) || !posable(problem) || !work(problem, working)) return {};
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(hints));
    // Room for the problem and its first step with every number within the bound.
    const std::size_t room = 64 + 40 * problem.operands.size();
    std::string line;
    line.reserve(room);
    line += "hint: ";
    line += problem.text();
    line += " = ";
    appendFirstStep(line, problem, working);
    lines.push_back(std::move(line));
    if (hints == 2) {
        std::string extra = "Extra hint: = ";
        appendLaterSteps(extra, working);
        lines.push_back(std::move(extra));
    }
    return lines;
}

namespace {

class Fractions : public ProblemKind {
  public:
    NumberKind id() const override { return NumberKind::Fraction; }
    std::string_view name() const override { return "fractions"; }
    std::string_view groupPrefix() const override { return "fraction "; }
    int highestLevel() const override { return highestFractionLevel(); }
    bool wantsLowestTerms() const override { return true; }

    Problem draw(int level, int /*places*/, int operation, int terms) const override {
        return drawFractionProblem(level, operation, terms);
    }
    bool settle(Problem& problem) const override { return settleFraction(problem); }
    bool couldDraw(const Problem& problem, int level) const override {
        return std::all_of(problem.operands.begin(), problem.operands.end(),
                           [level](const Number& n) { return n.denominator <= level + 1; });
    }

    void appendOperand(std::string& text, const Number& operand) const override {
        text += fractionText(operand);
    }
    bool readOperand(std::string_view text, Number& value) const override {
        return readFraction(text, value);
    }
    std::string answerText(const Problem& /*problem*/, const Answer& given) const override {
        return fractionText(given.value);
    }
    TypedAnswer readTyped(std::string_view word) const override { return readTypedFraction(word); }
    std::string_view unreadableText() const override {
        return "Please type a fraction such as 3/4 or 1 1/2, or a whole number.\n";
    }

    std::vector<std::string> hintLines(const Problem& problem, int hints) const override {
        return fractionHintLines(problem, hints);
    }
    std::string numbersTitle(int /*places*/) const override { return "Fractions"; }
    std::string introductionText() const override { return kindIntroductionText("fractions"); }
    std::string levelInstructionsText() const override {
        return ::levelInstructionsText(highestLevel());
    }
    std::string questionText(const Problem& problem, int hints, int actFac) const override {
        return questionOpeningText(actFac) +
               "Give the answer as a fraction in lowest terms, such as 5/12, 7/4 or 1 3/4, "
               "or as a whole number.\n" +
               questionLinesText(problem.text(), hintLines(problem, hints));
    }
};

}  // namespace

const ProblemKind& fractions() {
    static const Fractions kind;
    return kind;
}
