/*
 * Draws a lesson's problems one at a time and counts a queue's questions.
 */
#include "ProblemSource.h"

#include <algorithm>

#include "UxaTeachingParameters.h"

DrawnProblems::DrawnProblems(const LessonNumbers& numbers, int level, int type, int terms,
                             int questions)
    : kind_(kindOf(numbers.kind)),
      places_(numbers.places),
      level_(level),
      type_(type),
      terms_(terms),
      questions_(questions) {}

PosedProblem DrawnProblems::next() {
    const UxaArithTeachParams params;
    const int MAX_ARITH_TYPES = params.getMaxArithTypes();
    // With a highest type of 5 this draws 1 to 4, never mixed itself; a fixed type spends no draw
    // here.
    const int operation = type_ == MAX_ARITH_TYPES ? drawFrom(MAX_ARITH_TYPES - 1) : type_;
    return {kind_.draw(level_, places_, operation, terms_), level_};
}

int QueuedProblems::questions() const {
    return static_cast<int>(std::min(queue_.size(), static_cast<std::size_t>(maxQuestions_)));
}
