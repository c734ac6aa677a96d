/*
 * Holds the rules for reading a request's target, refusing a request by its head and dressing a
 * reply, apart from any socket. A status other than 0 from headRefusal is meant for refusal, which
 * turns it into a JSON response, and replyHeaders then gives that response its header fields like
 * any other. The functions share no state, so the event loops and the workers can call them at the
 * same time.
 */
#include "HttpMessages.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

// The -1 for any other character lets decoded tell a broken escape from the digit 0.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes in one pass and never looks again at what it made: "%2541" gives "%41", not "A". With
// plusIsSpace, "a%2Bb+c" gives "a+b c", since an escaped plus skips the replacement below.
std::string decoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Both digits must lie inside the text, so a "%4" at the end is copied as it stands.
        if (c == '%' && at + 2 < text.size()) {
            const int high = hexValue(text[at + 1]);
            const int low = hexValue(text[at + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                at += 2;
                continue;
            }
        }
        out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return out;
}

// A Content-Length's value as a length: digits alone, at most what 64 bits hold.
std::optional<std::uint64_t> lengthOf(const std::string& value) {
    std::uint64_t length = 0;
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(value.data(), last, length);
    const bool digits = !value.empty() && std::all_of(value.begin(), value.end(),
                                                      [](char c) { return c >= '0' && c <= '9'; });
    // Each test catches something: an empty value or a sign fails digits, and
    // 18446744073709551616, one more than 64 bits hold, sets error. Such a length therefore counts
    // as unreadable, not as too large.
    if (!digits || error != std::errc() || end != last) return std::nullopt;
    return length;
}

}  // namespace

RequestTarget readTarget(std::string_view target) {
    RequestTarget read;
    // The target is split before anything is decoded, so an escaped '?', '&' or '=' stays part of
    // its name or value.
    const std::size_t question = target.find('?');
    read.path = decoded(target.substr(0, question), false);
    if (question == std::string_view::npos) return read;
    std::string_view rest = target.substr(question + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        // Only the first '=' divides: "a=b=c" gives a the value "b=c", and a bare "a" gets an
        // empty value.
        const std::size_t equals = pair.find('=');
        std::string name = decoded(pair.substr(0, equals), true);
        if (name.empty()) continue;
        std::string value =
            equals == std::string_view::npos ? "" : decoded(pair.substr(equals + 1), true);
        read.query.emplace(std::move(name), std::move(value));  // the first one stays
    }
    return read;
}

// The first rule broken decides the status, so a request with both a wrong Host and a length over
// maxBody gets 413.
int headRefusal(const RequestHead& head, const ServedHosts& hosts, std::size_t maxBody) {
    // How the body is framed first: a request read one way here and another way by a
    // proxy before it would smuggle a second one.
    if (head.contentLengths.size() > 1 || head.hosts.size() > 1) return 400;
    if (!head.contentLengths.empty()) {
        const std::optional<std::uint64_t> length = lengthOf(head.contentLengths.front());
        if (!length) return 400;
        // A body of exactly maxBody bytes is still let through.
        if (*length > maxBody) return 413;
    }
    // At most one Host is left by now, so the front one is the only one. HTTP/1.0 may come without
    // it.
    if (head.hosts.empty() ? head.version >= 11 : !hosts.named(head.hosts.front())) return 421;
    const bool changes = head.method == "POST" || head.method == "PATCH" || head.method == "DELETE";
    // With no Origin at all any_of is false and the request passes; among several, one that is not
    // the server's own is enough.
    const bool foreign =
        std::any_of(head.origins.begin(), head.origins.end(),
                    [&hosts](const std::string& origin) { return !hosts.isOwnOrigin(origin); });
    return changes && foreign ? 403 : 0;
}

// Each name must appear once in the list, as the service sets the fields one by one and a later
// one would replace an earlier. An empty string or a zero wait in the response means the field is
// left out.
std::vector<ReplyHeader> replyHeaders(const WebResponse& response, bool noStore) {
    std::vector<ReplyHeader> headers = {
        {"Content-Type", response.contentType},
        {"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'"},
        {"X-Frame-Options", "DENY"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
    };
    if (noStore) headers.push_back({"Cache-Control", "no-store"});
    if (!response.setCookie.empty()) headers.push_back({"Set-Cookie", response.setCookie});
    if (!response.allow.empty()) headers.push_back({"Allow", response.allow});
    if (response.retryAfter > 0) {
        headers.push_back({"Retry-After", std::to_string(response.retryAfter)});
    }
    if (!response.fileName.empty()) {
        headers.push_back(
            {"Content-Disposition", "attachment; filename=\"" + response.fileName + "\""});
    }
    return headers;
}

// Matches only at the very start of the path, and "/api" without the second slash does not count.
bool keptFromCaches(const std::string& path) { return path.rfind("/api/", 0) == 0; }

WebResponse refusal(int status) {
    // Divides in whole numbers, so MAX_HEAD, 8 * 1024 bytes, reads "8 KiB"; a limit that is no
    // multiple of 1024 would be rounded down.
    const auto kib = [](std::size_t bytes) { return std::to_string(bytes / 1024) + " KiB"; };
    const std::string reason = status == 403   ? "the request comes from a page of another site"
                               : status == 413 ? "the body is over " + kib(WebApi::MAX_BODY)
                               : status == 421 ? "the request's Host is not a name of this server"
                               : status == 431 ? "the request's head is over " + kib(MAX_HEAD)
                               : status == 500 ? "the server failed to answer"
                                               : "the request can't be read";
    WebResponse refused;
    refused.status = status;
    refused.body = nlohmann::json{{"error", reason}}.dump();
    return refused;
}
