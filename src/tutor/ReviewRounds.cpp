/*
 * Fills a review round from the due problems, up to maxQuestions_, and reports whether it got any.
 */
#include "ReviewRounds.h"

#include <utility>

#include "TeachingValues.h"

bool ReviewRounds::startRound() {
    round_.clear();
    next_ = 0;
    dueAtStart_ = due_.left();
    while (round_.size() < static_cast<std::size_t>(maxQuestions_)) {
        std::optional<PosedProblem> posed = due_.take();
        if (!posed) break;
        const Problem& problem = posed->problem;
        // settle() is tried on a copy, so the problem posed stays as it was taken.
        if (problem.kind == nullptr || posed->level < MIN_LEVEL ||
            posed->level > problem.kind->highestLevel() || !Problem(problem).settle()) {
            --dueAtStart_;  // never due: no lesson could pose it
            continue;
        }
        round_.push_back(std::move(*posed));
    }
    return !round_.empty();
}
