/*
 * Keeps the teacher's signed-in cookies with the second of their last use, and reads and writes
 * cookie headers. A sign-in calls start, each later request calls use, which both checks and
 * renews, and end forgets the cookie. The three share lastUse_, and each holds mutex_ for its
 * whole run.
 */
#include "TeacherSessions.h"

#include <algorithm>

void TeacherSessions::start(const std::string& cookie, std::int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastUse_[cookie] = now;
    // Runs after the insert, so starting a cookie already kept evicts nobody.
    while (lastUse_.size() > MOST_KEPT) {
        const auto idlest =
            std::min_element(lastUse_.begin(), lastUse_.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        lastUse_.erase(idlest);
    }
}

bool TeacherSessions::use(const std::string& cookie, std::int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto at = lastUse_.find(cookie);
    if (at == lastUse_.end()) return false;
    // The limit itself is too late: 43199 idle seconds pass, 43200 do not.
    if (now - at->second >= IDLE_SECONDS) {
        lastUse_.erase(at);
        return false;
    }
    // A thread may get the lock after one with a later time; max keeps the later one.
    at->second = std::max(at->second, now);
    return true;
}

void TeacherSessions::end(const std::string& cookie) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastUse_.erase(cookie);
}

std::string cookieNamed(const std::string& header, const std::string& name) {
    const std::string wanted = name + "=";
    std::size_t at = 0;
    while (at < header.size()) {
        while (at < header.size() && (header[at] == ' ' || header[at] == ';')) ++at;
        // The last cookie has no ';' after it: find gives npos, and min turns that into the
        // header's end.
        const std::size_t end = std::min(header.find(';', at), header.size());
        // Compared from the start of a pair, so a name that only ends in the wanted one does not
        // match.
        if (header.compare(at, wanted.size(), wanted) == 0) {
            return header.substr(at + wanted.size(), end - at - wanted.size());
        }
        at = end;
    }
    return "";
}

std::string privateCookie(const std::string& name, const std::string& value, std::int64_t maxAge,
                          bool secure) {
    return name + "=" + value + "; Path=/; Max-Age=" + std::to_string(maxAge) +
           "; HttpOnly; SameSite=Strict" + (secure ? "; Secure" : "");
}
