#ifndef UXA_PIN_LOCKOUT_H
#define UXA_PIN_LOCKOUT_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// The wrong PINs tried for each pupil, counted per pupil and per client: WRONG_PINS wrong
// ones in a row from a client lock that client out of that pupil's sign-in for
// LOCKOUT_SECONDS, twice as long at each lock after, up to LONGEST_LOCKOUT; no other
// client is locked by them. Across all clients a pupil takes at most one wrong PIN a
// second, so a right PIN from a client that has not failed is at most a second away.
// Times are seconds on a clock that never goes back, handed in by the caller. What is
// kept is bounded whatever number of clients try: MOST_KEPT of them, and the pupils with
// a wrong PIN within the second. Safe to use from any number of threads.
class PinLockout {
  public:
    static constexpr int WRONG_PINS = 5;
    static constexpr std::int64_t LOCKOUT_SECONDS = 60;
    static constexpr std::int64_t LONGEST_LOCKOUT = std::int64_t{15} * 60;
    // A client's wrong PINs and locks for a pupil are forgotten this long after the last
    // of them has run out.
    static constexpr std::int64_t FORGET_SECONDS = std::int64_t{60} * 60;
    // Clients kept at once, each with one pupil; past them the one that would be
    // forgotten first goes.
    static constexpr std::size_t MOST_KEPT = 4096;

    // Why a try must wait, and for how many seconds.
    struct Wait {
        enum class Why { None, Locked, TooSoon };
        Why why = Why::None;
        std::int64_t seconds = 0;
        explicit operator bool() const { return why != Why::None; }
    };

    // Whether a PIN for pupil from client may be checked at now: none when it may; Locked
    // while the client is locked out of the pupil; TooSoon, for a second, within the
    // second of the pupil's last wrong PIN from anywhere.
    Wait wait(const std::string& pupil, const std::string& client, std::int64_t now);
    // Counts a wrong PIN for pupil from client at now, one that wait let be checked.
    void wrong(const std::string& pupil, const std::string& client, std::int64_t now);
    // Forgets client's wrong PINs and locks for pupil: it gave the right PIN.
    void right(const std::string& pupil, const std::string& client);

    // The clients kept, each with one pupil.
    std::size_t kept() const;

  private:
    struct Tries {
        int wrong = 0;  // since the last lock
        int locks = 0;  // locks so far
        std::int64_t lastWrong = 0;
        std::int64_t lockedUntil = 0;
        std::int64_t forgetAt() const;
    };
    // Forgets what has run out; past MOST_KEPT, also what would be forgotten first.
    void prune(std::int64_t now);

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Tries> byClient_;  // client, pupil
    std::map<std::string, std::int64_t> lastWrong_;  // pupil: a wrong PIN within a second
    std::int64_t pruned_ = 0;                        // when what ran out was last forgotten
};

// The client a PIN is counted against, for the text of its address: an IPv4 address as it
// is, an IPv6 address by its /64 (the network one household or classroom is given), an
// IPv4 address mapped into IPv6 as the IPv4 address; any other text as it is.
std::string pinClient(const std::string& address);

#endif
