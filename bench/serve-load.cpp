// Pupils practising at once at a served class over loopback, each answering as fast as
// the server replies and fetching the style sheet after each answer on the same
// connection, so that an answer's round trip stands beside a static asset's in one run.
// Prints the answers per second, the median and 99th percentile round trip of each,
// the ratio of the medians (goal: at most 3), the server's peak memory and whether every
// answer is in its pupil's record. Exits 1 when an answer failed or a record lacks one.
// With SLOW, that many connections from 127.0.0.2 and up each send a byte of a request's
// head every 2 s while the pupils answer (goal: answer p99 under 50 ms), and are opened
// again when the server cuts them off.
//   serve-load PORT TOKEN SERVER_PID [PUPILS [ANSWERS [SLOW]]]   (defaults 30, 100, 0;
//   the pupils P1 to PUPILS must be in the class, without PINs; bench/serve-load.sh sets
//   it up)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WebPupil.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t microsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

// What one pupil measured.
struct PupilRun {
    std::vector<std::int64_t> answerMicros;
    std::vector<std::int64_t> assetMicros;
    int acknowledged = 0;
    std::string failure;
};

// Lets the pupils start answering together, once all have signed in.
class StartLine {
  public:
    explicit StartLine(int pupils) : waiting_(pupils) {}
    void arriveAndWait() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (--waiting_ == 0) changed_.notify_all();
        changed_.wait(lock, [this] { return waiting_ == 0; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_;
};

// Practises answers as P<pupil>: right, but for every tenth (a number no fact has),
// after which the `Remember:` line's answer is typed. A GET of the style sheet follows
// each answer.
void practise(int port, int pupil, int answers, StartLine& start, PupilRun& run) {
    WebPupil child("127.0.0.1", port, "P" + std::to_string(pupil));
    const bool started = child.start();
    // Lets go of the connection while the others sign in: the wait here is the bench's
    // own, and an idle connection would hold one of the server's threads meanwhile.
    child.client().stop();
    start.arriveAndWait();
    for (int index = 0; started && index < answers; ++index) {
        const std::string typed = index % 10 == 9 && !child.remembering()
                                      ? std::to_string(1000 + index)
                                      : child.expected();
        Clock::time_point asked = Clock::now();
        if (!child.answer(typed)) break;
        run.answerMicros.push_back(microsSince(asked));
        asked = Clock::now();
        const httplib::Result asset = child.client().Get("/app.css");
        if (!asset || asset->status != 200) {
            run.failure = "P" + std::to_string(pupil) + ": GET /app.css failed";
            break;
        }
        run.assetMicros.push_back(microsSince(asked));
    }
    run.acknowledged = child.acknowledged();
    if (run.failure.empty()) run.failure = child.failure();
}

// Connections from 127.0.0.2 and up, one address each, that each send one byte of a
// request's head every 2 s, as a client too slow or too spiteful to finish one would. One
// the server cuts off is opened again at once, so that the count stays up; the sends of
// the connections are spread over the 2 s.
class SlowClients {
  public:
    SlowClients(int port, int count) : port_(port), count_(count) {
        if (count_ > 0) thread_ = std::thread([this] { run(); });
    }
    ~SlowClients() { stop(); }
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;

    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Whether every connection has been opened once and sent its first byte.
    bool ready() const { return ready_; }
    long cutOff() const { return cutOff_; }
    long unopened() const { return unopened_; }

  private:
    struct Slow {
        int fd = -1;
        std::size_t sent = 0;
        Clock::time_point due;
    };

    int open(int index) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(0x7f000002u + static_cast<std::uint32_t>(index));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port_));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval limit{2, 0};
        if (fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0 &&
            bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
            connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
            return fd;
        }
        if (fd >= 0) close(fd);
        ++unopened_;
        return -1;
    }

    void run() {
        static const std::string HEAD =
            "GET /api/pupils HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(4096, 'a');
        constexpr auto EVERY = std::chrono::seconds(2);
        std::vector<Slow> slow(static_cast<std::size_t>(count_));
        const Clock::time_point began = Clock::now();
        for (std::size_t i = 0; i < slow.size(); ++i) {
            slow[i].due = began + EVERY * static_cast<long>(i) / count_;
        }
        std::vector<pollfd> watched(slow.size());
        std::size_t firstSends = 0;
        while (!stop_) {
            const Clock::time_point now = Clock::now();
            for (std::size_t i = 0; i < slow.size(); ++i) {
                Slow& one = slow[i];
                if (one.fd < 0) {
                    one.fd = open(static_cast<int>(i));
                    one.sent = 0;
                }
                if (one.fd >= 0 && now >= one.due) {
                    const char byte = HEAD[one.sent % HEAD.size()];
                    if (send(one.fd, &byte, 1, MSG_NOSIGNAL) == 1 && one.sent++ == 0 &&
                        ++firstSends == slow.size()) {
                        ready_ = true;
                    }
                    one.due += EVERY;
                }
                watched[i] = {one.fd, POLLIN, 0};
            }
            if (poll(watched.data(), watched.size(), 10) <= 0) continue;
            for (std::size_t i = 0; i < slow.size(); ++i) {
                if (watched[i].fd < 0 || watched[i].revents == 0) continue;
                char block[4096];
                if (recv(watched[i].fd, block, sizeof block, 0) > 0) continue;  // a refusal
                close(slow[i].fd);
                slow[i].fd = -1;
                ++cutOff_;
            }
        }
        for (Slow& one : slow) {
            if (one.fd >= 0) close(one.fd);
        }
        ready_ = true;
    }

    const int port_;
    const int count_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ready_{false};
    std::atomic<long> cutOff_{0};
    std::atomic<long> unopened_{0};
    std::thread thread_;
};

// The value at the given percentile by the nearest rank; sorts values.
std::int64_t percentile(std::vector<std::int64_t>& values, int percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t rank = (values.size() * static_cast<std::size_t>(percent) + 99) / 100;
    return values[std::max<std::size_t>(rank, 1) - 1];
}

// Microseconds as milliseconds with three decimals.
std::string millis(std::int64_t micros) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(micros / 1000),
                  static_cast<long long>(micros % 1000));
    return text;
}

// The line "VmHWM: ... kB" of the process's status, or a note that it is gone.
std::string peakMemory(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            line.erase(0, line.find_first_not_of(" \t", 6));
            return line;
        }
    }
    return "unknown (no /proc/" + pid + "/status)";
}

// The lines after the header of P<pupil>'s record, as the teacher downloads it; -1 when
// it can't be had.
long recordLines(httplib::Client& teacher, const std::string& token, int pupil) {
    const httplib::Result record =
        teacher.Get(("/api/record?name=P" + std::to_string(pupil)).c_str(),
                    httplib::Headers{{"Authorization", "Bearer " + token}});
    if (!record || record->status != 200) return -1;
    return static_cast<long>(std::count(record->body.begin(), record->body.end(), '\n')) - 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 7) {
        std::fprintf(stderr, "usage: serve-load PORT TOKEN SERVER_PID [PUPILS [ANSWERS [SLOW]]]\n");
        return 2;
    }
    const int port = std::stoi(argv[1]);
    const std::string token = argv[2];
    const std::string pid = argv[3];
    const int pupils = argc > 4 ? std::stoi(argv[4]) : 30;
    const int answers = argc > 5 ? std::stoi(argv[5]) : 100;
    const int slowCount = argc > 6 ? std::stoi(argv[6]) : 0;

    // A descriptor for each slow connection and each pupil's, beside the usual ones.
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0) {
        descriptors.rlim_cur = descriptors.rlim_max;
        setrlimit(RLIMIT_NOFILE, &descriptors);
    }
    SlowClients slow(port, slowCount);
    const Clock::time_point slowBegan = Clock::now();
    while (slowCount > 0 && !slow.ready() && Clock::now() - slowBegan < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    std::vector<PupilRun> runs(static_cast<std::size_t>(pupils));
    StartLine start(pupils + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < pupils; ++i) {
        threads.emplace_back(practise, port, i + 1, answers, std::ref(start),
                             std::ref(runs[static_cast<std::size_t>(i)]));
    }
    start.arriveAndWait();
    const Clock::time_point began = Clock::now();
    for (std::thread& thread : threads) thread.join();
    const std::int64_t wallMicros = microsSince(began);
    slow.stop();

    std::vector<std::int64_t> answerMicros;
    std::vector<std::int64_t> assetMicros;
    long acknowledged = 0;
    bool whole = true;
    for (const PupilRun& run : runs) {
        answerMicros.insert(answerMicros.end(), run.answerMicros.begin(), run.answerMicros.end());
        assetMicros.insert(assetMicros.end(), run.assetMicros.begin(), run.assetMicros.end());
        acknowledged += run.acknowledged;
        if (!run.failure.empty()) {
            std::fprintf(stderr, "serve-load: %s\n", run.failure.c_str());
            whole = false;
        }
    }

    // Read before the records are fetched, while the server holds what the load made it hold.
    const std::string peak = peakMemory(pid);
    httplib::Client teacher("127.0.0.1", port);
    long recorded = 0;
    int recordsShort = 0;
    for (int i = 0; i < pupils; ++i) {
        const long lines = recordLines(teacher, token, i + 1);
        recorded += std::max(lines, 0L);
        if (lines != runs[static_cast<std::size_t>(i)].acknowledged) ++recordsShort;
    }

    const std::int64_t answerMedian = percentile(answerMicros, 50);
    const std::int64_t assetMedian = percentile(assetMicros, 50);
    const std::int64_t ratioHundredths = assetMedian > 0 ? answerMedian * 100 / assetMedian : 0;
    const long perSecond =
        wallMicros > 0 ? static_cast<long>(acknowledged * 1000000 / wallMicros) : 0;
    std::printf("pupils at once:        %d, %d answers each, a GET /app.css after each answer\n",
                pupils, answers);
    std::printf("answers acknowledged:  %ld in %s ms: %ld answers per second\n", acknowledged,
                millis(wallMicros).c_str(), perSecond);
    std::printf("answer round trip:     median %s ms, 99th percentile %s ms (%zu answers)\n",
                millis(answerMedian).c_str(), millis(percentile(answerMicros, 99)).c_str(),
                answerMicros.size());
    std::printf("GET /app.css:          median %s ms, 99th percentile %s ms (%zu requests)\n",
                millis(assetMedian).c_str(), millis(percentile(assetMicros, 99)).c_str(),
                assetMicros.size());
    std::printf("median ratio:          %lld.%02lld (goal: at most 3) %s\n",
                static_cast<long long>(ratioHundredths / 100),
                static_cast<long long>(ratioHundredths % 100),
                ratioHundredths <= 300 ? "met" : "NOT MET");
    if (slowCount > 0) {
        const std::int64_t p99 = percentile(answerMicros, 99);
        const bool met = !answerMicros.empty() && p99 < 50000;
        std::printf(
            "slow connections:      %d from 127.0.0.2 up, a byte every 2 s: %ld cut off "
            "by the server, %ld not opened; answer p99 %s ms (goal: under 50 ms) %s\n",
            slowCount, slow.cutOff(), slow.unopened(), millis(p99).c_str(),
            met ? "met" : "NOT MET");
    }
    std::printf("server peak memory:    %s (VmHWM)\n", peak.c_str());
    std::printf("answers in records:    %ld of %ld acknowledged; %d records differ %s\n", recorded,
                acknowledged, recordsShort, recordsShort == 0 ? "(none lost)" : "(LOST OR EXTRA)");
    return whole && recordsShort == 0 && acknowledged == static_cast<long>(pupils) * answers ? 0
                                                                                             : 1;
}
