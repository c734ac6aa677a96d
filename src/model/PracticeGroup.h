#ifndef UXA_PRACTICE_GROUP_H
#define UXA_PRACTICE_GROUP_H

#include <string>
#include <tuple>

#include "NumberKinds.h"
#include "Problem.h"

// What practice moves through by levels, and what the report counts apart: a kind of
// number, an operation (or the mixed type), a number of terms and, for decimals, the
// places.
struct PracticeGroup {
    NumberKind kind = NumberKind::Whole;
    int type = 0;  // ADDITION to DIVISION, or MIXED_TYPE
    int terms = 0;
    int places = 0;  // 0 where the kind has none

    // The group of one problem: its own operation.
    static PracticeGroup of(const Problem& problem);
    // "multiplication", "fraction addition", "decimal mixed operations".
    std::string name() const;

    bool operator<(const PracticeGroup& other) const {
        return std::tie(kind, type, terms, places) <
               std::tie(other.kind, other.type, other.terms, other.places);
    }
    bool operator==(const PracticeGroup& other) const {
        return kind == other.kind && type == other.type && terms == other.terms &&
               places == other.places;
    }
    bool operator!=(const PracticeGroup& other) const { return !(*this == other); }
};

#endif
