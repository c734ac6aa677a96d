/*
 * Reads practice settings from text into a Direction, writes them back, checks them, lays a
 * pupil's over the class's and carries the result into PracticeSettings. The readers and
 * directionFault return nothing on success and the broken rule's text otherwise. An empty
 * optional, empty facts or zero fluent seconds mean not given, while a zero operation or question
 * count means given as open. directed depends on that difference; applyDirection then drops it, as
 * a session needs only the outcome.
 */
#include "PracticeDirection.h"

#include <charconv>

#include "FactSets.h"
#include "Problem.h"

namespace {

// The whole number text writes, from low to high, without a sign, blank or leading zero.
std::optional<int> wholeIn(std::string_view text, int low, int high) {
    int value = 0;
    // from_chars stops at the first character that doesn't fit, so "12x" reads as 12 and only the
    // end check refuses it. It reports a number too big for int as an error. The test for a
    // leading '0' refuses "0" itself as well as "012".
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        text[0] == '0' || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::string operationList() {
    std::string names;
    // Needs the operations to be consecutive numbers from ADDITION to DIVISION. The first name
    // gets no separator because OPERATION_RULE already ends its own part with a comma.
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        names += (operation == ADDITION   ? ""
                  : operation == DIVISION ? " or "
                                          : ", ") +
                 std::string(operationName(operation));
    }
    return names;
}

}  // namespace

// These rules are built at program start, so a static object in another source file can't count on
// them during its own initialisation.
const std::string OPERATION_RULE =
    "an operation is empty, " + std::string(ANY_SETTING) + ", " + operationList();
const std::string QUESTIONS_RULE = "the questions of a session are empty, " +
                                   std::string(ANY_SETTING) + " or a whole number from " +
                                   std::to_string(MIN_SESSION_QUESTIONS) + " to " +
                                   std::to_string(MAX_SESSION_QUESTIONS);
const std::string FLUENT_RULE = "a fluent time is empty or a whole number of seconds from " +
                                std::to_string(MIN_FLUENT_SECONDS) + " to " +
                                std::to_string(MAX_FLUENT_SECONDS);

std::string factsFault(std::string_view facts) {
    if (facts.empty() || facts == ANY_SETTING) return "";
    const Expected<FactChoice> read = readFactChoice(facts);
    if (read) return "";
    // The reason readFactChoice gives is quoted as the offending text itself, not as a sentence.
    return "'" + read.reason() + "' is not a set of facts (numbers 1 to " +
           std::to_string(FACT_SIDE) + ", " + std::string(DOUBLES_NAME) + ", " +
           std::string(MAKE_TEN_NAME) + ")";
}

std::optional<std::string> readOperation(std::string_view text, Direction& direction) {
    // Cleared first, so a refused text leaves the operation not given rather than at its earlier
    // value.
    direction.operation.reset();
    if (text.empty()) return std::nullopt;
    if (text == ANY_SETTING) {
        direction.operation = 0;
        return std::nullopt;
    }
    const int operation = operationNamed(text);
    // Zero must be caught here: stored in direction, an unknown name would read as any operation.
    if (operation == 0) return OPERATION_RULE;
    direction.operation = operation;
    return std::nullopt;
}

std::optional<std::string> readFacts(std::string_view text, Direction& direction) {
    // A refused text leaves the earlier facts in place, unlike in the other readers. An accepted
    // one is kept as text, ANY_SETTING included, and applyDirection parses it again.
    if (std::string fault = factsFault(text); !fault.empty()) return fault;
    direction.facts = std::string(text);
    return std::nullopt;
}

std::optional<std::string> readQuestions(std::string_view text, Direction& direction) {
    direction.questions.reset();
    if (text.empty()) return std::nullopt;
    if (text == ANY_SETTING) {
        direction.questions = 0;
        return std::nullopt;
    }
    // wholeIn's empty result goes straight into the field, so a refusal also leaves it not given.
    // The text "0" is refused; no limit is written only as ANY_SETTING.
    direction.questions = wholeIn(text, MIN_SESSION_QUESTIONS, MAX_SESSION_QUESTIONS);
    if (!direction.questions) return QUESTIONS_RULE;
    return std::nullopt;
}

std::optional<std::string> readFluent(std::string_view text, Direction& direction) {
    direction.fluentSeconds = 0;
    if (text.empty()) return std::nullopt;
    // There is no open value here: ANY_SETTING isn't a number, so it is refused like other words.
    const std::optional<int> seconds = wholeIn(text, MIN_FLUENT_SECONDS, MAX_FLUENT_SECONDS);
    if (!seconds) return FLUENT_RULE;
    direction.fluentSeconds = *seconds;
    return std::nullopt;
}

std::string operationText(const Direction& direction) {
    if (!direction.operation) return "";
    // Zero is tested before operationName, since it stands for the open setting and not for an
    // operation.
    if (*direction.operation == 0) return std::string(ANY_SETTING);
    return std::string(operationName(*direction.operation));
}

std::string questionsText(const Direction& direction) {
    if (!direction.questions) return "";
    if (*direction.questions == 0) return std::string(ANY_SETTING);
    return std::to_string(*direction.questions);
}

std::string fluentText(const Direction& direction) {
    return direction.fluentSeconds > 0 ? std::to_string(direction.fluentSeconds) : "";
}

// Checks the values themselves, for a Direction that may not have come through the readers. The
// zeros that mean open or not given pass, and the first fault found is the one returned.
std::optional<std::string> directionFault(const Direction& direction) {
    if (direction.operation && *direction.operation != 0 &&
        operationName(*direction.operation).empty()) {
        return OPERATION_RULE;
    }
    if (std::string fault = factsFault(direction.facts); !fault.empty()) return fault;
    if (direction.questions && *direction.questions != 0 &&
        (*direction.questions < MIN_SESSION_QUESTIONS ||
         *direction.questions > MAX_SESSION_QUESTIONS)) {
        return QUESTIONS_RULE;
    }
    if (direction.fluentSeconds != 0 && (direction.fluentSeconds < MIN_FLUENT_SECONDS ||
                                         direction.fluentSeconds > MAX_FLUENT_SECONDS)) {
        return FLUENT_RULE;
    }
    return std::nullopt;
}

Direction directed(const Direction& pupil, const Direction& whole) {
    Direction both = whole;
    // Tests whether a value is present, not whether it is nonzero, so a pupil's open setting
    // overrides the class's: questions 0 over 20 gives 0, no limit.
    if (pupil.operation) both.operation = pupil.operation;
    if (!pupil.facts.empty()) both.facts = pupil.facts;
    if (pupil.questions) both.questions = pupil.questions;
    if (pupil.fluentSeconds > 0) both.fluentSeconds = pupil.fluentSeconds;
    return both;
}

void applyDirection(const Direction& direction, int serverFluentSeconds,
                    PracticeSettings& settings) {
    // An open or missing operation leaves settings.type as the caller set it.
    if (direction.operation && *direction.operation != 0) settings.type = *direction.operation;
    // ANY_SETTING, like none, reads as no set: every fact alike.
    const Expected<FactChoice> facts = readFactChoice(direction.facts);
    settings.facts = facts ? *facts : FactChoice{};
    // No limit and not given both end as 0 here.
    settings.questions = direction.questions.value_or(0);
    settings.fluentSeconds =
        direction.fluentSeconds > 0 ? direction.fluentSeconds : serverFluentSeconds;
}
