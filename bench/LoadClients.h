// The clients of the load bench: pupils who sign in and answer, a probe that fetches a
// static file beside them, and slow connections that never finish a request.
#ifndef UXA_LOAD_CLIENTS_H
#define UXA_LOAD_CLIENTS_H

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ServedClass.h"
#include "WebPupil.h"

namespace serveload {

// The pause between two static GETs of the probe beside a load: uniform in 5 to 15 ms, so
// that the GETs keep no step with any timer of the server's.
constexpr Micros PROBE_PAUSE_LEAST = 5000;
constexpr Micros PROBE_PAUSE_MOST = 15000;
// The static file the probe fetches.
const char* const STATIC_PATH = "/app.css";

// Lets threads go on together once all have arrived.
class StartLine {
  public:
    explicit StartLine(int threads) : waiting_(threads) {}
    // Waits for the others; the time the last of them arrived.
    Clock::time_point arriveAndWait() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (--waiting_ == 0) {
            released_ = Clock::now();
            changed_.notify_all();
        }
        changed_.wait(lock, [this] { return waiting_ == 0; });
        return released_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_;
    Clock::time_point released_;
};

// Runs job(0) to job(count - 1) on threads of their own and waits for all of them.
inline void onThreads(int count, const std::function<void(int)>& job) {
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) threads.emplace_back(job, i);
    for (std::thread& thread : threads) thread.join();
}

// One request's round trip and when it was sent.
struct Sample {
    Clock::time_point sent;
    Micros micros;
};

// The round trips of the samples under way at some time from from to to.
inline std::vector<Micros> microsOf(const std::vector<Sample>& samples, Clock::time_point from,
                                    Clock::time_point to) {
    std::vector<Micros> micros;
    for (const Sample& sample : samples) {
        const Clock::time_point replied = sample.sent + std::chrono::microseconds(sample.micros);
        if (sample.sent <= to && replied >= from) micros.push_back(sample.micros);
    }
    return micros;
}

inline std::vector<Micros> microsOf(const std::vector<Sample>& samples) {
    return microsOf(samples, Clock::time_point::min(), Clock::time_point::max());
}

// The static file fetched after each pause of 5 to 15 ms on a keep-alive connection of its
// own while a load runs, timed from its sending, so that the server's own pace stands
// beside the load's.
class StaticProbe {
  public:
    static constexpr unsigned PROBE_SEED = 7;

    explicit StaticProbe(int port) : client_("127.0.0.1", port) {
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        client_.set_read_timeout(REPLY_WAIT_SECONDS, 0);
        thread_ = std::thread([this] { run(); });
    }
    StaticProbe(const StaticProbe&) = delete;
    StaticProbe& operator=(const StaticProbe&) = delete;
    ~StaticProbe() { stop(); }

    // Ends the probe; a GET under way is cut off and not counted.
    void stop() {
        if (!thread_.joinable()) return;
        over_ = true;
        client_.stop();
        thread_.join();
    }
    const std::vector<Sample>& samples() const { return samples_; }  // after stop()
    int failed() const { return failed_; }

  private:
    void run() {
        std::mt19937 random(PROBE_SEED);
        std::uniform_int_distribution<Micros> pause(PROBE_PAUSE_LEAST, PROBE_PAUSE_MOST);
        while (!over_) {
            const Clock::time_point sent = Clock::now();
            const httplib::Result reply = client_.Get(STATIC_PATH);
            if (over_) break;
            if (reply && reply->status == 200) {
                samples_.push_back({sent, microsSince(sent)});
            } else {
                ++failed_;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        }
    }

    httplib::Client client_;
    std::atomic<bool> over_{false};
    std::vector<Sample> samples_;
    int failed_ = 0;
    std::thread thread_;
};

// A pupil of the load: signs in with its own cookie, answers, and keeps the answers the
// server acknowledged, in order, to be found again in its record.
class LoadPupil {
  public:
    LoadPupil(int port, std::string name)
        : pupil_("127.0.0.1", port, name), name_(std::move(name)) {
        pupil_.client().set_read_timeout(REPLY_WAIT_SECONDS, 0);
    }

    // Logs in and starts practice; false, with failure() saying why, when either fails.
    bool signIn() {
        signedIn_ = pupil_.start();
        if (!signedIn_) failure_ = pupil_.failure();
        return signedIn_;
    }
    // Lets go of the connection: the bench's own waits must not hold one open.
    void rest() { pupil_.client().stop(); }

    // Answers the board once, timing the answer's own round trip: right, but for every
    // tenth answer (a number no fact has), after which the `Remember:` line's answer is
    // typed. False, with failure() saying why, when a reply refused it or none came.
    bool answerOnce() {
        const std::string typed = asked_ % 10 == 9 && !pupil_.remembering()
                                      ? std::to_string(1000 + asked_)
                                      : pupil_.expected();
        ++asked_;
        const int before = pupil_.acknowledged();
        const Clock::time_point sent = Clock::now();
        const bool replied = pupil_.send(typed);
        const Micros micros = microsSince(sent);
        if (pupil_.acknowledged() > before) {
            acknowledged_.push_back(typed);
            samples_.push_back({sent, micros});
        } else {
            unacknowledged_ = typed;
        }
        if (replied && pupil_.ready()) return true;
        failure_ = pupil_.failure();
        return false;
    }

    const std::string& name() const { return name_; }
    bool signedIn() const { return signedIn_; }
    int asked() const { return asked_; }
    const std::vector<std::string>& acknowledged() const { return acknowledged_; }
    // The answer sent whose acknowledgement never came; "" for none.
    const std::string& unacknowledged() const { return unacknowledged_; }
    const std::vector<Sample>& samples() const { return samples_; }
    const std::string& failure() const { return failure_; }
    // Whether a reply came that refused what was asked, rather than none at all.
    bool refused() const { return !failure_.empty() && pupil_.failedStatus() != 0; }

  private:
    WebPupil pupil_;
    std::string name_;
    bool signedIn_ = false;
    int asked_ = 0;
    std::vector<std::string> acknowledged_;
    std::string unacknowledged_;
    std::vector<Sample> samples_;
    std::string failure_;
};

using Pupils = std::vector<std::unique_ptr<LoadPupil>>;

inline Pupils pupilsOf(int port, const std::vector<std::string>& names) {
    Pupils pupils;
    for (const std::string& name : names) pupils.push_back(std::make_unique<LoadPupil>(port, name));
    return pupils;
}

// How a pupil of a load answers once the load lets it go, given the time it did.
using Answering = std::function<void(LoadPupil& pupil, Clock::time_point released, int index)>;

// Pupils that sign in at once, a thread each, and then answer together.
class Load {
  public:
    // Returns once every pupil has signed in (or failed to) and all are let go.
    Load(Pupils& pupils, Answering answering)
        : answering_(std::move(answering)), line_(static_cast<int>(pupils.size()) + 1) {
        const Clock::time_point signing = Clock::now();
        for (std::size_t i = 0; i < pupils.size(); ++i) {
            LoadPupil& pupil = *pupils[i];
            threads_.emplace_back([this, &pupil, i] {
                pupil.signIn();
                pupil.rest();
                const Clock::time_point released = line_.arriveAndWait();
                if (pupil.signedIn()) answering_(pupil, released, static_cast<int>(i));
            });
        }
        released_ = line_.arriveAndWait();
        signInMicros_ = microsBetween(signing, released_);
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;
    ~Load() { finish(); }

    // Waits for every pupil to end.
    void finish() {
        if (threads_.empty()) return;
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
        wallMicros_ = microsSince(released_);
    }

    Clock::time_point released() const { return released_; }
    Micros signInMicros() const { return signInMicros_; }
    Micros wallMicros() const { return wallMicros_; }  // from the start to the last end

  private:
    Answering answering_;
    StartLine line_;
    std::vector<std::thread> threads_;
    Clock::time_point released_;
    Micros signInMicros_ = 0;
    Micros wallMicros_ = 0;
};

// Answers back to back until the duration is over.
inline Answering backToBack(std::chrono::seconds duration) {
    return [duration](LoadPupil& pupil, Clock::time_point released, int) {
        while (Clock::now() < released + duration && pupil.answerOnce()) {
        }
    };
}

// Connections from 127.0.0.2 and up, one address each, that each send one byte of a
// request's header every SLOW_PAUSE and never end it, as a client too slow or too spiteful
// to finish one would; one the server closes is opened again at once.
class SlowClients {
  public:
    static constexpr auto SLOW_PAUSE = std::chrono::seconds(2);

    SlowClients(int port, int count) : port_(port), slow_(static_cast<std::size_t>(count)) {
        thread_ = std::thread([this] { run(); });
    }
    SlowClients(const SlowClients&) = delete;
    SlowClients& operator=(const SlowClients&) = delete;
    ~SlowClients() { stop(); }

    void stop() {
        if (!thread_.joinable()) return;
        over_ = true;
        thread_.join();
        for (Slow& slow : slow_) {
            if (slow.fd >= 0) ::close(slow.fd);
            slow.fd = -1;
        }
    }
    // Connections open that have sent at least a byte.
    int sending() const { return sending_; }
    // Connections the server closed or reset after their first byte.
    long cutOff() const { return cutOff_; }
    // Connections that could not be made, or that the server closed before their first byte.
    long failedOpens() const { return failedOpens_; }

  private:
    struct Slow {
        int fd = -1;
        std::size_t sent = 0;
        Clock::time_point due;
    };

    void open(std::size_t index, Clock::time_point now) {
        Slow& slow = slow_[index];
        slow.sent = 0;
        slow.due = now;
        slow.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        // One address each, from 127.0.0.2 up, so that no cap per address is what they meet.
        from.sin_addr.s_addr = htonl(0x7f000002U + static_cast<std::uint32_t>(index));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<std::uint16_t>(port_));
        const bool made =
            slow.fd >= 0 &&
            ::bind(slow.fd, reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0 &&
            (::connect(slow.fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 ||
             errno == EINPROGRESS);
        if (made) return;
        if (slow.fd >= 0) ::close(slow.fd);
        slow.fd = -1;
        slow.due = now + std::chrono::milliseconds(100);
        ++failedOpens_;
    }

    // Closes a connection the server ended: opened again at once when it had sent a byte,
    // else (refused at once, as a server full up may) after a while.
    void close(std::size_t index, Clock::time_point now) {
        Slow& slow = slow_[index];
        ::close(slow.fd);
        slow.fd = -1;
        slow.due = now;
        if (slow.sent > 0) {
            ++cutOff_;
        } else {
            slow.due = now + std::chrono::milliseconds(100);
            ++failedOpens_;
        }
    }

    void run() {
        const std::string head = "GET /app.css HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        const Clock::time_point began = Clock::now();
        const std::size_t count = slow_.size();
        for (std::size_t i = 0; i < count; ++i) {
            open(i, began);
            // Spread over the pause, so that the bytes arrive evenly.
            slow_[i].due = began + SLOW_PAUSE * static_cast<int>(i) / static_cast<int>(count);
        }
        std::vector<pollfd> polled;
        std::vector<std::size_t> polledSlow;
        while (!over_) {
            const Clock::time_point now = Clock::now();
            int sendingNow = 0;
            for (std::size_t i = 0; i < count; ++i) {
                Slow& slow = slow_[i];
                if (slow.fd < 0) {
                    if (now >= slow.due) open(i, now);
                    continue;
                }
                sendingNow += slow.sent > 0 ? 1 : 0;
                if (now < slow.due) continue;
                const char byte = slow.sent < head.size() ? head[slow.sent] : 'a';
                if (::send(slow.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) {
                    ++slow.sent;
                    slow.due += SLOW_PAUSE;
                } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN) {
                    slow.due = now + std::chrono::milliseconds(10);  // still connecting
                } else {
                    close(i, now);
                }
            }
            sending_ = sendingNow;
            polled.clear();
            polledSlow.clear();
            for (std::size_t i = 0; i < count; ++i) {
                if (slow_[i].fd < 0) continue;
                polled.push_back({slow_[i].fd, POLLIN | POLLRDHUP, 0});
                polledSlow.push_back(i);
            }
            if (::poll(polled.data(), polled.size(), 10) <= 0) continue;
            for (std::size_t p = 0; p < polled.size(); ++p) {
                if (polled[p].revents == 0) continue;
                char reply[4096];
                const ssize_t got = ::recv(polled[p].fd, reply, sizeof reply, MSG_DONTWAIT);
                // A reply the server gives before it closes (a 408) is read and let be.
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ||
                    (polled[p].revents & (POLLHUP | POLLERR)) != 0) {
                    close(polledSlow[p], Clock::now());
                }
            }
        }
    }

    int port_;
    std::vector<Slow> slow_;
    std::atomic<bool> over_{false};
    std::atomic<int> sending_{0};
    std::atomic<long> cutOff_{0};
    std::atomic<long> failedOpens_{0};
    std::thread thread_;
};

}  // namespace serveload

#endif
