/*
 * Compares the teacher's output, character for character in most tests, with texts written out
 * here, and checks the numbers it leaves in the caller's array. Question calls take an array whose
 * first slots hold the operands, and write the answer into the slots right after them, so each
 * array has room beyond its operands. Tests that need random numbers hand the teacher a seeded
 * generator through setDraws before asking, which makes every run repeatable. The progress tests
 * feed replies through a string stream, capture the output in another, and check the counts and
 * the quit flag that checkProgress changes through its arguments.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <sstream>
#include <string>

#include "PraiseWords.h"
#include "UxaTeacher.h"

namespace {

const std::string PLUSES(88, '+');
// The row that opens both the round's report and the prompt after it, so a change in its length
// shows up in every progress test.
const std::string SLASHES(85, '/');

// Stands between the quit or skip line and the problem when the question is a division. The
// mixed-question test looks for its opening words to tell divisions from the other types.
const char* const DIVISION_EXPLANATION =
    "You must give the whole number division result and the numerator of the remainder even "
    "if it is 0.\n"
    "For example: 1/2 has the answer 0 1 because 1/2 = (0) + (1)/2.\n"
    "For example: 3/2 has the answer 1 1 because 3/2 = (1) + (1)/2.\n"
    "For example: 2/2 has the answer 1 0 because 2/2 = (1) + (0)/2.\n";

}  // namespace

TEST(TeacherTextTest, InstructionTexts) {
    UxaIntArithTeach t{};
    struct Case {
        std::string actual;
        const char* expected;
    };
    // The quotation marks inside these strings are part of the text the teacher returns, as are
    // the line ends, so a missing final newline fails the comparison.
    const Case cases[] = {
        {t.giveTeachsIntIntroduction(),
         "\"You may use your computer to study arithmetic today by practicing\"\n"
         "\"either addition, subtraction, multiplication, or division.\"\n"
         "\"You may also select an option to be tested with a mix of all types of arithmetic "
         "problems.\"\n"},
        {t.giveTeachsIntInstructsLevel1(),
         "\"You must set the level of difficulty and type of arithmetic problems you want.\"\n"},
        {t.giveTeachsIntInstructsLevel2(),
         "\"Please set the difficulty level now from your keyboard: \"\n"
         "\"Enter an integer between 1 and 1000000, where 1 is the easiest level ... 1000000 is "
         "the hardest level: \"\n"},
        {t.giveTeachsIntInstructsType(),
         "\"Please set the type of arithmetic problem now on your keyboard.\"\n"
         "\"Enter 1 for addition, 2 for subtraction, 3 for multiplication, 4 for division, 5 for "
         "mixed types of arithmetic: \"\n"},
        {t.giveTeachsIntInstructsTerms(),
         "\"Please set the number of terms in your arithmetic problem now on your keyboard.\"\n"
         "\"If you are adding, subtracting, multiplying or dividing 3 numbers, for example, enter "
         "3: \"\n"},
        {t.giveTeachsIntInstructsHints(),
         "\"Please indicate now if you would like hints (if available) on your keyboard.\"\n"
         "\"Enter 2 for extra hints, 1 for standard hints, and 0 for no hints: \"\n"},
        {t.giveTeachsIntInstructsFinal(),
         "\"You will have 10 attempts to answer 10 or fewer questions. \"\n"
         "\"An incorrect answer will add to your number of attempts and reduce the total number "
         "of questions that you will be asked to answer.\"\n"},
    };
    // The index in the message counts from 0 in the table's order and tells which call failed.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].actual, cases[i].expected) << "text " << i;
    }
}

TEST(TeacherQuestionTest, QuestionTexts) {
    struct Case {
        int a, b, type, actFac;
        const char* expected;
    };
    // actFac chooses the first line: 1 offers -1000000 to quit, while 10 offers -100000 to skip
    // the question.
    const Case cases[] = {
        {23, 45, 1, 1,
         "\nAnswer the following or enter -1000000 to quit: \n\n# What is 23 + 45? : \n\nAnswer = "
         ": "},
        {9, 4, 2, 1,
         "\nAnswer the following or enter -1000000 to quit: \n\n# What is 9 - 4? : \n\nAnswer = "
         ": "},
        {9, 4, 3, 10,
         "\nAnswer the following or enter -100000 to skip question: \n\n# What is 9 X 4? : "
         "\n\nAnswer = : "},
    };
    UxaIntArithTeach t{};
    for (const Case& c : cases) {
        // Only two slots are given; the rest start at 0 and leave room for the answer that the
        // call writes behind the operands.
        std::array<int, 12> a{c.a, c.b};
        EXPECT_EQ(t.askIntQuestion(a.data(), c.type, 0, c.actFac, 2), c.expected)
            << c.a << " " << c.b;
    }
    // Division needs two answer slots: 17 / 5 puts the quotient 3 in a[2] and the remainder 2 in
    // a[3], since 3 x 5 + 2 = 17.
    std::array<int, 12> a{17, 5};
    EXPECT_EQ(t.askIntQuestion(a.data(), 4, 0, 10, 2),
              std::string("\nAnswer the following or enter -100000 to skip question: \n\n") +
                  DIVISION_EXPLANATION + "# What is 17 / 5? : \n\nAnswer = : ");
    EXPECT_EQ(a[2], 3);
    EXPECT_EQ(a[3], 2);
}

TEST(TeacherQuestionTest, UnknownTypeReportsAndShowsOperandsSideBySide) {
    UxaIntArithTeach t{};
    // 77 marks the slot where an answer would go; finding it there afterwards shows that an
    // unknown type computes nothing.
    std::array<int, 12> a{12, 23, 77};
    std::ostringstream errors;
    const std::string text = t.askIntQuestion(a.data(), 6, 2, 1, 2, errors);
    EXPECT_EQ(errors.str(), "Error in askQuestion!\n");
    // With no operator to print, 12 and 23 run together as 1223, yet the question is still
    // returned to the caller beside the error report.
    EXPECT_NE(text.find("# What is 1223? : \n\nAnswer = : "), std::string::npos) << text;
    EXPECT_EQ(a[2], 77);
}

TEST(TeacherQuestionTest, NewQuestionDrawsOperandsWithinTheLevel) {
    UxaIntArithTeach t{};
    struct Case {
        int level, highest;
    };
    // The highest operand is ten times the level, but never above 32768: level 3277 would give
    // 32770 and is held at 32768, as are all higher levels.
    const Case cases[] = {{1, 10}, {2, 20}, {3277, 32768}, {5000, 32768}, {1000000, 32768}};
    for (const Case& c : cases) {
        Draws draws(7);
        // Set once before the loop, so the 3000 questions go on along one sequence; setting a
        // fresh generator for each would repeat the same operands.
        t.setDraws(draws);
        int largest = 0;
        for (int i = 0; i < 3000; ++i) {
            std::array<int, 12> a{};
            t.giveNewIntQuestion(a.data(), c.level, 3, 0, 1, 2);
            for (int slot : {0, 1}) {
                ASSERT_GE(a[slot], 1) << "level " << c.level;
                ASSERT_LE(a[slot], c.highest) << "level " << c.level;
                largest = std::max(largest, a[slot]);
            }
            // Type 3 multiplies. Even the largest pair, 32768 x 32768 = 1073741824, fits in an
            // int, so this product can't overflow.
            ASSERT_EQ(a[2], a[0] * a[1]);
        }
        // The whole range is reached, not just its bottom.
        EXPECT_GT(largest, c.highest * 9 / 10) << "level " << c.level;
    }
}

TEST(TeacherQuestionTest, MixedQuestionDrawsTheOperationFirstAndShowsIt) {
    UxaIntArithTeach t{};
    const char ops[] = {'+', '-', 'X', '/'};
    Draws draws(11);
    t.setDraws(draws);
    bool seen[4] = {};
    for (int i = 0; i < 200; ++i) {
        std::array<int, 12> a{};
        // Starts outside the valid range, so the check for at least 1 fails if the call doesn't
        // report the type it chose.
        int type = 0;
        const std::string text = t.giveRandomIntQuestion(a.data(), 2, type, 0, 1, 2);
        // These two must stop the test rather than merely record a failure, because type - 1
        // indexes seen and ops below.
        ASSERT_GE(type, 1);
        ASSERT_LE(type, 4);
        seen[type - 1] = true;
        // Built from the operands and type handed back, so the question shown and the values the
        // caller will mark it by must agree.
        const std::string line = "# What is " + std::to_string(a[0]) + " " + ops[type - 1] + " " +
                                 std::to_string(a[1]) + "? : \n";
        EXPECT_NE(text.find(line), std::string::npos) << text;
        // Checks both directions: the explanation must appear for a division and must be absent
        // for everything else.
        EXPECT_EQ(text.find("You must give") != std::string::npos, type == 4) << text;
    }
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(seen[i]) << "type " << i + 1;
}

TEST(TeacherResponseTest, EachDrawPicksItsMessage) {
    UxaIntArithTeach t{};
    bool seen[4] = {};
    for (unsigned seed = 1; seed <= 64; ++seed) {
        // The C library's generator says what a draw from the same seed must be.
        std::srand(seed);
        // The draw is first cut to 0 to 32767, then to an index from 0 to 3; a draw of 32770 would
        // become 2 and pick the third message.
        const int iNum = std::rand() % 32768 % 4;
        seen[iNum] = true;
        Draws praise(seed);
        t.setDraws(praise);
        EXPECT_EQ(t.giveRandomCorrectResponse(),
                  std::string("\n") + PRAISE[static_cast<std::size_t>(iNum)] + "\n");
        // A second generator from the same seed, so this call also takes the first draw and iNum
        // predicts it too. Carrying on with the first generator would take the second draw.
        Draws encouragement(seed);
        t.setDraws(encouragement);
        EXPECT_EQ(t.giveRandomIncorrectResponse(),
                  std::string("\n") + ENCOURAGEMENT[static_cast<std::size_t>(iNum)] + "\n");
    }
    // Guards the loop above: without it, seeds that kept giving the same index would leave some
    // messages untested.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(seen[i]) << "no seed drew " << i + 1;
}

namespace {

// figure is the percentage without its full stop, which is added here; advice brings its own blank
// line, so the prompt can follow directly.
std::string reportFor(const std::string& figure, const char* advice) {
    return SLASHES + "\nYour results for this round are: \n\npercentage correct= \n\n" + figure +
           ".\n\n" + advice;
}

// Built from SLASHES when the program starts, so it must stay below that definition in the same
// file: globals in one file are initialised in order.
const std::string CONTINUE_PROMPT =
    SLASHES + "\nPlease enter \n1 to continue: or -1000000 to quit.\n";
const char* const NEXT = "Congratulations, you are ready to go to the next level!\n\n";
const char* const PRACTICE =
    "You should practice more at your current level before moving to the next level!\n\n";
const char* const BACK = "Please return to the previous level.\n\n";

}  // namespace

TEST(CheckProgressTest, ReportAndAdviceForEachScore) {
    // Indexed by the number of right answers out of ten: 0 to 4 send the student back, 5 to 8 ask
    // for more practice, 9 and 10 move on.
    const char* advice[] = {BACK,     BACK,     BACK,     BACK, BACK, PRACTICE,
                            PRACTICE, PRACTICE, PRACTICE, NEXT, NEXT};
    UxaIntArithTeach t{};
    for (int right = 0; right <= 10; ++right) {
        int answered = 10;
        int correct = right;
        // Starts true so that the reply 1 has to clear it; a flag left alone would fail the check
        // below.
        bool quit = true;
        std::istringstream in("1\n");
        std::ostringstream out;
        t.checkProgress(answered, correct, quit, in, out);
        char figure[32];
        // Ten questions make each percentage a whole multiple of ten, so it can be written without
        // floating point: 7 right gives 70.000000.
        std::snprintf(figure, sizeof figure, "%d.000000", right * 10);
        EXPECT_EQ(out.str(), reportFor(figure, advice[right]) + CONTINUE_PROMPT) << right;
        EXPECT_FALSE(quit);
        // Both counts are cleared through the caller's variables, so the next round starts from
        // nothing.
        EXPECT_EQ(answered, 0);
        EXPECT_EQ(correct, 0);
    }
}

TEST(CheckProgressTest, ThresholdsAreInclusive) {
    struct Case {
        int correct, answered;
        const char* figure;
        const char* advice;
    };
    // 85 and 50 percent belong to the better advice, and 49 falls below. 2 of 3 shows that the
    // figure is rounded to six decimals.
    const Case cases[] = {
        {17, 20, "85.000000", NEXT},  {7, 10, "70.000000", PRACTICE}, {1, 2, "50.000000", PRACTICE},
        {49, 100, "49.000000", BACK}, {2, 3, "66.666667", PRACTICE},
    };
    UxaIntArithTeach t{};
    for (const Case& c : cases) {
        int answered = c.answered;
        int correct = c.correct;
        bool quit = false;
        std::istringstream in("1\n");
        std::ostringstream out;
        t.checkProgress(answered, correct, quit, in, out);
        EXPECT_EQ(out.str(), reportFor(c.figure, c.advice) + CONTINUE_PROMPT) << c.figure;
    }
}

TEST(CheckProgressTest, OnlyContinueOrQuitEndTheReplyLoop) {
    struct Case {
        const char* input;
        bool quit;
        int prompts;     // how often the continue-or-quit prompt is shown
        int complaints;  // how often a whole number is asked for
    };
    // A whole number other than 1 or -1000000 just brings the prompt again: 0, 2 and -100000
    // before the 1 make four prompts and no complaint. Replies may share a line, as in 5 -1000000.
    // 1.5 must be refused whole, since reading it as 1 would end the loop without quitting.
    const Case cases[] = {
        {"1\n", false, 1, 0},
        {"-1000000\n", true, 1, 0},
        {"0\n2\n-100000\n1\n", false, 4, 0},
        {"5 -1000000\n", true, 2, 0},
        {"yes\n1\n", false, 2, 1},
        {"1.5 -1000000\n-1000000\n", true, 2, 1},
        {"", true, 1, 0},           // end of input: nobody is left to answer
        {"7\nquit\n", true, 3, 1},  // ends at the end of input after a bad token
    };
    UxaIntArithTeach t{};
    for (const Case& c : cases) {
        int answered = 10;
        int correct = 5;
        // Starts as the opposite of what is expected, so each case proves that the call sets the
        // flag.
        bool quit = !c.quit;
        std::istringstream in(c.input);
        std::ostringstream out;
        t.checkProgress(answered, correct, quit, in, out);
        const std::string text = out.str();
        int prompts = 0;
        // Searching again from one past the last match counts every showing of the prompt, the one
        // after the report included.
        for (std::size_t at = text.find(CONTINUE_PROMPT); at != std::string::npos;
             at = text.find(CONTINUE_PROMPT, at + 1)) {
            ++prompts;
        }
        int complaints = 0;
        for (std::size_t at = text.find("Please type a whole number."); at != std::string::npos;
             at = text.find("Please type a whole number.", at + 1)) {
            ++complaints;
        }
        EXPECT_EQ(quit, c.quit) << c.input;
        EXPECT_EQ(prompts, c.prompts) << c.input;
        EXPECT_EQ(complaints, c.complaints) << c.input;
        // The counts are cleared when the student quits or the input ends, not only when going on.
        EXPECT_EQ(answered, 0);
        EXPECT_EQ(correct, 0);
    }
}
