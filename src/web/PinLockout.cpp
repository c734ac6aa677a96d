/*
 * Decides how long a PIN try must wait, from two tables guarded by one mutex. The caller asks wait
 * before checking a PIN, then reports the outcome to wrong or right. wrong updates both tables,
 * while right clears only the client's entry, so the pupil's one-second spacing still holds after
 * a right PIN.
 */
#include "PinLockout.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <iterator>

std::int64_t PinLockout::Tries::forgetAt() const {
    // A lock outlasts the wrong PIN that set it, so the later time counts: last wrong at 1000 and
    // locked until 1060 gives 4660.
    return std::max(lastWrong, lockedUntil) + FORGET_SECONDS;
}

PinLockout::Wait PinLockout::wait(const std::string& pupil, const std::string& client,
                                  std::int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto tried = byClient_.find({client, pupil});
    if (tried != byClient_.end() && now < tried->second.lockedUntil) {
        return {Wait::Why::Locked, tried->second.lockedUntil - now};
    }
    const auto last = lastWrong_.find(pupil);
    // Times are whole seconds: a wrong PIN at 100 holds back tries at 100, and 101 is free again.
    if (last != lastWrong_.end() && now < last->second + 1) return {Wait::Why::TooSoon, 1};
    return {};
}

void PinLockout::wrong(const std::string& pupil, const std::string& client, std::int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the pupils whose last wrong PIN is within the second are kept.
    for (auto at = lastWrong_.begin(); at != lastWrong_.end();) {
        at = at->second + 1 <= now ? lastWrong_.erase(at) : std::next(at);
    }
    lastWrong_[pupil] = now;

    const std::pair<std::string, std::string> key{client, pupil};
    auto tried = byClient_.find(key);
    if (tried == byClient_.end()) {
        // Pruning comes before the insert, so the new entry can't be the one dropped and the table
        // stays within MOST_KEPT.
        prune(now);
        tried = byClient_.emplace(key, Tries{}).first;
    } else if (tried->second.forgetAt() <= now) {
        // An entry that has run out may not have been swept yet; its old locks must not lengthen a
        // new one.
        tried->second = Tries{};
    }
    Tries& tries = tried->second;
    tries.lastWrong = now;
    if (++tries.wrong < WRONG_PINS) return;
    std::int64_t seconds = LOCKOUT_SECONDS;
    // Earlier locks 0, 1, 2, 3 give 60, 120, 240, 480 seconds; a fourth gives 960, cut to 900
    // below. Stopping at the limit keeps the doubling from overflowing however large locks grows.
    for (int i = 0; i < tries.locks && seconds < LONGEST_LOCKOUT; ++i) seconds *= 2;
    tries.wrong = 0;
    ++tries.locks;
    tries.lockedUntil = now + std::min(seconds, LONGEST_LOCKOUT);
}

void PinLockout::right(const std::string& pupil, const std::string& client) {
    std::lock_guard<std::mutex> lock(mutex_);
    byClient_.erase({client, pupil});
}

std::size_t PinLockout::kept() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return byClient_.size();
}

void PinLockout::prune(std::int64_t now) {
    // A sweep a minute keeps the table to the clients still trying; a full one sweeps
    // at once, and then drops the client that would be forgotten first.
    if (byClient_.size() < MOST_KEPT && now - pruned_ < LOCKOUT_SECONDS) return;
    pruned_ = now;
    for (auto at = byClient_.begin(); at != byClient_.end();) {
        at = at->second.forgetAt() <= now ? byClient_.erase(at) : std::next(at);
    }
    if (byClient_.size() < MOST_KEPT) return;
    // At least MOST_KEPT entries are left here, so min_element finds one to erase.
    byClient_.erase(std::min_element(
        byClient_.begin(), byClient_.end(),
        [](const auto& a, const auto& b) { return a.second.forgetAt() < b.second.forgetAt(); }));
}

std::string pinClient(const std::string& address) {
    // A scope (fe80::1%eth0) names the interface, not the client.
    const std::string bare = address.substr(0, address.find('%'));
    std::array<unsigned char, 16> bytes{};
    if (::inet_pton(AF_INET6, bare.c_str(), bytes.data()) != 1) return address;
    std::array<char, INET6_ADDRSTRLEN> shown{};
    const bool mapped = std::all_of(bytes.begin(), bytes.begin() + 10,
                                    [](unsigned char byte) { return byte == 0; }) &&
                        bytes[10] == 0xff && bytes[11] == 0xff;
    if (mapped) {
        ::inet_ntop(AF_INET, bytes.data() + 12, shown.data(), shown.size());
        return shown.data();
    }
    // Clearing the last eight bytes gives every address of one /64 the same text, and so one
    // shared count.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    ::inet_ntop(AF_INET6, bytes.data(), shown.data(), shown.size());
    return std::string(shown.data()) + "/64";
}
