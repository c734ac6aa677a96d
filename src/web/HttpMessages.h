#ifndef UXA_HTTP_MESSAGES_H
#define UXA_HTTP_MESSAGES_H

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ServedHosts.h"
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

// The fields of a request's head that are checked before its body is read, each with
// every value it came with, in their order.
struct RequestHead {
    unsigned version = 11;  // 10 for HTTP/1.0, 11 for HTTP/1.1
    std::string method;
    std::vector<std::string> hosts;
    std::vector<std::string> origins;
    std::vector<std::string> contentLengths;
};

// The status that refuses a request before its body is read, or 0 to read it: 400 for a
// Content-Length given more than once or not in digits alone, or a Host given more than
// once; 413 for a length over maxBody; 421 for a Host that does not name the server, or
// none in HTTP/1.1; 403 for a POST, PATCH or DELETE whose Origin is not the server's own.
int headRefusal(const RequestHead& head, const ServedHosts& hosts, std::size_t maxBody);

// The headers of a reply beside its length and its connection's: the type, cookie and
// Allow the response has, the security headers every reply carries, Cache-Control:
// no-store when noStore, Retry-After for a wait, and a download's Content-Disposition with
// its file name.
std::vector<ReplyHeader> replyHeaders(const WebResponse& response, bool noStore);

// Whether the reply to a request for path must never be stored: the API's replies.
bool keptFromCaches(const std::string& path);

// What the server answers by itself to a request it does not hand on: 400 for one it
// can't read, 403 for one from another site's page, 413 for a body over the limit, 421
// for one meant for another host, 431 for a head over the limit, and 500 for one whose
// answer failed. JSON, as the API's errors are; never to be stored.
WebResponse refusal(int status);

#endif
