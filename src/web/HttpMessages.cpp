#include "HttpMessages.h"

#include <nlohmann/json.hpp>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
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

}  // namespace

RequestTarget readTarget(std::string_view target) {
    RequestTarget read;
    const std::size_t question = target.find('?');
    read.path = decoded(target.substr(0, question), false);
    if (question == std::string_view::npos) return read;
    std::string_view rest = target.substr(question + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        const std::size_t equals = pair.find('=');
        std::string name = decoded(pair.substr(0, equals), true);
        if (name.empty()) continue;
        std::string value =
            equals == std::string_view::npos ? "" : decoded(pair.substr(equals + 1), true);
        read.query.emplace(std::move(name), std::move(value));  // the first one stays
    }
    return read;
}

std::vector<ReplyHeader> replyHeaders(const WebResponse& response, bool noStore) {
    std::vector<ReplyHeader> headers = {
        {"Content-Type", response.contentType},
        {"Content-Security-Policy", "default-src 'self'"},
        {"X-Content-Type-Options", "nosniff"},
        {"Referrer-Policy", "no-referrer"},
    };
    if (noStore) headers.push_back({"Cache-Control", "no-store"});
    if (!response.setCookie.empty()) headers.push_back({"Set-Cookie", response.setCookie});
    if (!response.allow.empty()) headers.push_back({"Allow", response.allow});
    if (!response.fileName.empty()) {
        headers.push_back(
            {"Content-Disposition", "attachment; filename=\"" + response.fileName + "\""});
    }
    return headers;
}

bool keptFromCaches(const std::string& path) { return path.rfind("/api/", 0) == 0; }

WebResponse refusal(int status) {
    const auto kib = [](std::size_t bytes) { return std::to_string(bytes / 1024) + " KiB"; };
    const std::string reason = status == 413   ? "the body is over " + kib(WebApi::MAX_BODY)
                               : status == 431 ? "the request's head is over " + kib(MAX_HEAD)
                               : status == 500 ? "the server failed to answer"
                                               : "the request can't be read";
    WebResponse refused;
    refused.status = status;
    refused.body = nlohmann::json{{"error", reason}}.dump();
    return refused;
}
