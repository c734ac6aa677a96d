#ifndef UXA_PRACTICE_DIRECTION_H
#define UXA_PRACTICE_DIRECTION_H

#include <optional>
#include <string>
#include <string_view>

#include "PracticeSession.h"

// How the teacher directs practice, the class's or one pupil's: each setting given, or
// left to the one above it (a pupil's to the class's, the class's to the server's: any
// operation and fact, no end but the child's, the server's fluent time).
struct Direction {
    std::optional<int> operation;  // ADDITION to DIVISION; 0: any, as the tutor chooses
    // A set readFactChoice reads, or ANY_SETTING: every fact alike; "": not given.
    std::string facts;
    std::optional<int> questions;  // MIN_ to MAX_SESSION_QUESTIONS; 0: no limit
    int fluentSeconds = 0;         // MIN_ to MAX_FLUENT_SECONDS; 0: not given

    bool empty() const { return !operation && facts.empty() && !questions && fluentSeconds == 0; }
    bool operator==(const Direction& other) const {
        return operation == other.operation && facts == other.facts &&
               questions == other.questions && fluentSeconds == other.fluentSeconds;
    }
    bool operator!=(const Direction& other) const { return !(*this == other); }
};

// The word of a setting given as open: any operation, any fact, any number of questions.
constexpr std::string_view ANY_SETTING = "any";

// Why a setting is refused, in words fit for a teacher.
extern const std::string OPERATION_RULE;
extern const std::string QUESTIONS_RULE;
extern const std::string FLUENT_RULE;
// Why a set of facts is refused ("" when it is none).
std::string factsFault(std::string_view facts);

// Each reads a setting written as class.csv and the class's practice.csv write it ("":
// not given) into direction; the rule it breaks instead.
std::optional<std::string> readOperation(std::string_view text, Direction& direction);
std::optional<std::string> readFacts(std::string_view text, Direction& direction);
std::optional<std::string> readQuestions(std::string_view text, Direction& direction);
std::optional<std::string> readFluent(std::string_view text, Direction& direction);
// Each setting as those files write it: "" when not given.
std::string operationText(const Direction& direction);
std::string questionsText(const Direction& direction);
std::string fluentText(const Direction& direction);

// The rule the first setting out of its bounds breaks; none when every one is within them.
std::optional<std::string> directionFault(const Direction& direction);

// Each setting of the pupil's where given, else the class's.
Direction directed(const Direction& pupil, const Direction& whole);

// What a direction sets of a practice session: the operation, the set of facts first, the
// questions and the fluent time (serverFluentSeconds where it gives none).
void applyDirection(const Direction& direction, int serverFluentSeconds,
                    PracticeSettings& settings);

#endif
