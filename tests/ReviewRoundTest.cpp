// A round of given problems: posed in order with their own operation, terms and level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimulatedStudent.h"
#include "WholeProblems.h"

namespace {

// Keeps every judged answer as the classroom told it.
class Notebook : public LessonObserver {
  public:
    void problemShown() override { ++shown; }
    void answerJudged(const JudgedAnswer& judged) override {
        answers.push_back(judged);
        operands.push_back(judged.problem.wholeOperands());
    }
    int shown = 0;
    std::vector<JudgedAnswer> answers;
    std::vector<std::vector<int>> operands;
};

const std::vector<ReviewProblem> PROBLEMS = {
    {*wholeProblem(ADDITION, {47, 38}), 5},
    {*wholeProblem(DIVISION, {100, 3, 2}), 12},
    {*wholeProblem(SUBTRACTION, {20, 3, 4, 5}), 3},
};

}  // namespace

TEST(ReviewRoundTest, PosesTheProblemsInOrderThenAnOrdinaryRound) {
    SimulatedStudent student;
    Notebook notebook;
    student.observer = &notebook;
    student.rounds = {Settings{2, 1, 2, 1}, Settings{2, 1, 2, 0}};
    student.acts = {Act::Wrong, Act::Right, Act::Right, Act::Skip};
    student.continueReplies = {"1", "-1000000"};
    const std::string text = student.play(8, PROBLEMS);
    ASSERT_GE(student.questions.size(), 4u);
    EXPECT_EQ(student.questions[0].line, "# What is 47 + 38? : ");
    EXPECT_EQ(student.questions[1].line, "# What is 47 + 38? : ");  // the repeat
    EXPECT_TRUE(student.questions[1].repeat);
    EXPECT_EQ(student.questions[2].line, "# What is 100 / 3 / 2? : ");
    EXPECT_EQ(student.questions[3].line, "# What is 20 - 3 - 4 - 5? : ");
    // The review asks the hint mode only; the round after it asks everything.
    const std::size_t report = text.find("percentage correct= ");
    ASSERT_NE(report, std::string::npos);
    const std::string review = text.substr(0, report);
    EXPECT_EQ(count(review, "Please enter the Difficulty Level: "), 0);
    EXPECT_EQ(count(review, "Please enter the number of terms: "), 0);
    EXPECT_EQ(count(review, "or 0 for no hints: "), 1);
    EXPECT_NE(review.find("hint: 50 - 3 + 40 - 2"), std::string::npos);
    // Two counted of three posed (a right repeat counts as right, a skip not at all).
    EXPECT_NE(text.find("percentage correct= \n\n100.000000."), std::string::npos);
    EXPECT_EQ(count(text.substr(report), "Please enter the Difficulty Level: "), 1);
    EXPECT_EQ(count(text, "percentage correct= "), 2);

    ASSERT_GE(notebook.answers.size(), 4u);
    const JudgedAnswer& second = notebook.answers[2];
    EXPECT_EQ(second.problem.operation, 4);
    EXPECT_EQ(second.level, 12);
    EXPECT_EQ(second.problem.terms(), 3);
    EXPECT_EQ(notebook.operands[2], (std::vector<int>{100, 3, 2}));
    EXPECT_EQ(second.given.value.numerator, 16);
    EXPECT_EQ(second.given.remainder, 4);
    EXPECT_EQ(second.outcome, AnswerOutcome::Right);
    EXPECT_EQ(notebook.answers[1].attempt, 2);
    EXPECT_EQ(notebook.answers[3].outcome, AnswerOutcome::Skip);
    EXPECT_EQ(notebook.answers[4].round, 2);
    EXPECT_EQ(notebook.answers[4].level, 2);
    EXPECT_EQ(notebook.shown, static_cast<int>(notebook.answers.size()));
}

TEST(ReviewRoundTest, ASkippedReviewGoesOnWithoutAReport) {
    SimulatedStudent student;
    student.presets.hints = 0;
    student.acts = {Act::Skip, Act::Skip, Act::Skip, Act::Stop};
    const std::string text = student.play(8, PROBLEMS);
    EXPECT_EQ(text.find("percentage correct"), std::string::npos);
    EXPECT_EQ(text.find("or 0 for no hints: "), std::string::npos);
    EXPECT_NE(text.find("Please enter the Difficulty Level: "), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_TRUE(student.unexpected.empty());
}
