/*
 * Files a problem under its own operation, kind, term count and places, and names a group, an
 * empty operation name giving "mixed operations".
 */
#include "PracticeGroup.h"

#include "TeachingValues.h"

PracticeGroup PracticeGroup::of(const Problem& problem) {
    return {problem.kind->id(), problem.operation, problem.terms(),
            problem.kind->lessonPlaces(problem)};
}

std::string PracticeGroup::name() const {
    const std::string_view operation = operationName(type);
    return std::string(kindOf(kind).groupPrefix()) +
           (operation.empty() ? std::string("mixed operations") : std::string(operation));
}
