#ifndef UXA_TESTS_ANSWER_LINES_H
#define UXA_TESTS_ANSWER_LINES_H

// Answer lines made for tests: a problem answered right, wrong (by one more than the
// answer), skipped or stopped, as a session would have kept it.

#include <gtest/gtest.h>

#include "DecimalProblems.h"
#include "RecordLine.h"

inline RecordLine lineOf(const Problem& problem, int round, int question, int attempt, int level,
                         AnswerOutcome result) {
    RecordLine line;
    line.round = round;
    line.question = question;
    line.attempt = attempt;
    line.level = level;
    line.problem = problem;
    line.result = result;
    if (result == AnswerOutcome::Right) line.given = problem.answerText();
    if (result == AnswerOutcome::Wrong) {
        Answer wrong = problem.answer;
        wrong.value.numerator += wrong.value.denominator;
        line.given = problem.answerText(wrong);
    }
    line.tenths = 50;
    return line;
}

// The decimal sum written as text, such as "1.5 + 2.5".
inline Problem decimalSum(const char* text) {
    Problem problem;
    if (!Problem::readRecord(decimals(), text, ADDITION, problem)) {
        ADD_FAILURE() << "not a decimal problem: " << text;
    }
    return problem;
}

#endif
