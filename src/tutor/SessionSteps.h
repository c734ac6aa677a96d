#ifndef UXA_SESSION_STEPS_H
#define UXA_SESSION_STEPS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "FactFluency.h"
#include "FactSets.h"
#include "HintSteps.h"
#include "PracticeGroup.h"
#include "Problem.h"

// What passes between a session of the tutor and a front end. The front end hands in
// what the child did; the session gives back what happened, as data, and what it waits
// for next. Neither side knows how the other reads, writes or words it.

// What the child did.
struct ChildInput {
    enum class Kind {
        Line,      // a typed answer line, read by the problem's kind
        Whole,     // a whole-number answer already read as numbers (the lesson's way)
        TooLong,   // a line too long to keep: no answer
        Skip,      // asked to skip the problem on the board
        Stop,      // asked to end the session
        Continue,  // asked for the next round at a round's end
    };
    Kind kind = Kind::Line;
    std::string text;            // Line: as typed
    std::int64_t value = 0;      // Whole: the number typed
    std::int64_t remainder = 0;  // Whole: a division's remainder, else 0

    static ChildInput line(std::string typed) { return {Kind::Line, std::move(typed), 0, 0}; }
    static ChildInput whole(std::int64_t value, std::int64_t remainder = 0) {
        return {Kind::Whole, {}, value, remainder};
    }
    static ChildInput of(Kind kind) { return {kind, {}, 0, 0}; }
};

// What a round's share right advises: the thresholds' three rules, one message each.
enum class RoundAdvice { NextLevel, PractiseMore, PreviousLevel, Nothing };

// Which answers a round's words count as right: those at a problem's first attempt, or
// those at any of its attempts.
enum class Counting { FirstAttempt, AnyAttempt };

// Why an answer line brings a note or the prompt again rather than a reply alone.
enum class AnswerNote {
    None,
    Form,        // a right amount in a form the kind does not take: formFault says which
    Unreadable,  // nothing readable as an answer
    Blank,       // a blank line
};

// A fact a round posed, and where it stands once the round is over.
struct RoundFact {
    Fact fact;
    FactState state = FactState::New;

    bool operator==(const RoundFact& other) const {
        return fact == other.fact && state == other.state;
    }
};

// One thing to show, as data: what happened, never the words for it. A front end's
// renderer words it (ConsoleWords gives the console's); each field says what it holds for
// the types named.
struct SessionEvent {
    enum class Type {
        Round,       // a round opens: a review's due problems, or what practice practises
        Question,    // a problem posed
        Note,        // a right amount in a form the kind does not take
        Reply,       // praise or encouragement
        Unreadable,  // the line typed holds no answer
        Prompt,      // the answer prompt again, alone
        Remember,    // a missed problem shown with its answer, then the prompt
        Copy,        // a number to copy at the answer prompt, timing the child's typing
        SetFluent,   // practice: the facts of the set chosen are fluent; the others follow
        RoundEnd,    // a round's counts and the advice they give, or the level earned
        End,         // the session is over
    };
    // What a round belongs to.
    enum class Session { Lesson, Review, Practice };

    Type type = Type::End;

    // Question, Remember: the problem posed; Copy: the copy's number and attempt.
    int number = 0;                       // the number shown
    int attempt = 0;                      // 1 when first posed, then 2, 3, ...
    std::string problem;                  // as the question shows it: "7 X 8"
    NumberKind kind = NumberKind::Whole;  // also Note, Unreadable: the kind that reads
    int operation = 0;                    // ADDITION to DIVISION
    std::vector<Number> operands;
    AnswerForm form;  // the form its answer takes
    Answer answer;    // Remember: the right answer
    // Question: how it is asked.
    int hintMode = 0;       // MIN_HINTS to MAX_HINTS
    bool practice = false;  // posed by practice, its lines fitted to the width
    bool fact = false;      // practice: a fact, asked for what it takes
    Hint hint;              // the hint of hintMode, as steps: none in mode 0

    int copy = 0;  // Copy: the number to type, of two digits

    // Reply.
    bool right = false;  // whether it praises
    int words = 0;       // which praise or encouragement, 0 to 3

    // Note, Unreadable, Prompt: why the line is not taken as it is.
    AnswerNote note = AnswerNote::None;
    FormNote formFault;  // Note: the fault of form

    // Round, RoundEnd.
    Session session = Session::Lesson;
    int round = 0;  // of the session, from 1
    // Round: a review's problems in it; RoundEnd: questions; End: the questions of a
    // practice session that ended by itself at them, 0 for a session the child ended.
    int questions = 0;
    std::uint64_t due = 0;        // Review: due when it opens; still due at its end
    PracticeGroup group;          // Practice, SetFluent: what it practises
    bool practisesFacts = false;  // Practice: the facts of group's operation
    int level = 0;                // Practice: the round's level
    int fluent = -1;              // Round of facts: how many of them are fluent, else -1
    FactStates states;            // Round of facts: how many stand in each state
    FactChoice chosen;            // SetFluent: the set

    // RoundEnd.
    int rightFirst = 0;                              // right at the first attempt
    int rightAny = 0;                                // right at any attempt
    int skips = 0;                                   // problems skipped
    RoundAdvice adviceFirst = RoundAdvice::Nothing;  // Lesson: the advice of each count
    RoundAdvice adviceAny = RoundAdvice::Nothing;
    Counting counted = Counting::FirstAttempt;  // the count the words give
    int levelEarned = 0;           // Practice: the level the group's next round starts at
    std::vector<RoundFact> facts;  // Practice: the facts posed, in the order first posed
};

// What comes next: the events to show, then what the session waits for.
struct SessionStep {
    enum class Waiting { Answer, Continue, Nothing };
    std::vector<SessionEvent> events;
    Waiting waiting = Waiting::Nothing;

    bool over() const { return waiting == Waiting::Nothing; }
};

// The event of problem posed as question number at attempt, with the hint of hint mode
// hints, as a lesson asks it.
SessionEvent questionEvent(const Problem& problem, int number, int attempt, int hints);
// The same as practice asks it: fact says whether the round practises facts.
SessionEvent practiceQuestionEvent(const Problem& problem, int number, int attempt, int hints,
                                   bool fact);

#endif
