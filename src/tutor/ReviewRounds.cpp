/*
 * Fills a round from the due problems, hands its problems out in order, and words its opening and
 * end. startRound resets the round's counts, so it comes before everything else; answered then
 * adds to the score that endText reports. The number still due is asked for again at the end, not
 * worked out from the start.
 */
#include "ReviewRounds.h"

#include <utility>

#include "LessonTexts.h"
#include "TeachingValues.h"

bool ReviewRounds::startRound() {
    round_.clear();
    next_ = 0;
    rightFirst_ = 0;
    // Read before any take, so the round's own problems count. With 14 left, one of them refused
    // below and a limit of 10, the opening says 13 are due, 10 in this round.
    dueAtStart_ = due_.left();
    while (round_.size() < static_cast<std::size_t>(maxQuestions_)) {
        std::optional<PosedProblem> posed = due_.take();
        if (!posed) break;
        const Problem& problem = posed->problem;
        // The null test must come first, as the level test reads kind. settle runs on a copy,
        // leaving the problem to be posed untouched.
        if (problem.kind == nullptr || posed->level < MIN_LEVEL ||
            posed->level > problem.kind->highestLevel() || !Problem(problem).settle()) {
            --dueAtStart_;  // never due: no lesson could pose it
            continue;
        }
        round_.push_back(std::move(*posed));
    }
    return !round_.empty();
}

std::string ReviewRounds::openingText() const {
    std::string text = "Review of problems you missed: " + std::to_string(dueAtStart_) +
                       (dueAtStart_ == 1 ? " is due" : " are due");
    if (dueAtStart_ > round_.size()) {
        text += ", " + std::to_string(round_.size()) + " in this round";
    }
    return text + ".\n";
}

std::string ReviewRounds::endText() const {
    const std::uint64_t left = due_.left();
    std::string text = reportBanner() + "\nYour results for this review round are: \n\n" +
                       std::to_string(rightFirst_) + " of " + std::to_string(round_.size()) +
                       (round_.size() == 1 ? " problem" : " problems") +
                       " right at the first attempt.\n";
    if (left == 0) return text + "No problems are still due: the review is over.\n\n";
    return text + std::to_string(left) + (left == 1 ? " problem is" : " problems are") +
           " still due.\n\n";
}

void ReviewRounds::answered(int attempt, AnswerOutcome outcome) {
    if (attempt == 1 && outcome == AnswerOutcome::Right) ++rightFirst_;
}
