#ifndef UXA_LESSON_ROUND_H
#define UXA_LESSON_ROUND_H

#include "LessonObserver.h"
#include "ProblemSource.h"
#include "ReviewRounds.h"
#include "SessionSteps.h"

// One round of a lesson: problems from a source, each posed until it is answered right,
// skipped or the session stops. A wrong answer brings the problem back with its number,
// offering to skip it; only its first answer counts. The round ends after its counted
// questions, or when the source has no more, with its counts: the console's report gives
// the share right at any attempt.
class LessonRound {
  public:
    // Praise and encouragement draw from draws; round is the round of the run (from 1)
    // the observer is told; observer may be null. None of them is owned.
    LessonRound(ProblemSource& source, Draws& draws, int hints, int round,
                LessonObserver* observer);
    LessonRound(const LessonRound&) = delete;
    LessonRound& operator=(const LessonRound&) = delete;
    LessonRound(LessonRound&&) = delete;
    LessonRound& operator=(LessonRound&&) = delete;
    virtual ~LessonRound() = default;

    // The first question.
    SessionStep start();
    // What follows the child's input to the question on the board. After the round's end
    // or a stop, nothing more happens.
    SessionStep next(const ChildInput& input);

    // Questions counted and answered right so far.
    int answered() const { return answered_; }
    int correct() const { return correct_; }
    // Questions answered right at their first attempt.
    int rightFirst() const { return rightFirst_; }
    // Problems skipped.
    int skips() const { return skips_; }
    // Whether the child stopped the session.
    bool stopped() const { return stopped_; }
    // The problem on the board, once one is posed.
    const PosedProblem& board() const { return board_; }

  protected:
    // The event that ends a round, and whether another round may follow.
    virtual SessionEvent endEvent() const;
    virtual bool mayContinue() const { return true; }
    // The round's end with its counts as of questions questions, and each count's advice.
    SessionEvent countsEvent(int questions) const;

  private:
    SessionStep advance(SessionStep step);

    ProblemSource& source_;
    Draws& draws_;
    int hints_;
    int round_;
    LessonObserver* observer_;
    int questions_;
    PosedProblem board_;
    bool newNext_ = true;  // the next pass poses a new problem, not the one on the board
    bool repeat_ = false;  // the problem on the board is asked again after a miss
    int question_ = 0;     // the number shown
    int attempt_ = 0;
    int answered_ = 0;
    int correct_ = 0;
    int rightFirst_ = 0;
    int skips_ = 0;
    bool stopped_ = false;
    bool ended_ = false;
};

// A round of a review: the due problems that rounds gives it, opened by how many are due
// and ended by how many were right at the first attempt and how many are left.
class ReviewRound : public LessonRound {
  public:
    // rounds has started the round (ReviewRounds::startRound).
    ReviewRound(ReviewRounds& rounds, Draws& draws, int hints, int round, LessonObserver* observer)
        : LessonRound(rounds, draws, hints, round, observer), rounds_(rounds) {}
    // The line that opens the round, shown before its hint mode is asked.
    static SessionEvent opening(const ReviewRounds& rounds);

  protected:
    SessionEvent endEvent() const override;
    bool mayContinue() const override { return rounds_.hasMoreRounds(); }

  private:
    ReviewRounds& rounds_;
};

#endif
