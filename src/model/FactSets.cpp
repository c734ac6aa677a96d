/*
 * Decides which facts a chosen set holds, turns such a set into a comma list and back, and ranks
 * facts in teaching order. Membership and ranking share hasNumber, isDouble and makesTen, so a
 * change to one of these alters both. A choice is a union: one matching number or named set is
 * enough.
 */
#include "FactSets.h"

#include <array>
#include <charconv>

namespace {

// The numbers of a fact that a set of a number looks at: both operands of a sum or a
// product, only the number taken away or divided by.
bool hasNumber(const Fact& fact, int number) {
    const bool either = fact.operation == ADDITION || fact.operation == MULTIPLICATION;
    return fact.b == number || (either && fact.a == number);
}

// In a subtraction a is the difference, so 12 - 6 has a = 6 and b = 6, and a + b is the number
// taken from.
bool isDouble(const Fact& fact) { return fact.a == fact.b; }
bool makesTen(const Fact& fact) { return fact.a + fact.b == 10; }
bool isNearDouble(const Fact& fact) { return fact.a - fact.b == 1 || fact.b - fact.a == 1; }

}  // namespace

bool FactChoice::holds(const Fact& fact) const {
    for (int number = 1; number <= FACT_SIDE; ++number) {
        if ((numbers >> number & 1u) != 0 && hasNumber(fact, number)) return true;
    }
    // The named flags count only for sums and differences: doubles alone does not hold 6 X 6.
    if (!hasNamedFactSets(fact.operation)) return false;
    return (doubles && isDouble(fact)) || (makeTen && makesTen(fact));
}

bool hasNamedFactSets(int operation) { return operation == ADDITION || operation == SUBTRACTION; }

Expected<FactChoice> readFactChoice(std::string_view text) {
    FactChoice choice;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view word = text.substr(start, comma - start);
        int number = 0;
        // A name fails to parse here, which does no harm since names are compared first. A number
        // must use up its whole word, so "5x" is refused, as is "05".
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        if (word == DOUBLES_NAME) {
            choice.doubles = true;
        } else if (word == MAKE_TEN_NAME) {
            choice.makeTen = true;
        } else if (!word.empty() && error == std::errc() && end == word.data() + word.size() &&
                   number >= 1 && number <= FACT_SIDE && word[0] != '0') {
            // A repeated number sets the same bit again, so "2,2" reads as "2".
            choice.numbers = static_cast<std::uint16_t>(choice.numbers | 1u << number);
        } else {
            return Failure{std::string(word), ErrorCode::Invalid};
        }
        if (comma == std::string_view::npos) return choice;
        // After a trailing comma start equals the text's length, so the next word is empty and
        // fails.
        start = comma + 1;
    }
}

std::string factChoiceText(const FactChoice& choice) {
    std::string text;
    const auto add = [&text](std::string_view word) {
        if (!text.empty()) text += ',';
        text += word;
    };
    for (int number = 1; number <= FACT_SIDE; ++number) {
        if ((choice.numbers >> number & 1u) != 0) add(std::to_string(number));
    }
    if (choice.doubles) add(DOUBLES_NAME);
    if (choice.makeTen) add(MAKE_TEN_NAME);
    return text;
}

int teachingRank(const Fact& fact) {
    using Test = bool (*)(const Fact&);
    const auto of = [](int number) {
        return [number](const Fact& f) { return hasNumber(f, number); };
    };
    if (hasNamedFactSets(fact.operation)) {
        // The position is the rank and the first match wins: 5 + 5 gets 2 as a double, not 3 as a
        // ten.
        const std::array<bool, 6> in = {of(1)(fact),    of(10)(fact), isDouble(fact),
                                        makesTen(fact), of(2)(fact),  isNearDouble(fact)};
        for (std::size_t rank = 0; rank < in.size(); ++rank) {
            if (in[rank]) return static_cast<int>(rank);
        }
        return static_cast<int>(in.size());
    }
    // The facts of 1, 10, 2, 5 and 9, the squares, then 3, 4, 6, 7 and 8.
    static constexpr std::array<int, 11> ORDER = {1, 10, 2, 5, 9, 0, 3, 4, 6, 7, 8};
    const Test square = isDouble;
    // The 0 entry stands for the squares, so 4 X 4 ranks 5, while 5 X 5 already ranks 3 through
    // its 5.
    for (std::size_t rank = 0; rank < ORDER.size(); ++rank) {
        if (ORDER[rank] == 0 ? square(fact) : of(ORDER[rank])(fact)) return static_cast<int>(rank);
    }
    return static_cast<int>(ORDER.size());
}
