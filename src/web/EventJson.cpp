/*
 * Writes a session's steps, and the hints and numbers in them, as JSON. stepJson takes a step's
 * events in order and builds an object for each but the prompts, with the fields its type calls
 * for; parts that several types share, such as a problem or an exact number, come from one helper,
 * so they look alike wherever they appear. Small functions turn enum values into the words of the
 * API. No state is kept between calls.
 */
#include "EventJson.h"

#include <string>

#include "ConsoleWords.h"
#include "HintText.h"
#include "NumberKinds.h"

namespace {

using nlohmann::json;

// The words of an event without the blank lines and the prompt that lay them out.
std::string words(const SessionEvent& event) {
    // Only line feeds at the two ends are dropped; those between lines stay. For "\n\nRight!\n",
    // first is 2 and last is 7, so the 6 characters of "Right!" are kept.
    const std::string text = consoleLine(event);
    const std::size_t first = text.find_first_not_of('\n');
    if (first == std::string::npos) return "";
    const std::size_t last = text.find_last_not_of('\n');
    return text.substr(first, last - first + 1);
}

// The switches that name a value have no default, so a compiler can warn when a new value is left
// out. The case that breaks shares the return at the end, which also gives a word for a value
// outside the enum.
const char* waitingName(SessionStep::Waiting waiting) {
    switch (waiting) {
        case SessionStep::Waiting::Answer:
            return "answer";
        case SessionStep::Waiting::Continue:
            return "continue";
        case SessionStep::Waiting::Nothing:
            break;
    }
    return "nothing";
}

const char* sessionName(SessionEvent::Session session) {
    switch (session) {
        case SessionEvent::Session::Review:
            return "review";
        case SessionEvent::Session::Practice:
            return "practice";
        case SessionEvent::Session::Lesson:
            break;
    }
    return "lesson";
}

// No advice is written "none", whereas a step that waits for nothing has "nothing".
const char* adviceName(RoundAdvice advice) {
    switch (advice) {
        case RoundAdvice::NextLevel:
            return "nextLevel";
        case RoundAdvice::PractiseMore:
            return "practiseMore";
        case RoundAdvice::PreviousLevel:
            return "previousLevel";
        case RoundAdvice::Nothing:
            break;
    }
    return "none";
}

const char* faultName(FormFault fault) {
    switch (fault) {
        case FormFault::WholeNumber:
            return "wholeNumber";
        case FormFault::WithoutZero:
            return "withoutZero";
        case FormFault::NotLowestTerms:
            return "notLowestTerms";
        case FormFault::MixedAboveOne:
            return "mixedAboveOne";
        case FormFault::None:
            break;
    }
    return "none";
}

// The name of a problem type: an operation's, or "mixed".
std::string typeName(int type) {
    // Types count from 1, so type 1 is at index 0. A type outside the table gives an empty name
    // instead of a read past its end.
    return type >= 1 && type <= static_cast<int>(TYPE_NAMES.size())
               ? std::string(TYPE_NAMES[static_cast<std::size_t>(type - 1)])
               : std::string();
}

// Only a decimal needs a figure beside its type: its places, the same ones answerJson scales the
// answer to.
json formJson(const AnswerForm& form) {
    switch (form.type) {
        case AnswerForm::Type::QuotientRemainder:
            return {{"type", "quotientRemainder"}};
        case AnswerForm::Type::Fraction:
            return {{"type", "fraction"}};
        case AnswerForm::Type::MixedNumber:
            return {{"type", "mixedNumber"}};
        case AnswerForm::Type::Decimal:
            return {{"type", "decimal"}, {"places", form.places}};
        case AnswerForm::Type::Whole:
            break;
    }
    return {{"type", "whole"}};
}

// An answer in the form it takes: {"whole":56}, {"quotient":14,"remainder":2},
// {"numerator":7,"denominator":4}, {"digits":"525","places":2}.
json answerJson(const Answer& answer, const AnswerForm& form) {
    // The form, not the value, decides which fields are written, so the value must suit it: the
    // quotient, for one, is taken from the numerator with no look at the denominator.
    const Number& value = answer.value;
    switch (form.type) {
        case AnswerForm::Type::QuotientRemainder:
            return {{"quotient", value.numerator}, {"remainder", answer.remainder}};
        case AnswerForm::Type::Fraction:
        case AnswerForm::Type::MixedNumber:
            // A mixed number is sent as a single fraction, with no whole part split off: 1 3/4
            // goes out as 7 over 4.
            return {{"numerator", value.numerator}, {"denominator", value.denominator}};
        case AnswerForm::Type::Decimal: {
            // The denominator, in lowest terms, divides 10^places: the answer needs no more.
            std::int64_t scale = 1;
            // For 5.25, held as 21/4 with 2 places, scale becomes 100; 100 / 4 = 25 and 21 * 25 =
            // 525, the digits without their point. Dividing scale first keeps the sum in whole
            // numbers, and exact as long as the denominator divides scale.
            for (int place = 0; place < form.places; ++place) scale *= 10;
            return {{"digits", std::to_string(value.numerator * (scale / value.denominator))},
                    {"places", form.places}};
        }
        case AnswerForm::Type::Whole:
            break;
    }
    // A whole answer held as 56/1 gives 56; the division drops any remainder.
    return {{"whole", value.numerator / value.denominator}};
}

const char* signName(HintSign sign) {
    switch (sign) {
        case HintSign::Divided:
            return "divided";
        case HintSign::Beside:
            return "beside";
        case HintSign::Spaced:
            break;
    }
    return "spaced";
}

// hintSteps asks for this word only when the code is not None, so a step without words has no
// "words" field at all.
const char* wordsName(HintWords::Code code) {
    switch (code) {
        case HintWords::Code::DivideTopByBottom:
            return "divideTopByBottom";
        case HintWords::Code::DivideTopAndBottom:
            return "divideTopAndBottom";
        case HintWords::Code::Cancelled:
            return "cancelled";
        case HintWords::Code::MovedPoints:
            return "movedPoints";
        case HintWords::Code::None:
            break;
    }
    return "none";
}

const char* layoutName(HintLayout layout) {
    switch (layout) {
        case HintLayout::Rounded:
            return "rounded";
        case HintLayout::Expanded:
            return "expanded";
        case HintLayout::Split:
            return "split";
        case HintLayout::Worked:
            break;
    }
    return "worked";
}

// An expression of a hint as a tree: a number as numberJson writes it (a fraction over 1
// keeps its denominator), {"parts":[...],"operations":[...]}, {"brackets":...} or
// {"top":...,"bottom":...}.
json termJson(const HintTerm& term) {
    // Calls itself for the terms inside a term and stops at a number. (2 + 3) x 4 is a chain whose
    // parts are a brackets term, itself holding the chain 2 + 3, and the number 4.
    switch (term.form) {
        case HintTerm::Form::Chain: {
            return {{"parts", jsonArray(term.parts, termJson)},
                    {"operations", jsonArray(term.operations, [](const HintOperation& operation) {
                         return json{{"operation", operationName(operation.operation)},
                                     {"sign", signName(operation.sign)}};
                     })}};
        }
        case HintTerm::Form::Brackets:
            // Brackets need one part and a bar two, the top first; at throws std::out_of_range
            // when a part is missing.
            return {{"brackets", termJson(term.parts.at(0))}};
        case HintTerm::Form::Bar:
            return {{"top", termJson(term.parts.at(0))}, {"bottom", termJson(term.parts.at(1))}};
        case HintTerm::Form::Number:
            break;
    }
    // Keeps 3/1 as numerator 3 and denominator 1, where numberJson would write it as whole 3. A
    // number with places is left to numberJson even if it is marked as a fraction.
    if (term.fraction && term.number.places == 0) {
        return {{"numerator", term.number.numerator}, {"denominator", term.number.denominator}};
    }
    return numberJson(term.number);
}

// A question's hint: {"layout":"worked","steps":[{"expression":...,"extra":false},...]},
// with a step's words, place and carried rests where it has them.
json hintSteps(const Hint& hint) {
    json steps = json::array();
    for (const HintStep& step : hint.steps) {
        json shown = {{"expression", termJson(step.expression)}, {"extra", step.extra}};
        // What a step doesn't have is left out rather than written as null or 0, so a reader must
        // take a missing place or carried as 0.
        if (step.words.code != HintWords::Code::None) {
            shown["words"] = {{"code", wordsName(step.words.code)},
                              {"numbers", step.words.numbers}};
        }
        if (step.place != 0) shown["place"] = step.place;
        if (step.carried != 0) shown["carried"] = step.carried;
        steps.push_back(std::move(shown));
    }
    return {{"layout", layoutName(hint.layout)}, {"steps", std::move(steps)}};
}

// What a question and a Remember tell of their problem.
void addProblem(json& shown, const SessionEvent& event) {
    shown["kind"] = kindOf(event.kind).name();
    shown["operation"] = operationName(event.operation);
    // Each operand is written by its own figures, so whole numbers, fractions and decimals may
    // stand side by side in one list.
    shown["operands"] = jsonArray(event.operands, numberJson);
    shown["answerForm"] = formJson(event.form);
}

// What practice practises: {"kind":"whole","type":"multiplication","terms":2,...}.
void addGroup(json& shown, const SessionEvent& event) {
    // The kind of the group practised, not event.kind, which addProblem writes for a single
    // problem. The type goes through typeName because a group may be mixed, which is no single
    // operation.
    shown["kind"] = kindOf(event.group.kind).name();
    shown["operation"] = typeName(event.group.type);
    shown["terms"] = event.group.terms;
    if (event.group.places > 0) shown["places"] = event.group.places;
    shown["practisesFacts"] = event.practisesFacts;
    shown["level"] = event.level;
}

json roundJson(const SessionEvent& event) {
    json shown = {{"type", "round"},
                  {"text", words(event)},
                  {"session", sessionName(event.session)},
                  {"round", event.round}};
    // A negative fluent means that there is no count to tell, and the total and the states are
    // then left out with it. 0 is a count like any other and is written.
    if (event.fluent >= 0) {
        shown["fluent"] = event.fluent;
        shown["facts"] = FACTS_PER_OPERATION;
        // The keys come from stateName, so they match the states of single facts in a round's end.
        shown["states"] = {{std::string(stateName(FactState::New)), event.states.fresh},
                           {std::string(stateName(FactState::Learning)), event.states.learning},
                           {std::string(stateName(FactState::FastOnce)), event.states.fastOnce},
                           {std::string(stateName(FactState::Fluent)), event.states.fluent}};
    }
    // A lesson's round has no more to add. For the other two, the fields depend on the session, so
    // a reader must look at "session" before it looks for "due" or "level".
    if (event.session == SessionEvent::Session::Review) {
        shown["due"] = event.due;
        shown["questions"] = event.questions;
    } else if (event.session == SessionEvent::Session::Practice) {
        addGroup(shown, event);
    }
    return shown;
}

json roundEndJson(const SessionEvent& event) {
    json shown = {
        {"type", "roundEnd"},
        {"text", words(event)},
        {"session", sessionName(event.session)},
        {"round", event.round},
        {"questions", event.questions},
        {"rightFirst", event.rightFirst},
        {"rightAny", event.rightAny},
        {"skips", event.skips},
        {"counted", event.counted == Counting::FirstAttempt ? "firstAttempt" : "anyAttempt"}};
    // The fields above are common to all rounds; those below belong to one kind of session. level
    // is the session's level and levelEarned is written beside it, so the two can be compared
    // without an earlier event.
    switch (event.session) {
        case SessionEvent::Session::Lesson:
            shown["adviceFirst"] = adviceName(event.adviceFirst);
            shown["adviceAny"] = adviceName(event.adviceAny);
            break;
        case SessionEvent::Session::Review:
            shown["due"] = event.due;
            break;
        case SessionEvent::Session::Practice: {
            shown["level"] = event.level;
            shown["levelEarned"] = event.levelEarned;
            // In the order the event holds them; an event with no facts gives an empty array, not
            // a missing field.
            shown["facts"] = jsonArray(event.facts, [](const RoundFact& fact) {
                return json{{"operation", operationName(fact.fact.operation)},
                            {"a", fact.fact.a},
                            {"b", fact.fact.b},
                            {"state", std::string(stateName(fact.state))}};
            });
            break;
        }
    }
    return shown;
}

// Serves both the Note and the Unreadable events. They are told apart by event.note, not by the
// type: anything but Form is written as "unreadable".
json noteJson(const SessionEvent& event) {
    json shown = {{"type", "note"}, {"text", words(event)}};
    if (event.note == AnswerNote::Form) {
        shown["note"] = faultName(event.formFault.fault);
        // The only fault that brings figures; the others are told by their name alone.
        if (event.formFault.fault == FormFault::WithoutZero) {
            shown["fraction"] = {{"numerator", event.formFault.numerator},
                                 {"denominator", event.formFault.denominator}};
        }
    } else {
        shown["note"] = "unreadable";
    }
    return shown;
}

}  // namespace

// The view is of a string literal, so it stays valid however long a caller keeps it.
std::string_view stateName(FactState state) {
    switch (state) {
        case FactState::Learning:
            return "learning";
        case FactState::FastOnce:
            return "fastOnce";
        case FactState::Fluent:
            return "fluent";
        case FactState::New:
            break;
    }
    return "new";
}

json numberJson(const Number& number) {
    // Tested first, so that a number with places stays a decimal whatever its denominator. Its
    // numerator already holds the digits, 325 for 3.25, and is written as it stands, unlike in
    // answerJson, where the digits are worked out from a fraction.
    if (number.places > 0) {
        return {{"digits", std::to_string(number.numerator)}, {"places", number.places}};
    }
    if (number.denominator == 1) return {{"whole", number.numerator}};
    return {{"numerator", number.numerator}, {"denominator", number.denominator}};
}

// The same writer as for a question's "hint", so a hint written on its own has the same form as
// one within a step.
json hintJson(const Hint& hint) { return hintSteps(hint); }

json stepJson(const SessionStep& step, const std::string& id) {
    json events = json::array();
    for (const SessionEvent& event : step.events) {
        json shown;
        switch (event.type) {
            case SessionEvent::Type::Round:
                shown = roundJson(event);
                break;
            case SessionEvent::Type::Question:
                // The hint goes out twice: "hints" as lines of text and "hint" as a tree of
                // expressions.
                shown = {{"type", "question"},
                         {"number", event.number},
                         {"attempt", event.attempt},
                         {"problem", event.problem},
                         {"hints", hintLines(event.hint, event.problem)},
                         {"hint", hintSteps(event.hint)}};
                addProblem(shown, event);
                break;
            case SessionEvent::Type::Reply:
                shown = {{"type", "reply"}, {"text", words(event)}, {"right", event.right}};
                // Just one of the two keys is present, chosen by right; the words are the same
                // field of the event either way.
                shown[event.right ? "praise" : "encouragement"] = event.words;
                break;
            case SessionEvent::Type::Note:
            case SessionEvent::Type::Unreadable:
                shown = noteJson(event);
                break;
            case SessionEvent::Type::Prompt:
                // Goes on with the next event, past the push_back below; a break here would add a
                // null to the events.
                continue;
            case SessionEvent::Type::Remember:
                shown = {{"type", "remember"},
                         {"text", words(event)},
                         {"number", event.number},
                         {"attempt", event.attempt},
                         {"problem", event.problem}};
                addProblem(shown, event);
                // Written by the same form that addProblem has just put in "answerForm", so the
                // answer's fields fit what the question asks for.
                shown["answer"] = answerJson(event.answer, event.form);
                break;
            case SessionEvent::Type::RoundEnd:
                shown = roundEndJson(event);
                break;
            case SessionEvent::Type::Copy:
                shown = {{"type", "copy"},
                         {"text", words(event)},
                         {"number", event.number},
                         {"attempt", event.attempt},
                         {"copy", event.copy}};
                break;
            case SessionEvent::Type::SetFluent:
                shown = {{"type", "setFluent"},
                         {"text", words(event)},
                         {"operation", typeName(event.group.type)},
                         {"set", factChoiceText(event.chosen)}};
                break;
            case SessionEvent::Type::End:
                shown = {{"type", "end"}};
                // A practice session that ended by itself at its questions.
                if (event.questions > 0) shown["limit"] = event.questions;
                break;
        }
        events.push_back(std::move(shown));
    }
    json shown = {{"events", std::move(events)}, {"waiting", waitingName(step.waiting)}};
    // With no id, as by default, the field is left out rather than sent empty.
    if (!id.empty()) shown["step"] = id;
    return shown;
}
