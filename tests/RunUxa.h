#ifndef UXA_TESTS_RUN_UXA_H
#define UXA_TESTS_RUN_UXA_H

// Runs the real uxa binary with its three streams set up as a shell or a terminal would
// set them up: files, pipes this side writes or reads as the run goes, or a dead pipe.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"

constexpr const char* TYPED_INPUT = "|typed";   // standard input: a pipe fed by type()
constexpr const char* BROKEN_PIPE = "|broken";  // standard output: a pipe nobody reads
constexpr const char* OUTPUT_PIPE = "|pipe";    // standard output: a pipe read as it comes

struct UxaResult {
    int status = -1;  // the exit status, 128 + the signal when killed, -1 when it hung
    std::string out;
    std::string err;
};

// One run of uxa with args. Standard input reads inputPath, or TYPED_INPUT. Standard
// output goes to outputPath, or to a scratch file read back at the end when it is
// empty, or to BROKEN_PIPE or OUTPUT_PIPE. Standard error always goes to a scratch
// file. With ignorePipe the child starts with SIGPIPE ignored; inChild runs in the
// child just before uxa starts. A run still going when the object goes is killed. With
// a wrapper, uxa is started by the program it names (found on PATH) with its words
// first, as in "faketime -f @2027-01-04 uxa ...".
class UxaRun {
  public:
    UxaRun(const std::vector<std::string>& args, const std::string& inputPath,
           const std::string& outputPath, bool ignorePipe = false,
           const std::function<void()>& inChild = {}, const std::vector<std::string>& wrapper = {})
        : outName_("/tmp/uxa-out-XXXXXX"), errName_("/tmp/uxa-err-XXXXXX") {
        const bool typed = inputPath == TYPED_INPUT;
        const bool piped = outputPath == OUTPUT_PIPE;
        int input[2] = {-1, -1};
        int output[2] = {-1, -1};
        // Close-on-exec, so that a second run never holds this run's pipes open.
        if ((typed && pipe2(input, O_CLOEXEC) != 0) || (piped && pipe2(output, O_CLOEXEC) != 0)) {
            return;
        }
        const int outScratch = mkostemp(outName_.data(), O_CLOEXEC);
        const int errScratch = mkostemp(errName_.data(), O_CLOEXEC);
        pid_ = fork();
        if (pid_ == 0) {
            const int in = typed ? input[0] : open(inputPath.c_str(), O_RDONLY);
            int out = outScratch;
            if (piped) {
                out = output[1];
            } else if (outputPath == BROKEN_PIPE) {
                int ends[2];
                if (pipe(ends) != 0) _exit(126);
                close(ends[0]);
                out = ends[1];
            } else if (!outputPath.empty()) {
                out = open(outputPath.c_str(), O_WRONLY | O_TRUNC);
            }
            if (in < 0 || out < 0) _exit(126);
            dup2(in, STDIN_FILENO);
            dup2(out, STDOUT_FILENO);
            dup2(errScratch, STDERR_FILENO);
            if (ignorePipe) signal(SIGPIPE, SIG_IGN);
            if (inChild) inChild();
            std::vector<char*> argv;
            for (const std::string& word : wrapper) argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(const_cast<char*>(UXA_BINARY));
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        if (outScratch >= 0) close(outScratch);
        if (errScratch >= 0) close(errScratch);
        if (typed) close(input[0]);
        if (piped) close(output[1]);
        in_ = input[1];
        out_ = output[0];
        piped_ = piped;
    }
    ~UxaRun() {
        kill();
        unlink(outName_.c_str());
        unlink(errName_.c_str());
    }
    UxaRun(const UxaRun&) = delete;
    UxaRun& operator=(const UxaRun&) = delete;

    // Writes typed to standard input (TYPED_INPUT); false when it did not all go.
    bool type(const std::string& typed) {
        answeredUpTo_ = output_.size();
        return in_ >= 0 &&
               write(in_, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size());
    }
    void closeInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }

    // Reads standard output (OUTPUT_PIPE) until what was printed since the last
    // typing ends with tail; false when the output closes first or 10 s pass.
    bool readUntil(const std::string& tail) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            if (output_.size() > answeredUpTo_ && output_.size() >= tail.size() &&
                output_.compare(output_.size() - tail.size(), tail.size(), tail) == 0) {
                return true;
            }
            if (!readSome(deadline)) return false;
        }
    }
    // Everything read from standard output so far (OUTPUT_PIPE).
    const std::string& output() const { return output_; }

    // Closes standard input, reads standard output to its end and waits for the exit,
    // a minute at most: a run that hangs longer is killed and its status is -1.
    UxaResult finish() {
        closeInput();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (readSome(deadline)) {
        }
        UxaResult result;
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            } else {
                usleep(10000);
            }
        }
        kill();
        result.out = piped_ ? output_ : readFile(outName_);
        result.err = readFile(errName_);
        return result;
    }

    // Ends the run at once, if it still goes.
    void kill() {
        closeInput();
        if (out_ >= 0) close(out_);
        out_ = -1;
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

  private:
    // Appends what standard output has within the deadline; false at its end or past it.
    bool readSome(std::chrono::steady_clock::time_point deadline) {
        while (out_ >= 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{out_, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char block[4096];
            const ssize_t got = read(out_, block, sizeof block);
            if (got <= 0) return false;
            output_.append(block, static_cast<std::size_t>(got));
            return true;
        }
        return false;
    }

    std::string outName_;
    std::string errName_;
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool piped_ = false;
    std::string output_;
    std::size_t answeredUpTo_ = 0;
};

// Runs uxa to its end as UxaRun sets it up; the output pipe is read back as it comes.
inline UxaResult runUxa(const std::vector<std::string>& args, const std::string& inputPath,
                        const std::string& outputPath = "", bool ignorePipe = false,
                        const std::function<void()>& inChild = {}) {
    return UxaRun(args, inputPath, outputPath, ignorePipe, inChild).finish();
}

// A scratch file holding text, removed with the object.
class ScratchFile {
  public:
    explicit ScratchFile(const std::string& text) {
        char name[] = "/tmp/uxa-in-XXXXXX";
        const int fd = mkstemp(name);
        path = name;
        if (fd >= 0) {
            const ssize_t written = write(fd, text.data(), text.size());
            (void)written;
            close(fd);
        }
    }
    ~ScratchFile() { unlink(path.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    std::string path;
};

#endif
