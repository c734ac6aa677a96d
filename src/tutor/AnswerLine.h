#ifndef UXA_ANSWER_LINE_H
#define UXA_ANSWER_LINE_H

#include <cstdint>
#include <string>

#include "LessonObserver.h"
#include "Problem.h"

// One answer, skip or stop, as a session's observer keeps it and the record writes it.
// The problem gives the operation, terms, problem and answer.
struct AnswerLine {
    std::int64_t time = 0;  // when the answer was read: seconds since the epoch, UTC
    int round = 0;          // the round of the run, from 1
    int question = 0;       // the question number as shown, 1 to 10
    int attempt = 0;        // 1 the first time a problem is posed, 2, 3, ... for its repeats
    int level = 0;          // 1 to the kind's highest level
    int hints = 0;          // 0 to 2
    // Given after the problem's help (its picture and every hint step) was shown, which
    // the record writes as the hints cell "help": never fast.
    bool helped = false;
    Problem problem;
    std::string given;  // what was typed, written as the answer is; empty for skip and stop
    AnswerOutcome result = AnswerOutcome::Right;
    int tenths = 0;  // from question shown to answer read, in tenths of a second
    // The child's typing time on the line's day, in tenths, as the day's copies tell it
    // (0 without them): not a cell of its own, the reader of a record sets it.
    int typingTenths = 0;
};

// The line a judged answer makes: read at the given second since the epoch, after tenths of
// a second. A typed answer is kept as typed; one read as numbers as the record writes it.
AnswerLine answerLineOf(const JudgedAnswer& judged, std::int64_t time, int tenths);

// Tells the rounds of a run of answer lines apart, in the order they were written: a
// line starts a round after a stop, at another round number, or where the question
// number goes down (a later run numbers its rounds from 1 again).
class RoundStarts {
  public:
    // Whether line starts a round; takes it as the last line.
    bool startsRound(const AnswerLine& line) {
        const bool starts =
            lastWasStop_ || line.round != lastRound_ || line.question < lastQuestion_;
        lastRound_ = line.round;
        lastQuestion_ = line.question;
        lastWasStop_ = line.result == AnswerOutcome::Stop;
        return starts;
    }

  private:
    int lastRound_ = 0;
    int lastQuestion_ = 0;
    bool lastWasStop_ = true;
};

#endif
