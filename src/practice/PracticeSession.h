#ifndef UXA_PRACTICE_SESSION_H
#define UXA_PRACTICE_SESSION_H

#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FactSchedule.h"
#include "PracticeHistory.h"
#include "ProblemSource.h"
#include "UxaArithClassroom.h"

// What a practice session may practise; the tutor chooses the rest.
struct PracticeSettings {
    LessonNumbers numbers;
    std::optional<int> type;  // an operation or the mixed type; unset: the tutor chooses
    int terms = MIN_TERMS;
    int hints = MIN_HINTS;
    int fluentSeconds = DEFAULT_FLUENT_SECONDS;  // how the record's facts are read
    unsigned int seed = 0;
};

// A practice session: rounds of ten questions that the tutor chooses from the record,
// without asking any setting. For whole numbers with two terms the facts of an operation
// come first, until all are fluent; everything else moves by levels that a round earns.
// After a miss at a fact, or a problem missed twice or skipped, the problem is shown
// with its answer and the child types it; it comes back later. Every answer goes to the
// observer, and the history is expected to learn each line the observer records.
class PracticeSession {
  public:
    // Missed problems that come back in the next round, at most: the round stays at its
    // own level, and the rest are left to a review.
    static constexpr std::size_t MOST_COMING_BACK = 3;

    PracticeSession(PracticeHistory& history, const PracticeSettings& settings, std::int64_t today);

    // Runs rounds until the stop value or the end of input. Reseeds the shared generator.
    void run(std::istream& in, std::ostream& out, LessonObserver* observer);
    // The next count problems the session would pose, unanswered, with their levels.
    // Reseeds the shared generator.
    std::vector<PosedProblem> preview(int count);
    // What the first round practises, as its opening line names it, without the line end.
    std::string openingLine();

  private:
    // What a round practises.
    struct Choice {
        bool facts = false;
        PracticeGroup group;
        int level = 1;
    };
    Choice choose();
    std::string openingText(const Choice& choice) const;
    PosedProblem nextProblem(const Choice& choice);
    FactSchedule& scheduleFor(int operation);

    // The question of one round, asked until it is done. False when the session ends.
    struct Asking;
    bool ask(Asking& asking, const PosedProblem& posed, int question, bool& rightFirst);
    // Shows the problem with its answer and asks for it until it is typed right or
    // skipped. False when the session ends.
    bool remember(Asking& asking, const PosedProblem& posed, int question, int& attempt);
    // Reads and judges one answer to the problem on the board, tells the observer.
    // Nothing when the input ends.
    std::optional<AnswerOutcome> answer(Asking& asking, const PosedProblem& posed, int question,
                                        int attempt);

    PracticeHistory& history_;
    PracticeSettings settings_;
    std::int64_t today_;
    std::optional<FactSchedule> schedule_;
    std::map<PracticeGroup, int> levels_;        // as this session's rounds earned them
    std::vector<PosedProblem> comingBack_;       // missed problems for the next round
    std::vector<PosedProblem> comingBackLater_;  // missed in this round
    int round_ = 0;
};

#endif
