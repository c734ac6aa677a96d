#ifndef UXA_LESSON_SESSION_H
#define UXA_LESSON_SESSION_H

#include <memory>
#include <optional>

#include "Draws.h"
#include "LessonRound.h"
#include "NumberKinds.h"
#include "ReviewRounds.h"
#include "SessionSteps.h"

// The settings of a lesson chosen before it starts, within the console's bounds.
struct LessonSettings {
    LessonNumbers numbers;
    int level = 1;          // 1 to the kind's highest level
    int type = 1;           // 1 addition ... 5 mixed
    int terms = MIN_TERMS;  // MIN_TERMS to MAX_TERMS
    int hints = MIN_HINTS;  // MIN_HINTS to MAX_HINTS
    unsigned int seed = 0;  // where the session's draws start
};

// A lesson or a review as one session for a front end that lays out its own page: its
// rounds one after another, each ended by the round's share right at the first attempt
// (a review's round by its results) and then waiting for the child to continue or stop.
// The settings are given, never asked. Its draws are its own, seeded once by the seed it
// is given, so that sessions side by side draw as each would alone.
class LessonSession {
  public:
    // A lesson of problems drawn by settings; observer may be null, and is not owned.
    LessonSession(const LessonSettings& settings, LessonObserver* observer);
    // A review of due, which must have problems left, with hints; not owned.
    LessonSession(DueProblems& due, int hints, unsigned int seed, LessonObserver* observer);
    LessonSession(const LessonSession&) = delete;
    LessonSession& operator=(const LessonSession&) = delete;
    LessonSession(LessonSession&&) = delete;
    LessonSession& operator=(LessonSession&&) = delete;
    ~LessonSession();

    // Opens the first round with its first question.
    SessionStep start();
    // What follows the child's input: an answer to the question on the board, or at a
    // round's end Continue for the next round or Stop; nothing once over.
    SessionStep next(const ChildInput& input);

    // The problem on the board, once one is posed.
    const PosedProblem& board() const;

  private:
    class PagedRound;
    // Opens the next round with its first question, or ends a review that has no more.
    SessionStep openRound();

    LessonSettings settings_;
    LessonObserver* observer_;
    Draws draws_;
    std::optional<ReviewRounds> review_;
    std::unique_ptr<ProblemSource> drawn_;
    std::unique_ptr<LessonRound> round_;
    int rounds_ = 0;
    bool betweenRounds_ = false;
    bool over_ = false;
};

#endif
