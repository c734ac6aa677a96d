// How a teacher's direction is read and written, the pupil's over the class's, and what
// it sets of a practice session.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FactSets.h"
#include "PracticeDirection.h"

namespace {

const std::string OPERATIONS =
    "an operation is empty, any, addition, subtraction, multiplication or division";
const std::string QUESTIONS =
    "the questions of a session are empty, any or a whole number from 10 to 100";
const std::string FLUENT = "a fluent time is empty or a whole number of seconds from 1 to 60";

// Each setting read from its text, then written back: what was read, or the rule broken.
TEST(PracticeDirection, EachSettingIsReadWithinItsBoundsAndWrittenAsRead) {
    using Reader = std::optional<std::string> (*)(std::string_view, Direction&);
    using Writer = std::string (*)(const Direction&);
    const Writer facts = [](const Direction& d) { return d.facts; };
    struct Case {
        const char* setting;
        Reader read;
        Writer write;
        const char* text;
        std::string refused;  // "": read, and written back as it was
    };
    const Case cases[] = {
        {"operation", readOperation, operationText, "", ""},
        {"operation", readOperation, operationText, "any", ""},
        {"operation", readOperation, operationText, "addition", ""},
        {"operation", readOperation, operationText, "division", ""},
        {"operation", readOperation, operationText, "mixed", OPERATIONS},
        {"operation", readOperation, operationText, "Addition", OPERATIONS},
        {"operation", readOperation, operationText, "add", OPERATIONS},
        {"operation", readOperation, operationText, " addition", OPERATIONS},
        {"operation", readOperation, operationText, "Any", OPERATIONS},
        {"questions", readQuestions, questionsText, "", ""},
        {"questions", readQuestions, questionsText, "any", ""},
        {"questions", readQuestions, questionsText, "10", ""},
        {"questions", readQuestions, questionsText, "100", ""},
        {"questions", readQuestions, questionsText, "9", QUESTIONS},
        {"questions", readQuestions, questionsText, "101", QUESTIONS},
        {"questions", readQuestions, questionsText, "0", QUESTIONS},
        {"questions", readQuestions, questionsText, "020", QUESTIONS},
        {"questions", readQuestions, questionsText, "-20", QUESTIONS},
        {"questions", readQuestions, questionsText, "20 ", QUESTIONS},
        {"questions", readQuestions, questionsText, "none", QUESTIONS},
        {"questions", readQuestions, questionsText, "99999999999", QUESTIONS},
        {"fluent", readFluent, fluentText, "", ""},
        {"fluent", readFluent, fluentText, "1", ""},
        {"fluent", readFluent, fluentText, "60", ""},
        {"fluent", readFluent, fluentText, "0", FLUENT},
        {"fluent", readFluent, fluentText, "61", FLUENT},
        {"fluent", readFluent, fluentText, "any", FLUENT},
        {"fluent", readFluent, fluentText, "3s", FLUENT},
        {"facts", readFacts, facts, "", ""},
        {"facts", readFacts, facts, "any", ""},
        {"facts", readFacts, facts, "2,5,10", ""},
        {"facts", readFacts, facts, "doubles,make10", ""},
        {"facts", readFacts, facts, "triples",
         "'triples' is not a set of facts (numbers 1 to 10, doubles, make10)"},
        {"facts", readFacts, facts, "2,11",
         "'11' is not a set of facts (numbers 1 to 10, doubles, make10)"},
    };
    for (const Case& c : cases) {
        Direction direction;
        const std::optional<std::string> refused = c.read(c.text, direction);
        EXPECT_EQ(refused.value_or(""), c.refused) << c.setting << " '" << c.text << "'";
        if (!refused) {
            EXPECT_EQ(c.write(direction), c.text) << c.setting << " '" << c.text << "'";
            EXPECT_EQ(directionFault(direction), std::nullopt) << c.setting << " " << c.text;
        }
    }
}

TEST(PracticeDirection, ADirectionOutOfItsBoundsIsRefusedByTheRuleItBreaks) {
    struct Case {
        const char* name;
        Direction direction;
        std::string fault;  // "": none
    };
    const Case cases[] = {
        {"nothing given", {}, ""},
        {"every setting", {MULTIPLICATION, "2,5", 20, 6}, ""},
        {"each open", {0, "any", 0, 0}, ""},
        {"an operation past division", {5, "", std::nullopt, 0}, OPERATIONS},
        {"an operation below addition", {-1, "", std::nullopt, 0}, OPERATIONS},
        {"a set of facts",
         {std::nullopt, "2,x", std::nullopt, 0},
         "'x' is not a set of facts (numbers 1 to 10, doubles, make10)"},
        {"too few questions", {std::nullopt, "", 9, 0}, QUESTIONS},
        {"too many questions", {std::nullopt, "", 101, 0}, QUESTIONS},
        {"a fluent time too long", {std::nullopt, "", std::nullopt, 61}, FLUENT},
        {"a fluent time below nothing", {std::nullopt, "", std::nullopt, -3}, FLUENT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(directionFault(c.direction).value_or(""), c.fault) << c.name;
    }
}

// The pupil's setting where given, else the class's, else the server's; then what the
// session practises.
TEST(PracticeDirection, APupilsSettingWinsOverTheClassesAndSetsThePractice) {
    const Direction nothing;
    const Direction whole{MULTIPLICATION, "2,5", 20, 6};
    struct Case {
        const char* name;
        Direction pupil;
        Direction classes;
        std::optional<int> type;
        std::string facts;  // as factChoiceText writes the session's set
        int questions;
        int fluentSeconds;
    };
    const Case cases[] = {
        {"nothing given: the server's", nothing, nothing, std::nullopt, "", 0, 3},
        {"the class's", nothing, whole, MULTIPLICATION, "2,5", 20, 6},
        {"the pupil's alone", {DIVISION, "10", 100, 9}, nothing, DIVISION, "10", 100, 9},
        {"the pupil's over the class's",
         {ADDITION, "doubles", 10, 2},
         whole,
         ADDITION,
         "doubles",
         10,
         2},
        {"the pupil's any over the class's", {0, "any", 0, 0}, whole, std::nullopt, "", 0, 6},
        {"the pupil's questions alone",
         {std::nullopt, "", 50, 0},
         whole,
         MULTIPLICATION,
         "2,5",
         50,
         6},
    };
    for (const Case& c : cases) {
        PracticeSettings settings;
        applyDirection(directed(c.pupil, c.classes), 3, settings);
        EXPECT_EQ(settings.type, c.type) << c.name;
        EXPECT_EQ(factChoiceText(settings.facts), c.facts) << c.name;
        EXPECT_EQ(settings.questions, c.questions) << c.name;
        EXPECT_EQ(settings.fluentSeconds, c.fluentSeconds) << c.name;
    }
}

}  // namespace
