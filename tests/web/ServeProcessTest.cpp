// The served class as a process, reached over real sockets: its start lines and folder,
// the headers of its answers, a PIN tried too soon, hostile bytes, signals, bad usage,
// TLS, thirty pupils at once and a kill -9 under load.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "WebPupil.h"

namespace {

using Clock = std::chrono::steady_clock;

// uxa started with args, its standard output read a line at a time and its standard
// error kept in a scratch file. A process still running when the object goes is killed.
class Served {
  public:
    // Runs mkostemp on errName_, which turns the template into the real file name in place. When
    // the file or the pipe can't be made, it returns early with pid_ and out_ still -1, and
    // line(), wait() and the destructor all cope with that.
    explicit Served(const std::vector<std::string>& args) : errName_("/tmp/uxa-serve-err-XXXXXX") {
        int output[2] = {-1, -1};
        // Close-on-exec keeps the scratch file and both pipe ends out of the server. The copies
        // dup2 makes below lack that flag, so the server inherits them as its standard output and
        // error.
        const int errScratch = mkostemp(errName_.data(), O_CLOEXEC);
        if (errScratch < 0 || pipe2(output, O_CLOEXEC) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(output[1], STDOUT_FILENO);
            dup2(errScratch, STDERR_FILENO);
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // no server outlives a test that crashed
            umask(022);  // the usual umask: the server's modes must not depend on it
            // execv wants an array of char* that ends in a null pointer. The pointers lead into
            // args, which stays alive in the child until execv replaces it.
            std::vector<char*> argv{const_cast<char*>(UXA_BINARY)};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached when execv failed. _exit skips the exit handlers and the flushing of buffers
            // copied from the test process, and 127 then shows up as the result of wait().
            _exit(127);
        }
        close(errScratch);
        // The parent has to give up its own write end, or read in line() would not report the end
        // of the output once the server exits.
        close(output[1]);
        out_ = output[0];
    }
    // The kill is followed by a waitpid so that no zombie is left. After wait() has collected the
    // exit, pid_ is -1 and no signal goes to a process id that may have been reused.
    ~Served() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        unlink(errName_.c_str());
    }
    Served(const Served&) = delete;
    Served& operator=(const Served&) = delete;

    // The next line of standard output with its line end; what came of it when the output
    // closes or 10 s pass first.
    std::string line() {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        // Output is gathered in pending_ until a line end is there. Polling in slices of 100 ms
        // lets the deadline be checked even when the server stays silent.
        while (pending_.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd ready{out_, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char block[1024];
            const ssize_t got = read(out_, block, sizeof block);
            // 0 is the end of the output and a negative value an error; either way what is already
            // in pending_ is handed out below.
            if (got <= 0) break;
            pending_.append(block, static_cast<std::size_t>(got));
        }
        const std::size_t end = pending_.find('\n');
        // Takes the line end along, or everything when there is none. With "a\nb" pending, end is
        // 1, the call returns "a\n" and leaves "b" for the next one.
        const std::string line = pending_.substr(0, end == std::string::npos ? end : end + 1);
        pending_.erase(0, line.size());
        return line;
    }

    // Sends signal, then waits for the exit: its status, 128 + the signal that ended it, or
    // -1 when it still runs after 10 s.
    int stop(int signal) {
        // The check matters because kill with a process id of -1 would signal every process the
        // user is allowed to signal.
        if (pid_ > 0) kill(pid_, signal);
        return wait();
    }
    // Asks without blocking every 10 ms, so a server that hangs costs 10 s and not the whole run.
    // The exit can be collected once: after that pid_ is -1 and a further call returns -1 at once.
    int wait() {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                // A server ended by SIGKILL, which is 9, gives 137, the way a shell reports it.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }
    // Read anew on each call: while the server runs this is what it has written so far, so a test
    // that needs the whole text asks after stop() or wait().
    std::string err() const { return readFile(errName_); }
    pid_t pid() const { return pid_; }

  private:
    // The mkostemp template at first, the name of the real file once the constructor has run.
    std::string errName_;
    // -1 when there is no process to signal or wait for: none was started, or its exit has been
    // collected.
    pid_t pid_ = -1;
    int out_ = -1;
    // Bytes read from the pipe but not yet returned by line(), since one read may bring more than
    // a line.
    std::string pending_;
};

// What the two start lines say.
struct StartLines {
    std::string scheme;
    std::string address;
    // Stays 0 when the start lines were not as expected, which the tests check before they go on.
    int port = 0;
    std::string token;
};

// A start line read as PREFIX SCHEME://ADDRESS:PORT/REST with its parts, an IPv4 address
// and a port of digits; nothing when it is not so.
std::optional<std::array<std::string, 4>> startLineParts(const std::string& line,
                                                         const std::string& prefix) {
    // rfind from position 0 can match at the very start alone, so this asks whether the line
    // begins with prefix.
    if (line.rfind(prefix, 0) != 0) return std::nullopt;
    const std::size_t scheme = line.find("://", prefix.size());
    // The search starts behind "://" so that it finds the port's colon and not the scheme's. When
    // "://" is missing, npos + 3 wraps round to 2, which is a harmless place to search from, and
    // the check below turns the line down.
    const std::size_t colon = line.find(':', scheme + 3);
    const std::size_t slash = line.find('/', colon);
    if (scheme == std::string::npos || colon == std::string::npos || slash == std::string::npos) {
        return std::nullopt;
    }
    std::array<std::string, 4> parts = {line.substr(prefix.size(), scheme - prefix.size()),
                                        line.substr(scheme + 3, colon - scheme - 3),
                                        line.substr(colon + 1, slash - colon - 1),
                                        line.substr(slash + 1)};
    const auto only = [](const std::string& text, const char* allowed) {
        return !text.empty() && text.find_first_not_of(allowed) == std::string::npos;
    };
    // The limit of five digits fits the highest port, 65535, and keeps the std::stoi in
    // readStartLines from overflowing.
    if ((parts[0] != "http" && parts[0] != "https") || !only(parts[1], "0123456789.") ||
        !only(parts[2], "0123456789") || parts[2].size() > 5) {
        return std::nullopt;
    }
    return parts;
}

// Reads and checks the two start lines; a port of 0 when they are not as they must be.
StartLines readStartLines(Served& server) {
    // Both lines are read before either is judged, in the order the server prints them, so the
    // failure message can show the two together.
    const std::string first = server.line();
    const std::string second = server.line();
    const auto pupils = startLineParts(first, "Pupils: ");
    const auto teacher = startLineParts(second, "Teacher: ");
    const std::string tokenAt = "teacher?token=";
    // back() may be called because the match before it has shown that the part is not empty.
    const bool teachersPage =
        teacher && (*teacher)[3].rfind(tokenAt, 0) == 0 && (*teacher)[3].back() == '\n';
    // Cuts off the leading text and the line end: "teacher?token=abc\n" has 18 characters, less 14
    // and 1 leaves the 3 of "abc".
    const std::string token =
        teachersPage
            ? (*teacher)[3].substr(tokenAt.size(), (*teacher)[3].size() - tokenAt.size() - 1)
            : "";
    // The 64 characters of URL-safe Base64, which can stand in a link without being escaped.
    const std::string urlSafe = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    StartLines lines;
    // The pupils' link must end right after its slash, so that it carries no token.
    if (!pupils || (*pupils)[3] != "\n" || !teachersPage || token.empty() ||
        token.find_first_not_of(urlSafe) != std::string::npos) {
        // ADD_FAILURE marks the test as failed but does not end it, so the port of 0 returned here
        // is what makes the caller stop.
        ADD_FAILURE() << "start lines: " << first << second << "stderr: " << server.err();
        return lines;
    }
    // Both links must agree in scheme, address and port; they may differ in what follows the
    // slash.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ((*pupils)[i], (*teacher)[i]);
    lines.scheme = (*pupils)[0];
    lines.address = (*pupils)[1];
    lines.port = std::stoi((*pupils)[2]);
    lines.token = token;
    // The tests ask for port 0, so a 0 here would mean that the server repeated the request and
    // not the port it got.
    EXPECT_GT(lines.port, 0);
    return lines;
}

std::string serveArg(const std::string& dir) { return "--serve=" + dir; }
// Port 0 lets the system pick a free port, so tests running side by side don't collide. The real
// number comes from the start lines.
const std::string LOOPBACK_ANY_PORT = "--listen=127.0.0.1:0";

httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// Adds pupils named P1, P2, ... through the teacher's API.
void addPupils(httplib::Client& client, const std::string& token, int count) {
    for (int i = 1; i <= count; ++i) {
        const std::string body = R"({"name":"P)" + std::to_string(i) + R"(","pin":""})";
        const httplib::Result added =
            client.Post("/api/pupils", bearer(token), body, "application/json");
        // A failed ASSERT leaves this function and not the test that called it. The index in the
        // message tells which pupil it was.
        ASSERT_TRUE(added) << "P" << i;
        ASSERT_EQ(added->status, 201) << "P" << i << ": " << added->body;
    }
}

// The cookie a sign-in sets, as a request sends it back; empty when the sign-in failed.
std::string signIn(httplib::Client& client, const std::string& name) {
    // The name goes into the JSON as it is, so it must not hold a quote or a backslash.
    const httplib::Result reply =
        client.Post("/api/login", R"({"name":")" + name + R"(","pin":""})", "application/json");
    if (!reply || reply->status != 200) return {};
    const std::string cookie = reply->get_header_value("Set-Cookie");
    // Keeps the name and value and drops the attributes: "uxa_session=abc; HttpOnly" becomes
    // "uxa_session=abc". Without the header the result is empty, which callers take as a failed
    // sign-in.
    return cookie.substr(0, cookie.find(';'));
}

// What one pupil practising sent and what came of it.
struct Practice {
    // Belongs to the pupil's thread while it runs. The test reads it after joining that thread, as
    // it does acknowledged and failure, which are not atomic either.
    std::vector<std::string> sent;  // each answer typed, in order
    int acknowledged = 0;           // answers the server replied 200 to
    std::string failure;            // what went wrong, if anything
    // Atomic because the test that kills the server reads it while the pupils are still typing.
    std::atomic<int> answered{0};   // answers acknowledged so far, as the run goes
    std::atomic<bool> done{false};  // the run has ended, the fields above are whole
};

// Signs in as P<pupil> and types answers until count are sent or stop is set, as fast as
// the server replies: the right answer, but every fifth a wrong one no other pupil ever
// types (pupil X 100000 + the answer's index), and after a miss the one `Remember:` shows.
void practise(int port, int pupil, int count, Practice& run, const std::atomic<bool>& stop) {
    WebPupil child("127.0.0.1", port, "P" + std::to_string(pupil));
    bool going = child.start();
    for (int index = 0; going && index < count && !stop; ++index) {
        // The answer is noted before it is sent, so one that is in flight when the server dies is
        // in the list too. Indexes 4, 9, 14 and so on are the wrong ones: pupil 3 types 300004 at
        // index 4. While a miss has to be typed again, the expected answer goes out even at such
        // an index.
        run.sent.push_back(index % 5 == 4 && !child.remembering()
                               ? std::to_string(pupil * 100000 + index)
                               : child.expected());
        // A failed answer ends the loop, which is how a pupil stops when the server is gone.
        going = child.answer(run.sent.back());
        run.answered = child.acknowledged();
    }
    run.acknowledged = child.acknowledged();
    run.failure = child.failure();
    // Set last, after the plain fields, so whoever sees it true also sees their final values.
    run.done = true;
}

// The lines of a record after its header, each checked whole: it ends in a line end and
// has as many cells as the header. given gets the cells "given", in order.
std::vector<std::string> recordLines(const std::string& bytes, std::vector<std::string>& given) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // 0 until the header has been read, which is how the loop knows the first line from the
    // others.
    std::size_t cells = 0;
    std::size_t givenCell = 0;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\n', at);
        EXPECT_NE(end, std::string::npos) << "a line without its line end: " << bytes.substr(at);
        // A last line without its end is reported as a failure and left out of the result.
        if (end == std::string::npos) break;
        const std::string line = bytes.substr(at, end - at);
        at = end + 1;
        std::vector<std::string> split;
        std::size_t from = 0;
        // Splits at every comma, with no regard for quotes, and the text after the last comma is
        // the last cell. "a,b," gives three cells, the third one empty.
        for (std::size_t comma = line.find(','); comma != std::string::npos;
             comma = line.find(',', from)) {
            split.push_back(line.substr(from, comma - from));
            from = comma + 1;
        }
        split.push_back(line.substr(from));
        if (cells == 0) {
            EXPECT_EQ(line.rfind("time,", 0), 0u) << "no header: " << line;
            cells = split.size();
            // Counts up to the column called "given", so the body is empty. Without such a column
            // givenCell ends equal to cells, and a line of the right width adds nothing to given.
            for (givenCell = 0; givenCell < cells && split[givenCell] != "given"; ++givenCell) {
            }
            continue;
        }
        EXPECT_EQ(split.size(), cells) << line;
        // A line too short to have the cell is skipped here, after the check above has reported
        // it.
        if (givenCell < split.size()) given.push_back(split[givenCell]);
        lines.push_back(line);
    }
    return lines;
}

// The path of each pupil's record, by name, as class.csv's ids give them (name,pin,id).
std::map<std::string, std::string> recordPaths(const std::string& dir) {
    std::map<std::string, std::string> paths;
    const std::string list = readFile(dir + "/class.csv");
    std::size_t at = list.find('\n');  // after the header
    while (at != std::string::npos && at + 1 < list.size()) {
        const std::size_t end = list.find('\n', at + 1);
        const std::string line = list.substr(at + 1, end - at - 1);
        const std::size_t comma = line.find(',');
        const std::size_t last = line.rfind(',');
        if (comma != std::string::npos && last != comma) {
            paths[line.substr(0, comma)] = dir + "/records/pupil-" + line.substr(last + 1) + ".csv";
        }
        at = end;
    }
    return paths;
}

// A connection to the port over a raw socket, or -1.
int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A server that neither reads nor closes must not hang the test.
    const timeval limit{10, 0};
    // Set before connect because on Linux the send timeout bounds connect as well. The caller has
    // to close the descriptor it gets.
    if (fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0 &&
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        return fd;
    }
    if (fd >= 0) close(fd);
    return -1;
}

// One send may take part of the bytes, so this goes on from where the last one stopped. An error
// or a timeout ends it without a word, since a server may refuse a request before it has read it
// all; the tests judge by the answer.
void sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // The server may answer and close before it has read everything: no SIGPIPE.
        const ssize_t now = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (now <= 0) return;
        sent += static_cast<std::size_t>(now);
    }
}

// What the server sends back until it closes or the time is up; with headOnly, until the
// head of an answer is in.
std::string receiveAll(int fd, std::chrono::milliseconds within, bool headOnly = false) {
    std::string got;
    const auto deadline = Clock::now() + within;
    // headOnly is for connections the server keeps open after its answer, where waiting for the
    // close would use up the whole time.
    while (Clock::now() < deadline && !(headOnly && got.find("\r\n\r\n") != std::string::npos)) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0) continue;
        char block[4096];
        const ssize_t now = recv(fd, block, sizeof block, 0);
        // The server has closed, or the connection broke. What came before that is still returned.
        if (now <= 0) break;
        got.append(block, static_cast<std::size_t>(now));
    }
    return got;
}

// The status of a raw answer, 0 when there is none.
int statusOf(const std::string& answer) {
    const std::size_t space = answer.find(' ');
    // In "HTTP/1.1 413 ..." the space is at 8 and the status takes up 9 to 11. The line end must
    // have arrived too, so a status line cut short counts as no answer.
    const bool http = answer.rfind("HTTP/1.", 0) == 0 && space == 8 && answer.size() > 12 &&
                      answer.find("\r\n") != std::string::npos;
    return http ? std::atoi(answer.substr(9, 3).c_str()) : 0;
}

// The value of the header name (in any case) in a raw answer's head; "" when it has none.
std::string headerOf(const std::string& answer, const std::string& name) {
    const std::string head = answer.substr(0, answer.find("\r\n\r\n") + 2);
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    const std::string field = "\r\n" + lower(name) + ": ";
    const std::size_t at = lower(head).find(field);
    if (at == std::string::npos) return "";
    const std::size_t value = at + field.size();
    return head.substr(value, head.find("\r\n", value) - value);
}

// The body of a raw answer, after its head.
std::string bodyOf(const std::string& answer) {
    const std::size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? "" : answer.substr(end + 4);
}

// The machine's host name, as the server looks it up.
std::string machineName() {
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

// A connection to the port from the loopback address from (127.x.y.z), or -1.
int connectFrom(const std::string& from, int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const timeval limit{10, 0};
    if (fd >= 0 && inet_pton(AF_INET, from.c_str(), &local.sin_addr) == 1 &&
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0 &&
        bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        return fd;
    }
    if (fd >= 0) close(fd);
    return -1;
}

// The most file descriptors this process and the servers it starts may open, the soft
// limit raised to it first.
std::size_t openableDescriptors() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<std::size_t>(std::min<rlim_t>(limit.rlim_cur, 1u << 30));
}

// How soon a server that holds nobody up answers a request; a try is cut off there.
constexpr std::chrono::milliseconds PROMPTLY{500};

// "" when ask, one request that gives "" when answered right, was answered right within
// PROMPTLY at one of three tries, else what came of the last: a loaded machine may slow one
// try, a server that holds requests up slows each, and the three end well before a wait
// of the server's (a read or an idle timeout, 2 s or more) could end the hold.
std::string promptlyInThree(const std::function<std::string()>& ask) {
    std::string last;
    for (int run = 0; run < 3; ++run) {
        const auto asked = Clock::now();
        last = ask();
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
        if (last.empty() && took < PROMPTLY) return "";
        if (last.empty()) last = "answered after " + std::to_string(took.count()) + " ms";
    }
    return last;
}

// "" when client's GET of path is answered 200, else what came of it.
std::string getsOk(httplib::Client& client, const std::string& path) {
    const httplib::Result reply = client.Get(path.c_str());
    if (!reply) return "no answer: " + httplib::to_string(reply.error());
    return reply->status == 200 ? "" : "status " + std::to_string(reply->status);
}

// The threads of a running process.
int threadsOf(pid_t pid) {
    int threads = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        (void)entry;
        ++threads;
    }
    return threads;
}

// Whether the server has closed fd within the time: it reads as ended or reset, with
// nothing before it, or with answer, after the bytes that answer gets.
bool closedBy(int fd, std::chrono::milliseconds within, std::string* answer = nullptr) {
    const auto deadline = Clock::now() + within;
    while (Clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 20) <= 0) continue;
        char block[4096];
        const ssize_t got = recv(fd, block, sizeof block, 0);
        if (got <= 0) return true;
        if (answer == nullptr) return false;
        answer->append(block, static_cast<std::size_t>(got));
    }
    return false;
}

// The answers in bytes, each as its status line and body by its Content-Length; stops at
// the first one not whole.
std::vector<std::pair<int, std::string>> answersIn(const std::string& bytes) {
    std::vector<std::pair<int, std::string>> answers;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t headEnd = bytes.find("\r\n\r\n", at);
        if (headEnd == std::string::npos) break;
        const std::string head = bytes.substr(at, headEnd - at);
        const std::string name = "\r\ncontent-length: ";
        std::string lower = head;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::size_t length = lower.find(name);
        if (length == std::string::npos) break;
        const std::size_t size = std::stoul(head.substr(length + name.size()));
        if (headEnd + 4 + size > bytes.size()) break;
        answers.emplace_back(statusOf(head + "\r\n"), bytes.substr(headEnd + 4, size));
        at = headEnd + 4 + size;
    }
    return answers;
}

// The mask drops the file type and keeps the permission bits with set-user-ID, set-group-ID and
// sticky. A path that can't be read gives 0, which fails a comparison with 0700 or 0600.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// Every test gets a folder of its own. A Served is a local of the test's body, so its server is
// dead before tmp is destroyed.
class ServeProcessTest : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp keeps the test's body from running.
    void SetUp() override { ASSERT_TRUE(tmp.made()); }

    // Must be declared before dir, whose initial value is asked from it.
    TempDir tmp;
    const std::string dir = tmp.file("class");  // made by the server
};

TEST_F(ServeProcessTest, StartLinesNameTheBoundPortAndAKeptToken) {
    std::string token;
    {
        Served server({serveArg(dir), LOOPBACK_ANY_PORT});
        const StartLines lines = readStartLines(server);
        ASSERT_NE(lines.port, 0);
        EXPECT_EQ(lines.scheme, "http");
        EXPECT_EQ(lines.address, "127.0.0.1");
        EXPECT_GE(lines.token.size(), 32u);
        token = lines.token;

        httplib::Client client("127.0.0.1", lines.port);
        const httplib::Result page = client.Get("/");
        ASSERT_TRUE(page) << "nothing on the port the start lines name";
        EXPECT_EQ(page->status, 200);
        addPupils(client, token, 1);
        const std::string cookie = signIn(client, "P1");
        ASSERT_FALSE(cookie.empty());
        const httplib::Headers session{{"Cookie", cookie}};
        const httplib::Result started =
            client.Post("/api/practice", session, "{}", "application/json");
        ASSERT_TRUE(started);
        const nlohmann::json sent{
            {"text", "1"},
            {"step", nlohmann::json::parse(started->body, nullptr, false).value("step", "")}};
        const httplib::Result answered =
            client.Post("/api/answer", session, sent.dump(), "application/json");
        ASSERT_TRUE(answered);
        EXPECT_EQ(answered->status, 200) << answered->body;
        EXPECT_EQ(server.stop(SIGTERM), 0) << server.err();
    }

    // The folder, its records folder and every file in them are the server's alone,
    // whatever the umask.
    EXPECT_EQ(modeOf(dir), 0700u);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string path = entry.path().string();
        if (entry.is_directory()) {
            EXPECT_EQ(modeOf(path) & 077, 0u) << path;
        } else {
            EXPECT_EQ(modeOf(path), 0600u) << path;
            ++files;
        }
    }
    EXPECT_GE(files, 3) << "class.csv, teacher-token and the record at least";

    Served again({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(again);
    EXPECT_EQ(lines.token, token) << "a restart must keep the teacher's link";
    httplib::Client client("127.0.0.1", lines.port);
    const httplib::Result pupils = client.Get("/api/pupils");
    ASSERT_TRUE(pupils);
    EXPECT_EQ(nlohmann::json::parse(pupils->body, nullptr, false),
              nlohmann::json::parse(R"({"pupils":[{"name":"P1","pin":false}]})"));
}

TEST_F(ServeProcessTest, EveryAnswerCarriesTheSafetyHeaders) {
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    httplib::Client client("127.0.0.1", lines.port);
    addPupils(client, lines.token, 1);

    struct Case {
        const char* method;
        const char* path;
        const char* body;
        const char* cache;  // the Cache-Control it must have; "" must not say no-store
        int status;
    };
    const Case cases[] = {
        {"GET", "/", "", "", 200},
        {"GET", "/teacher", "", "", 200},
        {"GET", "/app.css", "", "", 200},
        {"GET", "/pupil.js", "", "", 200},
        {"GET", "/no-such-page", "", nullptr, 404},
        {"GET", "/api/pupils", "", "no-store", 200},
        {"GET", "/api/class", "", "no-store", 401},
        {"GET", "/api/no-such-thing", "", "no-store", 404},
        {"POST", "/api/answer", R"({"text":"5"})", "no-store", 401},
        {"POST", "/api/login", R"({"name":"P1"})", "no-store", 200},
        {"POST", "/api/login", "{", "no-store", 400},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.method) + " " + c.path;
        const httplib::Result reply = std::string(c.method) == "GET"
                                          ? client.Get(c.path)
                                          : client.Post(c.path, c.body, "application/json");
        ASSERT_TRUE(reply) << what;
        EXPECT_EQ(reply->status, c.status) << what;
        // No page of the server may be shown in a frame of another's.
        EXPECT_EQ(reply->get_header_value("Content-Security-Policy"),
                  "default-src 'self'; frame-ancestors 'none'")
            << what;
        EXPECT_EQ(reply->get_header_value("X-Frame-Options"), "DENY") << what;
        EXPECT_EQ(reply->get_header_value("X-Content-Type-Options"), "nosniff") << what;
        EXPECT_EQ(reply->get_header_value("Referrer-Policy"), "no-referrer") << what;
        const std::string cache = reply->get_header_value("Cache-Control");
        if (c.cache != nullptr && *c.cache != '\0') {
            EXPECT_EQ(cache, c.cache) << what;
            EXPECT_TRUE(nlohmann::json::accept(reply->body)) << what << ": " << reply->body;
        } else if (c.cache != nullptr) {
            EXPECT_EQ(cache.find("no-store"), std::string::npos) << what;
        }
    }

    const httplib::Result login =
        client.Post("/api/login", R"({"name":"P1","pin":""})", "application/json");
    ASSERT_TRUE(login);
    const std::string cookie = login->get_header_value("Set-Cookie");
    EXPECT_EQ(cookie.rfind("uxa_session=", 0), 0u) << cookie;
    EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("; SameSite=Strict"), std::string::npos) << cookie;
    EXPECT_EQ(cookie.find("Secure"), std::string::npos) << "no TLS, no Secure: " << cookie;

    // And so do the refusals the server makes before the API sees a request.
    const std::string post = "POST /api/login HTTP/1.1\r\nContent-Type: application/json\r\n";
    const std::string body = R"({"name":"P1","pin":""})";
    const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    struct Refusal {
        const char* what;
        std::string bytes;
        int status;
    };
    const Refusal refusals[] = {
        {"garbage", "\x01\x02 garbage\r\n\r\n", 400},
        {"a doubled length", post + "Host: 127.0.0.1\r\n" + length + length + "\r\n" + body, 400},
        {"a foreign host", post + "Host: evil.example\r\n" + length + "\r\n" + body, 421},
        {"a foreign origin",
         post + "Host: 127.0.0.1\r\nOrigin: http://evil.example\r\n" + length + "\r\n" + body, 403},
        {"a body over the limit", post + "Host: 127.0.0.1\r\nContent-Length: 70000\r\n\r\n", 413},
    };
    for (const Refusal& r : refusals) {
        const int fd = connectTo(lines.port);
        ASSERT_GE(fd, 0);
        sendAll(fd, r.bytes);
        const std::string answer = receiveAll(fd, std::chrono::seconds(5));
        close(fd);
        EXPECT_EQ(statusOf(answer), r.status) << r.what << ": " << answer.substr(0, 80);
        EXPECT_EQ(headerOf(answer, "Content-Security-Policy"),
                  "default-src 'self'; frame-ancestors 'none'")
            << r.what;
        EXPECT_EQ(headerOf(answer, "X-Frame-Options"), "DENY") << r.what;
        EXPECT_EQ(headerOf(answer, "X-Content-Type-Options"), "nosniff") << r.what;
        EXPECT_EQ(headerOf(answer, "Content-Type"), "application/json") << r.what;
        const nlohmann::json error = nlohmann::json::parse(bodyOf(answer), nullptr, false);
        EXPECT_TRUE(error.is_object() && error.contains("error")) << r.what << ": " << answer;
    }
}

// A request is answered only for a name of the server, with its port or none: so that a
// page of another site whose name a rebinding DNS points at 127.0.0.1 reaches nothing.
TEST_F(ServeProcessTest, OnlyARequestForOneOfItsNamesIsAnswered) {
    Served server(
        {serveArg(dir), LOOPBACK_ANY_PORT, "--host=uxa.school.example", "--host=[fd00::7]"});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    const std::string port = ":" + std::to_string(lines.port);
    const std::string otherPort = ":" + std::to_string(lines.port == 65535 ? 1 : lines.port + 1);
    const std::string name = machineName();
    ASSERT_FALSE(name.empty());

    struct Case {
        std::string head;  // the request line and its Host, if any
        int status;
    };
    const Case cases[] = {
        {"GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1" + port, 200},
        {"GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1", 200},
        {"GET /api/pupils HTTP/1.1\r\nHost: localhost" + port, 200},
        {"GET /api/pupils HTTP/1.1\r\nHost: LocalHost", 200},
        {"GET /api/pupils HTTP/1.1\r\nHost: [::1]" + port, 200},
        {"GET /api/pupils HTTP/1.1\r\nHost: " + name + port, 200},
        {"GET /api/pupils HTTP/1.1\r\nHost: uxa.school.example" + port, 200},
        {"GET /api/pupils HTTP/1.1\r\nHost: UXA.School.Example", 200},
        {"GET /api/pupils HTTP/1.1\r\nHost: [fd00:0::7]" + port, 200},
        {"GET / HTTP/1.1\r\nHost: 127.0.0.1" + port, 200},
        {"GET /api/pupils HTTP/1.0", 200},
        {"GET /api/pupils HTTP/1.1\r\nHost: rebound.evil.example" + port, 421},
        {"GET / HTTP/1.1\r\nHost: rebound.evil.example" + port, 421},
        {"GET /teacher HTTP/1.1\r\nHost: rebound.evil.example", 421},
        {"GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1" + otherPort, 421},
        {"GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.2" + port, 421},
        {"GET /api/pupils HTTP/1.1\r\nHost: localhost.evil.example" + port, 421},
        {"GET /api/pupils HTTP/1.1\r\nHost: uxa.school.example.evil.example", 421},
        {"GET /api/pupils HTTP/1.1\r\nHost: ::1" + port, 421},
        {"GET /api/pupils HTTP/1.1\r\nHost: ", 421},
        {"GET /api/pupils HTTP/1.1", 421},
        {"GET /api/pupils HTTP/1.0\r\nHost: rebound.evil.example", 421},
        {"GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: 127.0.0.1", 400},
        {"GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: rebound.evil.example", 400},
    };
    for (const Case& c : cases) {
        const int fd = connectTo(lines.port);
        ASSERT_GE(fd, 0);
        sendAll(fd, c.head + "\r\nConnection: close\r\n\r\n");
        const std::string answer = receiveAll(fd, std::chrono::seconds(5));
        close(fd);
        EXPECT_EQ(statusOf(answer), c.status) << c.head << ": " << answer.substr(0, 80);
        if (c.status == 421) {
            EXPECT_EQ(
                nlohmann::json::parse(bodyOf(answer), nullptr, false),
                nlohmann::json({{"error", "the request's Host is not a name of this server"}}))
                << c.head << ": " << answer;
        }
    }
    EXPECT_EQ(server.stop(SIGTERM), 0) << server.err();
}

// Listening on every address, the server answers to every address of the machine.
TEST_F(ServeProcessTest, OnEveryAddressItAnswersToEachAddressOfTheMachine) {
    Served server({serveArg(dir), "--listen=0.0.0.0:0"});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    const std::string port = ":" + std::to_string(lines.port);
    std::vector<std::string> hosts = {"0.0.0.0", "localhost", "127.0.0.1", "[::1]", machineName()};
    ifaddrs* interfaces = nullptr;
    ASSERT_EQ(getifaddrs(&interfaces), 0);
    for (const ifaddrs* at = interfaces; at != nullptr; at = at->ifa_next) {
        if (at->ifa_addr == nullptr || at->ifa_addr->sa_family != AF_INET) continue;
        char printed[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(at->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, printed, sizeof printed) != nullptr) {
            hosts.emplace_back(printed);
        }
    }
    freeifaddrs(interfaces);
    const auto statusFor = [&lines](const std::string& host) {
        const int fd = connectTo(lines.port);
        if (fd < 0) return 0;
        sendAll(fd, "GET /api/pupils HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n");
        const int status = statusOf(receiveAll(fd, std::chrono::seconds(5)));
        close(fd);
        return status;
    };
    for (const std::string& host : hosts) {
        EXPECT_EQ(statusFor(host + port), 200) << host;
        EXPECT_EQ(statusFor(host), 200) << host;
    }
    EXPECT_EQ(statusFor("rebound.evil.example" + port), 421);
    EXPECT_EQ(statusFor("192.0.2.254" + port), 421) << "an address of no interface here";
    EXPECT_EQ(server.stop(SIGTERM), 0);
}

// A page of another site may send a POST, PATCH or DELETE, even with the teacher's
// cookie; it is refused before the API sees it.
TEST_F(ServeProcessTest, AChangeSentFromAnotherSitesPageIsRefused) {
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    const std::string own = "http://127.0.0.1:" + std::to_string(lines.port);
    const std::string teacher = "Authorization: Bearer " + lines.token + "\r\n";

    struct Case {
        const char* method;
        std::string target;
        std::string origin;  // "" for none
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"POST", "/api/pupils", "http://evil.example", R"({"name":"Eve","pin":""})", 403},
        {"POST", "/api/pupils", "null", R"({"name":"Eve","pin":""})", 403},
        {"POST", "/api/pupils", "https://127.0.0.1:" + std::to_string(lines.port),
         R"({"name":"Eve","pin":""})", 403},
        {"POST", "/api/pupils", own + "/", R"({"name":"Eve","pin":""})", 403},
        {"POST", "/api/pupils", own, R"({"name":"Ada","pin":""})", 201},
        {"POST", "/api/pupils", "", R"({"name":"Bo","pin":""})", 201},
        {"PATCH", "/api/pupils", "http://evil.example", R"({"name":"Ada","newName":"Eve"})", 403},
        {"DELETE", "/api/pupils?name=Bo", "http://evil.example", "", 403},
        {"POST", "/api/login", "http://evil.example", R"({"name":"Ada","pin":""})", 403},
        {"POST", "/api/login", "http://localhost:" + std::to_string(lines.port),
         R"({"name":"Ada","pin":""})", 200},
        {"GET", "/api/pupils", "http://evil.example", "", 200},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.method) + " " + c.target + " from " + c.origin;
        std::string request = std::string(c.method) + " " + c.target +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + teacher;
        if (!c.origin.empty()) request += "Origin: " + c.origin + "\r\n";
        if (!c.body.empty()) {
            request += "Content-Type: application/json\r\nContent-Length: " +
                       std::to_string(c.body.size()) + "\r\n";
        }
        const int fd = connectTo(lines.port);
        ASSERT_GE(fd, 0);
        sendAll(fd, request + "\r\n" + c.body);
        const std::string answer = receiveAll(fd, std::chrono::seconds(5));
        close(fd);
        EXPECT_EQ(statusOf(answer), c.status) << what << ": " << answer.substr(0, 80);
        if (c.status == 403) {
            EXPECT_EQ(nlohmann::json::parse(bodyOf(answer), nullptr, false),
                      nlohmann::json({{"error", "the request comes from a page of another site"}}))
                << what << ": " << answer;
        }
    }
    // Nothing the refused ones asked for was done.
    httplib::Client client("127.0.0.1", lines.port);
    const httplib::Result pupils = client.Get("/api/pupils");
    ASSERT_TRUE(pupils);
    EXPECT_EQ(nlohmann::json::parse(pupils->body, nullptr, false),
              nlohmann::json::parse(
                  R"({"pupils":[{"name":"Ada","pin":false},{"name":"Bo","pin":false}]})"));
    EXPECT_EQ(server.stop(SIGTERM), 0) << server.err();
}

// A body's length is read one way only: a length given twice (equal or not) or in any
// form but digits is refused, and nothing after it is read as another request.
TEST_F(ServeProcessTest, AContentLengthGivenTwiceOrUnreadableIsRefused) {
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    {
        httplib::Client teacher("127.0.0.1", lines.port);
        addPupils(teacher, lines.token, 1);
    }
    const std::string body = R"({"name":"P1","pin":""})";
    const std::string size = std::to_string(body.size());
    // Pipelined after the body: answered after a body read right, never after a refusal.
    const std::string next =
        "GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    struct Case {
        std::string lengths;  // the header lines that frame the body
        int status;
    };
    const Case cases[] = {
        {"Content-Length: " + size + "\r\n", 200},
        {"Content-Length: 00" + size + "\r\n", 200},
        {"Content-Length: " + size + "\r\nContent-Length: " + size + "\r\n", 400},
        {"Content-Length: " + size + "\r\nContent-Length: 0\r\n", 400},
        {"Content-Length: 0\r\nContent-Length: " + size + "\r\n", 400},
        {"Content-Length: " + size + ", " + size + "\r\n", 400},
        {"Content-Length: " + size + "\r\ncontent-length: " + size + "\r\n", 400},
        {"Content-Length: 70000\r\nContent-Length: 70000\r\n", 400},
        {"Content-Length: 70000\r\n", 413},
        {"Content-Length: -" + size + "\r\n", 400},
        {"Content-Length: +" + size + "\r\n", 400},
        {"Content-Length: 0x16\r\n", 400},
        {"Content-Length: \r\n", 400},
        {"Content-Length: twenty\r\n", 400},
        {"Content-Length: 99999999999999999999999\r\n", 400},
        {"Content-Length: " + size + "\r\nTransfer-Encoding: chunked\r\n", 400},
        {"Transfer-Encoding: chunked\r\nContent-Length: " + size + "\r\n", 400},
    };
    for (const Case& c : cases) {
        const std::string shown = c.lengths.substr(0, 60);
        const int fd = connectTo(lines.port);
        ASSERT_GE(fd, 0);
        sendAll(
            fd,
            "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                c.lengths + "\r\n" + body + next);
        std::string got;
        const bool closed = closedBy(fd, std::chrono::seconds(5), &got);
        close(fd);
        EXPECT_TRUE(closed) << shown;
        const std::vector<std::pair<int, std::string>> read = answersIn(got);
        const std::size_t expected = c.status == 200 ? 2 : 1;
        ASSERT_EQ(read.size(), expected) << shown << ": " << got.substr(0, 300);
        EXPECT_EQ(read.front().first, c.status) << shown << ": " << got.substr(0, 200);
        const nlohmann::json json = nlohmann::json::parse(read.front().second, nullptr, false);
        EXPECT_TRUE(json.is_object() && json.contains(c.status == 200 ? "name" : "error"))
            << shown << ": " << read.front().second;
    }
    EXPECT_EQ(server.stop(SIGTERM), 0) << server.err();
}

TEST_F(ServeProcessTest, AWrongPinTriedWithinTheSecondOfAnotherIsToldToRetryAfterOne) {
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    httplib::Client client("127.0.0.1", lines.port);
    const httplib::Result added = client.Post("/api/pupils", bearer(lines.token),
                                              R"({"name":"Ada","pin":"1234"})", "application/json");
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 201) << added->body;
    // Two of these tries in a row fall within one second unless each takes a second.
    httplib::Response refused;
    for (int i = 0; i < 10 && refused.status != 429; ++i) {
        const httplib::Result tried =
            client.Post("/api/login", R"({"name":"Ada","pin":"9999"})", "application/json");
        ASSERT_TRUE(tried);
        ASSERT_TRUE(tried->status == 401 || tried->status == 429) << tried->body;
        refused = *tried;
    }
    EXPECT_EQ(refused.status, 429) << refused.body;
    EXPECT_EQ(refused.get_header_value("Retry-After"), "1");
    EXPECT_EQ(refused.get_header_value("Content-Type"), "application/json");
}

TEST_F(ServeProcessTest, BodiesOverTheLimitAreRefusedWithJson) {
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);

    struct Case {
        std::size_t size;
        bool refused;
    };
    // Both sides of the limit: 65536 bytes must pass and 65537 must not. The third is far beyond
    // it, so the server may answer while most of the body is still on its way.
    const Case cases[] = {{64 * 1024, false}, {64 * 1024 + 1, true}, {1024 * 1024, true}};
    for (const Case& c : cases) {
        // A JSON body of exactly c.size bytes, so only its size can refuse it.
        const std::string head = R"({"name":")";
        const std::string tail = R"(","pin":""})";
        // head has 9 characters and tail 11, so a body of 65536 bytes takes a name of 65516.
        const std::string body = head + std::string(c.size - head.size() - tail.size(), 'x') + tail;
        const int fd = connectTo(lines.port);
        ASSERT_GE(fd, 0);
        sendAll(fd,
                "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                "Connection: close\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body);
        // The request asks for the connection to be closed, so this returns when the answer is
        // complete and not after the full 5 s.
        const std::string answer = receiveAll(fd, std::chrono::seconds(5));
        close(fd);
        const int status = statusOf(answer);
        if (c.refused) {
            EXPECT_EQ(status, 413) << c.size << ": " << answer.substr(0, 200);
            const std::string json = answer.substr(answer.find("\r\n\r\n") + 4);
            const nlohmann::json error = nlohmann::json::parse(json, nullptr, false);
            EXPECT_TRUE(error.is_object() && error.contains("error")) << c.size << ": " << json;
        } else {
            // The name is no pupil's, so another error is fine here. What counts is that the
            // server answered and did not blame the size.
            EXPECT_NE(status, 413) << c.size;
            EXPECT_NE(status, 0) << c.size << ": no answer";
        }
    }
}

TEST_F(ServeProcessTest, GarbageGetsAClientErrorAndTheNextClientAnAnswer) {
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);

    // The four NUL bytes are built by count because a string literal would end at the first of
    // them. Their Content-Length is right, so the body itself is what is wrong there.
    const std::string garbage[] = {
        "\x01\x02\xff garbage \xfe\r\n\r\n",
        "GET\r\n\r\n",
        "GET / HTTP/9.9 and more\r\n\r\n",
        "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n",
        "POST /api/login HTTP/1.1\r\nContent-Length: -5\r\n\r\n",
        "POST /api/login HTTP/1.1\r\nContent-Type: application/json\r\nContent-Length: 4\r\n\r\n" +
            std::string(4, '\0'),
    };
    for (const std::string& bytes : garbage) {
        const std::string shown = bytes.substr(0, 40);
        const int fd = connectTo(lines.port);
        ASSERT_GE(fd, 0);
        sendAll(fd, bytes);
        // 6 s is longer than the server's read timeout of 5 s, which leaves time for an answer
        // that comes when it gives up waiting.
        const std::string answer = receiveAll(fd, std::chrono::seconds(6), true);
        close(fd);
        const int status = statusOf(answer);
        // No answer at all counts as status 0 and fails here too.
        EXPECT_GE(status, 400) << shown << " gave: " << answer.substr(0, 80);
        EXPECT_LT(status, 500) << shown << " gave: " << answer.substr(0, 80);

        // A new connection each time, so it shows that the server still accepts clients and not
        // just that an old connection lives on.
        httplib::Client client("127.0.0.1", lines.port);
        const httplib::Result next = client.Get("/api/pupils");
        ASSERT_TRUE(next) << "no answer after " << shown;
        EXPECT_EQ(next->status, 200) << shown;
    }
}

TEST_F(ServeProcessTest, HalfRequestsHoldNobodyUpAndAreDroppedAfterTheReadTimeout) {
    const ScopedEnv readTimeout("UXA_READ_TIMEOUT", "2");
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);

    // A request line cut short, headers without their end, a body short of its length.
    const std::string halves[] = {
        "GET /api/pup",
        "GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\n",
        "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: 100\r\n\r\n{\"name\"",
    };
    std::vector<int> waiting;
    const auto sentAt = Clock::now();
    for (const std::string& half : halves) {
        waiting.push_back(connectTo(lines.port));
        ASSERT_GE(waiting.back(), 0);
        sendAll(waiting.back(), half);
    }

    httplib::Client client("127.0.0.1", lines.port);
    client.set_connection_timeout(PROMPTLY);
    client.set_read_timeout(PROMPTLY);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(promptlyInThree([&client] { return getsOk(client, "/api/pupils"); }), "")
            << "request " << i;
    }

    // The server gives up on each after its read timeout of 2 s (with a margin for a busy
    // machine): it answers 400 or closes the connection.
    const auto deadline = sentAt + std::chrono::seconds(5);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        pollfd ready{waiting[i], POLLIN, 0};
        bool givenUp = false;
        while (!givenUp && Clock::now() < deadline) givenUp = poll(&ready, 1, 100) > 0;
        EXPECT_TRUE(givenUp) << "half request " << i << " still waited on";
        close(waiting[i]);
    }
}

TEST_F(ServeProcessTest, AClassOfIdleConnectionsHoldsNobodyUp) {
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);

    // Thirty pages open, each after a whole request, keeping its connection for the next
    // answer while the child thinks, as a browser keeps it.
    std::vector<int> idle;
    for (int i = 0; i < 30; ++i) {
        idle.push_back(connectTo(lines.port));
        ASSERT_GE(idle.back(), 0);
        sendAll(idle.back(), "GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    httplib::Client client("127.0.0.1", lines.port);
    client.set_connection_timeout(PROMPTLY);
    client.set_read_timeout(PROMPTLY);
    EXPECT_EQ(promptlyInThree([&client] { return getsOk(client, "/api/pupils"); }), "");
    for (std::size_t i = 0; i < idle.size(); ++i) {
        const std::string answer = receiveAll(idle[i], std::chrono::seconds(2), true);
        EXPECT_EQ(statusOf(answer), 200) << "page " << i << " had no answer";
    }
    for (const int fd : idle) close(fd);
}

TEST_F(ServeProcessTest, AClassOpeningItsPagesAtOnceIsAnsweredPromptly) {
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);

    // Thirty browsers open the page in the same second, each on two connections: none may
    // be dropped while the server accepts the others, as a second try of a connection a
    // second after the first would show. The best of three bursts counts: a loaded machine
    // may slow one, a dropped connection slows each.
    constexpr int CONNECTIONS = 60;
    std::vector<long> slowest;  // of each burst, in ms
    while (slowest.size() < 3 && (slowest.empty() || slowest.back() >= 900)) {
        std::vector<int> status(CONNECTIONS, 0);
        std::vector<std::chrono::milliseconds> took(CONNECTIONS);
        std::atomic<int> ready{0};
        std::vector<std::thread> browsers;
        for (int i = 0; i < CONNECTIONS; ++i) {
            browsers.emplace_back([&, i] {
                ++ready;
                while (ready < CONNECTIONS) std::this_thread::yield();
                const auto began = Clock::now();
                const int fd = connectTo(lines.port);
                if (fd < 0) return;
                sendAll(fd,
                        "GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
                status[i] = statusOf(receiveAll(fd, std::chrono::seconds(10), true));
                took[i] =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began);
                close(fd);
            });
        }
        for (std::thread& browser : browsers) browser.join();
        for (int i = 0; i < CONNECTIONS; ++i) {
            EXPECT_EQ(status[i], 200) << "burst " << slowest.size() << ", connection " << i;
        }
        slowest.push_back(std::max_element(took.begin(), took.end())->count());
    }
    std::string each;
    for (const long ms : slowest) each += " " + std::to_string(ms) + " ms";
    EXPECT_LT(*std::min_element(slowest.begin(), slowest.end()), 900)
        << "a connection of each burst waited for a second try; the slowest:" << each;
}

TEST_F(ServeProcessTest, ASignalToStopEndsTheServerWithStatusZero) {
    // The second round starts on the folder the first server left behind, so it also covers a
    // start after a clean stop.
    for (const int signal : {SIGTERM, SIGINT}) {
        Served server({serveArg(dir), LOOPBACK_ANY_PORT});
        ASSERT_NE(readStartLines(server).port, 0);
        // A server that did not handle the signal would give 128 + 15 = 143 for SIGTERM or 130 for
        // SIGINT.
        EXPECT_EQ(server.stop(signal), 0) << strsignal(signal) << ": " << server.err();
        EXPECT_EQ(server.err(), "") << strsignal(signal);
    }
}

TEST_F(ServeProcessTest, WhatCannotBeServedExitsWithOneLine) {
    // A port already taken by someone else.
    const int taken = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in address is 0, so the system picks one and getsockname tells which. The socket
    // stays open until the end of the test, or the port would be free again.
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    ASSERT_EQ(getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string takenPort = std::to_string(ntohs(address.sin_port));

    writeFile(tmp.file("plain-file"), "not a folder\n");
    writeFile(tmp.file("cert.pem"), "");
    // Bad usage says so in its line, then points to --help, as every usage error does.
    struct Case {
        std::vector<std::string> args;
        int status;
        bool oneLine;
    };
    // A port in use is status 2, and a folder that can't be made because its parent is a plain
    // file is status 1. A certificate without its key, or a key without its certificate, is bad
    // usage whatever the file holds.
    const Case cases[] = {
        {{serveArg(dir), "--listen=127.0.0.1:" + takenPort}, 2, true},
        {{serveArg(tmp.file("plain-file") + "/class"), LOOPBACK_ANY_PORT}, 1, true},
        {{serveArg(dir), LOOPBACK_ANY_PORT, "--tls-cert=" + tmp.file("cert.pem")}, 2, false},
        {{serveArg(dir), LOOPBACK_ANY_PORT, "--tls-key=" + tmp.file("cert.pem")}, 2, false},
    };
    for (const Case& c : cases) {
        Served server(c.args);
        // Returns when the server exits and its output closes, empty if it printed nothing. The
        // scratch file is read after wait(), when the message is complete.
        const std::string out = server.line();
        std::string what;
        for (const std::string& arg : c.args) what += arg + " ";
        EXPECT_EQ(server.wait(), c.status) << what;
        EXPECT_EQ(out, "") << what;
        const std::string err = server.err();
        EXPECT_EQ(err.rfind("uxa: ", 0), 0u) << what << ": " << err;
        if (c.oneLine) {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << what << err;
        }
    }
    close(taken);
}

TEST_F(ServeProcessTest, AnAddressBeyondLoopbackWithoutTlsWarnsThatTrafficIsPlain) {
    Served server({serveArg(dir), "--listen=0.0.0.0:0"});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    EXPECT_EQ(lines.address, "0.0.0.0");
    httplib::Client client("127.0.0.1", lines.port);
    ASSERT_TRUE(client.Get("/api/pupils"));
    EXPECT_EQ(server.stop(SIGTERM), 0);
    const std::string err = server.err();
    EXPECT_EQ(err.rfind("uxa: ", 0), 0u) << err;
    EXPECT_NE(err.find("plain"), std::string::npos) << err;
}

TEST_F(ServeProcessTest, WhatTheClassFolderSetsRightOrRefusesIsWarnedOnStandardError) {
    std::filesystem::create_directories(dir);
    writeFile(dir + "/class.csv", "name,pin,id\nAda,,1\n\u0410da,,2\n");
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    httplib::Client client("127.0.0.1", lines.port);
    // A line changed by hand while serving, refused: the teacher's change names it too.
    writeFile(dir + "/class.csv.edited", "name,pin,id\nAda,,1\n\u0410da,,2\nBo,12,\n");
    std::filesystem::rename(dir + "/class.csv.edited", dir + "/class.csv");
    const httplib::Result added = client.Post("/api/pupils", bearer(lines.token),
                                              R"({"name":"Cy","pin":""})", "application/json");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 500);
    EXPECT_NE(added->body.find("class.csv:4: a PIN is empty or 4 digits"), std::string::npos)
        << added->body;
    EXPECT_EQ(server.stop(SIGTERM), 0);
    EXPECT_EQ(server.err(), "uxa: warning: " + dir +
                                "/class.csv:3: \u0410da looks like Ada on line 2\n" +
                                "uxa: warning: " + dir +
                                "/class.csv:4: a PIN is empty or 4 digits (the class "
                                "stays as it was until " +
                                dir + "/class.csv is put right)\n");
}

TEST_F(ServeProcessTest, TlsServesHttpsWithASecureCookie) {
    const std::string cert = tmp.file("cert.pem");
    const std::string key = tmp.file("key.pem");
    // Needs the openssl command on the machine. -nodes leaves the key without a passphrase, so the
    // server can load it with nobody there to type one.
    const std::string made =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=localhost -days 1 "
        "-keyout " +
        key + " -out " + cert + " 2>/dev/null";
    ASSERT_EQ(std::system(made.c_str()), 0) << made;

    Served server({serveArg(dir), LOOPBACK_ANY_PORT, "--tls-cert=" + cert, "--tls-key=" + key});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    EXPECT_EQ(lines.scheme, "https");
    EXPECT_EQ(server.err(), "") << "loopback under TLS needs no warning";

    httplib::SSLClient client("127.0.0.1", lines.port);
    client.enable_server_certificate_verification(false);
    const httplib::Result added = client.Post("/api/pupils", bearer(lines.token),
                                              R"({"name":"Ada","pin":""})", "application/json");
    ASSERT_TRUE(added) << httplib::to_string(added.error());
    EXPECT_EQ(added->status, 201);
    const httplib::Result login =
        client.Post("/api/login", R"({"name":"Ada","pin":""})", "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    const std::string cookie = login->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("; Secure"), std::string::npos) << cookie;
    EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos) << cookie;

    // Plain HTTP to the TLS port is no request: the server goes on serving.
    httplib::Client plain("127.0.0.1", lines.port);
    const httplib::Result refused = plain.Get("/api/pupils");
    // Either outcome will do: a connection that breaks or an HTTP error. The request over TLS
    // after it is the real check.
    EXPECT_TRUE(!refused || refused->status >= 400);
    ASSERT_TRUE(client.Get("/api/pupils"));
    EXPECT_EQ(server.stop(SIGTERM), 0);
}

TEST_F(ServeProcessTest, ThirtyPupilsAtOnceLoseNothingAndMixNothingUp) {
    constexpr int PUPILS = 30;
    constexpr int ANSWERS = 40;
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    httplib::Client teacher("127.0.0.1", lines.port);
    addPupils(teacher, lines.token, PUPILS);

    // Must not change size while the threads run, since each holds a reference to its element.
    std::vector<Practice> runs(PUPILS);
    // Nothing sets it, so each run ends after its 40 answers or at a failure.
    const std::atomic<bool> never{false};
    std::vector<std::thread> pupils;
    for (int i = 0; i < PUPILS; ++i) {
        // std::thread copies its arguments, and a Practice can't be copied because of its atomics,
        // hence std::ref.
        pupils.emplace_back(practise, lines.port, i + 1, ANSWERS, std::ref(runs[i]),
                            std::cref(never));
    }
    for (std::thread& pupil : pupils) pupil.join();

    for (int i = 0; i < PUPILS; ++i) {
        const std::string name = "P" + std::to_string(i + 1);
        EXPECT_EQ(runs[i].failure, "") << name;
        EXPECT_EQ(runs[i].acknowledged, ANSWERS) << name;
        const httplib::Result record =
            teacher.Get(("/api/record?name=" + name).c_str(), bearer(lines.token));
        ASSERT_TRUE(record) << name;
        ASSERT_EQ(record->status, 200) << name;
        std::vector<std::string> given;
        const std::vector<std::string> answers = recordLines(record->body, given);
        EXPECT_EQ(answers.size(), static_cast<std::size_t>(ANSWERS)) << name;
        // Compares in order as well. The wrong answers carry the pupil's number, such as 700004
        // for P7, so one that lands in another's record is noticed even where the right answers
        // happen to agree.
        EXPECT_EQ(given, runs[i].sent) << name << ": the record holds other answers";
    }
    EXPECT_EQ(server.stop(SIGTERM), 0) << server.err();
}

TEST_F(ServeProcessTest, KilledUnderLoadTheRecordsHoldEveryAcknowledgedAnswerWhole) {
    constexpr int PUPILS = 10;
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    {
        httplib::Client teacher("127.0.0.1", lines.port);
        addPupils(teacher, lines.token, PUPILS);
    }

    std::vector<Practice> runs(PUPILS);
    std::atomic<bool> stop{false};
    std::vector<std::thread> pupils;
    for (int i = 0; i < PUPILS; ++i) {
        // A count meant to be out of reach: the pupils end when the server dies or when stop is
        // set.
        pupils.emplace_back(practise, lines.port, i + 1, 1000000, std::ref(runs[i]),
                            std::cref(stop));
    }
    // Kill once every pupil is well under way, in the midst of their answers.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // Waits until every pupil has 20 answers acknowledged. One whose run has ended early doesn't
    // hold the others up, and the checks below deal with it.
    while (Clock::now() < deadline &&
           std::any_of(runs.begin(), runs.end(),
                       [](const Practice& run) { return run.answered < 20 && !run.done; })) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // SIGKILL can't be caught, so the server gets no chance to write anything on its way out: what
    // is in the files was there before. 128 + 9 is 137.
    EXPECT_EQ(server.stop(SIGKILL), 128 + SIGKILL);
    // Set after the kill and not before, or the pupils might have stopped typing when it falls.
    stop = true;
    for (std::thread& pupil : pupils) pupil.join();

    const std::map<std::string, std::string> paths = recordPaths(dir);
    for (int i = 0; i < PUPILS; ++i) {
        const std::string name = "P" + std::to_string(i + 1);
        EXPECT_GT(runs[i].acknowledged, 0) << name << ": " << runs[i].failure;
        const auto path = paths.find(name);
        ASSERT_NE(path, paths.end()) << name << " has no record in the index";
        std::vector<std::string> given;
        // Read from the disk, as no server is left to ask. recordLines also fails on a line that
        // was cut off half-way.
        const std::vector<std::string> answers = recordLines(readFile(path->second), given);
        const std::size_t acknowledged = static_cast<std::size_t>(runs[i].acknowledged);
        // Every acknowledged answer, and at most the one in flight besides.
        EXPECT_GE(answers.size(), acknowledged) << name;
        // A pupil waits for each reply before typing the next answer, so one answer at most can be
        // written but not acknowledged: with 25 acknowledged the record has 25 or 26 lines.
        EXPECT_LE(answers.size(), acknowledged + 1) << name;
        // The last answer sent may or may not have reached the record. With 26 sent and 25
        // recorded the first 25 are compared, and the checks above have already settled the
        // number.
        const std::size_t kept = std::min(given.size(), runs[i].sent.size());
        EXPECT_EQ(std::vector<std::string>(given.begin(), given.begin() + kept),
                  std::vector<std::string>(runs[i].sent.begin(), runs[i].sent.begin() + kept))
            << name;
    }
}

TEST_F(ServeProcessTest, ASecondServerOnThePortOrTheFolderExitsWithOneLine) {
    Served first({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(first);
    ASSERT_NE(lines.port, 0);
    const std::string onPort = "--listen=127.0.0.1:" + std::to_string(lines.port);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::string inUse = "uxa: " + dir + ": in use by another uxa --serve\n";
    const Case cases[] = {
        {{serveArg(tmp.file("other")), onPort},
         2,
         "uxa: 127.0.0.1:" + std::to_string(lines.port) +
             ": can't listen there: Address already in use\n"},
        {{serveArg(dir), LOOPBACK_ANY_PORT}, 1, inUse},
        {{serveArg(dir), onPort}, 1, inUse},
    };
    for (const Case& c : cases) {
        Served second(c.args);
        const std::string out = second.line();
        EXPECT_EQ(second.wait(), c.status) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(out, "") << c.args[0] << " " << c.args[1];
        EXPECT_EQ(second.err(), c.err) << c.args[0] << " " << c.args[1];
    }

    // The first still serves the whole port, and lets go of folder and port when killed.
    httplib::Client client("127.0.0.1", lines.port);
    for (int i = 0; i < 10; ++i) {
        const httplib::Result reply = client.Get("/api/pupils");
        ASSERT_TRUE(reply) << i;
        EXPECT_EQ(reply->status, 200) << i;
    }
    EXPECT_EQ(first.stop(SIGKILL), 128 + SIGKILL);
    Served again({serveArg(dir), onPort});
    const StartLines relit = readStartLines(again);
    EXPECT_EQ(relit.port, lines.port) << again.err();
    EXPECT_EQ(relit.token, lines.token);
    EXPECT_EQ(again.stop(SIGTERM), 0) << again.err();
}

TEST_F(ServeProcessTest, PipelinedRequestsAreEachAnsweredInTheirOrder) {
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    {
        httplib::Client teacher("127.0.0.1", lines.port);
        addPupils(teacher, lines.token, 1);
    }

    const std::string pupils = "GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string missing = "GET /api/no-such-thing HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string login = R"({"name":"P1","pin":""})";
    const std::string signIn =
        "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: " +
        std::to_string(login.size()) + "\r\n\r\n" + login;
    const std::string unreadable =
        "POST /api/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: 1\r\n\r\n{";
    std::string tenPupils;
    for (int i = 0; i < 10; ++i) tenPupils += pupils;
    // Each answer by its status and a member its JSON body must have.
    using Answer = std::pair<int, std::string>;
    const Answer list{200, "pupils"};
    const Answer none{404, "error"};
    struct Case {
        const char* what;
        std::string bytes;  // sent in one write
        std::vector<Answer> answers;
    };
    const Case cases[] = {
        {"two reads", pupils + missing, {list, none}},
        {"a read after a missing path", missing + pupils, {none, list}},
        {"a body, then a read", signIn + pupils, {{200, "name"}, list}},
        {"a bad body between two", missing + unreadable + pupils, {none, {400, "error"}, list}},
        {"ten at once", tenPupils, std::vector<Answer>(10, list)},
    };
    for (const Case& c : cases) {
        const int fd = connectTo(lines.port);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(c.bytes.size()))
            << c.what;
        std::string got;
        std::vector<std::pair<int, std::string>> read;
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (read.size() < c.answers.size() && Clock::now() < deadline) {
            got += receiveAll(fd, std::chrono::milliseconds(50));
            read = answersIn(got);
        }
        close(fd);
        std::vector<Answer> answers;
        for (const auto& [status, body] : read) {
            const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
            std::string member;
            for (const char* key : {"pupils", "name", "error"}) {
                if (json.is_object() && json.contains(key)) member = key;
            }
            answers.emplace_back(status, member);
        }
        EXPECT_EQ(answers, c.answers) << c.what << ": " << got.substr(0, 400);
    }
}

TEST_F(ServeProcessTest, AHeadSentAByteAtATimeIsCutOffAtTheReadTimeoutFromItsFirstByte) {
    const ScopedEnv readTimeout("UXA_READ_TIMEOUT", "1");
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);

    // Each byte comes well within any wait for the next one; the whole head never does.
    const std::string head =
        "GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(200, 'a');
    const int fd = connectTo(lines.port);
    ASSERT_GE(fd, 0);
    const auto first = Clock::now();
    bool cut = false;
    for (std::size_t at = 0;
         at < head.size() && !cut && Clock::now() - first < std::chrono::seconds(10); ++at) {
        if (send(fd, &head[at], 1, MSG_NOSIGNAL) != 1) break;
        cut = closedBy(fd, std::chrono::milliseconds(250));
    }
    cut = cut || closedBy(fd, std::chrono::milliseconds(250));
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - first);
    close(fd);
    EXPECT_TRUE(cut) << "still read after " << after.count() << " ms";
    EXPECT_GE(after.count(), 900) << "cut off before the read timeout";
    EXPECT_LT(after.count(), 2500) << "cut off long after the read timeout";
}

TEST_F(ServeProcessTest, ConnectionsAreCappedInAllAndFromEachAddressOnFewThreads) {
    // The server keeps a quarter of its descriptors for its files; this test needs one
    // for each connection it holds.
    const std::size_t descriptors = openableDescriptors();
    const std::size_t cap = std::min<std::size_t>(10000, descriptors / 4 * 3);
    ASSERT_GT(descriptors, cap + 200) << "too few file descriptors for the test";
    constexpr std::size_t PER_ADDRESS = 2000;
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);

    // A connection the server must close at once, unanswered.
    const auto refused = [&lines](const std::string& from) {
        const int fd = connectFrom(from, lines.port);
        if (fd < 0) return true;  // not even taken
        sendAll(fd, "GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        std::string answer;
        const bool closed = closedBy(fd, std::chrono::seconds(2), &answer);
        close(fd);
        return closed && answer.empty();
    };
    const auto answered = [&lines](const std::string& from) {
        const int fd = connectFrom(from, lines.port);
        if (fd < 0) return false;
        sendAll(fd, "GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        const int status = statusOf(receiveAll(fd, std::chrono::seconds(2), true));
        close(fd);
        return status == 200;
    };
    // The connections are held without a request, so all of this is done well within
    // the 5 s a connection may wait for its first byte.
    std::vector<int> held;
    const auto hold = [&](const std::string& from, std::size_t count) {
        for (std::size_t i = 0; i < count && held.size() < cap; ++i) {
            const int fd = connectFrom(from, lines.port);
            if (fd < 0) return;
            held.push_back(fd);
        }
    };
    hold("127.0.0.1", PER_ADDRESS);
    ASSERT_EQ(held.size(), std::min(cap, PER_ADDRESS));
    if (cap > PER_ADDRESS) {
        EXPECT_TRUE(refused("127.0.0.1")) << "one address's connection past its cap";
        EXPECT_TRUE(answered("127.0.0.2")) << "another address's, beside a full one";
    }
    for (int address = 2; held.size() < cap; ++address) {
        hold("127.0.0." + std::to_string(address), PER_ADDRESS);
    }
    ASSERT_EQ(held.size(), cap);
    EXPECT_TRUE(refused("127.0.0.250")) << "a new address's connection past the cap in all";

    // However many connections are open, the server's threads stay few.
    const int threads = threadsOf(server.pid());
    const int most = 2 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) + 4;
    EXPECT_GT(threads, 1);
    EXPECT_LE(threads, most) << cap << " connections open";

    // A place given up is taken again.
    close(held.back());
    held.pop_back();
    bool again = false;
    for (int i = 0; i < 20 && !again; ++i) again = answered("127.0.0.251");
    EXPECT_TRUE(again) << "no connection taken after one closed";
    for (const int fd : held) close(fd);
}

TEST_F(ServeProcessTest, AStopClosesWaitingConnectionsAtOnceAndEndsWithinTheReadTimeout) {
    const ScopedEnv readTimeout("UXA_READ_TIMEOUT", "3");
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);

    const std::string request = "GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const std::string headHalf = request.substr(0, 20);
    std::vector<int> kept;   // answered once, waiting for the next request
    std::vector<int> fresh;  // nothing sent yet
    std::vector<int> slow;   // half a head sent
    for (int i = 0; i < 20; ++i) {
        kept.push_back(connectTo(lines.port));
        sendAll(kept.back(), request);
        ASSERT_EQ(statusOf(receiveAll(kept.back(), std::chrono::seconds(2), true)), 200) << i;
        fresh.push_back(connectTo(lines.port));
        slow.push_back(connectTo(lines.port));
        sendAll(slow.back(), headHalf);
    }
    const int finishing = slow.back();  // sends the rest of its request after the stop
    slow.pop_back();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const auto stopped = Clock::now();
    kill(server.pid(), SIGTERM);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_TRUE(closedBy(kept[i], std::chrono::seconds(2))) << "kept-alive connection " << i;
        EXPECT_TRUE(closedBy(fresh[i], std::chrono::seconds(2))) << "fresh connection " << i;
    }
    // A request under way at the stop is answered, on a connection that then closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sendAll(finishing, request.substr(headHalf.size()));
    std::string answer;
    EXPECT_TRUE(closedBy(finishing, std::chrono::seconds(3), &answer));
    EXPECT_EQ(statusOf(answer), 200) << answer.substr(0, 200);
    EXPECT_NE(answer.find("\r\nConnection: close\r\n"), std::string::npos) << answer.substr(0, 300);

    EXPECT_EQ(server.wait(), 0) << server.err();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopped);
    EXPECT_LT(took.count(), 4500) << "the stop waited past the read timeout";
    EXPECT_EQ(server.err(), "");
    for (std::size_t i = 0; i < slow.size(); ++i) {
        EXPECT_TRUE(closedBy(slow[i], std::chrono::milliseconds(100))) << "half request " << i;
    }
    for (const std::vector<int>* fds : {&kept, &fresh, &slow}) {
        for (const int fd : *fds) close(fd);
    }
    close(finishing);
}

TEST_F(ServeProcessTest, AStopEndsWithinTheReadTimeoutWhateverTheRequestsUnderWayWaitOn) {
    const ScopedEnv readTimeout("UXA_READ_TIMEOUT", "2");
    Served server({serveArg(dir), LOOPBACK_ANY_PORT});
    const StartLines lines = readStartLines(server);
    ASSERT_NE(lines.port, 0);
    httplib::Client client("127.0.0.1", lines.port);
    addPupils(client, lines.token, 1);
    const std::string cookie = signIn(client, "P1");
    ASSERT_NE(cookie, "");
    const httplib::Headers session = {{"Cookie", cookie}};
    const httplib::Result started = client.Post("/api/practice", session, "{}", "application/json");
    ASSERT_TRUE(started);
    ASSERT_EQ(started->status, 200) << started->body;
    const std::string record = recordPaths(dir)["P1"];
    const std::string before = readFile(record);

    // Another program holds the record's lock: each start of the pupil's practice waits
    // for it in turn, on the pupil's lock, for as long as a record waits for a lock.
    const int held = open(record.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(held, F_OFD_SETLK, &lock), 0) << std::strerror(errno);
    const std::string start =
        "POST /api/practice HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + cookie +
        "\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
    std::vector<int> waiting;
    for (int i = 0; i < 6; ++i) {
        waiting.push_back(connectTo(lines.port));
        ASSERT_GE(waiting.back(), 0);
        sendAll(waiting.back(), start);
    }
    // And a client holds a request half sent.
    const int half = connectTo(lines.port);
    ASSERT_GE(half, 0);
    sendAll(half, start.substr(0, start.size() / 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const auto stopped = Clock::now();
    kill(server.pid(), SIGTERM);
    EXPECT_EQ(server.wait(), 0) << server.err();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopped);
    // The starts would hold it for 18 s, each waiting 3 s for the lock in turn.
    EXPECT_LT(took.count(), 3500) << "the stop waited past the read timeout";
    EXPECT_EQ(server.err(), "");
    EXPECT_EQ(readFile(record), before) << "a start cut off wrote to the record";
    EXPECT_TRUE(closedBy(half, std::chrono::milliseconds(100)));
    for (const int fd : waiting) close(fd);
    close(half);
    close(held);
}

}  // namespace
