#ifndef UXA_PRACTICE_SESSION_H
#define UXA_PRACTICE_SESSION_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Draws.h"
#include "FactSchedule.h"
#include "LessonObserver.h"
#include "PracticeGroup.h"
#include "PracticeHistory.h"
#include "ProblemSource.h"
#include "SessionSteps.h"

// The questions of a practice session given a length: enough for a round, and at most a
// morning's worth.
constexpr int MIN_SESSION_QUESTIONS = 10;
constexpr int MAX_SESSION_QUESTIONS = 100;

// What a practice session may practise; the tutor chooses the rest.
struct PracticeSettings {
    LessonNumbers numbers;
    std::optional<int> type;  // an operation or the mixed type; unset: the tutor chooses
    int terms = MIN_TERMS;
    int hints = MIN_HINTS;
    int fluentSeconds = DEFAULT_FLUENT_SECONDS;  // how the record's facts are read
    unsigned int seed = 0;
    FactChoice facts;  // the set of facts brought to fluency first; empty: every fact
    // The questions after which the session ends by itself (MIN_ to MAX_SESSION_QUESTIONS
    // as a teacher sets it); 0: it goes on until the child stops.
    int questions = 0;
    // Whether a session on a day with nothing in the record yet opens with the copies: a
    // front end that times the answers asks for them, a preview never does.
    bool copies = false;
};

// A problem a preview shows, with the form practice asks its answer in: a division fact's
// quotient alone, as posed in a round of facts.
struct PreviewedProblem : PosedProblem {
    AnswerForm form;
};

// A practice session: rounds of ten questions that the tutor chooses from the record,
// one after another, without asking any setting. For whole numbers with two terms the
// facts of an operation come first, until all are fluent or all but a few slips are;
// facts a slip left behind open later rounds until fluent again; everything else moves by
// levels that a round earns. After a miss at a fact, or a problem missed twice or
// skipped, the problem is shown with its answer and the child types it; it comes back
// later. The day's first session (the history has nothing of today) opens with
// COPIES_A_DAY two-digit numbers to copy at the prompt, each shown again until copied
// right or skipped, and told to the observer, which times them; none is a question.
// A session given a number of questions ends once it has posed that many and the last is
// settled: the round under way ends there, earning nothing, then the session. Every answer
// goes to the observer, and the history is expected to learn each line the observer records. Its
// draws are its own, seeded once by the settings' seed, which also orders the facts and draws the
// copies.
class PracticeSession {
  public:
    // Missed problems that come back in the next round, at most: the round stays at its
    // own level, and the rest are left to a review.
    static constexpr std::size_t MOST_COMING_BACK = 3;
    // Facts left behind by moving on that open a round, at most.
    static constexpr std::size_t MOST_LEFT_BEHIND = 5;

    // observer may be null; it is not owned.
    PracticeSession(PracticeHistory& history, const PracticeSettings& settings, std::int64_t today,
                    LessonObserver* observer = nullptr);

    // Opens the first round with its first question.
    SessionStep start();
    // What follows the child's input to the question on the board; nothing once stopped.
    SessionStep next(const ChildInput& input);

    // The problem on the board, once one is posed.
    const PosedProblem& board() const { return board_; }
    // Whether the session waits for a copy rather than an answer to the board.
    bool copying() const { return phase_ == Phase::Copy; }
    // The help of the problem on the board was shown: every answer to it is kept as given
    // after help, and none counts as fast. Nothing while a copy is under way.
    void helpShown() {
        if (!copying()) boardHelped_ = true;
    }

    // The next count problems the session would pose were every answer right at the first
    // attempt, with their levels and answer forms, facts that become fluent on the way
    // included. Changes nothing of this session, its draws or its history: a session of its
    // own plays them.
    std::vector<PreviewedProblem> preview(int count);
    // The event that opens the first round: what it practises.
    SessionEvent openingEvent();

  private:
    // What a round practises.
    struct Choice {
        bool facts = false;
        PracticeGroup group;
        int level = 1;
    };
    // Where the problem on the board stands.
    enum class Phase { Copy, First, Again, Remember, Stopped };

    Choice choose();
    // The event that opens round (from 1) of choice.
    SessionEvent opening(const Choice& choice, int round) const;
    // The event that ends the round under way, its level earned.
    SessionEvent roundEnd() const;
    PosedProblem nextProblem(const Choice& choice);
    FactSchedule& scheduleFor(int operation);
    // The facts to open the round with: those of an operation practice moved on from
    // that are not fluent, unless right today or posed MOST_A_DAY times today.
    void queueLeftBehind(const Choice& choice);

    // Opens a round and poses its first question.
    void startRound(SessionStep& step);
    // Poses the round's next question, or ends the round and opens the next.
    void nextQuestion(SessionStep& step);
    // The question that poses the problem on the board at its attempt.
    SessionEvent question() const;
    // Shows event, which poses the problem on the board, and waits for the answer.
    void pose(SessionStep& step, SessionEvent event);
    // Shows the problem on the board again, as a question offering to skip it.
    void askAgain(SessionStep& step);
    // Shows the problem on the board with its answer, to be typed.
    void remember(SessionStep& step);
    // A miss that brings the problem back later in the session.
    void missed();
    // Shows the copy under way, or opens the first round once all are done.
    void showCopy(SessionStep& step);
    // What follows input to the copy under way.
    SessionStep copyNext(const ChildInput& input);

    PracticeHistory& history_;
    PracticeSettings settings_;
    std::int64_t today_;
    LessonObserver* observer_;
    Draws draws_;
    std::optional<FactSchedule> schedule_;
    std::map<PracticeGroup, int> levels_;           // as this session's rounds earned them
    std::vector<PosedProblem> comingBack_;          // missed problems for the next round
    std::vector<PosedProblem> comingBackLater_;     // missed in this round
    std::vector<PosedProblem> leftBehind_;          // open the round under way
    std::map<std::pair<int, int>, int> leftPosed_;  // operation and fact: posed this session
    int round_ = 0;
    int asked_ = 0;            // questions posed, each once, over every round
    std::vector<int> copies_;  // the numbers to copy, when the session opens with them
    std::size_t copyAt_ = 0;   // the copy under way
    bool setFluentTold_ = false;

    Choice choice_;  // of the round under way
    int question_ = 0;
    int rightFirst_ = 0;
    int rightAny_ = 0;              // right when asked, not when typed from a Remember
    int skips_ = 0;                 // problems skipped, each once
    std::vector<Fact> roundFacts_;  // posed as facts, in the order first posed
    PosedProblem board_;
    bool boardLeftBehind_ = false;
    bool boardSkipped_ = false;
    bool boardHelped_ = false;
    Phase phase_ = Phase::First;
    int attempt_ = 0;
};

#endif
