#ifndef UXA_PRACTICE_FACTS_H
#define UXA_PRACTICE_FACTS_H

#include <optional>
#include <string_view>

#include "Expected.h"
#include "FactSets.h"

// The set of facts a teacher chose for practice, as the command line, the class's folder
// and the API take it: text as readFactChoice reads it, for practice of type (an operation,
// the mixed type, or unset: whichever operation practice is on). Else the failure
// (Invalid), its reason fit to follow "--facts: ": "'triples' is not a set (numbers 1 to
// 10, doubles, make10)", "'doubles' is not a set of multiplication facts (numbers 1 to
// 10)", or that mixed operations have no facts.
Expected<FactChoice> practiceFactChoice(std::string_view text, std::optional<int> type);

#endif
