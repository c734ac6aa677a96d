// Runs the real uxa binary through pipes, as a terminal or a script would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "SimulatedStudent.h"

namespace {

// One run of uxa with its standard input and output on pipes.
class UxaProcess {
  public:
    UxaProcess() {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            close(toChild[0]);
            close(toChild[1]);
            close(fromChild[0]);
            close(fromChild[1]);
            execl(UXA_BINARY, UXA_BINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        in_ = toChild[1];
        out_ = fromChild[0];
    }
    ~UxaProcess() {
        closeInput();
        if (out_ >= 0) close(out_);
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void type(const std::string& typed) {
        answeredUpTo_ = text.size();
        ASSERT_EQ(write(in_, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    }
    void closeInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }

    // Reads until the output printed since the last typing ends with tail, or the
    // output closes, or 10 s pass.
    bool readUntil(const std::string& tail) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (text.size() > answeredUpTo_ && text.size() >= tail.size() &&
                text.compare(text.size() - tail.size(), tail.size(), tail) == 0) {
                return true;
            }
            pollfd ready{out_, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char buffer[4096];
            const ssize_t got = read(out_, buffer, sizeof buffer);
            if (got <= 0) return false;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return false;
    }

    // Waits up to 10 s for the process to end; its exit status, or -1 if it hangs.
    int exitStatus() {
        readUntil(std::string(1, '\0'));  // drain until the output closes
        for (int i = 0; i < 100; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                waited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(100000);
        }
        return -1;
    }

    std::string text;

  private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool waited_ = false;
    std::size_t answeredUpTo_ = 0;
};

}  // namespace

TEST(PipeTest, ACorrectRoundThenQuit) {
    UxaProcess uxa;
    const char* settings[][2] = {{"Please enter the Difficulty Level: ", "3\n"},
                                 {"Please enter the arithmetic problem type: ", "5\n"},
                                 {"Please enter the number of terms: ", "2\n"},
                                 {"or 0 for no hints: ", "1\n"}};
    for (const auto& step : settings) {
        ASSERT_TRUE(uxa.readUntil(step[0])) << uxa.text;
        uxa.type(step[1]);
    }
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(uxa.readUntil("Answer = : ")) << uxa.text;
        const SeenQuestion q = readQuestion(uxa.text);
        uxa.type(std::to_string(q.answer) + (q.op == '/' ? " " + std::to_string(q.remainder) : "") +
                 "\n");
    }
    ASSERT_TRUE(uxa.readUntil(" to quit.\n")) << uxa.text;
    EXPECT_NE(uxa.text.find("\n100.000000.\n\nCongratulations"), std::string::npos);
    uxa.type("-1000000\n");
    EXPECT_EQ(uxa.exitStatus(), 0);
}

TEST(PipeTest, StopValueEndsTheRunWithoutAReport) {
    UxaProcess uxa;
    uxa.type("1\n1\n2\n0\n-1000000\n");
    EXPECT_EQ(uxa.exitStatus(), 0);
    EXPECT_NE(uxa.text.find("# What is "), std::string::npos);
    EXPECT_EQ(uxa.text.find("percentage correct"), std::string::npos);
    EXPECT_EQ(uxa.text.substr(uxa.text.size() - 11), "Answer = : ");
}

TEST(PipeTest, EndOfInputEndsTheRunCleanly) {
    const char* inputs[] = {"", "2\n", "2\n4\n2\n2\n", "2\n4\n2\n2\n7", "junk\nmore junk\n"};
    for (const char* input : inputs) {
        UxaProcess uxa;
        uxa.type(input);
        uxa.closeInput();
        EXPECT_EQ(uxa.exitStatus(), 0) << '"' << input << '"';
        EXPECT_EQ(uxa.text.back(), '\n') << '"' << input << '"';
    }
}
