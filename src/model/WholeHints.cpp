#include "WholeHints.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "WholeArithmetic.h"

namespace {

// A split whose rounded value is 0 leaves its operand whole.
using Split = WholeSplit;

// The standard line (level 0, without any line end of its own) and the extra lines
// (levels 1 and up, each ending with "\n").
struct Chain {
    std::string standardLine;
    std::string extraLines;
};

// Rounds the operands at 10, then (when extra) the previous level's rounded values at
// 100, 1000, 10000, 1000000, ... until a level splits nothing. compose(operands,
// splits, level, text, tail) writes one level's text and its tail; a level's line is
// its text, the tails of all earlier levels (latest first) and "\n".
template <class Composer>
Chain roundingChain(std::vector<int> operands, bool extra, Composer compose) {
    Chain chain;
    std::vector<Split> splits(operands.size());
    std::string text;
    std::string tail;
    std::string carried;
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

        tail.clear();
        compose(operands, splits, level, text, tail);
        if (level == 0) {
            chain.standardLine = text;
        } else {
            chain.extraLines += text;
            chain.extraLines += carried;
            chain.extraLines += '\n';
        }
        carried.insert(0, tail);
        if (!extra) break;

        for (std::size_t i = 0; i < operands.size(); ++i) {
            if (splits[i].rounded != 0) operands[i] = splits[i].rounded;
        }
    }
    return chain;
}

// Appends the pieces (strings or literals) in order.
template <class... Pieces>
void appendAll(std::string& out, const Pieces&... pieces) {
    ((out += pieces), ...);
}

// Appends " + " or " - " and the magnitude of rest; a subtracted operand's rest is
// written with the sign it takes once subtracted.
void appendSigned(std::string& out, int rest, bool subtracted) {
    out += (rest > 0) != subtracted ? " + " : " - ";
    out += std::to_string(std::abs(rest));
}

// One addition (or subtraction) line over any number of operands: "hint: " with each
// split operand as rounded value and signed rest; in hint mode 2 also "Extra hint: ",
// the level's sum (first minus the others) and its tail, which goes to tail as well.
// With no operand split, text becomes empty and tail is left as it was.
void composeRoundingLine(const std::vector<int>& operands, const std::vector<Split>& splits,
                         int hints, bool subtract, std::string& text, std::string& tail) {
    text.clear();
    if (std::none_of(splits.begin(), splits.end(), [](Split p) { return p.rounded != 0; })) {
        return;
    }
    const bool standard = hints > 0;
    const bool extra = hints == 2;
    std::string levelTail;
    std::int64_t total = 0;  // wide, so no set of operands can overflow it
    if (standard) text += "hint: ";
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const bool subtracted = subtract && i > 0;
        const bool split = splits[i].rounded != 0;
        const int value = split ? splits[i].rounded : operands[i];
        if (standard) {
            if (i > 0) text += subtract ? " - " : " + ";
            text += std::to_string(value);
            if (split) appendSigned(text, splits[i].rest, subtracted);
        }
        if (split) appendSigned(levelTail, splits[i].rest, subtracted);
        total += subtracted ? -std::int64_t{value} : std::int64_t{value};
    }
    if (standard) text += extra ? " ; " : "\n";
    if (extra) {
        text += "Extra hint: ";
        text += std::to_string(total);
        text += levelTail;
        tail = levelTail;
    }
}

// The number of operands the problem array holds, kept within the array's slots.
int operandCount(int terms) { return std::clamp(terms, MIN_TERMS, MAX_TERMS); }

// The rounding hint shared by addition and subtraction: standard line, "\n", extra lines.
std::string roundingHint(const int* numbersIntQsAs, int hints, int terms, bool subtract) {
    const std::vector<int> operands(numbersIntQsAs, numbersIntQsAs + operandCount(terms));
    Chain chain = roundingChain(
        operands, hints == 2,
        [&](const std::vector<int>& ops, const std::vector<Split>& splits, int, std::string& text,
            std::string& tail) { composeRoundingLine(ops, splits, hints, subtract, text, tail); });
    std::string hint = std::move(chain.standardLine);
    hint += '\n';
    hint += chain.extraLines;
    return hint;
}

}  // namespace

void wholeRoundingLine(const int* numbersIntQsAs, int r0w, int r1w, int r0r, int r1r, int hints,
                       bool subtract, std::string& s, std::string& save) {
    const std::vector<int> operands{numbersIntQsAs[0], numbersIntQsAs[1]};
    const std::vector<Split> splits{{r0w, r0r}, {r1w, r1r}};
    composeRoundingLine(operands, splits, hints, subtract, s, save);
}

std::string wholeAdditionHint(const int* numbersIntQsAs, int hints, int terms) {
    return roundingHint(numbersIntQsAs, hints, terms, false);
}

std::string wholeSubtractionHint(const int* numbersIntQsAs, int hints, int terms) {
    return roundingHint(numbersIntQsAs, hints, terms, true);
}

std::string wholeMultiplicationHint(const int* numbersIntQsAs, int hints, int terms) {
    // A product of three or more factors has no bracketed expansion to show.
    if (hints == 0 || operandCount(terms) != 2) return "";
    const std::vector<int> operands{numbersIntQsAs[0], numbersIntQsAs[1]};
    Chain chain = roundingChain(operands, hints == 2,
                                [](const std::vector<int>& ops, const std::vector<Split>& splits,
                                   int level, std::string& text, std::string& tail) {
                                    const int pair[] = {ops[0], ops[1]};
                                    wholeProductLine(pair, splits[0].rounded, splits[1].rounded,
                                                     splits[0].rest, splits[1].rest, text,
                                                     level == 0 ? "hint: " : "Extra hint: ", tail);
                                });
    std::string s = std::move(chain.standardLine);
    s += chain.extraLines;
    return s;
}

void wholeProductLine(const int* numbersIntQsAs, int r0w, int r1w, int r0r, int r1r, std::string& s,
                      std::string sss, std::string& save) {
    if (r0w == 0 && r1w == 0) return;
    const std::string a = std::to_string(numbersIntQsAs[0]);
    const std::string b = std::to_string(numbersIntQsAs[1]);
    const std::string w0 = std::to_string(r0w);
    const std::string w1 = std::to_string(r1w);
    const std::string m0 = std::to_string(std::abs(r0r));
    const std::string m1 = std::to_string(std::abs(r1r));
    const char* const sign0 = r0r > 0 ? " + " : " - ";
    const char* const sign1 = r1r > 0 ? " + " : " - ";
    const bool standard = sss == "hint: ";

    std::string tail;
    s = std::move(sss);
    if (r1w == 0) {
        if (standard) appendAll(s, "(", w0, sign0, m0, ")", b);
        appendAll(s, " = ", w0, " X ", b);
        appendAll(tail, sign0, m0, " X ", b);
    } else if (r0w == 0) {
        if (standard) appendAll(s, a, "(", w1, sign1, m1, ")");
        appendAll(s, " = ", a, " X ", w1);
        appendAll(tail, sign1, a, " X ", m1);
    } else {
        const char* const bothSign = (r0r > 0) == (r1r > 0) ? " + " : " - ";
        if (standard) appendAll(s, "(", w0, sign0, m0, ")(", w1, sign1, m1, ")");
        appendAll(s, " = ", w0, " X ", w1);
        appendAll(tail, sign1, w0, " X ", m1, sign0, m0, " X ", w1, bothSign, m0, " X ", m1);
    }
    appendAll(s, tail, standard ? "\n" : " ");
    save = std::move(tail);
}

std::string wholeDivisionHint(const int* numbersIntQsAs, int hints, int terms) {
    std::string s;
    const int n = operandCount(terms);
    // Dividing by several numbers is dividing by their product. It is built in 64 bits
    // and the hint given up once it leaves int, since the answer slots hold ints.
    std::int64_t divisor = 1;
    for (int i = 1; i < n; ++i) {
        divisor *= numbersIntQsAs[i];
        if (divisor < INT_MIN || divisor > INT_MAX) return s;
    }
    if (divisor == 0 || hints <= 0) return s;

    // The quotient and remainder as the lesson computes them.
    const std::optional<WholeResult> result = wholeResult(numbersIntQsAs, DIVISION, n);
    const std::int64_t dividend = numbersIntQsAs[0];
    const std::int64_t whole = result->value;
    const std::int64_t remainder = result->remainder;
    const std::string over = "/" + std::to_string(divisor);

    appendAll(s, "hint: ", std::to_string(dividend));
    for (int i = 1; i < n; ++i) appendAll(s, "/", std::to_string(numbersIntQsAs[i]));
    if (n > 2) appendAll(s, " = ", std::to_string(dividend), over);
    appendAll(s, " = ", std::to_string(divisor * whole), over, " + ", std::to_string(remainder),
              over, "\n");
    if (hints == 2) {
        appendAll(s, "Extra hint: = ", std::to_string(whole), " + ", std::to_string(remainder),
                  over, "\n");
    }
    return s;
}

std::string wholeHint(const int* numbersIntQsAs, int operation, int hints, int terms) {
    if (hints <= 0) return "";
    switch (operation) {
        case ADDITION:
            return wholeAdditionHint(numbersIntQsAs, hints, terms);
        case SUBTRACTION:
            return wholeSubtractionHint(numbersIntQsAs, hints, terms);
        case MULTIPLICATION:
            return wholeMultiplicationHint(numbersIntQsAs, hints, terms);
        case DIVISION:
            return wholeDivisionHint(numbersIntQsAs, hints, terms);
        default:
            return "";
    }
}

std::vector<std::string> wholeHintLines(const Problem& problem, int hints) {
    int board[WHOLE_BOARD_SIZE] = {};
    const int terms = std::min(problem.terms(), MAX_TERMS);
    for (int i = 0; i < terms; ++i) {
        board[i] = static_cast<int>(problem.operands[static_cast<std::size_t>(i)].numerator);
    }
    const std::string hint = wholeHint(board, problem.operation, hints, problem.terms());
    const std::vector<std::string_view> lines = splitNonEmpty(hint, "\n");
    return {lines.begin(), lines.end()};
}
