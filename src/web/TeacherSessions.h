#ifndef UXA_TEACHER_SESSIONS_H
#define UXA_TEACHER_SESSIONS_H

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// The teacher's signed-in browsers: each a cookie of its own, made from the token link,
// that lapses after IDLE_SECONDS without a request. Times are seconds on a clock that never
// goes back, handed in by the caller. Safe to use from any number of threads.
class TeacherSessions {
  public:
    static constexpr std::int64_t IDLE_SECONDS = std::int64_t{12} * 60 * 60;
    // Browsers kept signed in at once; a new one beyond them ends the one idle longest.
    static constexpr std::size_t MOST_KEPT = 64;

    // Keeps cookie as signed in from now.
    void start(const std::string& cookie, std::int64_t now);
    // True, and the idle time starts again, when cookie is signed in and used within
    // IDLE_SECONDS of its last use; a lapsed cookie is forgotten.
    bool use(const std::string& cookie, std::int64_t now);
    // Forgets cookie; nothing when it was not signed in.
    void end(const std::string& cookie);

  private:
    std::mutex mutex_;
    std::map<std::string, std::int64_t> lastUse_;  // cookie: its last request
};

// The value of the cookie called name in a Cookie header; "" when it has none.
std::string cookieNamed(const std::string& header, const std::string& name);

// The Set-Cookie value that holds a private cookie for maxAge seconds (0 ends it), Secure
// when served over TLS.
std::string privateCookie(const std::string& name, const std::string& value, std::int64_t maxAge,
                          bool secure);

#endif
