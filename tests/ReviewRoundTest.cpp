// A round of given problems: posed in order with their own operation, terms and level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleWords.h"
#include "LessonRound.h"
#include "ReviewRounds.h"
#include "SimulatedStudent.h"
#include "WholeProblems.h"

namespace {

// Keeps every judged answer as the classroom told it.
class Notebook : public LessonObserver {
  public:
    // Counts each time a problem is put on the board, a repeat included, so that it can be held
    // against the number of judged answers.
    void problemShown() override { ++shown; }
    void answerJudged(const JudgedAnswer& judged) override {
        // Stored as a copy, since the observer is only lent the answer for the length of the call.
        answers.push_back(judged);
        operands.push_back(judged.problem.wholeOperands());
    }
    int shown = 0;
    std::vector<JudgedAnswer> answers;
    std::vector<std::vector<int>> operands;
};

// The problems differ in operation, in number of terms (2, 3 and 4) and in level (5, 12 and 3). A
// setting carried over from one problem to the next would show. wholeProblem's result is read
// without a check, so each entry must be a problem it accepts.
const std::vector<ReviewProblem> PROBLEMS = {
    {*wholeProblem(ADDITION, {47, 38}), 5},
    {*wholeProblem(DIVISION, {100, 3, 2}), 12},
    {*wholeProblem(SUBTRACTION, {20, 3, 4, 5}), 3},
};

}  // namespace

TEST(ReviewRoundTest, PosesTheProblemsInOrderAndEndsAsAReview) {
    SimulatedStudent student;
    Notebook notebook;
    // The student keeps only the address, so the notebook has to live until play has returned.
    student.observer = &notebook;
    student.rounds = {Settings{2, 1, 2, 1}};
    // One act for each question asked, not for each problem. The wrong answer brings 47 + 38 back,
    // so three problems take four acts.
    student.acts = {Act::Wrong, Act::Right, Act::Right, Act::Skip};
    const std::string text = student.play(8, PROBLEMS);
    ASSERT_EQ(student.questions.size(), 4u);
    EXPECT_EQ(student.questions[0].line, "# What is 47 + 38? : ");
    EXPECT_EQ(student.questions[1].line, "# What is 47 + 38? : ");  // the repeat
    EXPECT_TRUE(student.questions[1].repeat);
    EXPECT_EQ(student.questions[2].line, "# What is 100 / 3 / 2? : ");
    EXPECT_EQ(student.questions[3].line, "# What is 20 - 3 - 4 - 5? : ");
    // The review asks the hint mode only, and its end speaks of its problems: one of three
    // right at the first attempt (a right repeat is not, nor a skip), none still due.
    EXPECT_EQ(count(text, "Please enter the Difficulty Level: "), 0);
    EXPECT_EQ(count(text, "Please enter the number of terms: "), 0);
    EXPECT_EQ(count(text, "or 0 for no hints: "), 1);
    // The hint rounds both terms up to tens and takes the surplus off again: 50 - 3 + 40 - 2 is
    // 85, as is 47 + 38.
    EXPECT_NE(text.find("hint: 50 - 3 + 40 - 2"), std::string::npos);
    const std::string end = std::string(85, '/') +
                            "\nYour results for this review round are: \n\n"
                            "1 of 3 problems right at the first attempt.\n"
                            "No problems are still due: the review is over.\n\n";
    // Needed before the subtraction below, which would wrap around to a huge position if the text
    // were shorter than its expected end.
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // A usual round ends with a percentage and advice on the level. A review must show neither,
    // since its problems each have a level of their own.
    EXPECT_EQ(text.find("level!"), std::string::npos);
    EXPECT_EQ(text.find("percentage correct"), std::string::npos);
    EXPECT_TRUE(student.unexpected.empty());

    ASSERT_EQ(notebook.answers.size(), 4u);
    // Index 2 holds the second problem, because the first takes two entries, the wrong answer and
    // its repeat.
    const JudgedAnswer& second = notebook.answers[2];
    EXPECT_EQ(second.problem.operation, 4);
    EXPECT_EQ(second.level, 12);
    EXPECT_EQ(second.problem.terms(), 3);
    EXPECT_EQ(notebook.operands[2], (std::vector<int>{100, 3, 2}));
    // Dividing 100 by 3 and then by 2 is dividing by 6: 6 * 16 = 96, which leaves 4. The remainder
    // belongs to the whole division and not to its last step.
    EXPECT_EQ(second.given.value.numerator, 16);
    EXPECT_EQ(second.given.remainder, 4);
    EXPECT_EQ(second.outcome, AnswerOutcome::Right);
    // The repeat is recorded as attempt 2, which is what keeps it out of the count of problems
    // right at the first attempt.
    EXPECT_EQ(notebook.answers[1].attempt, 2);
    EXPECT_EQ(notebook.answers[3].outcome, AnswerOutcome::Skip);
    // Each problem shown was judged exactly once, the repeat and the skip included.
    EXPECT_EQ(notebook.shown, static_cast<int>(notebook.answers.size()));
}

TEST(ReviewRoundTest, ContinuingTakesTheNextDueProblemsUntilNoneAreLeft) {
    // Twelve due problems, 1 + 1 to 12 + 1: ten in the first round, two in the second.
    std::vector<ReviewProblem> twelve;
    // The first term is the problem's place in the list, so the order in which they are posed can
    // be read from the operands.
    for (int k = 1; k <= 12; ++k) twelve.push_back({*wholeProblem(ADDITION, {k, 1}), 2});
    struct Case {
        const char* reply;  // at the end of the first round
        std::size_t questions;
        std::vector<std::string> texts;  // in this order, and the last ends the run
    };
    // Twelve problems make a round of ten and one of two. The reply 1 goes on to the second round,
    // which ends without another prompt as nothing is left; the other reply quits after ten and
    // leaves two due.
    const Case cases[] = {
        {"1",
         12,
         {"Review of problems you missed: 12 are due, 10 in this round.\n", "# What is 10 + 1? : ",
          "10 of 10 problems right at the first attempt.\n2 problems are still due.\n\n" +
              std::string(85, '/') + "\nPlease enter \n1 to continue: or -1000000 to quit.\n",
          "Review of problems you missed: 2 are due.\n",
          "# What is 11 + 1? : ", "# What is 12 + 1? : ",
          "2 of 2 problems right at the first attempt.\n"
          "No problems are still due: the review is over.\n\n"}},
        {"-1000000",
         10,
         {"# What is 10 + 1? : ", "2 problems are still due.\n\n" + std::string(85, '/') +
                                      "\nPlease enter \n1 to continue: or -1000000 to quit.\n"}},
    };
    for (const Case& c : cases) {
        SimulatedStudent student;
        // With the hints set beforehand the student isn't asked for them, so the end of the first
        // round is the only prompt to answer.
        student.presets.hints = 0;
        student.continueReplies = {c.reply};
        const std::string text = student.play(3, twelve);
        EXPECT_EQ(student.questions.size(), c.questions) << c.reply;
        for (std::size_t i = 0; i < student.questions.size(); ++i) {
            EXPECT_EQ(student.questions[i].operands,
                      (std::vector<std::int64_t>{static_cast<std::int64_t>(i) + 1, 1}))
                << c.reply;
        }
        std::size_t at = 0;
        for (const std::string& piece : c.texts) {
            // Each search starts where the last piece was found, so the pieces must come in this
            // order, with other text allowed between them.
            at = text.find(piece, at);
            ASSERT_NE(at, std::string::npos) << c.reply << ": " << piece;
        }
        // The last piece must also reach to the very end of the text, which shows that nothing was
        // printed or asked after it.
        EXPECT_EQ(at + c.texts.back().size(), text.size()) << c.reply;
        EXPECT_EQ(text.find("Please enter the Difficulty Level: "), std::string::npos);
        EXPECT_TRUE(student.unexpected.empty()) << c.reply;
    }
}

TEST(ReviewRoundTest, ASkippedReviewEndsAsAReview) {
    SimulatedStudent student;
    student.presets.hints = 0;
    // Three skips for three problems: a skip doesn't bring its problem back as a wrong answer
    // does. Still due means not yet posed, so the skipped ones don't count there.
    student.acts = {Act::Skip, Act::Skip, Act::Skip};
    const std::string text = student.play(8, PROBLEMS);
    EXPECT_NE(text.find("\n0 of 3 problems right at the first attempt.\n"
                        "No problems are still due: the review is over.\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("percentage correct"), std::string::npos);
    EXPECT_EQ(text.find("Please enter the Difficulty Level: "), std::string::npos);
    // No problem was answered at all, so a share worked out from the answers would divide zero by
    // zero and print as nan.
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_TRUE(student.unexpected.empty());
}

TEST(ReviewRoundTest, TheOpeningLineCountsTheDueProblems) {
    // Starts one round after another over a list of that many problems and keeps each opening
    // line. The opening is read just after its round starts, because the number still due goes
    // down from round to round.
    const auto openings = [](int due) {
        std::vector<ReviewProblem> problems(static_cast<std::size_t>(due),
                                            {*wholeProblem(ADDITION, {1, 1}), 1});
        DueList list(problems);
        ReviewRounds rounds(list, 10);
        std::vector<std::string> texts;
        while (rounds.startRound()) texts.push_back(consoleText(ReviewRound::opening(rounds)));
        return texts;
    };
    // One problem takes "is", more take "are".
    EXPECT_EQ(openings(1),
              (std::vector<std::string>{"Review of problems you missed: 1 is due.\n"}));
    // Ten fill one round exactly, so the line doesn't say how many are in this round. Only when
    // some are left over, as with 14, is that number added.
    EXPECT_EQ(openings(10),
              (std::vector<std::string>{"Review of problems you missed: 10 are due.\n"}));
    EXPECT_EQ(openings(14), (std::vector<std::string>{
                                "Review of problems you missed: 14 are due, 10 in this round.\n",
                                "Review of problems you missed: 4 are due.\n"}));
}
