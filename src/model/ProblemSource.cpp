/*
 * Poses problems without end at settings fixed on construction, each one advancing the caller's
 * shared draws.
 */
#include "ProblemSource.h"

#include "TeachingValues.h"

DrawnProblems::DrawnProblems(Draws& draws, const LessonNumbers& numbers, int level, int type,
                             int terms, int questions)
    : draws_(draws),
      kind_(kindOf(numbers.kind)),
      places_(numbers.places),
      level_(level),
      type_(type),
      terms_(terms),
      questions_(questions) {}

PosedProblem DrawnProblems::next() {
    // A single-operation type spends no draw here, so the same draws give it different operands
    // than a mixed lesson.
    const int operation = type_ == MAX_ARITH_TYPES ? draws_.from(MAX_ARITH_TYPES - 1) : type_;
    return {kind_.draw(draws_, level_, places_, operation, terms_), level_};
}
