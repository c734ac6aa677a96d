#include "WholeHints.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "HintText.h"
#include "WholeArithmetic.h"

namespace {

// A split whose rounded value is 0 leaves its operand whole.
using Split = WholeSplit;

// Parts that follow a chain's first part, each after its operation: the rests of one
// place, or all those carried from the finer places.
struct Tail {
    std::vector<int> operations;
    std::vector<HintTerm> parts;

    void add(int operation, HintTerm part) {
        operations.push_back(operation);
        parts.push_back(std::move(part));
    }
    // This tail, then later after it.
    void putBefore(Tail later) {
        operations.insert(operations.end(), later.operations.begin(), later.operations.end());
        parts.insert(parts.end(), std::make_move_iterator(later.parts.begin()),
                     std::make_move_iterator(later.parts.end()));
    }
};

// term with the parts of tail after it.
HintTerm followedBy(HintTerm term, const Tail& tail) {
    if (tail.parts.empty()) return term;
    if (term.form != HintTerm::Form::Chain) term = HintTerm::chainOf(std::move(term));
    term.parts.reserve(term.parts.size() + tail.parts.size());
    term.operations.reserve(term.operations.size() + tail.parts.size());
    for (std::size_t i = 0; i < tail.parts.size(); ++i) {
        term.then(tail.operations[i], tail.parts[i]);
    }
    return term;
}

// One place's work on its operands: the split (the operands as rounded values and rests,
// a product's factors in brackets), what it comes to (a chain), and the parts that chain
// takes after its first.
struct Place {
    HintTerm split;
    HintTerm gathered;
    Tail tail;
};

// Rounds the operands at 10, then (when extra) the previous level's rounded values at
// 100, 1000, 10000, 1000000, ... until a level splits nothing. compose(operands, splits)
// works one level out; record(place, level, work, carried) turns it into the level's
// steps, given the rests carried from the levels before (latest first).
template <class Composer, class Recorder>
void roundingChain(std::vector<int> operands, bool extra, Composer compose, Recorder record) {
    std::vector<Split> splits(operands.size());
    Tail carried;
    std::int64_t tenFactor = TEN;
    for (int level = 0; level < TEN; ++level) {
        std::int64_t place = TEN;
        if (level == 1) {
            place = ONE_HUNDRED;
        } else if (level >= 2) {
            place = tenFactor * ONE_HUNDRED;
            tenFactor *= tenFactor;  // squared, not times ten: 1000, 10000, then 1000000
        }
        // Nothing splits at or past the search bound, and the next place value
        // (10^10) would not even fit an int.
        if (place >= ONE_HUNDRED_MILLION) break;

        bool anySplit = false;
        for (std::size_t i = 0; i < operands.size(); ++i) {
            splits[i] = splitAtPlace(operands[i], static_cast<int>(place)).value_or(Split{});
            anySplit = anySplit || splits[i].rounded != 0;
        }
        if (!anySplit) break;

        Place work = compose(operands, splits);
        record(place, level, work, carried);
        work.tail.putBefore(std::move(carried));
        carried = std::move(work.tail);
        if (!extra) break;

        for (std::size_t i = 0; i < operands.size(); ++i) {
            if (splits[i].rounded != 0) operands[i] = splits[i].rounded;
        }
    }
}

// The sign of a rest once written after its number: a subtracted operand's rest takes
// the sign it has once subtracted.
int restSign(int rest, bool subtracted) {
    return (rest > 0) != subtracted ? ADDITION : SUBTRACTION;
}

// One addition (or subtraction) level over any number of operands, some split: each
// operand as its rounded value and signed rest, or whole; then the level's sum (first
// minus the others) followed by the rests.
Place roundingPlace(const std::vector<int>& operands, const std::vector<Split>& splits,
                    bool subtract) {
    Place work;
    std::int64_t total = 0;  // wide, so no set of operands can overflow it
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const bool subtracted = subtract && i > 0;
        const bool split = splits[i].rounded != 0;
        const int value = split ? splits[i].rounded : operands[i];
        if (i == 0) {
            work.split = HintTerm::whole(value);
        } else {
            work.split.then(subtract ? SUBTRACTION : ADDITION, HintTerm::whole(value));
        }
        if (split) {
            const int sign = restSign(splits[i].rest, subtracted);
            const HintTerm rest = HintTerm::whole(std::abs(splits[i].rest));
            work.split.then(sign, rest);
            work.tail.add(sign, rest);
        }
        total += subtracted ? -std::int64_t{value} : std::int64_t{value};
    }
    work.gathered = followedBy(HintTerm::whole(total), work.tail);
    return work;
}

HintTerm product(std::int64_t a, std::int64_t b) {
    return HintTerm::whole(a).then(MULTIPLICATION, HintTerm::whole(b));
}

// One product level of two factors, at least one split: the factors in brackets as
// rounded value and rest, then multiplied out; its tail is the products after the first.
Place productPlace(int a, int b, Split first, Split second) {
    const int w0 = first.rounded;
    const int w1 = second.rounded;
    const int m0 = std::abs(first.rest);
    const int m1 = std::abs(second.rest);
    const int sign0 = first.rest > 0 ? ADDITION : SUBTRACTION;
    const int sign1 = second.rest > 0 ? ADDITION : SUBTRACTION;
    const auto bracket = [](int rounded, int sign, int rest) {
        return HintTerm::inBrackets(HintTerm::whole(rounded).then(sign, HintTerm::whole(rest)));
    };
    Place work;
    if (w1 == 0) {
        work.split =
            bracket(w0, sign0, m0).then(MULTIPLICATION, HintTerm::whole(b), HintSign::Beside);
        work.gathered = HintTerm::chainOf(product(w0, b));
        work.tail.add(sign0, product(m0, b));
    } else if (w0 == 0) {
        work.split =
            HintTerm::whole(a).then(MULTIPLICATION, bracket(w1, sign1, m1), HintSign::Beside);
        work.gathered = HintTerm::chainOf(product(a, w1));
        work.tail.add(sign1, product(a, m1));
    } else {
        const int bothSign = (first.rest > 0) == (second.rest > 0) ? ADDITION : SUBTRACTION;
        work.split =
            bracket(w0, sign0, m0).then(MULTIPLICATION, bracket(w1, sign1, m1), HintSign::Beside);
        work.gathered = HintTerm::chainOf(product(w0, w1));
        work.tail.add(sign1, product(w0, m1));
        work.tail.add(sign0, product(m0, w1));
        work.tail.add(bothSign, product(m0, m1));
    }
    work.gathered = followedBy(std::move(work.gathered), work.tail);
    return work;
}

HintStep stepOf(HintTerm expression, bool extra, std::int64_t place, std::size_t carried) {
    HintStep step = HintStep::of(std::move(expression));
    step.extra = extra;
    step.place = place;
    step.carried = carried;
    return step;
}

// The number of operands the problem array holds, kept within the array's slots.
int operandCount(int terms) { return std::clamp(terms, MIN_TERMS, MAX_TERMS); }

// The rounding hint shared by addition and subtraction: at the first place its split
// (standard) and what it comes to (extra); at each later place (extra) both, every one
// followed by the rests carried from the places before.
Hint roundingHint(const int* numbersIntQsAs, int hints, int terms, bool subtract) {
    Hint hint;
    hint.layout = HintLayout::Rounded;
    const bool standard = hints > 0;
    const bool extra = hints == 2;
    if (!standard) return hint;
    const std::vector<int> operands(numbersIntQsAs, numbersIntQsAs + operandCount(terms));
    roundingChain(
        operands, extra,
        [subtract](const std::vector<int>& ops, const std::vector<Split>& splits) {
            return roundingPlace(ops, splits, subtract);
        },
        [&hint, extra](std::int64_t place, int level, const Place& work, const Tail& carried) {
            const std::size_t count = carried.parts.size();
            hint.steps.push_back(stepOf(followedBy(work.split, carried), level > 0, place, count));
            if (extra) {
                hint.steps.push_back(
                    stepOf(followedBy(work.gathered, carried), true, place, count));
            }
        });
    return hint;
}

// A multiplication's hint of two factors: the bracketed factors rounded at ten and their
// expansion (standard), then the expansion at each higher place (extra). None in hint
// mode 0 and for more than two factors.
Hint productHint(const int* numbersIntQsAs, int hints, int terms) {
    Hint hint;
    hint.layout = HintLayout::Expanded;
    // A product of three or more factors has no bracketed expansion to show.
    if (hints == 0 || operandCount(terms) != 2) return hint;
    roundingChain(
        {numbersIntQsAs[0], numbersIntQsAs[1]}, hints == 2,
        [](const std::vector<int>& ops, const std::vector<Split>& splits) {
            return productPlace(ops[0], ops[1], splits[0], splits[1]);
        },
        [&hint](std::int64_t place, int level, const Place& work, const Tail& carried) {
            if (level == 0) hint.steps.push_back(stepOf(work.split, false, place, 0));
            hint.steps.push_back(
                stepOf(followedBy(work.gathered, carried), level > 0, place, carried.parts.size()));
        });
    return hint;
}

// A division's hint: the dividend over each divisor, over their product, then whole times
// the product plus the remainder over it (standard); then the whole and the remainder
// (extra). None in hint mode 0, for a divisor of 0 or a product of divisors beyond 32 bits.
Hint quotientHint(const int* numbersIntQsAs, int hints, int terms) {
    Hint hint;
    hint.layout = HintLayout::Split;
    const int n = operandCount(terms);
    // Dividing by several numbers is dividing by their product. It is built in 64 bits
    // and the hint given up once it leaves int, since the answer slots hold ints.
    std::int64_t divisor = 1;
    for (int i = 1; i < n; ++i) {
        divisor *= numbersIntQsAs[i];
        if (divisor < INT_MIN || divisor > INT_MAX) return hint;
    }
    if (divisor == 0 || hints <= 0) return hint;

    // The quotient and remainder as the lesson computes them.
    const std::optional<WholeResult> result = wholeResult(numbersIntQsAs, DIVISION, n);
    const std::int64_t dividend = numbersIntQsAs[0];
    const std::int64_t whole = result->value;
    const std::int64_t remainder = result->remainder;
    const auto over = [divisor](std::int64_t top) {
        return HintTerm::over(HintTerm::whole(top), HintTerm::whole(divisor));
    };

    HintTerm bars = HintTerm::whole(dividend);
    for (int i = 1; i < n; ++i)
        bars = HintTerm::over(std::move(bars), HintTerm::whole(numbersIntQsAs[i]));
    hint.steps.push_back(stepOf(std::move(bars), false, 0, 0));
    if (n > 2) hint.steps.push_back(stepOf(over(dividend), false, 0, 0));
    hint.steps.push_back(
        stepOf(over(divisor * whole).then(ADDITION, over(remainder)), false, 0, 0));
    if (hints == 2) {
        hint.steps.push_back(
            stepOf(HintTerm::whole(whole).then(ADDITION, over(remainder)), true, 0, 0));
    }
    return hint;
}

}  // namespace

Hint wholeHintOf(const int* numbersIntQsAs, int operation, int hints, int terms) {
    if (hints <= 0) return {};
    switch (operation) {
        case ADDITION:
            return roundingHint(numbersIntQsAs, hints, terms, false);
        case SUBTRACTION:
            return roundingHint(numbersIntQsAs, hints, terms, true);
        case MULTIPLICATION:
            return productHint(numbersIntQsAs, hints, terms);
        case DIVISION:
            return quotientHint(numbersIntQsAs, hints, terms);
        default:
            return {};
    }
}

Hint wholeProblemHint(const Problem& problem, int hints) {
    int board[WHOLE_BOARD_SIZE] = {};
    const int terms = std::min(problem.terms(), MAX_TERMS);
    for (int i = 0; i < terms; ++i) {
        board[i] = static_cast<int>(problem.operands[static_cast<std::size_t>(i)].numerator);
    }
    return wholeHintOf(board, problem.operation, hints, problem.terms());
}

void wholeRoundingLine(const int* numbersIntQsAs, int r0w, int r1w, int r0r, int r1r, int hints,
                       bool subtract, std::string& s, std::string& save) {
    s.clear();
    if (r0w == 0 && r1w == 0) return;
    const bool standard = hints > 0;
    const bool extra = hints == 2;
    if (!standard) return;
    Place work =
        roundingPlace({numbersIntQsAs[0], numbersIntQsAs[1]}, {{r0w, r0r}, {r1w, r1r}}, subtract);
    const HintStep split = stepOf(std::move(work.split), false, 0, 0);
    if (!extra) {
        s = roundingLineText(split, nullptr) + "\n";
        return;
    }
    const HintStep gathered = stepOf(std::move(work.gathered), true, 0, 0);
    s = roundingLineText(split, &gathered);
    save = partsText(gathered.expression, 1, gathered.expression.size());
}

std::string wholeAdditionHint(const int* numbersIntQsAs, int hints, int terms) {
    return hintText(roundingHint(numbersIntQsAs, hints, terms, false), "");
}

std::string wholeSubtractionHint(const int* numbersIntQsAs, int hints, int terms) {
    return hintText(roundingHint(numbersIntQsAs, hints, terms, true), "");
}

std::string wholeMultiplicationHint(const int* numbersIntQsAs, int hints, int terms) {
    return hintText(productHint(numbersIntQsAs, hints, terms), "");
}

void wholeProductLine(const int* numbersIntQsAs, int r0w, int r1w, int r0r, int r1r, std::string& s,
                      const std::string& sss, std::string& save) {
    if (r0w == 0 && r1w == 0) return;
    Place work = productPlace(numbersIntQsAs[0], numbersIntQsAs[1], {r0w, r0r}, {r1w, r1r});
    save = partsText(work.gathered, 1, work.gathered.size());
    if (sss == HINT_LABEL) {
        Hint line;
        line.layout = HintLayout::Expanded;
        line.steps.push_back(stepOf(std::move(work.split), false, 0, 0));
        line.steps.push_back(stepOf(std::move(work.gathered), false, 0, 0));
        s = hintText(line, "");
    } else {
        s = expansionLineText(sss, stepOf(std::move(work.gathered), true, 0, 0));
    }
}

std::string wholeDivisionHint(const int* numbersIntQsAs, int hints, int terms) {
    return hintText(quotientHint(numbersIntQsAs, hints, terms), "");
}

std::string wholeHint(const int* numbersIntQsAs, int operation, int hints, int terms) {
    if (hints <= 0) return "";
    return hintText(wholeHintOf(numbersIntQsAs, operation, hints, terms), "");
}
