// The JSON of a session's steps: each event's data beside its words.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EventJson.h"
#include "NumberKinds.h"

namespace {

using nlohmann::json;
using Type = SessionEvent::Type;
using Session = SessionEvent::Session;

// A problem as the record writes it, settled.
Problem recorded(const char* text, int operation) {
    // The kind, operands and answer are filled in by readRecordProblem, so the tests get problems
    // in the form the session's events are built from.
    Problem problem;
    // EXPECT and not ASSERT, because an ASSERT can't be used in a function that returns a value.
    // After a failure the problem is still returned, and the text in the message tells which one
    // it was.
    EXPECT_TRUE(readRecordProblem(text, operation, problem)) << text;
    return problem;
}

// The one event of a step waiting for an answer, as JSON.
json shown(const SessionEvent& event) {
    // The event goes through stepJson inside a step, so the tests see what a reader of the whole
    // step gets. An event that stepJson leaves out, as it does a Prompt, must not come here: the
    // index in the return needs an element to be there.
    const json step = stepJson({{event}, SessionStep::Waiting::Answer});
    EXPECT_EQ(step["waiting"], "answer");
    EXPECT_EQ(step["events"].size(), 1U);
    return step["events"][0];
}

// Each record text is read by recorded, made into a question by questionEvent and written by
// shown. The operands must come out as exact whole numbers, never as floating point: a decimal is
// its digits and its places, so 3.75 is 375 with 2 places, and the mixed number 1 1/4 is 5/4. The
// problem's text stays beside them as it is shown to the pupil.
TEST(EventJsonTest, AQuestionOfEachKindCarriesItsProblemAsData) {
    struct Case {
        const char* name;
        const char* problem;  // as the record writes it
        int operation;
        int hints;
        const char* json;
    };
    // The answer form follows from the settled answer, not from the operands alone. 1/4 + 1/6 is
    // 5/12, a fraction; 2/3 + 1/2 is 7/6, over one, so a mixed number; 1/2 + 1/2 is 1, so a whole
    // number. 0.75 divided by 0.25 is 3, a decimal of 0 places. 100 / 7 leaves 2 over and asks for
    // quotient and remainder. The decimal division is recorded with a slash but shown with a
    // division sign.
    const Case cases[] = {
        {"whole", "47 + 38", ADDITION, 0,
         R"({"type":"question","number":1,"attempt":1,"problem":"47 + 38","hints":[],
             "kind":"whole","operation":"addition","operands":[{"whole":47},{"whole":38}],
             "answerForm":{"type":"whole"}})"},
        {"remainder", "100 / 7", DIVISION, 0,
         R"({"type":"question","number":1,"attempt":1,"problem":"100 / 7","hints":[],
             "kind":"whole","operation":"division","operands":[{"whole":100},{"whole":7}],
             "answerForm":{"type":"quotientRemainder"}})"},
        {"fraction", "1/4 + 1/6", ADDITION, 0,
         R"({"type":"question","number":1,"attempt":1,"problem":"1/4 + 1/6","hints":[],
             "kind":"fractions","operation":"addition",
             "operands":[{"numerator":1,"denominator":4},{"numerator":1,"denominator":6}],
             "answerForm":{"type":"fraction"}})"},
        {"fraction from a mixed number", "1 1/4 - 3/4", SUBTRACTION, 0,
         R"({"type":"question","number":1,"attempt":1,"problem":"1 1/4 - 3/4","hints":[],
             "kind":"fractions","operation":"subtraction",
             "operands":[{"numerator":5,"denominator":4},{"numerator":3,"denominator":4}],
             "answerForm":{"type":"fraction"}})"},
        {"mixed", "2/3 + 1/2", ADDITION, 1,
         R"({"type":"question","number":1,"attempt":1,"problem":"2/3 + 1/2",
             "hints":["hint: 2/3 + 1/2 = 4/6 + 3/6"],
             "kind":"fractions","operation":"addition",
             "operands":[{"numerator":2,"denominator":3},{"numerator":1,"denominator":2}],
             "answerForm":{"type":"mixedNumber"}})"},
        {"fractions of a whole answer", "1/2 + 1/2", ADDITION, 0,
         R"({"type":"question","number":1,"attempt":1,"problem":"1/2 + 1/2","hints":[],
             "kind":"fractions","operation":"addition",
             "operands":[{"numerator":1,"denominator":2},{"numerator":1,"denominator":2}],
             "answerForm":{"type":"whole"}})"},
        {"decimal", "3.75 + 1.50", ADDITION, 0,
         R"({"type":"question","number":1,"attempt":1,"problem":"3.75 + 1.50","hints":[],
             "kind":"decimals","operation":"addition",
             "operands":[{"digits":"375","places":2},{"digits":"150","places":2}],
             "answerForm":{"type":"decimal","places":2}})"},
        {"decimal of a whole answer", "0.75 / 0.25", DIVISION, 0,
         R"({"type":"question","number":1,"attempt":1,"problem":"0.75 \u00f7 0.25","hints":[],
             "kind":"decimals","operation":"division",
             "operands":[{"digits":"75","places":2},{"digits":"25","places":2}],
             "answerForm":{"type":"decimal","places":0}})"},
    };
    for (const Case& c : cases) {
        const Problem problem = recorded(c.problem, c.operation);
        // Not const, as the hint is taken out below. The check for the key must come before the
        // first use of it, because indexing a json object that isn't const by a missing key would
        // add the key with a null value.
        json question = shown(questionEvent(problem, 1, 1, c.hints));
        // The hint's steps are the next test's; a question without hints has none.
        ASSERT_TRUE(question.contains("hint")) << c.name;
        // Without hints the steps are an empty array, not null and not missing, so a reader can
        // loop over them without a check.
        if (c.hints == 0) {
            EXPECT_EQ(question["hint"]["steps"], json::array()) << c.name;
        }
        // With the hint gone, the rest is compared as a whole, so a field added to or dropped from
        // a question fails here for each kind of number.
        question.erase("hint");
        EXPECT_EQ(question, json::parse(c.json)) << c.name;
    }
}

// A hint is a layout and a list of steps, and each step holds an expression as a tree. A node with
// parts has one operation fewer than it has parts, each standing between two neighbours; top and
// bottom make a fraction, and brackets wrap an inner expression. The leaves are whole numbers,
// fractions or decimals as digits and places. In these cases the steps marked extra are later
// steps of questions asked with 2 hints; the one asked with 1 hint has none.
TEST(EventJsonTest, AQuestionsHintIsItsStepsAsExactTerms) {
    struct Case {
        const char* problem;  // as the record writes it
        int operation;
        int hints;
        const char* hint;
    };
    // The neighbouring strings are joined before they are parsed, so where they are split means
    // nothing. 47 + 38 is rounded to 50 - 3 + 40 - 2, then 90 - 3 - 2, which is 85. 47 X 38
    // becomes (50 - 3)(40 - 2), then four products: 2000 - 100 - 120 + 6 = 1786. 100 / 7 is split
    // into 98/7 + 2/7, then 14 + 2/7. 2/3 / 4/5 turns into 2/3 times 5/4, and cancelling 2 leaves
    // 5 over 3 times 2. 0.75 / 0.25 moves both points 2 places, to 75 and 25.
    const Case cases[] = {
        {"47 + 38", ADDITION, 2,
         R"({"layout":"rounded","steps":[{"expression":{"parts":[{"whole":50},)"
         R"({"whole":3},{"whole":40},{"whole":2}],)"
         R"("operations":[{"operation":"subtraction","sign":"spaced"},)"
         R"({"operation":"addition","sign":"spaced"},{"operation":"subtraction",)"
         R"("sign":"spaced"}]},"extra":false,"place":10},)"
         R"({"expression":{"parts":[{"whole":90},{"whole":3},{"whole":2}],)"
         R"("operations":[{"operation":"subtraction","sign":"spaced"},)"
         R"({"operation":"subtraction","sign":"spaced"}]},"extra":true,"place":10}]})"},
        {"47 X 38", MULTIPLICATION, 1,
         R"({"layout":"expanded",)"
         R"("steps":[{"expression":{"parts":[{"brackets":{"parts":[{"whole":50},)"
         R"({"whole":3}],"operations":[{"operation":"subtraction","sign":"spaced"}]}},)"
         R"({"brackets":{"parts":[{"whole":40},{"whole":2}],)"
         R"("operations":[{"operation":"subtraction","sign":"spaced"}]}}],)"
         R"("operations":[{"operation":"multiplication","sign":"beside"}]},)"
         R"("extra":false,"place":10},{"expression":{"parts":[{"parts":[{"whole":50},)"
         R"({"whole":40}],"operations":[{"operation":"multiplication",)"
         R"("sign":"spaced"}]},{"parts":[{"whole":50},{"whole":2}],)"
         R"("operations":[{"operation":"multiplication","sign":"spaced"}]},)"
         R"({"parts":[{"whole":3},{"whole":40}],)"
         R"("operations":[{"operation":"multiplication","sign":"spaced"}]},)"
         R"({"parts":[{"whole":3},{"whole":2}],)"
         R"("operations":[{"operation":"multiplication","sign":"spaced"}]}],)"
         R"("operations":[{"operation":"subtraction","sign":"spaced"},)"
         R"({"operation":"subtraction","sign":"spaced"},{"operation":"addition",)"
         R"("sign":"spaced"}]},"extra":false,"place":10}]})"},
        {"100 / 7", DIVISION, 2,
         R"({"layout":"split","steps":[{"expression":{"top":{"whole":100},)"
         R"("bottom":{"whole":7}},"extra":false},)"
         R"({"expression":{"parts":[{"top":{"whole":98},"bottom":{"whole":7}},)"
         R"({"top":{"whole":2},"bottom":{"whole":7}}],)"
         R"("operations":[{"operation":"addition","sign":"spaced"}]},"extra":false},)"
         R"({"expression":{"parts":[{"whole":14},{"top":{"whole":2},)"
         R"("bottom":{"whole":7}}],"operations":[{"operation":"addition",)"
         R"("sign":"spaced"}]},"extra":true}]})"},
        {"2/3 + 1/2", ADDITION, 2,
         R"({"layout":"worked","steps":[{"expression":{"parts":[{"numerator":4,)"
         R"("denominator":6},{"numerator":3,"denominator":6}],)"
         R"("operations":[{"operation":"addition","sign":"spaced"}]},"extra":false},)"
         R"({"expression":{"top":{"parts":[{"whole":4},{"whole":3}],)"
         R"("operations":[{"operation":"addition","sign":"spaced"}]},)"
         R"("bottom":{"whole":6}},"extra":true}]})"},
        {"2/3 / 4/5", DIVISION, 2,
         R"({"layout":"worked","steps":[{"expression":{"parts":[{"numerator":2,)"
         R"("denominator":3},{"numerator":5,"denominator":4}],)"
         R"("operations":[{"operation":"multiplication","sign":"spaced"}]},)"
         R"("extra":false},{"expression":{"top":{"parts":[{"whole":2},{"whole":5}],)"
         R"("operations":[{"operation":"multiplication","sign":"spaced"}]},)"
         R"("bottom":{"parts":[{"whole":3},{"whole":4}],)"
         R"("operations":[{"operation":"multiplication","sign":"spaced"}]}},)"
         R"("extra":true},{"expression":{"top":{"whole":5},)"
         R"("bottom":{"parts":[{"whole":3},{"whole":2}],)"
         R"("operations":[{"operation":"multiplication","sign":"spaced"}]}},)"
         R"("extra":true,"words":{"code":"cancelled","numbers":[2]}}]})"},
        {"3.75 + 1.50", ADDITION, 2,
         R"({"layout":"worked","steps":[{"expression":{"parts":[{"whole":4},)"
         R"({"digits":"25","places":2},{"whole":1},{"digits":"50","places":2}],)"
         R"("operations":[{"operation":"subtraction","sign":"spaced"},)"
         R"({"operation":"addition","sign":"spaced"},{"operation":"addition",)"
         R"("sign":"spaced"}]},"extra":false},{"expression":{"parts":[{"whole":5},)"
         R"({"digits":"25","places":2},{"digits":"50","places":2}],)"
         R"("operations":[{"operation":"subtraction","sign":"spaced"},)"
         R"({"operation":"addition","sign":"spaced"}]},"extra":true}]})"},
        {"0.75 / 0.25", DIVISION, 2,
         R"({"layout":"worked","steps":[{"expression":{"parts":[{"whole":75},)"
         R"({"whole":25}],"operations":[{"operation":"division","sign":"divided"}]},)"
         R"("extra":false,"words":{"code":"movedPoints","numbers":[2]}}]})"},
    };
    for (const Case& c : cases) {
        // Just the hint is compared here; the other fields of a question are held by the test
        // before.
        const json question = shown(questionEvent(recorded(c.problem, c.operation), 1, 1, c.hints));
        EXPECT_EQ(question["hint"], json::parse(c.hint)) << c.problem;
    }
}

// 56 / 8 is exactly 7, and with the last argument true the form is a plain whole number. 57 / 8 is
// 7 r 1, and with false it keeps the form with a remainder, the same one 100 / 7 gets from
// questionEvent.
TEST(EventJsonTest, ADivisionFactInPracticeAsksForItsQuotientAlone) {
    // The 3 is the question's number and the 2 its attempt; they differ so that swapped arguments
    // would show in the attempt checked below.
    const json question = shown(practiceQuestionEvent(recorded("56 / 8", DIVISION), 3, 2, 0, true));
    EXPECT_EQ(question["answerForm"], json::parse(R"({"type":"whole"})"));
    EXPECT_EQ(question["attempt"], 2);
    const json lesson = shown(practiceQuestionEvent(recorded("57 / 8", DIVISION), 3, 1, 0, false));
    EXPECT_EQ(lesson["answerForm"], json::parse(R"({"type":"quotientRemainder"})"));
}

// Builds a Remember event by hand from a recorded problem, copying the fields that stepJson
// writes. The text must be one that readRecordProblem accepts, since the problem's kind is
// followed as a pointer here. Number 4 and attempt 3 differ so that a mix-up of the two fails.
SessionEvent remembered(const char* text, int operation) {
    const Problem problem = recorded(text, operation);
    SessionEvent event;
    event.type = Type::Remember;
    event.number = 4;
    event.attempt = 3;
    event.problem = problem.text();
    event.kind = problem.kind->id();
    event.operation = problem.operation;
    event.operands = problem.operands;
    // The form and the answer are separate data: 2/3 + 1/2 has the form of a mixed number, while
    // its answer is written as 7 over 6.
    event.form = problem.kind->answerForm(problem);
    event.answer = problem.answer;
    return event;
}

// Gives the fields that the round ends share; a caller then changes what its case needs. With 0
// right at the first attempt but 9 right in all, a text or field that took the wrong count would
// show.
SessionEvent roundEnd(Session session, Counting counted) {
    SessionEvent end;
    end.type = Type::RoundEnd;
    end.session = session;
    end.counted = counted;
    end.round = 2;
    end.questions = 10;
    end.rightFirst = 0;
    end.rightAny = 9;
    return end;
}

// Each event is filled in by hand, with no session run, so a case depends on the fields set here
// and on the defaults of SessionEvent. Several events start as copies of an earlier one, so a
// change to praise, withoutZero or facts reaches the cases built from it.
TEST(EventJsonTest, EveryOtherEventCarriesItsDataBesideItsWords) {
    SessionEvent praise;
    praise.type = Type::Reply;
    praise.right = true;
    // The same number goes out under a different key by right or wrong: praise 2 here,
    // encouragement 1 for the copy below. It also picks the sentence in the text.
    praise.words = 2;
    SessionEvent encouragement = praise;
    encouragement.right = false;
    encouragement.words = 1;
    SessionEvent withoutZero;
    withoutZero.type = Type::Note;
    withoutZero.kind = NumberKind::Fraction;
    withoutZero.note = AnswerNote::Form;
    withoutZero.formFault = {FormFault::WithoutZero, 3, 8};
    // The JSON carries the fraction for WithoutZero alone, as its text needs 3/8 to show how to
    // write the answer. For NotLowestTerms the 6 and 8 set here must not appear in the output.
    SessionEvent notLowest = withoutZero;
    notLowest.formFault = {FormFault::NotLowestTerms, 6, 8};
    SessionEvent unreadable;
    unreadable.type = Type::Unreadable;
    // The kind picks the example in the text: a decimal question asks for a number such as 3.75.
    // The event goes out with the type note, like the faults of form.
    unreadable.kind = NumberKind::Decimal;
    unreadable.note = AnswerNote::Unreadable;
    SessionEvent review;
    review.type = Type::Round;
    review.session = Session::Review;
    review.round = 1;
    review.due = 14;
    review.questions = 10;
    SessionEvent facts;
    facts.type = Type::Round;
    facts.session = Session::Practice;
    facts.round = 1;
    facts.group = {NumberKind::Whole, MULTIPLICATION, 2, 0};
    facts.practisesFacts = true;
    facts.level = 1;
    facts.fluent = 3;
    // In the order new, learning, fast once and fluent, adding up to the 100 facts of the set. The
    // text's 12 on their way are the 7 learning and the 5 fast once, and its 3 fluent is the last
    // count.
    facts.states = {85, 7, 5, 3};
    SessionEvent copy;
    copy.type = Type::Copy;
    copy.number = 2;
    copy.attempt = 1;
    copy.copy = 47;
    SessionEvent setDone;
    setDone.type = Type::SetFluent;
    setDone.session = Session::Practice;
    setDone.group = facts.group;
    // Bit n stands for the number n, so bits 2 and 10 with the doubles are written as the set
    // 2,10,doubles.
    setDone.chosen.numbers = 1u << 2 | 1u << 10;
    setDone.chosen.doubles = true;
    SessionEvent lesson = roundEnd(Session::Lesson, Counting::FirstAttempt);
    // Both pieces of advice go out as data, but the text follows only the one for the count in
    // use: 0 of 10 at the first attempt sends the pupil back a level, though 9 right in all would
    // send them on.
    lesson.adviceFirst = RoundAdvice::PreviousLevel;
    lesson.adviceAny = RoundAdvice::NextLevel;
    SessionEvent practice = roundEnd(Session::Practice, Counting::FirstAttempt);
    practice.rightFirst = 9;
    practice.skips = 1;
    practice.group = {NumberKind::Decimal, ADDITION, 2, 2};
    practice.level = 5;
    // Differs from level, so the JSON must keep the two apart. The round has no facts, and its
    // facts field is then an empty array rather than missing.
    practice.levelEarned = 10;
    SessionEvent factRound = roundEnd(Session::Practice, Counting::FirstAttempt);
    factRound.group = facts.group;
    factRound.practisesFacts = true;
    factRound.level = 1;
    factRound.levelEarned = 1;
    // The facts keep this order in the JSON, each with its two numbers in the order given, so 7
    // and 8 don't change places.
    factRound.facts = {{{MULTIPLICATION, 7, 8}, FactState::FastOnce},
                       {{MULTIPLICATION, 6, 9}, FactState::Learning}};
    SessionEvent atItsQuestions;  // Type::End
    // An End with a number of questions writes it as limit. The plain SessionEvent{} in the cases
    // is also an End, and it gets no limit field at all.
    atItsQuestions.questions = 20;
    SessionEvent reviewEnd = roundEnd(Session::Review, Counting::FirstAttempt);
    // One question tests the singular, 1 of 1 problem. With due at 0 the field is still written,
    // and the text says the review is over.
    reviewEnd.questions = 1;
    reviewEnd.rightFirst = 1;
    reviewEnd.rightAny = 1;
    reviewEnd.due = 0;

    // The expected JSON is a std::string because the review's case is put together at run time
    // around a line of 85 slashes; a pointer to characters couldn't hold that.
    struct Case {
        const char* name;
        SessionEvent event;
        std::string json;
    };
    // In the raw strings \n is two characters, which the JSON parser turns into a line break, so
    // the texts are compared with real line breaks. A lesson's end has advice, practice has levels
    // and facts, and a review has due; because whole objects are compared, a field that strays
    // into another session's event fails.
    const Case cases[] = {
        {"praise", praise,
         R"({"type":"reply","text":"Very nice Work! Failure is impossible.","right":true,
             "praise":2})"},
        {"encouragement", encouragement,
         R"({"type":"reply","text":"Incorrect. Please try once more!","right":false,
             "encouragement":1})"},
        {"a mixed number with no whole part", withoutZero,
         R"({"type":"note","note":"withoutZero","fraction":{"numerator":3,"denominator":8},
             "text":"That is the right amount, but write it as 3/8, without the 0."})"},
        {"not in lowest terms", notLowest,
         R"({"type":"note","note":"notLowestTerms",
             "text":"That is the right amount, but not in lowest terms."})"},
        {"nothing readable", unreadable,
         R"({"type":"note","note":"unreadable","text":"Please type a number such as 3.75."})"},
        {"a review opens", review,
         R"({"type":"round","session":"review","round":1,"due":14,"questions":10,
             "text":"Review of problems you missed: 14 are due, 10 in this round."})"},
        {"practice of facts opens", facts,
         R"({"type":"round","session":"practice","round":1,"fluent":3,"facts":100,
             "states":{"new":85,"learning":7,"fastOnce":5,"fluent":3},
             "kind":"whole","operation":"multiplication","terms":2,"practisesFacts":true,
             "level":1,"text":"Practice: multiplication facts, 3 of 100 fluent, 12 on their way."})"},
        {"a number to copy", copy,
         R"({"type":"copy","number":2,"attempt":1,"copy":47,
             "text":"Type the number you see: 47"})"},
        {"the set chosen fluent", setDone,
         R"({"type":"setFluent","operation":"multiplication","set":"2,10,doubles",
             "text":"All the facts of your set are fluent: now the other multiplication facts."})"},
        {"remember, remainder", remembered("100 / 7", DIVISION),
         R"({"type":"remember","number":4,"attempt":3,"problem":"100 / 7",
             "kind":"whole","operation":"division","operands":[{"whole":100},{"whole":7}],
             "answerForm":{"type":"quotientRemainder"},"answer":{"quotient":14,"remainder":2},
             "text":"Remember: 100 / 7 = 14 r 2"})"},
        {"remember, mixed", remembered("2/3 + 1/2", ADDITION),
         R"({"type":"remember","number":4,"attempt":3,"problem":"2/3 + 1/2",
             "kind":"fractions","operation":"addition",
             "operands":[{"numerator":2,"denominator":3},{"numerator":1,"denominator":2}],
             "answerForm":{"type":"mixedNumber"},"answer":{"numerator":7,"denominator":6},
             "text":"Remember: 2/3 + 1/2 = 7/6"})"},
        {"remember, decimal", remembered("3.75 + 1.50", ADDITION),
         R"({"type":"remember","number":4,"attempt":3,"problem":"3.75 + 1.50",
             "kind":"decimals","operation":"addition",
             "operands":[{"digits":"375","places":2},{"digits":"150","places":2}],
             "answerForm":{"type":"decimal","places":2},"answer":{"digits":"525","places":2},
             "text":"Remember: 3.75 + 1.50 = 5.25"})"},
        {"a lesson's round ends", lesson,
         R"({"type":"roundEnd","session":"lesson","round":2,"questions":10,"rightFirst":0,
             "rightAny":9,"skips":0,"counted":"firstAttempt","adviceFirst":"previousLevel",
             "adviceAny":"nextLevel",
             "text":"This round: 0 of 10 right at the first attempt.\nPlease return to the previous level."})"},
        {"practice's round ends", practice,
         R"({"type":"roundEnd","session":"practice","round":2,"questions":10,"rightFirst":9,
             "rightAny":9,"skips":1,"counted":"firstAttempt","level":5,"levelEarned":10,
             "facts":[],"text":"This round: 9 of 10 right at the first attempt."})"},
        {"a round of facts ends", factRound,
         R"({"type":"roundEnd","session":"practice","round":2,"questions":10,"rightFirst":0,
             "rightAny":9,"skips":0,"counted":"firstAttempt","level":1,"levelEarned":1,
             "facts":[{"operation":"multiplication","a":7,"b":8,"state":"fastOnce"},
                      {"operation":"multiplication","a":6,"b":9,"state":"learning"}],
             "text":"This round: 0 of 10 right at the first attempt."})"},
        {"a review's round ends", reviewEnd,
         R"({"type":"roundEnd","session":"review","round":2,"questions":1,"rightFirst":1,
             "rightAny":1,"skips":0,"counted":"firstAttempt","due":0,
             "text":")" +
             std::string(85, '/') +
             R"(\nYour results for this review round are: \n\n1 of 1 problem right at the first attempt.\nNo problems are still due: the review is over."})"},
        {"the end", SessionEvent{}, R"({"type":"end"})"},
        {"the end of a session at its questions", atItsQuestions, R"({"type":"end","limit":20})"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.event), json::parse(c.json)) << c.name;
}

// Calls stepJson itself, since shown expects one event and here there is none. The prompt is
// dropped even with a note set, the events stay an empty array, and the step still says that it
// waits for an answer.
TEST(EventJsonTest, ThePromptAgainIsLeftOut) {
    SessionEvent prompt;
    prompt.type = Type::Prompt;
    prompt.note = AnswerNote::Blank;
    const json step = stepJson({{prompt}, SessionStep::Waiting::Answer});
    EXPECT_EQ(step, json::parse(R"({"events":[],"waiting":"answer"})"));
}

// The id is written unchanged as step. Without one the key is missing, not null or empty, so a
// reader can tell the two kinds of step apart by the key. A step with no events is enough, as the
// id belongs to the step and not to an event.
TEST(EventJsonTest, AStepGivenAnIdNamesIt) {
    const SessionStep waits{{}, SessionStep::Waiting::Continue};
    EXPECT_EQ(stepJson(waits, "a1-4"),
              json::parse(R"({"events":[],"waiting":"continue","step":"a1-4"})"));
    EXPECT_EQ(stepJson(waits), json::parse(R"({"events":[],"waiting":"continue"})"));
}

}  // namespace
