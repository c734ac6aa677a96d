#include "NumberKinds.h"

#include <algorithm>

#include "DecimalProblems.h"
#include "FractionProblems.h"
#include "WholeProblems.h"

const std::array<const ProblemKind*, KIND_COUNT>& numberKinds() {
    static const std::array<const ProblemKind*, KIND_COUNT> kinds = {&wholeNumbers(), &decimals(),
                                                                     &fractions()};
    return kinds;
}

const ProblemKind& kindOf(NumberKind kind) {
    // Only a cast can make a kind outside the table; at() stops there rather than read
    // past its end.
    return *numberKinds().at(static_cast<std::size_t>(kind) - 1);
}

std::array<std::string_view, KIND_COUNT> kindNames() {
    std::array<std::string_view, KIND_COUNT> names{};
    for (std::size_t i = 0; i < KIND_COUNT; ++i) names[i] = numberKinds()[i]->name();
    return names;
}

const ProblemKind* factKind() {
    const auto& kinds = numberKinds();
    const auto found = std::find_if(kinds.begin(), kinds.end(),
                                    [](const ProblemKind* kind) { return kind->hasFacts(); });
    return found != kinds.end() ? *found : nullptr;
}

std::string factForm(const ProblemKind& kind, int operation) {
    const std::string sign(kind.shownSign(operation));
    if (operation != SUBTRACTION && operation != DIVISION) return "a" + sign + "b";
    return "(a" + std::string(kind.shownSign(operation - 1)) + "b)" + sign + "b";
}

bool readRecordProblem(std::string_view text, int operation, Problem& problem) {
    // Each kind writes its operands its own way (digits, a point, a slash), so at most one
    // reads a line; whole numbers, the most common, are tried first.
    const auto& kinds = numberKinds();
    return std::any_of(kinds.begin(), kinds.end(), [&](const ProblemKind* kind) {
        return Problem::readRecord(*kind, text, operation, problem);
    });
}
