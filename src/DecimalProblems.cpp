#include "DecimalProblems.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <utility>

#include "LessonTexts.h"
#include "UxaTeachingParameters.h"

namespace {

// 10^0 to 10^18: every power of ten that a shown number or its place can need.
constexpr std::array<std::int64_t, 19> POWERS_OF_TEN = {1,
                                                        10,
                                                        100,
                                                        1000,
                                                        10000,
                                                        100000,
                                                        1000000,
                                                        10000000,
                                                        100000000,
                                                        1000000000,
                                                        10000000000,
                                                        100000000000,
                                                        1000000000000,
                                                        10000000000000,
                                                        100000000000000,
                                                        1000000000000000,
                                                        10000000000000000,
                                                        100000000000000000,
                                                        1000000000000000000};

constexpr int MAX_OPERAND_PLACES = 6;
// A drawn product has at most this many places; further factors are whole.
constexpr int MAX_PRODUCT_PLACES = 6;
// Every answer's count of units is below 10^18, so 18 digits write any of them.
constexpr int MAX_TYPED_DIGITS = 18;
// A subtraction is drawn again this many times before its last number moves one unit.
constexpr int MAX_DRAWS = 64;

constexpr std::array<std::string_view, 7> PLACE_NAMES = {
    "ones",      "tenths", "hundredths", "thousandths", "ten-thousandths", "hundred-thousandths",
    "millionths"};

bool shown(std::int64_t value) { return value > -DECIMAL_BOUND && value < DECIMAL_BOUND; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::uint64_t magnitude(std::int64_t value) {
    return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// n/d (d > 0) in lowest terms, the sign on the numerator.
Number lowestTerms(std::int64_t n, std::int64_t d) {
    const auto divisor = static_cast<std::int64_t>(std::gcd(magnitude(n), magnitude(d)));
    return divisor <= 1 ? Number{n, d, 0} : Number{n / divisor, d / divisor, 0};
}

// A line built piece by piece.
class Line {
  public:
    void put(std::string_view piece) { text_ += piece; }
    void put(char c) { text_ += c; }
    void putNumber(std::uint64_t value) { text_ += std::to_string(value); }
    void putNumber(std::int64_t value) { appendWhole(text_, value); }
    // units of the places-th decimal place (0 to 18), with exactly places digits after a point.
    void putUnits(std::int64_t units, int places) {
        if (units < 0) put('-');
        const auto scale =
            static_cast<std::uint64_t>(POWERS_OF_TEN[static_cast<std::size_t>(places)]);
        putNumber(magnitude(units) / scale);
        if (places == 0) return;
        // The digits of scale + fraction are the fraction's with its zeros, after a 1 that
        // becomes the point.
        const std::size_t point = text_.size();
        putNumber(scale + magnitude(units) % scale);
        text_[point] = '.';
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// The value n/d (d > 0) as a count of units of its shortest exact place. False when it
// has no finite decimal form or the count leaves 64 bits.
bool exactUnits(std::int64_t n, std::int64_t d, std::int64_t& units, int& places) {
    if (d <= 0) return false;
    const Number reduced = lowestTerms(n, d);
    std::int64_t rest = reduced.denominator;
    int twos = 0;
    int fives = 0;
    for (; rest % 2 == 0; rest /= 2) ++twos;
    for (; rest % 5 == 0; rest /= 5) ++fives;
    places = std::max(twos, fives);
    if (rest != 1 || places >= static_cast<int>(POWERS_OF_TEN.size())) return false;
    const std::int64_t factor =
        POWERS_OF_TEN[static_cast<std::size_t>(places)] / reduced.denominator;
    return !__builtin_mul_overflow(reduced.numerator, factor, &units);
}

// The first step of a problem in whole numbers, from which its hint and answer follow.
// Sums and differences count units of the smallest place among the operands (scale is
// its power of ten); a product counts each factor's units over 10^(all their places); a
// division multiplies dividend and first divisor by the same scale.
struct Step {
    std::array<std::int64_t, MAX_TERMS> wholes{};
    int count = 0;
    int places = 0;             // the exponent of scale
    std::int64_t combined = 0;  // the sum, difference or product of the wholes (not division)
    Number answer;
};

bool takeStep(const Problem& problem, Step& step) {
    const std::vector<Number>& operands = problem.operands;
    const auto count = static_cast<int>(operands.size());
    if (problem.operation < ADDITION || problem.operation > DIVISION || count < MIN_TERMS ||
        count > MAX_TERMS) {
        return false;
    }
    int mostPlaces = 0;
    int allPlaces = 0;
    for (const Number& operand : operands) {
        if (operand.places < 0 || operand.places > MAX_OPERAND_PLACES ||
            operand.denominator != POWERS_OF_TEN[static_cast<std::size_t>(operand.places)] ||
            operand.numerator < 1 || !shown(operand.numerator)) {
            return false;
        }
        mostPlaces = std::max(mostPlaces, operand.places);
        allPlaces += operand.places;
    }
    // Written with a point, the first number marks the record's problem as decimals.
    if (operands[0].places == 0) return false;
    step.count = count;
    const auto scaled = [](const Number& operand, int places, std::int64_t& whole) {
        const std::int64_t factor =
            POWERS_OF_TEN[static_cast<std::size_t>(places - operand.places)];
        return !__builtin_mul_overflow(operand.numerator, factor, &whole) && shown(whole);
    };
    switch (problem.operation) {
        case ADDITION:
        case SUBTRACTION: {
            step.places = mostPlaces;
            for (int i = 0; i < count; ++i) {
                std::int64_t& whole = step.wholes[static_cast<std::size_t>(i)];
                if (!scaled(operands[static_cast<std::size_t>(i)], mostPlaces, whole)) return false;
                if (i == 0) {
                    step.combined = whole;
                } else if (problem.operation == ADDITION
                               ? __builtin_add_overflow(step.combined, whole, &step.combined)
                               : __builtin_sub_overflow(step.combined, whole, &step.combined)) {
                    return false;
                }
            }
            if (!shown(step.combined)) return false;
            break;
        }
        case MULTIPLICATION: {
            // The hint shows 10^allPlaces, so it must stay below the bound too.
            if (allPlaces >= static_cast<int>(POWERS_OF_TEN.size()) - 1) return false;
            step.places = allPlaces;
            step.combined = 1;
            for (int i = 0; i < count; ++i) {
                const std::int64_t units = operands[static_cast<std::size_t>(i)].numerator;
                step.wholes[static_cast<std::size_t>(i)] = units;
                if (__builtin_mul_overflow(step.combined, units, &step.combined) ||
                    !shown(step.combined)) {
                    return false;
                }
            }
            break;
        }
        default: {
            // Scaling keeps a quotient only when one scale serves every number: further
            // divisors are whole.
            for (int i = 2; i < count; ++i) {
                if (operands[static_cast<std::size_t>(i)].places != 0) return false;
            }
            step.places = std::max(operands[0].places, operands[1].places);
            std::int64_t divisor = 1;
            for (int i = 0; i < count; ++i) {
                std::int64_t& whole = step.wholes[static_cast<std::size_t>(i)];
                const Number& operand = operands[static_cast<std::size_t>(i)];
                if (!scaled(operand, i < 2 ? step.places : 0, whole)) return false;
                if (i > 0 &&
                    (__builtin_mul_overflow(divisor, whole, &divisor) || !shown(divisor))) {
                    return false;
                }
            }
            std::int64_t units = 0;
            int places = 0;
            if (!exactUnits(step.wholes[0], divisor, units, places) || !shown(units)) return false;
            step.answer = lowestTerms(step.wholes[0], divisor);
            break;
        }
    }
    if (!problem.isDivision()) {
        step.answer =
            lowestTerms(step.combined, POWERS_OF_TEN[static_cast<std::size_t>(step.places)]);
    }
    return step.answer.denominator != 1 || !isStopOrSkip(step.answer.numerator);
}

// A count from 1 to n (n >= 1). Up to the draw range it is one draw; past it, three draws
// read as the digits of a 45-bit number whose remainder by n, plus one, is the count (n
// stays below 2^35 here, so no count is favoured by more than 1 part in 1000).
std::int64_t drawCount(std::int64_t n) {
    if (n <= MAX_WHOLE_OPERAND) return drawFrom(static_cast<int>(n));
    std::int64_t combined = 0;
    for (int i = 0; i < 3; ++i) {
        combined = combined * MAX_WHOLE_OPERAND + drawFrom(MAX_WHOLE_OPERAND) - 1;
    }
    return combined % n + 1;
}

Number decimal(std::int64_t units, int places) {
    return {units, POWERS_OF_TEN[static_cast<std::size_t>(places)], places};
}

// The largest numbers a lesson draws, in whole units: every operand of a sum or a
// difference up to range; the factors of a product up to cap, the first withPlaces of them
// with places, the rest whole; the divisors of a division up to cap, the first with places,
// and the quotient up to what keeps the dividend within range.
struct DrawLimits {
    std::int64_t range = 0;
    std::int64_t cap = 0;
    int withPlaces = 0;
};

DrawLimits drawLimits(int level, int places, int operation, int terms) {
    const UxaArithTeachParams params;
    DrawLimits limits;
    limits.range = std::min<std::int64_t>(
        static_cast<std::int64_t>(params.getLevelFactor()) * level, MAX_WHOLE_OPERAND);
    if (operation == MULTIPLICATION) {
        // As whole-number lessons cap factors so that their product fits 32 bits, every
        // factor is at most cap with cap^terms x 10^(the answer's places) below 10^18.
        limits.withPlaces = std::min(terms, MAX_PRODUCT_PLACES / places);
        const int answerPlaces = limits.withPlaces * places;
        limits.cap = std::min(
            limits.range,
            largestRoot(DECIMAL_BOUND / POWERS_OF_TEN[static_cast<std::size_t>(answerPlaces)] - 1,
                        terms));
    }
    // As in whole-number lessons the divisors' product stays within the range, and the
    // quotient is at most what keeps the dividend within it too.
    if (operation == DIVISION) limits.cap = largestRoot(limits.range, terms - 1);
    return limits;
}

// Fills problem.operands with a fresh draw within the limits.
void drawOperands(Problem& problem, const DrawLimits& limits, int places, int terms) {
    const std::int64_t scale = POWERS_OF_TEN[static_cast<std::size_t>(places)];
    const std::int64_t range = limits.range;
    const std::int64_t cap = limits.cap;
    std::vector<Number>& operands = problem.operands;
    operands.clear();
    switch (problem.operation) {
        case MULTIPLICATION: {
            for (int i = 0; i < terms; ++i) {
                operands.push_back(i < limits.withPlaces ? decimal(drawCount(cap * scale), places)
                                                         : decimal(drawCount(cap), 0));
            }
            break;
        }
        case DIVISION: {
            const std::int64_t first = drawCount(cap * scale);
            operands.push_back(Number{});
            operands.push_back(decimal(first, places));
            std::int64_t divisors = first;
            for (int i = 2; i < terms; ++i) {
                const std::int64_t divisor = drawCount(cap);
                operands.push_back(decimal(divisor, 0));
                divisors *= divisor;
            }
            const std::int64_t quotient = drawCount(range * scale * scale / divisors);
            // The dividend counts units of twice the places; it keeps only the places it needs.
            std::int64_t dividend = divisors * quotient;
            int dividendPlaces = 2 * places;
            for (; dividendPlaces > places && dividend % 10 == 0; --dividendPlaces) dividend /= 10;
            operands[0] = decimal(dividend, dividendPlaces);
            break;
        }
        default:
            for (int i = 0; i < terms; ++i) {
                operands.push_back(decimal(drawCount(range * scale), places));
            }
            break;
    }
}

}  // namespace

Problem drawDecimalProblem(int level, int places, int operation, int terms) {
    const UxaArithTeachParams params;
    level = std::clamp(level, params.getMinLevel(), params.getMaxDecLevel());
    places = std::clamp(places, MIN_PLACES, MAX_PLACES);
    terms = std::clamp(terms, MIN_TERMS, MAX_TERMS);
    Problem problem;
    problem.kind = &decimals();
    problem.operation = std::clamp(operation, ADDITION, DIVISION);
    const DrawLimits limits = drawLimits(level, places, problem.operation, terms);
    for (int draw = 1; draw <= MAX_DRAWS; ++draw) {
        drawOperands(problem, limits, places, terms);
        if (settleDecimal(problem)) return problem;
    }
    // Only a subtraction can land on a stop or skip value, again and again only in theory;
    // one unit more or less on its last number leaves both values and the range.
    Number& last = problem.operands.back();
    last.numerator += last.numerator > 1 ? -1 : 1;
    settleDecimal(problem);
    return problem;
}

bool settleDecimal(Problem& problem) {
    Step step;
    if (!takeStep(problem, step)) return false;
    problem.answer = Answer{step.answer, 0};
    return true;
}

std::string decimalText(const Number& value) {
    const bool decimal = value.places >= 0 &&
                         value.places < static_cast<int>(POWERS_OF_TEN.size()) &&
                         value.denominator == POWERS_OF_TEN[static_cast<std::size_t>(value.places)];
    if (!decimal) return decimalValueText(value);
    Line text;
    text.putUnits(value.numerator, value.places);
    return text.text();
}

std::string decimalValueText(const Number& value) {
    Line text;
    std::int64_t units = 0;
    int places = 0;
    if (exactUnits(value.numerator, value.denominator, units, places)) {
        text.putUnits(units, places);
        return text.text();
    }
    // No value a lesson settles comes here; a fraction keeps it exact all the same.
    text.putNumber(value.numerator);
    text.put('/');
    text.putNumber(value.denominator);
    return text.text();
}

bool readDecimal(std::string_view text, Number& value) {
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
    if (whole.empty() || (whole[0] == '0' && whole.size() > 1)) return false;
    if (point < text.size() && (fraction.empty() || fraction.size() > MAX_OPERAND_PLACES)) {
        return false;
    }
    if (whole.size() + fraction.size() > MAX_TYPED_DIGITS) return false;
    std::int64_t units = 0;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (!isDigit(c)) return false;
            units = units * 10 + (c - '0');  // at most 18 digits
        }
    }
    value = decimal(units, static_cast<int>(fraction.size()));
    return true;
}

TypedAnswer readTypedDecimal(std::string_view line) {
    const std::string_view word = trimmedLine(line);
    TypedAnswer typed;
    const bool negative = !word.empty() && word[0] == '-';
    std::int64_t units = 0;
    int digits = 0;
    int places = 0;
    bool point = false;
    for (const char c : word.substr(negative ? 1 : 0)) {
        if (c == '.' || c == ',') {
            if (point) return typed;
            point = true;
        } else if (isDigit(c)) {
            if (++digits > MAX_TYPED_DIGITS) return typed;
            units = units * 10 + (c - '0');
            places += point ? 1 : 0;
        } else {
            return typed;
        }
    }
    if (digits == 0) return typed;
    typed.status = TypedAnswer::Status::Answer;
    typed.value = decimal(negative ? -units : units, places);
    typed.text = word;
    std::replace(typed.text.begin(), typed.text.end(), ',', '.');
    return typed;
}

std::vector<std::string> decimalHintLines(const Problem& problem, int hints) {
    std::vector<std::string> lines;
    Step step;
    if (hints <= 0 || !takeStep(problem, step)) return lines;
    lines.reserve(2);
    const bool division = problem.isDivision();
    const std::string_view sign =
        division ? DIVISION_SIGN : OPERATOR_TEXTS[static_cast<std::size_t>(problem.operation - 1)];
    const std::int64_t scale = POWERS_OF_TEN[static_cast<std::size_t>(step.places)];
    Line hint;
    hint.put("hint: ");
    hint.put(problem.text());
    hint.put(" = ");
    if (!division) hint.put('(');
    for (int i = 0; i < step.count; ++i) {
        if (i > 0) hint.put(sign);
        hint.putNumber(step.wholes[static_cast<std::size_t>(i)]);
    }
    Line extra;
    extra.put("Extra hint: = ");
    if (division) {
        hint.put(step.count == 2 ? "; both times " : "; the first two times ");
        hint.putNumber(scale);
    } else {
        hint.put(")/");
        hint.putNumber(scale);
        extra.putNumber(step.combined);
        extra.put('/');
        extra.putNumber(scale);
        extra.put(" = ");
        if (problem.operation == MULTIPLICATION) {
            hint.put("; ");
            hint.putNumber(static_cast<std::int64_t>(step.places));
            hint.put(step.places == 1 ? " decimal place in all" : " decimal places in all");
        } else {
            hint.put("; in ");
            hint.put(PLACE_NAMES[static_cast<std::size_t>(step.places)]);
        }
    }
    extra.put(decimalValueText(step.answer));
    lines.push_back(hint.text());
    if (hints == MAX_HINTS) lines.push_back(extra.text());
    return lines;
}

namespace {

class Decimals : public ProblemKind {
  public:
    NumberKind id() const override { return NumberKind::Decimal; }
    std::string_view name() const override { return "decimals"; }
    std::string_view groupPrefix() const override { return "decimal "; }
    int highestLevel() const override { return UxaArithTeachParams().getMaxDecLevel(); }
    bool hasPlaces() const override { return true; }
    // Those of the first number drawn with them: a division's first divisor, as the
    // dividend has as many as it needs; otherwise the first number.
    int lessonPlaces(const Problem& problem) const override {
        return problem.operands[problem.isDivision() ? 1 : 0].places;
    }

    Problem draw(int level, int places, int operation, int terms) const override {
        return drawDecimalProblem(level, places, operation, terms);
    }
    bool settle(Problem& problem) const override { return settleDecimal(problem); }

    bool couldDraw(const Problem& problem, int level) const override {
        const std::vector<Number>& operands = problem.operands;
        const int places = lessonPlaces(problem);
        if (places < MIN_PLACES || places > MAX_PLACES) return false;
        const int terms = problem.terms();
        const DrawLimits limits = drawLimits(level, places, problem.operation, terms);
        const auto within = [](const Number& n, int wanted, std::int64_t top) {
            return n.places == wanted &&
                   n.numerator <= top * POWERS_OF_TEN[static_cast<std::size_t>(wanted)];
        };
        if (problem.operation == MULTIPLICATION) {
            for (int i = 0; i < terms; ++i) {
                const int wanted = i < limits.withPlaces ? places : 0;
                if (!within(operands[static_cast<std::size_t>(i)], wanted, limits.cap))
                    return false;
            }
            return true;
        }
        if (problem.operation == DIVISION) {
            if (!within(operands[1], places, limits.cap)) return false;
            for (int i = 2; i < terms; ++i) {
                if (!within(operands[static_cast<std::size_t>(i)], 0, limits.cap)) return false;
            }
            // The dividend, counted in units of twice the places, is at most the range's.
            const Number& dividend = operands[0];
            if (dividend.places < places || dividend.places > 2 * places) return false;
            const std::int64_t scale = POWERS_OF_TEN[static_cast<std::size_t>(places)];
            std::int64_t units = 0;
            return !__builtin_mul_overflow(
                       dividend.numerator,
                       POWERS_OF_TEN[static_cast<std::size_t>(2 * places - dividend.places)],
                       &units) &&
                   units <= limits.range * scale * scale;
        }
        return std::all_of(operands.begin(), operands.end(),
                           [&](const Number& n) { return within(n, places, limits.range); });
    }

    void appendOperand(std::string& text, const Number& operand) const override {
        text += decimalText(operand);
    }
    bool readOperand(std::string_view text, Number& value) const override {
        return readDecimal(text, value);
    }
    std::string answerText(const Problem& /*problem*/, const Answer& given) const override {
        return decimalValueText(given.value);
    }
    TypedAnswer readTyped(std::string_view word) const override { return readTypedDecimal(word); }
    std::string_view unreadableText() const override {
        return "Please type a number such as 3.75.\n";
    }

    std::vector<std::string> hintLines(const Problem& problem, int hints) const override {
        return decimalHintLines(problem, hints);
    }
    std::string numbersTitle(int places) const override {
        return "Decimals with " + std::to_string(places) + " place" + (places == 1 ? "" : "s");
    }
    std::string introductionText() const override {
        return kindIntroductionText("decimal numbers");
    }
    std::string levelInstructionsText() const override {
        return ::levelInstructionsText(highestLevel());
    }
    std::string questionText(const Problem& problem, int hints, int actFac) const override {
        std::string text = questionOpeningText(actFac);
        if (problem.isDivision()) {
            text +=
                "The answer of a division is exact: give it as a decimal number, such as 30 "
                "or 0.375, with no remainder.\n";
        }
        return text + questionLinesText(problem.text(), hintLines(problem, hints));
    }
};

}  // namespace

const ProblemKind& decimals() {
    static const Decimals kind;
    return kind;
}
