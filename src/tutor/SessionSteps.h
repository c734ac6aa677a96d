#ifndef UXA_SESSION_STEPS_H
#define UXA_SESSION_STEPS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Problem.h"

// What passes between a session of the tutor and a front end. The front end hands in
// what the child did; the session gives back what to show, in the console's exact
// words, and what it waits for next. Neither side knows how the other reads or writes.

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

// One thing to show. text is what the console prints for it, line ends and prompts
// included; the other fields say the same for a front end that lays it out itself.
struct SessionEvent {
    enum class Type {
        Round,       // a round's opening line
        Question,    // a problem posed: number, problem, hint lines
        Note,        // a right amount in a form the kind does not take
        Reply,       // praise or encouragement
        Unreadable,  // the line typed holds no answer
        Prompt,      // the answer prompt again, alone
        Remember,    // a missed problem shown with its answer, then the prompt
        RoundEnd,    // the share right at the first attempt and the advice, or the level
        End,         // the session is over
    };
    Type type = Type::End;
    std::string text;                // the console's words
    int number = 0;                  // Question: the number shown
    int attempt = 0;                 // Question, Remember: 1 when first posed, then 2, 3, ...
    std::string problem;             // Question, Remember: "7 X 8"
    std::vector<std::string> hints;  // Question: the hint lines, without line ends
    std::string line;                // Round, Remember, RoundEnd: the words without layout
    bool right = false;              // Reply: whether it praises
    int rightFirst = 0;              // RoundEnd: right at the first attempt
    int questions = 0;               // RoundEnd: questions of the round
    int fluent = -1;                 // Round of facts: how many of them are fluent, else -1
};

// What comes next: the events to show, then what the session waits for.
struct SessionStep {
    enum class Waiting { Answer, Continue, Nothing };
    std::vector<SessionEvent> events;
    Waiting waiting = Waiting::Nothing;

    bool over() const { return waiting == Waiting::Nothing; }
};

// The event of problem posed as question number, at attempt 1 with the stop
// instruction or later with the skip one, with the hint lines of hint mode hints.
SessionEvent questionEvent(const Problem& problem, int number, int attempt, int hints);
// The same, with asked as the question's text after its header.
SessionEvent questionEvent(const Problem& problem, int number, int attempt, int hints,
                           const std::string& asked);

#endif
