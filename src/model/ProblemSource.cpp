/*
 * Supplies problems without end at fixed lesson settings, leaving the drawing to a number kind
 * looked up once, on construction.
 */
#include "ProblemSource.h"

#include "TeachingValues.h"

DrawnProblems::DrawnProblems(const LessonNumbers& numbers, int level, int type, int terms,
                             int questions)
    : kind_(kindOf(numbers.kind)),
      places_(numbers.places),
      level_(level),
      type_(type),
      terms_(terms),
      questions_(questions) {}

PosedProblem DrawnProblems::next() {
    // Types below 5 pass on unchanged; for 5 each call picks anew.
    const int operation = type_ == MAX_ARITH_TYPES ? drawFrom(MAX_ARITH_TYPES - 1) : type_;
    return {kind_.draw(level_, places_, operation, terms_), level_};
}
