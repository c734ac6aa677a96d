// Runs the real uxa binary through pipes, as a terminal or a script would.
#include <gtest/gtest.h>

#include <string>

#include "RunUxa.h"
#include "SimulatedStudent.h"

TEST(PipeTest, ACorrectRoundThenQuit) {
    UxaRun uxa({}, TYPED_INPUT, OUTPUT_PIPE);
    const char* settings[][2] = {{"Please enter the Difficulty Level: ", "3\n"},
                                 {"Please enter the arithmetic problem type: ", "5\n"},
                                 {"Please enter the number of terms: ", "2\n"},
                                 {"or 0 for no hints: ", "1\n"}};
    // Each reply waits for its prompt, so a missing or reordered prompt fails here with the output
    // so far.
    for (const auto& step : settings) {
        ASSERT_TRUE(uxa.readUntil(step[0])) << uxa.output();
        ASSERT_TRUE(uxa.type(step[1]));
    }
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(uxa.readUntil("Answer = : ")) << uxa.output();
        const SeenQuestion q = readQuestion(uxa.output());
        // A division is answered with quotient and remainder on one line, such as 16 4; the other
        // operations take one number.
        ASSERT_TRUE(uxa.type(std::to_string(q.answer) +
                             (q.op == '/' ? " " + std::to_string(q.remainder) : "") + "\n"));
    }
    ASSERT_TRUE(uxa.readUntil(" to quit.\n")) << uxa.output();
    EXPECT_NE(uxa.output().find("\n100.000000.\n\nCongratulations"), std::string::npos);
    ASSERT_TRUE(uxa.type("-1000000\n"));
    EXPECT_EQ(uxa.finish().status, 0);
}

TEST(PipeTest, StopValueEndsTheRunWithoutAReport) {
    UxaRun uxa({}, TYPED_INPUT, OUTPUT_PIPE);
    // All input is sent at once, without waiting for prompts: four settings, then the stop value
    // as the first answer.
    ASSERT_TRUE(uxa.type("1\n1\n2\n0\n-1000000\n"));
    const UxaResult run = uxa.finish();
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("# What is "), std::string::npos);
    EXPECT_EQ(run.out.find("percentage correct"), std::string::npos);
    // The prompt is 11 characters long, so nothing, not even a line end, may follow it after a
    // stop.
    EXPECT_EQ(run.out.substr(run.out.size() - 11), "Answer = : ");
}

TEST(PipeTest, EndOfInputEndsTheRunCleanly) {
    // The input ends before any setting, among the settings, at the first question, inside an
    // unfinished answer line, and after text that is no number.
    const char* inputs[] = {"", "2\n", "2\n4\n2\n2\n", "2\n4\n2\n2\n7", "junk\nmore junk\n"};
    for (const char* input : inputs) {
        UxaRun uxa({}, TYPED_INPUT, OUTPUT_PIPE);
        ASSERT_TRUE(uxa.type(input));
        const UxaResult run = uxa.finish();
        EXPECT_EQ(run.status, 0) << '"' << input << '"';
        // back() needs a non-empty string, so this check must stop the test first.
        ASSERT_FALSE(run.out.empty()) << '"' << input << '"';
        EXPECT_EQ(run.out.back(), '\n') << '"' << input << '"';
    }
}
