#ifndef UXA_HTTP_MESSAGES_H
#define UXA_HTTP_MESSAGES_H

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "WebApi.h"

// The longest head of a request (its line and header fields) the server reads.
constexpr std::size_t MAX_HEAD = std::size_t{8} * 1024;

// A request's target as the API reads it: the path before the first '?', its %XX escapes
// decoded, and each query parameter's first value, name and value decoded with '+' read
// as a space. A parameter without a name is dropped; a '%' without two hex digits stays.
struct RequestTarget {
    std::string path;
    std::map<std::string, std::string> query;
};
RequestTarget readTarget(std::string_view target);

struct ReplyHeader {
    std::string name;
    std::string value;
};

// The headers of a reply beside its length and its connection's: the type, cookie and
// Allow the response has, the security headers every reply carries, Cache-Control:
// no-store when noStore, and a download's Content-Disposition with its file name.
std::vector<ReplyHeader> replyHeaders(const WebResponse& response, bool noStore);

// Whether the reply to a request for path must never be stored: the API's replies.
bool keptFromCaches(const std::string& path);

// What the server answers by itself to a request it does not hand on: 400 for one it
// can't read, 413 for a body over the limit, 431 for a head over it, and 500 for one
// whose answer failed. JSON, as the API's errors are; never to be stored.
WebResponse refusal(int status);

#endif
