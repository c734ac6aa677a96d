// The console's words for each event of a session, built from the event's data alone.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ConsoleWords.h"
#include "PraiseWords.h"

namespace {

using Type = SessionEvent::Type;
using Session = SessionEvent::Session;

// The expected wording is spelled out here and not taken from the code under test, so a changed
// phrase there shows up as a failure. This row of 85 slashes opens the reports at the end of
// lessons and reviews.
const std::string SLASHES(85, '/');
// The two lines differ in their number by one zero: -1000000 quits, -100000 skips the question. In
// the rows below a first attempt offers quitting and a repeat offers skipping.
const std::string STOP_LINE = "\nAnswer the following or enter -1000000 to quit: \n\n";
const std::string SKIP_LINE = "\nAnswer the following or enter -100000 to skip question: \n\n";
// Shown with a whole-number division that wants quotient and remainder. A division practised as a
// fact gets a shorter instruction in its place.
const std::string WHOLE_DIVISION =
    "You must give the whole number division result and the numerator of the remainder even "
    "if it is 0.\n"
    "For example: 1/2 has the answer 0 1 because 1/2 = (0) + (1)/2.\n"
    "For example: 3/2 has the answer 1 1 because 3/2 = (1) + (1)/2.\n"
    "For example: 2/2 has the answer 1 0 because 2/2 = (1) + (0)/2.\n";
const std::string FRACTION_FORM =
    "Answer with a fraction in lowest terms (5/12, 7/4, 1 3/4) or a whole number.\n";
// Belongs to decimal division alone; the decimal sum below is posed without any instruction of
// this kind.
const std::string DECIMAL_DIVISION =
    "A division comes out exact: answer with a decimal such as 30 or 0.375.\n";

// Takes the parts as given, without reducing them. The last member, 0, is the count of decimal
// places.
Number fraction(std::int64_t numerator, std::int64_t denominator) {
    return {numerator, denominator, 0};
}
Number decimal(std::int64_t units, int places) {
    std::int64_t scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    return {units, scale, places};
}

// A problem posed as data: its kind, operation and operands.
SessionEvent posed(Type type, NumberKind kind, int operation, std::vector<Number> operands) {
    SessionEvent event;
    event.type = type;
    event.kind = kind;
    event.operation = operation;
    event.operands = std::move(operands);
    return event;
}

// The attempt and the hint mode shape the text: with hint mode 1 the rows below expect a hint line
// under the question, with 0 none.
SessionEvent question(NumberKind kind, int operation, std::vector<Number> operands, int number,
                      int attempt, int hints) {
    SessionEvent event = posed(Type::Question, kind, operation, std::move(operands));
    event.number = number;
    event.attempt = attempt;
    event.hintMode = hints;
    return event;
}

// Marks the question as practice, and says whether it is a fact. The same 56 / 8 is then asked for
// its result alone, where a lesson wants the remainder as well.
SessionEvent practiceQuestion(NumberKind kind, int operation, std::vector<Number> operands,
                              int number, int attempt, int hints, bool fact) {
    SessionEvent event = question(kind, operation, std::move(operands), number, attempt, hints);
    event.practice = true;
    event.fact = fact;
    return event;
}

// The answer is supplied by the row and not worked out here, so operands and answer have to agree.
// The attempt is fixed at 2.
SessionEvent remember(NumberKind kind, int operation, std::vector<Number> operands, Answer answer) {
    SessionEvent event = posed(Type::Remember, kind, operation, std::move(operands));
    event.attempt = 2;
    event.answer = answer;
    return event;
}

// The index picks from PRAISE when the reply is right and from ENCOURAGEMENT when it is wrong, so
// the same number means different words in the two cases.
SessionEvent reply(bool right, int words) {
    SessionEvent event;
    event.type = Type::Reply;
    event.right = right;
    event.words = words;
    return event;
}

// Serves the Note, Unreadable and Prompt events alike. The fault matters to a note about the form
// of an answer; the others leave it at its default.
SessionEvent note(NumberKind kind, Type type, AnswerNote why, FormNote fault = {}) {
    SessionEvent event;
    event.type = type;
    event.kind = kind;
    event.note = why;
    event.formFault = fault;
    return event;
}

// The first number is all that is due, the second what this round takes. With 14 and 10 both are
// mentioned; with 1 and 1 the round's share is left out.
SessionEvent reviewOpening(std::uint64_t due, int questions) {
    SessionEvent event;
    event.type = Type::Round;
    event.session = Session::Review;
    event.due = due;
    event.questions = questions;
    return event;
}

// Opens practice either of facts or by level. A row by level passes -1 for fluent, since it has no
// such count, and leaves the states at their default.
SessionEvent practiceOpening(int round, PracticeGroup group, bool facts, int level, int fluent) {
    SessionEvent event;
    event.type = Type::Round;
    event.session = Session::Practice;
    event.round = round;
    event.group = group;
    event.practisesFacts = facts;
    event.level = level;
    event.fluent = fluent;
    // Splits 100 facts into four states that add up to 100. With fluent 3 they are 85, 7, 5 and 3,
    // and the text counts the middle two together: 7 + 5 = 12 on their way.
    if (facts) event.states = {100 - fluent - 12, 7, 5, fluent};
    return event;
}

// The last argument is the number the learner is asked to type; the first two are the question
// number and the attempt, which do not appear in the expected text.
SessionEvent copy(int number, int attempt, int copied) {
    SessionEvent event;
    event.type = Type::Copy;
    event.number = number;
    event.attempt = attempt;
    event.copy = copied;
    return event;
}

SessionEvent setFluent(int operation) {
    SessionEvent event;
    event.type = Type::SetFluent;
    event.session = Session::Practice;
    event.group = {NumberKind::Whole, operation, 2, 0};
    // A set of numbers held as bits, here 2 and 5, so the value is 4 + 32 = 36.
    event.chosen.numbers = 1u << 2 | 1u << 5;
    return event;
}

// Both counts of right answers are always filled in; counted decides which of them the text
// reports. With 3 and 7 of 10, counting any attempt gives 70 percent.
SessionEvent roundEnd(Session session, Counting counted, int questions, int rightFirst,
                      int rightAny) {
    SessionEvent event;
    event.type = Type::RoundEnd;
    event.session = session;
    event.counted = counted;
    event.questions = questions;
    event.rightFirst = rightFirst;
    event.rightAny = rightAny;
    return event;
}

// A lesson round of ten questions. The two pieces of advice go with the two ways of counting and
// may differ, so a row can show that the text takes the one that matches its count.
SessionEvent lessonEnd(Counting counted, int rightFirst, int rightAny, RoundAdvice first,
                       RoundAdvice any) {
    SessionEvent event = roundEnd(Session::Lesson, counted, 10, rightFirst, rightAny);
    event.adviceFirst = first;
    event.adviceAny = any;
    return event;
}

// Uses due for what is left after the round, where an opening uses it for what was due before.
// Both counts of right answers get the same value.
SessionEvent reviewEnd(int questions, int rightFirst, std::uint64_t left) {
    SessionEvent event =
        roundEnd(Session::Review, Counting::FirstAttempt, questions, rightFirst, rightFirst);
    event.due = left;
    return event;
}

// The figure is passed as text with its six decimals, so the formatting of the percentage is
// tested too and not repeated here.
std::string report(const char* figure, const char* advice) {
    return SLASHES + "\nYour results for this round are: \n\npercentage correct= \n\n" + figure +
           ".\n\n" + advice + "\n\n";
}

// One event with its two renderings. In the questions and form notes they are equal. Elsewhere
// line drops the blank row ahead of a later practice opening or a lesson's first-attempt line, and
// the answer prompt after a reminder or a copy.
struct Case {
    const char* name;
    SessionEvent event;
    std::string text;  // the console's words
    std::string line;  // the same without the console's layout
};

// Texts used in both columns, or long enough to hide a row's shape, are named first; the table
// follows. The vector owns its events and strings, so nothing in it refers to the locals once the
// function returns.
std::vector<Case> cases() {
    const std::string next = "Congratulations, you are ready to go to the next level!";
    const std::string more =
        "You should practice more at your current level before moving to the next level!";
    const std::string back = "Please return to the previous level.";
    const std::string whole87 =
        "\nQuestion #: 1\n" + STOP_LINE + "# What is 47 + 38? : \n\nAnswer = : ";
    // The hint splits the fraction into its whole part and the rest: 27 holds 44 no times, hence
    // 0/44 + 27/44.
    const std::string division27 = "\nQuestion #: 1\n" + SKIP_LINE + WHOLE_DIVISION +
                                   "# What is 27 / 44? : \nhint: 27/44 = 0/44 + 27/44\n\n"
                                   "Answer = : ";
    // The hint brings both operands to the denominator 6, as 4/6 + 3/6, and leaves the adding to
    // the learner.
    const std::string mixed76 = "\nQuestion #: 4\n" + SKIP_LINE + FRACTION_FORM +
                                "# What is 2/3 + 1/2? : \nhint: 2/3 + 1/2 = 4/6 + 3/6\n\n"
                                "Answer = : ";
    const std::string fraction512 =
        "\nQuestion #: 2\n" + STOP_LINE + FRACTION_FORM + "# What is 1/4 + 1/6? : \n\nAnswer = : ";
    // The two escaped bytes are the division sign in UTF-8; whole-number divisions use a slash.
    // The blank after them also ends the hex escape, which would otherwise swallow a following hex
    // digit.
    const std::string decimal375 = "\nQuestion #: 10\n" + STOP_LINE + DECIMAL_DIVISION +
                                   "# What is 0.75 \xC3\xB7 0.25? : \n\nAnswer = : ";
    const std::string decimalSum =
        "\nQuestion #: 3\n" + STOP_LINE + "# What is 3.75 + 1.50? : \n\nAnswer = : ";
    const std::string fact56 = "\nQuestion #: 5\n" + STOP_LINE +
                               "Type the division result, a whole number: 56 / 8 has the answer "
                               "7.\n# What is 56 / 8? : \n\nAnswer = : ";
    const std::string lessonDivision56 =
        "\nQuestion #: 5\n" + STOP_LINE + WHOLE_DIVISION + "# What is 56 / 8? : \n\nAnswer = : ";
    const std::string remember87 = "Remember: 47 + 38 = 85";
    const std::string remember100 = "Remember: 100 / 7 = 14 r 2";
    // The sum stays 7/6 and is not turned into the mixed number 1 1/6.
    const std::string rememberFraction = "Remember: 2/3 + 1/2 = 7/6";
    // Its row hands over the answer as the fraction 21/4, with no decimal places of its own, and
    // expects it shown as a decimal, 5.25, like the operands.
    const std::string rememberDecimal = "Remember: 3.75 + 1.50 = 5.25";
    // Ten operands of five digits make a line too long for the console; their sum is 123450.
    std::vector<Number> tens(10, Number::whole(12345));
    // The first row ends at 79 characters: 10 for "Remember: ", 45 for nine numbers and 24 for the
    // eight plus signs with their blanks. One more operand would bring it to 87. The next row is
    // indented by 10, under the first operand, and begins with the operator.
    const std::string rememberLong =
        "Remember: 12345 + 12345 + 12345 + 12345 + 12345 + 12345 + 12345 + 12345 + 12345\n"
        "          + 12345 = 123450";
    // The same reminder without the console's layout is not wrapped.
    const std::string remembered =
        "Remember: 12345 + 12345 + 12345 + 12345 + 12345 + 12345 + "
        "12345 + 12345 + 12345 + 12345 = 123450";
    const std::string facts = "Practice: multiplication facts, 3 of 100 fluent, 12 on their way.";
    const std::string fractionLevel = "Practice: fraction addition, level 2.";
    const std::string decimalMixed = "Practice: decimal mixed operations, level 50.";
    // The wording follows the count: "are" for 14 and "is" for 1.
    const std::string reviewMore = "Review of problems you missed: 14 are due, 10 in this round.";
    const std::string reviewOne = "Review of problems you missed: 1 is due.";
    const std::string firstLine = "This round: 9 of 10 right at the first attempt.";
    const std::string reviewResults = SLASHES + "\nYour results for this review round are: \n\n";
    const std::string unreadable =
        "Please type a fraction such as 3/4 or 1 1/2, or a whole number.\n";
    // The corrected form is quoted when its parts are short. With the fifteen-digit parts of a
    // later row the message leaves the example out and says just to drop the 0.
    const std::string withoutZero =
        "That is the right amount, but write it as 3/8, without the 0.\n";
    // Columns are name, event, console text and plain line. A row with the same text twice states
    // that this event has no layout to strip.
    return {
        // A round opens.
        {"review, more due than a round", reviewOpening(14, 10), reviewMore + "\n", reviewMore},
        {"review, one due", reviewOpening(1, 1), reviewOne + "\n", reviewOne},
        {"practice of facts, first round",
         practiceOpening(1, {NumberKind::Whole, MULTIPLICATION, 2, 0}, true, 1, 3), facts + "\n",
         facts},
        {"practice by levels, a later round",
         practiceOpening(2, {NumberKind::Fraction, ADDITION, 2, 0}, false, 2, -1),
         "\n" + fractionLevel + "\n", fractionLevel},
        {"practice of decimals, mixed operations",
         practiceOpening(3, {NumberKind::Decimal, MIXED_TYPE, 3, 2}, false, 50, -1),
         "\n" + decimalMixed + "\n", decimalMixed},
        // A problem posed, of each kind: whole, remainder, fraction, mixed, decimal.
        {"whole, first attempt",
         question(NumberKind::Whole, ADDITION, {Number::whole(47), Number::whole(38)}, 1, 1, 0),
         whole87, whole87},
        {"remainder, a repeat with hints",
         question(NumberKind::Whole, DIVISION, {Number::whole(27), Number::whole(44)}, 1, 2, 1),
         division27, division27},
        {"fraction, first attempt",
         question(NumberKind::Fraction, ADDITION, {fraction(1, 4), fraction(1, 6)}, 2, 1, 0),
         fraction512, fraction512},
        {"mixed number, a repeat with hints",
         question(NumberKind::Fraction, ADDITION, {fraction(2, 3), fraction(1, 2)}, 4, 3, 1),
         mixed76, mixed76},
        {"decimal division",
         question(NumberKind::Decimal, DIVISION, {decimal(75, 2), decimal(25, 2)}, 10, 1, 0),
         decimal375, decimal375},
        {"decimal sum",
         question(NumberKind::Decimal, ADDITION, {decimal(375, 2), decimal(150, 2)}, 3, 1, 0),
         decimalSum, decimalSum},
        {"a division fact in practice",
         practiceQuestion(NumberKind::Whole, DIVISION, {Number::whole(56), Number::whole(8)}, 5, 1,
                          0, true),
         fact56, fact56},
        {"the same division in a lesson",
         question(NumberKind::Whole, DIVISION, {Number::whole(56), Number::whole(8)}, 5, 1, 0),
         lessonDivision56, lessonDivision56},
        // What the line typed came to.
        {"a whole amount as a fraction",
         note(NumberKind::Fraction, Type::Note, AnswerNote::Form, {FormFault::WholeNumber, 4, 2}),
         "That is the right amount, but write it as a whole number.\n",
         "That is the right amount, but write it as a whole number.\n"},
        {"a mixed number with no whole part",
         note(NumberKind::Fraction, Type::Note, AnswerNote::Form, {FormFault::WithoutZero, 3, 8}),
         withoutZero, withoutZero},
        {"a mixed number with no whole part and long parts",
         note(NumberKind::Fraction, Type::Note, AnswerNote::Form,
              {FormFault::WithoutZero, 300000000000000, 800000000000000}),
         "That is the right amount, but write it without the 0.\n",
         "That is the right amount, but write it without the 0.\n"},
        {"not in lowest terms",
         note(NumberKind::Fraction, Type::Note, AnswerNote::Form,
              {FormFault::NotLowestTerms, 6, 8}),
         "That is the right amount, but not in lowest terms.\n",
         "That is the right amount, but not in lowest terms.\n"},
        {"a mixed number's fraction above 1",
         note(NumberKind::Fraction, Type::Note, AnswerNote::Form, {FormFault::MixedAboveOne, 5, 4}),
         "That is the right amount, but in a mixed number the fraction is below 1.\n",
         "That is the right amount, but in a mixed number the fraction is below 1.\n"},
        {"nothing readable, whole",
         note(NumberKind::Whole, Type::Unreadable, AnswerNote::Unreadable),
         "Please type a whole number.\n", "Please type a whole number.\n"},
        {"nothing readable, fraction",
         note(NumberKind::Fraction, Type::Unreadable, AnswerNote::Unreadable), unreadable,
         unreadable},
        {"nothing readable, decimal",
         note(NumberKind::Decimal, Type::Unreadable, AnswerNote::Unreadable),
         "Please type a number such as 3.75.\n", "Please type a number such as 3.75.\n"},
        {"the prompt after a blank line", note(NumberKind::Whole, Type::Prompt, AnswerNote::Blank),
         "Answer = : ", "Answer = : "},
        // Praise and encouragement, by index.
        {"praise 0", reply(true, 0), "\n" + std::string(PRAISE[0]) + "\n",
         "\n" + std::string(PRAISE[0]) + "\n"},
        {"praise 2", reply(true, 2), "\n" + std::string(PRAISE[2]) + "\n",
         "\n" + std::string(PRAISE[2]) + "\n"},
        {"praise 3", reply(true, 3), "\n" + std::string(PRAISE[3]) + "\n",
         "\n" + std::string(PRAISE[3]) + "\n"},
        {"encouragement 1", reply(false, 1), "\n" + std::string(ENCOURAGEMENT[1]) + "\n",
         "\n" + std::string(ENCOURAGEMENT[1]) + "\n"},
        {"encouragement 3", reply(false, 3), "\n" + std::string(ENCOURAGEMENT[3]) + "\n",
         "\n" + std::string(ENCOURAGEMENT[3]) + "\n"},
        // A missed problem with its answer.
        {"remember, whole",
         remember(NumberKind::Whole, ADDITION, {Number::whole(47), Number::whole(38)},
                  {Number::whole(85), 0}),
         remember87 + "\nAnswer = : ", remember87},
        {"remember, remainder",
         remember(NumberKind::Whole, DIVISION, {Number::whole(100), Number::whole(7)},
                  {Number::whole(14), 2}),
         remember100 + "\nAnswer = : ", remember100},
        {"remember, fraction",
         remember(NumberKind::Fraction, ADDITION, {fraction(2, 3), fraction(1, 2)},
                  {fraction(7, 6), 0}),
         rememberFraction + "\nAnswer = : ", rememberFraction},
        {"remember, decimal",
         remember(NumberKind::Decimal, ADDITION, {decimal(375, 2), decimal(150, 2)},
                  {fraction(21, 4), 0}),
         rememberDecimal + "\nAnswer = : ", rememberDecimal},
        {"remember, wrapped at the width",
         remember(NumberKind::Whole, ADDITION, tens, {Number::whole(123450), 0}),
         rememberLong + "\nAnswer = : ", remembered},
        // A round's end: the console's lesson report counts any attempt, a page's line the
        // first, each with the advice it was given.
        {"lesson report, any attempt",
         lessonEnd(Counting::AnyAttempt, 3, 7, RoundAdvice::PreviousLevel,
                   RoundAdvice::PractiseMore),
         report("70.000000", more.c_str()), report("70.000000", more.c_str())},
        {"lesson report, all right",
         lessonEnd(Counting::AnyAttempt, 10, 10, RoundAdvice::NextLevel, RoundAdvice::NextLevel),
         report("100.000000", next.c_str()), report("100.000000", next.c_str())},
        {"lesson report, a third",
         [] {
             // lessonEnd() fixes the round at ten questions, so the event is changed afterwards
             // inside a lambda that is called on the spot. One right of 3 gives 33.333333, a
             // percentage that does not come out even.
             SessionEvent end = lessonEnd(Counting::AnyAttempt, 1, 1, RoundAdvice::PreviousLevel,
                                          RoundAdvice::PreviousLevel);
             end.questions = 3;
             return end;
         }(),
         report("33.333333", back.c_str()), report("33.333333", back.c_str())},
        {"lesson line, first attempt",
         lessonEnd(Counting::FirstAttempt, 9, 10, RoundAdvice::NextLevel, RoundAdvice::NextLevel),
         "\n" + firstLine + "\n" + next + "\n", firstLine + "\n" + next},
        {"lesson line without advice",
         lessonEnd(Counting::FirstAttempt, 9, 10, RoundAdvice::Nothing, RoundAdvice::NextLevel),
         "\n" + firstLine + "\n", firstLine},
        {"practice, the level earned aside",
         roundEnd(Session::Practice, Counting::FirstAttempt, 10, 9, 10), "\n" + firstLine + "\n",
         firstLine},
        {"review, some still due", reviewEnd(10, 4, 3),
         reviewResults +
             "4 of 10 problems right at the first attempt.\n3 problems are still due.\n\n",
         reviewResults +
             "4 of 10 problems right at the first attempt.\n3 problems are still due.\n\n"},
        {"review, one still due", reviewEnd(2, 1, 1),
         reviewResults + "1 of 2 problems right at the first attempt.\n1 problem is still due.\n\n",
         reviewResults +
             "1 of 2 problems right at the first attempt.\n1 problem is still due.\n\n"},
        {"review, over", reviewEnd(1, 1, 0),
         reviewResults + "1 of 1 problem right at the first attempt.\n"
                         "No problems are still due: the review is over.\n\n",
         reviewResults + "1 of 1 problem right at the first attempt.\n"
                         "No problems are still due: the review is over.\n\n"},
        // Copies, and a chosen set done.
        {"a copy", copy(1, 1, 47),
         "Type the number you see: 47\nAnswer = : ", "Type the number you see: 47"},
        {"a copy shown again", copy(3, 2, 10),
         "Type the number you see: 10\nAnswer = : ", "Type the number you see: 10"},
        {"the set fluent, division", setFluent(DIVISION),
         "All the facts of your set are fluent: now the other division facts.\n",
         "All the facts of your set are fluent: now the other division facts."},
        {"the end", SessionEvent{}, "", ""},
    };
}

// Words every event in both ways. The checks are EXPECTs, so one wrong text does not hide the rows
// after it, and the name tells which row failed. The last row, an event left at its defaults, must
// give two empty strings.
TEST(ConsoleWordsTest, EachEventIsWordedFromItsData) {
    for (const Case& c : cases()) {
        EXPECT_EQ(consoleText(c.event), c.text) << c.name;
        EXPECT_EQ(consoleLine(c.event), c.line) << c.name;
    }
}

}  // namespace
