// A class served by a uxa --serve of the load bench's own: the server's process, the
// teacher's calls and the class folder made for a load.
#ifndef UXA_SERVED_CLASS_H
#define UXA_SERVED_CLASS_H

#include <fcntl.h>
#include <httplib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace serveload {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;
using Micros = std::int64_t;

inline Micros microsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
}

inline Micros microsSince(Clock::time_point start) { return microsBetween(start, Clock::now()); }

// How long a client waits for a reply: long enough that a stalled server's delays are
// measured rather than cut short.
constexpr time_t REPLY_WAIT_SECONDS = 30;

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A uxa --serve of its own on a free port of 127.0.0.1, killed when the bench dies.
class ServedClass {
  public:
    // Serves dir with uxa, its standard output and error in dir.out and dir.err, and waits
    // for its start lines; null (said on stderr) when it exits or says nothing in time.
    static std::unique_ptr<ServedClass> start(const std::string& uxa, const std::string& dir) {
        const std::string serve = "--serve=" + dir;
        const std::string out = dir + ".out";
        const std::string err = dir + ".err";
        fs::remove(out);  // a server's start lines before, of the same folder
        const Clock::time_point began = Clock::now();
        const pid_t pid = ::fork();
        if (pid < 0) return nullptr;
        if (pid == 0) {
            // Only calls safe between fork and exec from here on: the bench has threads.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (outFd < 0 || errFd < 0) ::_exit(127);
            ::dup2(outFd, 1);
            ::dup2(errFd, 2);
            ::execl(uxa.c_str(), uxa.c_str(), serve.c_str(), "--listen=127.0.0.1:0", nullptr);
            ::_exit(127);
        }
        auto served = std::make_unique<ServedClass>(pid);
        const std::string teacher = "Teacher: http://127.0.0.1:";
        while (microsSince(began) < std::int64_t{300} * 1000000) {
            const std::string said = readText(out);
            const std::size_t at = said.find(teacher);
            const std::size_t end = at == std::string::npos ? at : said.find('\n', at);
            if (end != std::string::npos) {
                const std::string line =
                    said.substr(at + teacher.size(), end - at - teacher.size());
                const std::string marker = "/teacher?token=";
                const std::size_t slash = line.find(marker);
                if (slash != std::string::npos) {
                    served->port_ = std::stoi(line.substr(0, slash));
                    served->token_ = line.substr(slash + marker.size());
                    served->startMicros_ = microsSince(began);
                    return served;
                }
            }
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                served->pid_ = -1;
                std::fprintf(stderr, "serve-load: %s --serve=%s exited: %s", uxa.c_str(),
                             dir.c_str(), readText(err).c_str());
                return nullptr;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::fprintf(stderr, "serve-load: %s said no start lines in 300 s\n", uxa.c_str());
        return nullptr;
    }

    explicit ServedClass(pid_t pid) : pid_(pid) {}
    ServedClass(const ServedClass&) = delete;
    ServedClass& operator=(const ServedClass&) = delete;
    ~ServedClass() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    int port() const { return port_; }
    const std::string& token() const { return token_; }
    // From the fork to the start lines.
    Micros startMicros() const { return startMicros_; }

    // A field of the process's status in kB ("VmHWM", "VmRSS"); -1 when it is gone.
    long statusKb(const std::string& field) const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
        }
        return -1;
    }

    // Stops the server with SIGTERM: its exit status (128 + the signal when one ended it),
    // or -1 when it is still running after 60 s, and then it is killed.
    int stop() {
        ::kill(pid_, SIGTERM);
        const Clock::time_point asked = Clock::now();
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) != pid_) {
            if (microsSince(asked) > std::int64_t{60} * 1000000) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    pid_t pid_;
    int port_ = 0;
    std::string token_;
    Micros startMicros_ = 0;
};

// The teacher's calls, with the folder's token.
class Teacher {
  public:
    Teacher(int port, const std::string& token)
        : client_("127.0.0.1", port), bearer_{{"Authorization", "Bearer " + token}} {
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        client_.set_read_timeout(REPLY_WAIT_SECONDS, 0);
    }

    // Adds the pupils, without PINs; false (said on stderr) when one is refused.
    bool add(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const nlohmann::json pupil{{"name", name}, {"pin", ""}};
            const httplib::Result added =
                client_.Post("/api/pupils", bearer_, pupil.dump(), "application/json");
            if (!added || added->status != 201) {
                std::fprintf(
                    stderr, "serve-load: adding %s: %s\n", name.c_str(),
                    added ? added->body.c_str() : httplib::to_string(added.error()).c_str());
                return false;
            }
        }
        return true;
    }

    // A teacher's GET; its reply's body when the status is 200.
    std::optional<std::string> get(const std::string& path) {
        const httplib::Result reply = client_.Get(path.c_str(), bearer_);
        if (!reply || reply->status != 200) return std::nullopt;
        return reply->body;
    }

  private:
    httplib::Client client_;
    httplib::Headers bearer_;
};

// The answers given in a record's lines, in order: each line's third cell from the end.
inline std::vector<std::string> givenAnswers(const std::string& csv) {
    std::vector<std::string> given;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::size_t from = 0;
        for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos;
             from = comma + 1) {
            cells.push_back(line.substr(from, comma - from));
        }
        cells.push_back(line.substr(from));
        given.push_back(cells.size() >= 3 ? cells[cells.size() - 3] : "");
    }
    return given;
}

// Makes the class folder dir with the pupils, through a server of its own that adds them,
// then gives each pupil named in records a copy of the file given for it, as its record.
// False (said on stderr) when any step fails.
inline bool makeClass(const std::string& uxa, const std::string& dir,
                      const std::vector<std::string>& pupils,
                      const std::map<std::string, std::string>& records = {}) {
    std::unique_ptr<ServedClass> server = ServedClass::start(uxa, dir);
    if (!server) return false;
    Teacher teacher(server->port(), server->token());
    const bool added = teacher.add(pupils);
    if (server->stop() != 0 || !added) return false;
    // class.csv: the header name,pin,id, then a pupil a line, whose record is
    // records/pupil-ID.csv.
    std::ifstream list(dir + "/class.csv");
    std::string line;
    std::getline(list, line);
    std::size_t copied = 0;
    while (std::getline(list, line)) {
        const std::size_t comma = line.find(',');
        const std::size_t last = line.rfind(',');
        if (comma == std::string::npos || last == comma) continue;
        const auto made = records.find(line.substr(0, comma));
        if (made == records.end()) continue;
        const fs::path record =
            fs::path(dir) / "records" / ("pupil-" + line.substr(last + 1) + ".csv");
        std::error_code failed;
        fs::copy_file(made->second, record, fs::copy_options::overwrite_existing, failed);
        fs::permissions(record, fs::perms::owner_read | fs::perms::owner_write, failed);
        if (failed) {
            std::fprintf(stderr, "serve-load: %s: %s\n", record.c_str(), failed.message().c_str());
            return false;
        }
        ++copied;
    }
    if (copied != records.size()) {
        std::fprintf(stderr, "serve-load: %s/class.csv names %zu of the %zu records\n", dir.c_str(),
                     copied, records.size());
        return false;
    }
    return true;
}

}  // namespace serveload

#endif
