/*
 * Turns a judged answer into the line a record keeps. For a skip or stop, given stays empty;
 * typingTenths is left at its default of 0, because the reader of a record sets it.
 */
#include "AnswerLine.h"

AnswerLine answerLineOf(const JudgedAnswer& judged, std::int64_t time, int tenths) {
    AnswerLine line;
    line.time = time;
    line.round = judged.round;
    line.question = judged.question;
    line.attempt = judged.attempt;
    line.level = judged.level;
    line.hints = judged.hints;
    line.helped = judged.helped;
    line.problem = judged.problem;
    const bool typed =
        judged.outcome == AnswerOutcome::Right || judged.outcome == AnswerOutcome::Wrong;
    if (typed) {
        line.given = judged.typed.empty() ? judged.problem.answerText(judged.given) : judged.typed;
    }
    line.result = judged.outcome;
    line.tenths = tenths;
    return line;
}
