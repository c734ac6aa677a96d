#ifndef UXA_FACT_SETS_H
#define UXA_FACT_SETS_H

#include <cstdint>
#include <string>
#include <string_view>

#include "Expected.h"
#include "Problem.h"

// A set of facts as teachers teach them, of whichever operation is practised: the facts of
// a number (with it as an operand; for division as the divisor, for subtraction as the
// number taken away) and, for addition and subtraction, the doubles (a + a, 2a - a) and
// the pairs that make ten (the sums of 10, the subtractions from 10).
struct FactChoice {
    std::uint16_t numbers = 0;  // bit n set for the number n, 1 to FACT_SIDE
    bool doubles = false;
    bool makeTen = false;

    // Nothing chosen: every fact of the operation.
    bool empty() const { return numbers == 0 && !doubles && !makeTen; }
    // Whether fact belongs to the set; an empty set holds no fact.
    bool holds(const Fact& fact) const;
    bool operator==(const FactChoice& other) const {
        return numbers == other.numbers && doubles == other.doubles && makeTen == other.makeTen;
    }
};

// The names of the sets beyond the numbers.
constexpr std::string_view DOUBLES_NAME = "doubles";
constexpr std::string_view MAKE_TEN_NAME = "make10";

// Whether operation's facts have the named sets: addition and subtraction.
bool hasNamedFactSets(int operation);

// Reads a comma list of numbers 1 to FACT_SIDE and names: "2,5,10", "doubles,make10".
// Else the failure (Invalid) whose reason is the first word that is neither, as typed
// ("" for an empty word).
Expected<FactChoice> readFactChoice(std::string_view text);

// The set as readFactChoice reads it, numbers first, in order: "2,5,10,doubles".
std::string factChoiceText(const FactChoice& choice);

// Where fact comes in the order teachers teach an operation's facts, 0 first: for
// multiplication and division the facts of 1, 10, 2, 5 and 9, the squares, then those of
// 3, 4, 6, 7 and 8; for addition and subtraction those of 1 and 10, the doubles, the pairs
// that make ten, those of 2, the near doubles (a and a + 1), then the rest. A fact comes
// with the first it belongs to.
int teachingRank(const Fact& fact);

#endif
