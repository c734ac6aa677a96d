#include "DecimalProblems.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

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

// Binary: shifts and subtractions, no 64-bit division.
std::uint64_t commonDivisor(std::uint64_t a, std::uint64_t b) {
    if (a == 0 || b == 0) return a | b;
    const int shift = __builtin_ctzll(a | b);
    a >>= __builtin_ctzll(a);
    while (b != 0) {
        b >>= __builtin_ctzll(b);
        if (a > b) std::swap(a, b);
        b -= a;
    }
    return a << shift;
}

// n/d (d > 0) in lowest terms, the sign on the numerator.
Number lowestTerms(std::int64_t n, std::int64_t d) {
    const auto divisor = static_cast<std::int64_t>(commonDivisor(magnitude(n), magnitude(d)));
    return divisor <= 1 ? Number{n, d, 0} : Number{n / divisor, d / divisor, 0};
}

// Room for any number written here (a fraction of two 64-bit numbers) and for any hint of
// ten numbers below the bound.
constexpr std::size_t NUMBER_ROOM = 48;
constexpr std::size_t HINT_ROOM = 1024;

// A line built in place: each piece copied once, the string made once at the end. Nothing
// is written past its room.
template <std::size_t Room>
class Line {
  public:
    void put(std::string_view piece) {
        if (piece.size() > Room - size_) return;
        std::memcpy(text_ + size_, piece.data(), piece.size());
        size_ += piece.size();
    }
    void put(char c) {
        if (size_ < Room) text_[size_++] = c;
    }
    void putNumber(std::uint64_t value) {
        const auto [end, error] = std::to_chars(text_ + size_, text_ + Room, value);
        if (error == std::errc()) size_ = static_cast<std::size_t>(end - text_);
    }
    void putNumber(std::int64_t value) {
        if (value < 0) put('-');
        putNumber(magnitude(value));
    }
    // units of the places-th decimal place (0 to 18), with exactly places digits after a point.
    void putUnits(std::int64_t units, int places) {
        if (units < 0) put('-');
        const auto scale =
            static_cast<std::uint64_t>(POWERS_OF_TEN[static_cast<std::size_t>(places)]);
        putNumber(magnitude(units) / scale);
        if (places == 0) return;
        // The digits of scale + fraction are the fraction's with its zeros, after a 1 that
        // becomes the point.
        const std::size_t point = size_;
        putNumber(scale + magnitude(units) % scale);
        if (point < size_) text_[point] = '.';
    }
    std::string text() const { return std::string(text_, size_); }

  private:
    char text_[Room] = {};
    std::size_t size_ = 0;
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
    const bool special = step.answer.denominator == 1 && (step.answer.numerator == STOP_VALUE ||
                                                          step.answer.numerator == SKIP_VALUE);
    return !special;
}

// The largest r >= 1 with r^k <= limit (limit >= 1, k >= 1).
std::int64_t largestRoot(std::int64_t limit, int k) {
    const auto fits = [&](std::int64_t r) {
        std::int64_t power = 1;
        for (int i = 0; i < k; ++i) {
            if (__builtin_mul_overflow(power, r, &power) || power > limit) return false;
        }
        return true;
    };
    std::int64_t low = 1;                                                          // fits
    std::int64_t high = std::min<std::int64_t>(limit, std::int64_t{1} << 31) + 1;  // does not
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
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

// Fills problem.operands with a fresh draw; range is the largest operand in whole units.
void drawOperands(Problem& problem, std::int64_t range, int places, int terms) {
    const std::int64_t scale = POWERS_OF_TEN[static_cast<std::size_t>(places)];
    std::vector<Number>& operands = problem.operands;
    operands.clear();
    switch (problem.operation) {
        case MULTIPLICATION: {
            // As whole-number lessons cap factors so that their product fits 32 bits, every
            // factor is at most cap with cap^terms x 10^(the answer's places) below 10^18.
            const int withPlaces = std::min(terms, MAX_PRODUCT_PLACES / places);
            const int answerPlaces = withPlaces * places;
            const std::int64_t cap = std::min(
                range,
                largestRoot(
                    DECIMAL_BOUND / POWERS_OF_TEN[static_cast<std::size_t>(answerPlaces)] - 1,
                    terms));
            for (int i = 0; i < terms; ++i) {
                operands.push_back(i < withPlaces ? decimal(drawCount(cap * scale), places)
                                                  : decimal(drawCount(cap), 0));
            }
            break;
        }
        case DIVISION: {
            // As in whole-number lessons the divisors' product stays within the range, and
            // the quotient is at most what keeps the dividend within it too.
            const std::int64_t cap = largestRoot(range, terms - 1);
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
    const std::int64_t range = std::min<std::int64_t>(
        static_cast<std::int64_t>(params.getLevelFactor()) * level, MAX_WHOLE_OPERAND);
    Problem problem;
    problem.kind = NumberKind::Decimal;
    problem.operation = std::clamp(operation, ADDITION, DIVISION);
    for (int draw = 1; draw <= MAX_DRAWS; ++draw) {
        drawOperands(problem, range, places, terms);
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
    Line<NUMBER_ROOM> text;
    text.putUnits(value.numerator, value.places);
    return text.text();
}

std::string decimalValueText(const Number& value) {
    Line<NUMBER_ROOM> text;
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
    Line<HINT_ROOM> hint;
    hint.put("hint: ");
    hint.put(problem.text());
    hint.put(" = ");
    if (!division) hint.put('(');
    for (int i = 0; i < step.count; ++i) {
        if (i > 0) hint.put(sign);
        hint.putNumber(step.wholes[static_cast<std::size_t>(i)]);
    }
    Line<HINT_ROOM> extra;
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
