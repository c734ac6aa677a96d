#ifndef UXA_LESSON_OBSERVER_H
#define UXA_LESSON_OBSERVER_H

#include <string>

#include "Problem.h"

// One judged answer, as a session tells it to an observer.
struct JudgedAnswer {
    int round;        // of this run, from 1
    int question;     // the number shown in the header
    int attempt;      // 1 when the problem is first posed, 2, 3, ... for its repeats
    Problem problem;  // as posed, with its answer
    int level;
    int hints;
    Answer given;  // what was typed; meaningful for Right and Wrong
    AnswerOutcome outcome;
    std::string typed = {};  // a typed line's answer as the record keeps it
    bool helped = false;     // given after the problem's help was shown
};

// A number copied right at the answer prompt: the copy's number in the session (from 1),
// its attempt and the number copied.
struct JudgedCopy {
    int number;
    int attempt;
    int copied;
};

// Told what happens in a session, beside it: the session shows nothing for it.
class LessonObserver {
  public:
    LessonObserver() = default;
    LessonObserver(const LessonObserver&) = default;
    LessonObserver& operator=(const LessonObserver&) = default;
    LessonObserver(LessonObserver&&) = default;
    LessonObserver& operator=(LessonObserver&&) = default;
    virtual ~LessonObserver() = default;

    // A problem has been posed and the session is about to wait for the answer.
    virtual void problemShown() = 0;
    // The answer has been judged, before the reply to it is shown.
    virtual void answerJudged(const JudgedAnswer& judged) = 0;
    // A number has been copied right, before what follows is shown. Copies are none of
    // the answers.
    virtual void copied(const JudgedCopy& /*copy*/) {}
};

#endif
