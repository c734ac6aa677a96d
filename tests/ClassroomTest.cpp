/*
 * Plays whole sessions of the arithmetic classroom and checks what it prints and which questions
 * it asks. Sessions are driven in two ways: runOn feeds input written out beforehand, which suits
 * the prompts for settings, while a SimulatedStudent follows a list of acts, so its replies can
 * fit problems that are drawn as the session goes. The helpers boil a session down to short
 * values, the question numbers met and the percentages reported, which the tables of rows then
 * compare. Each test builds its own student or streams, so the tests share no state but constants
 * and can run in any order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "PraiseWords.h"
#include "SimulatedStudent.h"
#include "UxaArithClassroom.h"
#include "UxaTeacher.h"

namespace {

// The separator line printed between the parts of the opening dialogue; its length is part of the
// exact text compared below.
const std::string PLUSES = std::string(88, '+') + "\n";

// Runs the classroom on fixed input and returns everything it printed.
std::string runOn(const std::string& input, unsigned int seed = 1) {
    std::istringstream in(input);
    std::ostringstream out;
    UxaIntArithClassroom classroom(in, out);
    classroom.setSeed(seed);
    classroom.setUpClassroom();
    classroom.runClassroom();
    return out.str();
}

// The figures of every round report, in order.
std::vector<std::string> reports(const std::string& text) {
    std::vector<std::string> figures;
    const std::string label = "percentage correct= \n\n";
    // A round broken off prints no label, so it adds nothing and the result is empty.
    for (std::size_t at = text.find(label); at != std::string::npos;
         at = text.find(label, at + 1)) {
        // The figure ends at the period and newline after it, as in "90.000000.\n"; its own
        // decimal point is followed by a digit and can't match. Starting 4 characters in stays
        // inside even the shortest figure expected here, "0.000000".
        const std::size_t start = at + label.size();
        figures.push_back(text.substr(start, text.find(".\n", start + 4) - start));
    }
    return figures;
}

// The questions as the student met them: number, and "r" for a repeat.
std::string sequence(const SimulatedStudent& student) {
    std::string seen;
    for (const SeenQuestion& q : student.questions) {
        seen += (seen.empty() ? "" : " ") + std::to_string(q.number) + (q.repeat ? "r" : "");
    }
    return seen;
}

}  // namespace

TEST(ClassroomDialogueTest, RunUpToTheFirstQuestion) {
    SimulatedStudent student;
    student.acts = {Act::Stop};
    const std::string text = student.play(3);
    // An ASSERT, since the expected text below reads questions[0], which must exist.
    ASSERT_EQ(student.questions.size(), 1u);
    UxaIntArithTeach t{};
    // Input isn't echoed, so each prompt is followed directly by the confirmation of the setting.
    // The drawn problem is taken from what the student saw, which keeps the test free of
    // particular operands.
    const std::string expected =
        std::string(31, ' ') + "Uxalore (Uxa)\n" + std::string(104, '=') + "\n" +
        t.giveTeachsIntIntroduction() + t.giveTeachsIntInstructsLevel1() + PLUSES + PLUSES +
        t.giveTeachsIntInstructsLevel2() +
        "Please enter the Difficulty Level: " + "You set the difficulty level to: 2\n" + PLUSES +
        t.giveTeachsIntInstructsType() + "Please enter the arithmetic problem type: " +
        "You set the type of arithmetic problem to:  addition \n" + PLUSES +
        t.giveTeachsIntInstructsTerms() +
        "Please enter the number of terms: " + "You set the number of terms to: 2\n" + PLUSES +
        t.giveTeachsIntInstructsHints() +
        "Please enter 2 for extra hints, 1 for standard hints, or 0 for no hints: " +
        "You set the type of hints to: no hints.\n" + PLUSES + PLUSES +
        t.giveTeachsIntInstructsFinal() + "\nQuestion #: 1\n" +
        "\nAnswer the following or enter -1000000 to quit: \n\n" + student.questions[0].line +
        "\n\nAnswer = : ";
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(student.unexpected.empty());
}

TEST(ClassroomDialogueTest, SettingsAcceptTheirBoundsAndAskAgainOutsideThem) {
    // Each setting gets two values out of bounds and then one at its upper bound: 0, 1000001,
    // 1000000 for the level; 0, 6, 5 for the type; 1, 11, 10 for the terms; -1, 3, 2 for the
    // hints. Hence three prompts of each kind.
    const std::string text = runOn("0\n1000001\n1000000\n0\n6\n5\n1\n11\n10\n-1\n3\n2\n");
    EXPECT_EQ(count(text, "Please enter the Difficulty Level: "), 3);
    EXPECT_EQ(count(text, "Please enter the arithmetic problem type: "), 3);
    EXPECT_EQ(count(text, "Please enter the number of terms: "), 3);
    EXPECT_EQ(count(text, "or 0 for no hints: "), 3);
    EXPECT_EQ(count(text, "Please type a whole number."), 0);  // out of bounds is silent
    EXPECT_NE(text.find("You set the difficulty level to: 1000000\n"), std::string::npos);
    EXPECT_NE(text.find("problem to:  mixed: add, subtract, multiply, divide \n"),
              std::string::npos);
    EXPECT_NE(text.find("You set the number of terms to: 10\n"), std::string::npos);
    EXPECT_NE(text.find("You set the type of hints to: extra hints.\n"), std::string::npos);
    // The lowest value of each setting, accepted at the first prompt.
    const std::string lows = runOn("1\n1\n2\n0\n");
    EXPECT_NE(lows.find("You set the difficulty level to: 1\n"), std::string::npos);
    EXPECT_NE(lows.find("problem to:  addition \n"), std::string::npos);
    EXPECT_NE(lows.find("You set the type of hints to: no hints.\n"), std::string::npos);
    EXPECT_NE(runOn("1\n1\n2\n1\n").find("hints to: standard hints.\n"), std::string::npos);
}

// The score counts questions that end up right, however many tries they took: wrong and then right
// still gives 100, while a repeat that is skipped costs its question, so one of ten gives 90.
// Skipping a new question costs nothing, as another is asked under the same number; skipping a
// repeat moves on to the next number. A wrong tenth answer ends the round without a repeat, and
// stopping prints no report.
TEST(ClassroomLoopTest, CountingRepeatsSkipsAndStops) {
    struct Row {
        const char* name;
        Settings settings;
        std::vector<Act> acts;
        const char* questions;  // number of each question met, "r" for a repeat
        std::vector<std::string> reports;
    };
    // The figures are level, type, number of terms and hints, in the order the classroom asks for
    // them; type 1 is addition, 4 division and 5 mixed.
    const Settings add{2, 1, 2, 0};
    const Settings divide{3, 4, 2, 0};
    const Settings mixed{5, 5, 2, 0};
    // Once a row's acts are used up the student answers right, so a row lists only the acts up to
    // its last unusual one and an empty list means a faultless round.
    const std::vector<Row> rows = {
        {"right, wrong, right repeat, skip",
         add,
         {Act::Right, Act::Wrong, Act::Right, Act::Skip},
         "1 2 2r 3 3 4 5 6 7 8 9 10",
         {"100.000000"}},
        {"skip a repeated question",
         add,
         {Act::Wrong, Act::Skip},
         "1 1r 2 3 4 5 6 7 8 9 10",
         {"90.000000"}},
        {"wrong twice then right",
         add,
         {Act::Wrong, Act::Wrong, Act::Right, Act::Wrong, Act::Skip},
         "1 1r 1r 2 2r 3 4 5 6 7 8 9 10",
         {"90.000000"}},
        {"stop at a new question", add, {Act::Right, Act::Stop}, "1 2", {}},
        {"stop at a repeated question", add, {Act::Wrong, Act::Stop}, "1 1r", {}},
        {"the tenth answered wrong ends the round",
         add,
         {Act::Right, Act::Right, Act::Right, Act::Right, Act::Right, Act::Right, Act::Right,
          Act::Right, Act::Right, Act::Wrong},
         "1 2 3 4 5 6 7 8 9 10",
         {"90.000000"}},
        {"every first answer wrong, repeats skipped",
         add,
         {Act::Wrong, Act::Skip, Act::Wrong, Act::Skip, Act::Wrong, Act::Skip, Act::Wrong,
          Act::Skip, Act::Wrong, Act::Skip, Act::Wrong, Act::Skip, Act::Wrong, Act::Skip,
          Act::Wrong, Act::Skip, Act::Wrong, Act::Skip, Act::Wrong},
         "1 1r 2 2r 3 3r 4 4r 5 5r 6 6r 7 7r 8 8r 9 9r 10",
         {"0.000000"}},
        {"division on one line and on two",
         divide,
         {Act::Right, Act::RightTwoLines, Act::RightTwoLines},
         "1 2 3 4 5 6 7 8 9 10",
         {"100.000000"}},
        {"a wrong remainder is wrong",
         divide,
         {Act::WrongRemainder, Act::WrongRemainder},
         "1 1r 1r 2 3 4 5 6 7 8 9 10",
         {"100.000000"}},
        {"skip and stop end a division answer early", divide, {Act::Skip, Act::Stop}, "1 1", {}},
        {"mixed mode reads a remainder exactly for division",
         mixed,
         {},
         "1 2 3 4 5 6 7 8 9 10",
         {"100.000000"}},
        {"mixed mode repeats with the drawn type",
         mixed,
         {Act::Wrong, Act::Right, Act::Wrong, Act::Right, Act::Wrong, Act::Right, Act::Wrong,
          Act::Right},
         "1 1r 2 2r 3 3r 4 4r 5 6 7 8 9 10",
         {"100.000000"}},
    };
    for (const Row& row : rows) {
        SimulatedStudent student;
        student.rounds = {row.settings};
        student.acts.assign(row.acts.begin(), row.acts.end());
        const std::string text = student.play(17);
        EXPECT_EQ(sequence(student), row.questions) << row.name;
        EXPECT_EQ(reports(text), row.reports) << row.name;
        EXPECT_TRUE(student.unexpected.empty()) << row.name;
        for (std::size_t i = 1; i < student.questions.size(); ++i) {
            // A repeat poses the same problem; a new question after a skip keeps its number.
            if (student.questions[i].repeat) {
                EXPECT_EQ(student.questions[i].line, student.questions[i - 1].line) << row.name;
            }
        }
    }
}

TEST(ClassroomLoopTest, LargeOperandsAreJudgedAsTheStudentWorkedThemOut) {
    SimulatedStudent student;
    student.rounds = {{1000000, 5, 2, 0}};
    // Five wrong and right pairs use up questions 1 to 5; the other five are answered right at
    // once. That makes 10 right answers and 5 wrong ones, the counts of praise and encouragement
    // expected below.
    for (int i = 0; i < 5; ++i) student.acts.insert(student.acts.end(), {Act::Wrong, Act::Right});
    const std::string text = student.play(5);
    EXPECT_EQ(sequence(student), "1 1r 2 2r 3 3r 4 4r 5 5r 6 7 8 9 10");
    int praise = 0;
    // The newlines on both sides match a phrase only as a whole line, so one that is part of a
    // longer line isn't counted.
    for (const char* words : PRAISE) praise += count(text, std::string("\n") + words + "\n");
    int encouragement = 0;
    for (const char* words : ENCOURAGEMENT) {
        encouragement += count(text, std::string("\n") + words + "\n");
    }
    EXPECT_EQ(praise, 10);
    EXPECT_EQ(encouragement, 5);
    EXPECT_EQ(reports(text), std::vector<std::string>{"100.000000"});
}

TEST(ClassroomRoundTest, SecondRoundAsksEverythingAgainAndRestartsNumbering) {
    SimulatedStudent student;
    student.rounds = {{2, 5, 2, 0}, {3, 1, 2, 0}};
    student.acts = {Act::Wrong};
    // Three replies for two rounds: one only brings the same prompt again, one starts the second
    // round and -1000000 quits after it.
    student.continueReplies = {"0", "1", "-1000000"};
    const std::string text = student.play(23);
    EXPECT_TRUE(student.unexpected.empty());
    EXPECT_EQ(sequence(student), "1 1r 2 3 4 5 6 7 8 9 10 1 2 3 4 5 6 7 8 9 10");
    EXPECT_EQ(reports(text), (std::vector<std::string>{"100.000000", "100.000000"}));
    EXPECT_EQ(count(text, "Please enter the Difficulty Level: "), 2);
    EXPECT_EQ(count(text, "or 0 for no hints: "), 2);
    EXPECT_EQ(count(text, "to continue: or -1000000 to quit.\n"), 3);
    // The first round met 11 questions, ten and one repeat, so index 11 is the first of the second
    // round. That round is set to addition, which shows that the new settings replaced the mixed
    // type.
    for (std::size_t i = 11; i < student.questions.size(); ++i) {
        EXPECT_EQ(student.questions[i].op, '+') << student.questions[i].line;
    }
}

TEST(ClassroomInputTest, NotANumberAsksForAWholeNumberAndPromptsAgain) {
    // The 5 after "abc" must be dropped with the rest of its line; were it read as the next reply,
    // the level would be 5 and not 2.
    const std::string text = runOn("abc 5\n2\n1\n2\n0\n");
    EXPECT_NE(text.find("Please enter the Difficulty Level: Please type a whole number.\n"
                        "Please enter the Difficulty Level: You set the difficulty level to: 2\n"),
              std::string::npos)
        << text;

    struct Row {
        const char* name;
        Settings settings;
        std::vector<Act> acts;
        const char* questions;
    };
    // A bad token is neither a wrong answer nor a skip. The student lists the question once more
    // under the same number and with the same mark, so "1 1" doesn't become "1 1r", and the round
    // can still reach 100.
    const std::vector<Row> rows = {
        {"at an answer", {2, 1, 2, 0}, {Act::NotANumber, Act::Right}, "1 1 2 3 4 5 6 7 8 9 10"},
        {"at a repeated answer",
         {2, 3, 2, 0},
         {Act::Wrong, Act::NotANumber, Act::Right},
         "1 1r 1r 2 3 4 5 6 7 8 9 10"},
        {"in place of a remainder",
         {2, 4, 2, 0},
         {Act::HalfThenJunk, Act::Right},
         "1 1 2 3 4 5 6 7 8 9 10"},
    };
    for (const Row& row : rows) {
        SimulatedStudent student;
        student.rounds = {row.settings};
        student.acts.assign(row.acts.begin(), row.acts.end());
        const std::string played = student.play(29);
        EXPECT_EQ(sequence(student), row.questions) << row.name;
        EXPECT_EQ(reports(played), std::vector<std::string>{"100.000000"}) << row.name;
        // Only the answer prompt comes back after the complaint; the question isn't printed again.
        EXPECT_NE(played.find("\nAnswer = : Please type a whole number.\nAnswer = : "),
                  std::string::npos)
            << row.name;
    }
}

TEST(ClassroomInputTest, EndOfInputEndsTheRunAtEveryPrompt) {
    struct Row {
        const char* name;
        std::string input;
        const char* lastPrompt;
    };
    // The run closes the unfinished prompt with a newline, so each expected tail is the prompt and
    // "\n". In the last row 3 is read as the quotient and the input ends where the remainder is
    // due.
    const std::vector<Row> rows = {
        {"no input at all", "", "Please enter the Difficulty Level: \n"},
        {"at the type", "2\n", "Please enter the arithmetic problem type: \n"},
        {"after a bad token", "2\nxyz\n", "Please enter the arithmetic problem type: \n"},
        {"at the terms", "2\n1\n", "Please enter the number of terms: \n"},
        {"at the hints", "2\n1\n2\n", "or 0 for no hints: \n"},
        {"at an answer", "2\n1\n2\n0\n", "Answer = : \n"},
        {"between a quotient and its remainder", "2\n4\n2\n0\n3\n", "Answer = : \n"},
    };
    for (const Row& row : rows) {
        const std::string text = runOn(row.input);
        const std::string tail = row.lastPrompt;
        // Stops the test if the text is shorter than the tail, where the unsigned subtraction
        // below would wrap round and substr would throw.
        ASSERT_GE(text.size(), tail.size()) << row.name;
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << row.name;
    }
    SimulatedStudent student;
    student.continueReplies = {""};
    const std::string text = student.play(31);
    EXPECT_EQ(reports(text), std::vector<std::string>{"100.000000"});
    // 19 is the length of the expected tail. It has two newlines because this prompt ends with one
    // of its own, before the one that ends the run.
    EXPECT_EQ(text.substr(text.size() - 19), "-1000000 to quit.\n\n");
}
