#include "DecimalProblems.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <utility>

#include "HintText.h"
#include "LessonTexts.h"
#include "TeachingValues.h"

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

// Whether value is a decimal as problems write one: units of its places-th place.
bool isDecimal(const Number& value) {
    return value.places >= 0 && value.places < static_cast<int>(POWERS_OF_TEN.size()) &&
           value.denominator == POWERS_OF_TEN[static_cast<std::size_t>(value.places)];
}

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
    // School has no numbers below zero yet; so no answer is a stop or skip value either.
    return step.answer.numerator >= 0;
}

// A count from 1 to n (n >= 1). Up to the draw range it is one draw; past it, three draws
// read as the digits of a 45-bit number whose remainder by n, plus one, is the count (n
// stays below 2^35 here, so no count is favoured by more than 1 part in 1000).
std::int64_t drawCount(Draws& draws, std::int64_t n) {
    if (n <= MAX_WHOLE_OPERAND) return draws.from(static_cast<int>(n));
    std::int64_t combined = 0;
    for (int i = 0; i < 3; ++i) {
        combined = combined * MAX_WHOLE_OPERAND + draws.from(MAX_WHOLE_OPERAND) - 1;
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
    DrawLimits limits;
    limits.range =
        std::min<std::int64_t>(static_cast<std::int64_t>(LEVEL_FACTOR) * level, MAX_WHOLE_OPERAND);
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
void drawOperands(Draws& draws, Problem& problem, const DrawLimits& limits, int places, int terms) {
    const std::int64_t scale = POWERS_OF_TEN[static_cast<std::size_t>(places)];
    const std::int64_t range = limits.range;
    const std::int64_t cap = limits.cap;
    std::vector<Number>& operands = problem.operands;
    operands.clear();
    switch (problem.operation) {
        case MULTIPLICATION: {
            for (int i = 0; i < terms; ++i) {
                operands.push_back(i < limits.withPlaces
                                       ? decimal(drawCount(draws, cap * scale), places)
                                       : decimal(drawCount(draws, cap), 0));
            }
            break;
        }
        case DIVISION: {
            const std::int64_t first = drawCount(draws, cap * scale);
            operands.push_back(Number{});
            operands.push_back(decimal(first, places));
            std::int64_t divisors = first;
            for (int i = 2; i < terms; ++i) {
                const std::int64_t divisor = drawCount(draws, cap);
                operands.push_back(decimal(divisor, 0));
                divisors *= divisor;
            }
            const std::int64_t quotient = drawCount(draws, range * scale * scale / divisors);
            // The dividend counts units of twice the places; it keeps only the places it needs.
            std::int64_t dividend = divisors * quotient;
            int dividendPlaces = 2 * places;
            for (; dividendPlaces > places && dividend % 10 == 0; --dividendPlaces) dividend /= 10;
            operands[0] = decimal(dividend, dividendPlaces);
            break;
        }
        default:
            for (int i = 0; i < terms; ++i) {
                operands.push_back(decimal(drawCount(draws, range * scale), places));
            }
            // The first number of a subtraction is the others' sum and what it drew, so
            // that the answer is that draw: never below zero.
            if (problem.operation == SUBTRACTION) {
                for (int i = 1; i < terms; ++i) {
                    operands[0].numerator += operands[static_cast<std::size_t>(i)].numerator;
                }
            }
            break;
    }
}

// units of 10^-places as the shortest decimal of that value: 17, 0.2, 290.64, -3.
HintTerm shortest(std::int64_t units, int places) {
    for (; places > 0 && units % 10 == 0; --places) units /= 10;
    return HintTerm::of(decimal(units, places));
}

// units of 10^-places with exactly places digits after the point: 0.20, 0.01.
HintTerm unitsOf(std::int64_t units, int places) { return HintTerm::of(decimal(units, places)); }

// a ÷ b.
HintTerm quotientOf(HintTerm a, std::int64_t b) {
    return a.then(DIVISION, HintTerm::whole(b), HintSign::Divided);
}

// term, or after a first part term added to the chain with operation.
void append(HintTerm& chain, bool first, int operation, HintTerm term,
            HintSign sign = HintSign::Spaced) {
    if (first) {
        chain = std::move(term);
    } else {
        chain.then(operation, std::move(term), sign);
    }
}

// The place of the first digit of units (units >= 1): the largest power of ten not above it.
std::int64_t leadingPlace(std::int64_t units) {
    std::int64_t place = 1;
    while (units / place >= 10) place *= 10;
    return place;
}

// A number of units of 10^-places rounded to the nearest multiple of a place (ties go
// down, as whole-number hints round) with the signed rest: count = rounded + rest.
struct Rounded {
    std::int64_t rounded = 0;
    std::int64_t rest = 0;
    bool split = false;
};

// Rounds at the coarsest place from the ones down to the one above the last that leaves
// a rest: 16.80 to 17 - 0.20, 0.75 to 0.8 - 0.05. Not split: numbers up to ten units of
// their last place and whole numbers.
Rounded roundCoarsest(std::int64_t count, int places) {
    for (int k = places; k >= 1; --k) {
        const std::int64_t place = POWERS_OF_TEN[static_cast<std::size_t>(k)];
        const std::int64_t below = count % place;
        if (count > place && below != 0) {
            const std::int64_t rounded = count - below + (2 * below > place ? place : 0);
            return {rounded, count - rounded, true};
        }
    }
    return {count, 0, false};
}

// Sums and differences round their numbers and carry the rests, as whole-number hints do:
// 16.80 + 14.23 = 17 - 0.20 + 14 + 0.23, then 31 - 0.20 + 0.23. A later step that would
// write the answer as its parts (30 + 0.23) is left out. With nothing to round the
// numbers are counted in units of their last place: (3 + 4) X 0.1.
void sumSteps(const Problem& problem, const Step& step, std::vector<HintStep>& steps) {
    const int places = step.places;
    const bool subtraction = problem.operation == SUBTRACTION;
    std::array<Rounded, MAX_TERMS> split{};
    bool any = false;
    for (int i = 0; i < step.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        split[at] = roundCoarsest(step.wholes[at], places);
        // A rest that is taken away changes its sign.
        if (subtraction && i > 0) split[at].rest = -split[at].rest;
        any = any || split[at].split;
    }
    const int sign = subtraction ? SUBTRACTION : ADDITION;
    const auto putRest = [places](HintTerm& chain, std::int64_t rest) {
        chain.then(rest > 0 ? ADDITION : SUBTRACTION,
                   unitsOf(static_cast<std::int64_t>(magnitude(rest)), places));
    };
    HintTerm first;
    if (!any) {
        bool whole = true;
        for (int i = 0; i < step.count; ++i) {
            whole = whole && step.wholes[static_cast<std::size_t>(i)] %
                                     POWERS_OF_TEN[static_cast<std::size_t>(places)] ==
                                 0;
        }
        for (int i = 0; i < step.count; ++i) {
            const std::int64_t count = step.wholes[static_cast<std::size_t>(i)];
            append(first, i == 0, sign, whole ? shortest(count, places) : HintTerm::whole(count));
        }
        if (!whole) {
            first = HintTerm::inBrackets(std::move(first)).then(MULTIPLICATION, unitsOf(1, places));
        }
        steps.push_back(HintStep::of(std::move(first)));
        return;
    }
    std::int64_t rounded = 0;
    int rests = 0;
    std::int64_t lastRest = 0;
    for (int i = 0; i < step.count; ++i) {
        const Rounded& number = split[static_cast<std::size_t>(i)];
        if (number.split) {
            append(first, i == 0, sign, shortest(number.rounded, places));
            putRest(first, number.rest);
            ++rests;
            lastRest = number.rest;
        } else {
            append(first, i == 0, sign,
                   HintTerm::of(problem.operands[static_cast<std::size_t>(i)]));
        }
        rounded += subtraction && i > 0 ? -number.rounded : number.rounded;
    }
    steps.push_back(HintStep::of(std::move(first)));
    // A number and one rest to add whose digits do not meet (30 + 0.23) is the answer in
    // two parts.
    if (rests == 1 && lastRest > 0 && rounded >= 0 &&
        rounded % (10 * leadingPlace(lastRest)) == 0) {
        return;
    }
    HintTerm later = shortest(rounded, places);
    for (int i = 0; i < step.count; ++i) {
        const Rounded& number = split[static_cast<std::size_t>(i)];
        if (number.split) putRest(later, number.rest);
    }
    steps.push_back(HintStep::of(std::move(later)));
}

// A factor cut into two parts that add up to it, by place value.
struct FactorParts {
    int factor = -1;  // which factor; -1 for none
    std::int64_t high = 0;
    int highPlaces = 0;
    std::int64_t low = 0;
    int lowPlaces = 0;
};

// The product of the factors with factor a.factor replaced by its high or low part, and
// b.factor likewise; a part 1 is left out of a product that has other factors.
HintTerm productOf(const Problem& problem, const FactorParts& a, bool aHigh, const FactorParts& b,
                   bool bHigh) {
    const std::vector<Number>& operands = problem.operands;
    HintTerm product = HintTerm::whole(1);
    bool written = false;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const auto index = static_cast<int>(i);
        const FactorParts* cut = index == a.factor ? &a : index == b.factor ? &b : nullptr;
        const bool high = cut == &a ? aHigh : bHigh;
        if (cut != nullptr && high && cut->highPlaces == 0 && cut->high == 1) continue;
        if (cut == nullptr && operands[i].numerator == operands[i].denominator) continue;
        HintTerm factor = cut == nullptr ? HintTerm::of(operands[i])
                          : high         ? shortest(cut->high, cut->highPlaces)
                                         : unitsOf(cut->low, cut->lowPlaces);
        append(product, !written, MULTIPLICATION, std::move(factor));
        written = true;
    }
    return product;
}

// Products split a factor that has a whole and a decimal part, the last such one:
// 16.8 X 14.23 = 16.8 X 14 + 16.8 X 0.23, then the one before it too. With none, a
// factor below 1 goes by its first place and the rest (0.23 = 0.2 + 0.03); with none of
// those either, or beside factors of 1 alone, each factor is counted in units of its last
// place: 8 X 3 X 0.01; a whole number times 1 alone has no hint.
void productSteps(const Problem& problem, std::vector<HintStep>& steps) {
    const std::vector<Number>& operands = problem.operands;
    FactorParts last;
    FactorParts before;
    FactorParts small;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const Number& factor = operands[i];
        const std::int64_t whole = factor.numerator / factor.denominator;
        const std::int64_t fraction = factor.numerator % factor.denominator;
        if (whole >= 1 && fraction > 0) {
            before = last;
            last = {static_cast<int>(i), whole, 0, fraction, factor.places};
        } else if (whole == 0) {
            const std::int64_t place = leadingPlace(fraction);
            if (fraction % place != 0) {
                small = {static_cast<int>(i), fraction - fraction % place, factor.places,
                         fraction % place, factor.places};
            }
        }
    }
    const FactorParts none;
    const FactorParts& cut = last.factor >= 0 ? last : small;
    // Split beside factors of 1 alone, a factor would be the answer in two parts.
    const bool others = std::any_of(operands.begin(), operands.end(), [&](const Number& factor) {
        return &factor != &operands[static_cast<std::size_t>(std::max(cut.factor, 0))] &&
               factor.numerator != factor.denominator;
    });
    if (cut.factor >= 0 && others) {
        HintTerm first = HintTerm::chainOf(productOf(problem, cut, true, none, true));
        first.then(ADDITION, productOf(problem, cut, false, none, true));
        steps.push_back(HintStep::of(std::move(first)));
        if (last.factor < 0 || before.factor < 0) return;
        HintTerm later;
        for (const bool high : {true, false}) {
            for (const bool beforeHigh : {true, false}) {
                HintTerm product = productOf(problem, last, high, before, beforeHigh);
                if (high && beforeHigh) {
                    later = HintTerm::chainOf(std::move(product));
                } else {
                    later.then(ADDITION, std::move(product));
                }
            }
        }
        steps.push_back(HintStep::of(std::move(later)));
        return;
    }
    // Counts of 1 are left out, unless every count is 1.
    const bool ones = std::all_of(operands.begin(), operands.end(), [](const Number& factor) {
        std::int64_t units = factor.numerator;
        for (int own = factor.places; own > 0 && units % 10 == 0; --own) units /= 10;
        return units == 1;
    });
    HintTerm counted;
    int places = 0;
    bool written = false;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        std::int64_t units = operands[i].numerator;
        int own = operands[i].places;
        for (; own > 0 && units % 10 == 0; --own) units /= 10;
        places += own;
        if (units == 1 && (written || !ones)) continue;  // times 1 is left out
        append(counted, !written, MULTIPLICATION, HintTerm::whole(units));
        written = true;
    }
    if (places > 0) counted.then(MULTIPLICATION, unitsOf(1, places));
    // A whole number times 1 alone (4.0 X 1.0): nothing is left to hint.
    if (counted.form == HintTerm::Form::Number) return;
    steps.push_back(HintStep::of(std::move(counted)));
}

// Divisions first make the divisor whole by moving both points (29.064 ÷ 16.8 =
// 290.64 ÷ 168), take the divisors together, then split the dividend into a multiple of the
// divisor and a rest as whole-number hints do: 168 ÷ 168 + 122.64 ÷ 168, then
// 1 + 122.64 ÷ 168. With none of these steps the dividend is counted in units of its last
// place: (9 ÷ 3) X 0.1.
void quotientSteps(const Problem& problem, const Step& step, std::vector<HintStep>& steps) {
    const std::vector<Number>& operands = problem.operands;
    std::int64_t dividend = operands[0].numerator;
    int dividendPlaces = operands[0].places;
    std::int64_t divisor = operands[1].numerator;
    int moved = operands[1].places;
    for (; moved > 0 && divisor % 10 == 0; --moved) divisor /= 10;
    std::int64_t together = divisor;
    for (std::size_t i = 2; i < operands.size(); ++i) together *= operands[i].numerator;
    if (together == 1) {
        // Dividing by 1 would be the whole hint: dividing by 0.1 is multiplying by 10, and
        // by 1 alone the dividend is counted in its units (4.0 = 40 X 0.1).
        if (moved > 0) {
            steps.push_back(HintStep::of(
                HintTerm::of(operands[0])
                    .then(MULTIPLICATION,
                          HintTerm::whole(POWERS_OF_TEN[static_cast<std::size_t>(moved)]))));
        } else if (operands[0].places > 0) {
            steps.push_back(
                HintStep::of(HintTerm::whole(operands[0].numerator)
                                 .then(MULTIPLICATION, unitsOf(1, operands[0].places))));
        }
        // A whole number divided by 1 alone: nothing is left to hint.
        return;
    }
    if (moved > 0) {
        // Moving both points: fewer places on the dividend, or zeros after it.
        const int kept = std::max(dividendPlaces - moved, 0);
        dividend *= POWERS_OF_TEN[static_cast<std::size_t>(kept + moved - dividendPlaces)];
        dividendPlaces = kept;
        HintTerm line = shortest(dividend, dividendPlaces);
        for (std::size_t i = 1; i < operands.size(); ++i) {
            const std::int64_t by = i == 1 ? divisor : operands[i].numerator;
            if (by == 1) continue;  // dividing by 1 is left out
            line = quotientOf(std::move(line), by);
        }
        steps.push_back(HintStep::of(std::move(line), {HintWords::Code::MovedPoints, {moved}}));
    }
    for (std::size_t i = 2; i < operands.size(); ++i) divisor *= operands[i].numerator;
    if (operands.size() > 2) {
        HintTerm line = quotientOf(shortest(dividend, dividendPlaces), divisor);
        // Not again when the divisors of 1 left out leave the step before as it was.
        if (steps.empty() || steps.back().expression != line)
            steps.push_back(HintStep::of(std::move(line)));
    }
    // The quotient's first part: its whole part, or with none or nothing after it, its
    // first digit.
    std::int64_t quotient = 0;
    int places = 0;
    exactUnits(step.answer.numerator, step.answer.denominator, quotient, places);
    const std::int64_t one = POWERS_OF_TEN[static_cast<std::size_t>(places)];
    const std::int64_t place =
        quotient >= one && quotient % one != 0 ? one : leadingPlace(quotient);
    const std::int64_t lead = quotient - quotient % place;
    std::int64_t multiple = 0;
    std::int64_t rest = 0;
    if (quotient % place != 0 && !__builtin_mul_overflow(divisor, lead, &multiple) &&
        !__builtin_mul_overflow(divisor, quotient - lead, &rest) && shown(multiple) &&
        shown(rest)) {
        HintTerm split = HintTerm::chainOf(quotientOf(shortest(multiple, places), divisor));
        split.then(ADDITION, quotientOf(shortest(rest, places), divisor));
        steps.push_back(HintStep::of(std::move(split)));
        steps.push_back(HintStep::of(
            shortest(lead, places).then(ADDITION, quotientOf(shortest(rest, places), divisor))));
    }
    if (!steps.empty()) return;
    for (; dividendPlaces > 0 && dividend % 10 == 0; --dividendPlaces) dividend /= 10;
    HintTerm counted = quotientOf(HintTerm::whole(dividend), divisor);
    if (dividendPlaces > 0) {
        counted = HintTerm::inBrackets(std::move(counted))
                      .then(MULTIPLICATION, unitsOf(1, dividendPlaces));
    }
    steps.push_back(HintStep::of(std::move(counted)));
}

}  // namespace

Problem drawDecimalProblem(Draws& draws, int level, int places, int operation, int terms) {
    level = std::clamp(level, MIN_LEVEL, MAX_DEC_LEVEL);
    places = std::clamp(places, MIN_PLACES, MAX_PLACES);
    terms = std::clamp(terms, MIN_TERMS, MAX_TERMS);
    Problem problem;
    problem.kind = &decimals();
    problem.operation = std::clamp(operation, ADDITION, DIVISION);
    const DrawLimits limits = drawLimits(level, places, problem.operation, terms);
    // Within the limits every draw settles: no answer is below zero, none passes the bound.
    drawOperands(draws, problem, limits, places, terms);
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
    if (!isDecimal(value)) return decimalValueText(value);
    std::string text;
    appendUnits(text, value.numerator, value.places);
    return text;
}

namespace {

// A value in its shortest exact form, as decimalValueText writes it.
void putValue(ShortText& text, const Number& value) {
    std::int64_t units = 0;
    int places = 0;
    if (exactUnits(value.numerator, value.denominator, units, places)) {
        text.putUnits(units, places);
        return;
    }
    // No value a lesson settles comes here; a fraction keeps it exact all the same.
    text.putWhole(value.numerator);
    text.put('/');
    text.putWhole(value.denominator);
}

}  // namespace

std::string decimalValueText(const Number& value) {
    ShortText text;
    putValue(text, value);
    return std::string(text.view());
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

namespace {

// Reads a trimmed typed word as readTypedDecimal does, into value. False when it is no
// decimal.
bool readTypedValue(std::string_view word, Number& value) {
    const bool plus = !word.empty() && word[0] == '+';
    const bool negative = !plus && !word.empty() && word[0] == '-';
    std::int64_t units = 0;
    int digits = 0;
    int places = 0;
    int zeros = 0;  // zeros after the point not yet counted: trailing ones change nothing
    bool point = false;
    for (const char c : word.substr(plus || negative ? 1 : 0)) {
        if (c == '.' || c == ',') {
            if (point) return false;
            point = true;
        } else if (point && c == '0') {
            ++zeros;
        } else if (isDigit(c)) {
            for (const int zero : {zeros, 1}) {
                digits += zero;
                if (digits > MAX_TYPED_DIGITS) return false;
                for (int i = 0; i < zero; ++i) units *= 10;
                places += point ? zero : 0;
            }
            units += c - '0';
            zeros = 0;
        } else {
            return false;
        }
    }
    if (digits == 0 && zeros == 0) return false;
    value = decimal(negative ? -units : units, places);
    return true;
}

}  // namespace

TypedAnswer readTypedDecimal(std::string_view line) {
    const std::string_view word = trimmedLine(line);
    TypedAnswer typed;
    if (!readTypedValue(word, typed.value)) return typed;
    typed.status = TypedAnswer::Status::Answer;
    typed.text = word;
    std::replace(typed.text.begin(), typed.text.end(), ',', '.');
    return typed;
}

Hint decimalHint(const Problem& problem, int hints) {
    Step step;
    if (hints <= 0 || !takeStep(problem, step)) return {};
    std::vector<HintStep> steps;
    steps.reserve(3);
    switch (problem.operation) {
        case ADDITION:
        case SUBTRACTION:
            sumSteps(problem, step, steps);
            break;
        case MULTIPLICATION:
            productSteps(problem, steps);
            break;
        default:
            quotientSteps(problem, step, steps);
            break;
    }
    return workedHint(std::move(steps), hints >= 2);
}

namespace {

class Decimals : public ProblemKind {
  public:
    NumberKind id() const override { return NumberKind::Decimal; }
    std::string_view name() const override { return "decimals"; }
    std::string_view groupPrefix() const override { return "decimal "; }
    int highestLevel() const override { return MAX_DEC_LEVEL; }
    bool hasPlaces() const override { return true; }
    // Those of the first number drawn with them: a division's first divisor, as the
    // dividend has as many as it needs; otherwise the first number.
    int lessonPlaces(const Problem& problem) const override {
        return problem.operands[problem.isDivision() ? 1 : 0].places;
    }

    Problem draw(Draws& draws, int level, int places, int operation, int terms) const override {
        return drawDecimalProblem(draws, level, places, operation, terms);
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
        if (problem.operation == SUBTRACTION) {
            // The first number is the others' sum and one drawn number, the answer. Answers
            // from 0 are read too: a record may hold a subtraction drawn with every number
            // within the range, its answer not below zero.
            std::int64_t others = 0;
            for (int i = 1; i < terms; ++i) {
                const Number& n = operands[static_cast<std::size_t>(i)];
                if (!within(n, places, limits.range)) return false;
                others += n.numerator;
            }
            const std::int64_t drawn = operands[0].numerator - others;
            return operands[0].places == places && drawn >= 0 &&
                   drawn <= limits.range * POWERS_OF_TEN[static_cast<std::size_t>(places)];
        }
        return std::all_of(operands.begin(), operands.end(),
                           [&](const Number& n) { return within(n, places, limits.range); });
    }

    void appendOperand(std::string& text, const Number& operand) const override {
        if (isDecimal(operand)) {
            appendUnits(text, operand.numerator, operand.places);
        } else {
            text += decimalValueText(operand);
        }
    }
    bool readOperand(std::string_view text, Number& value) const override {
        return readDecimal(text, value);
    }
    void writeAnswer(ShortText& text, const Problem& /*problem*/,
                     const Answer& given) const override {
        putValue(text, given.value);
    }
    TypedAnswer readTyped(std::string_view word) const override { return readTypedDecimal(word); }
    // What readTypedDecimal keeps of a typed line: trimmed, with a point for a comma.
    std::optional<bool> givenIsRight(const Problem& problem, std::string_view text) const override {
        Number value;
        if (text != trimmedLine(text) || text.find(',') != std::string_view::npos ||
            isStopText(text) || isSkipText(text) || !readTypedValue(text, value)) {
            return std::nullopt;
        }
        return sameValue(value, problem.answer.value);
    }
    std::string_view unreadableText() const override {
        return "Please type a number such as 3.75.\n";
    }
    // The places of the answer's shortest exact form: none for a whole one.
    AnswerForm answerForm(const Problem& problem) const override {
        std::int64_t units = 0;
        int places = 0;
        exactUnits(problem.answer.value.numerator, problem.answer.value.denominator, units, places);
        return {AnswerForm::Type::Decimal, places};
    }

    Hint hint(const Problem& problem, int hints) const override {
        return decimalHint(problem, hints);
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
            text += "A division comes out exact: answer with a decimal such as 30 or 0.375.\n";
        }
        const std::string shown = problem.text();
        return text + questionLinesText(shown, ::hintLines(decimalHint(problem, hints), shown));
    }
};

}  // namespace

const ProblemKind& decimals() {
    static const Decimals kind;
    return kind;
}
