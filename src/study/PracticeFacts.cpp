/*
 * Turns the text naming a set of facts into a FactChoice, refusing what the chosen operation can't
 * use, with reasons that list what it could take.
 */
#include "PracticeFacts.h"

#include <string>

#include "PracticeGroup.h"

namespace {

// "numbers 1 to 10, doubles, make10", or the numbers alone: what a set may name.
std::string namesOf(bool named) {
    std::string names = "numbers 1 to " + std::to_string(FACT_SIDE);
    if (named) names += ", " + std::string(DOUBLES_NAME) + ", " + std::string(MAKE_TEN_NAME);
    return names;
}

}  // namespace

Expected<FactChoice> practiceFactChoice(std::string_view text, std::optional<int> type) {
    // An unset type passes, as does each operation from ADDITION to DIVISION; a type outside that
    // range is refused before the text is read.
    if (type && (*type < ADDITION || *type > DIVISION)) {
        return Failure{"a set is of one operation's facts, and mixed operations have none",
                       ErrorCode::Invalid};
    }
    Expected<FactChoice> choice = readFactChoice(text);
    if (!choice) {
        return Failure{"'" + choice.reason() + "' is not a set (" + namesOf(true) + ")",
                       ErrorCode::Invalid};
    }
    // Named sets are checked only when the operation is known. If both were chosen, the reason
    // names the doubles.
    if (type && !hasNamedFactSets(*type) && (choice->doubles || choice->makeTen)) {
        const std::string_view name = choice->doubles ? DOUBLES_NAME : MAKE_TEN_NAME;
        return Failure{"'" + std::string(name) + "' is not a set of " +
                           PracticeGroup{NumberKind::Whole, *type, MIN_TERMS, 0}.name() +
                           " facts (" + namesOf(false) + ")",
                       ErrorCode::Invalid};
    }
    return choice;
}
