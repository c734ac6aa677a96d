#ifndef UXA_TESTS_RUN_UXA_H
#define UXA_TESTS_RUN_UXA_H

// Runs the real uxa binary to its end with its three streams on files, as a shell
// redirection would set them up.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"

constexpr const char* BROKEN_PIPE = "|broken";
constexpr const char* OUTPUT_PIPE = "|pipe";  // read back after the end: keep it under 64 KiB

struct UxaResult {
    int status = -1;  // the exit status, 128 + the signal when killed
    std::string out;
    std::string err;
};

// Runs uxa with args. Standard input reads inputPath; standard output goes to
// outputPath, or to a scratch file that is read back when outputPath is empty, or to
// a pipe that nobody reads when it is BROKEN_PIPE, or to a pipe read back at the end
// when it is OUTPUT_PIPE (for a child whose regular files are limited). With ignorePipe the child
// starts with SIGPIPE ignored; inChild runs in the child just before uxa starts.
inline UxaResult runUxa(const std::vector<std::string>& args, const std::string& inputPath,
                        const std::string& outputPath = "", bool ignorePipe = false,
                        const std::function<void()>& inChild = {}) {
    char outName[] = "/tmp/uxa-out-XXXXXX";
    char errName[] = "/tmp/uxa-err-XXXXXX";
    const int outScratch = mkstemp(outName);
    const int errScratch = mkstemp(errName);
    UxaResult result;
    int captured[2] = {-1, -1};
    if (outputPath == OUTPUT_PIPE && pipe(captured) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(inputPath.c_str(), O_RDONLY);
        int out = outScratch;
        if (outputPath == OUTPUT_PIPE) {
            out = captured[1];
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
        std::vector<char*> argv{const_cast<char*>(UXA_BINARY)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(UXA_BINARY, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readFile(outName);
    if (captured[0] >= 0) {
        close(captured[1]);
        char block[4096];
        for (ssize_t got; (got = read(captured[0], block, sizeof block)) > 0;) {
            result.out.append(block, static_cast<std::size_t>(got));
        }
        close(captured[0]);
    }
    result.err = readFile(errName);
    close(outScratch);
    close(errScratch);
    unlink(outName);
    unlink(errName);
    return result;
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
