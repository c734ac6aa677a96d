/*
 * Reads and classifies the host part of a server's address by its form alone, through inet_pton
 * and character checks, so no name is ever looked up. readListenAddress cuts the port off at the
 * last colon and then judges the host, while readHostName judges a host with no port. Both give an
 * IPv6 address back without brackets, the form urlHost expects when it puts them on again.
 * isLoopback and isWildcard compare parsed addresses rather than text, so different spellings of
 * one address get the same result. The functions share no state and need no order of calls.
 */
#include "ListenAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace {

constexpr unsigned int MAX_PORT = 65535;
// A host name's limits in the DNS (RFC 1035): 63 bytes a label, 253 in all.
constexpr std::size_t MAX_LABEL = 63;
constexpr std::size_t MAX_NAME = 253;

// inet_pton returns 1 only for a full dotted address of four decimal parts; 0 means the text
// doesn't fit, so "127.1" is refused here.
bool isIPv4(const std::string& text) {
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool isIPv6(const std::string& text) {
    in6_addr address{};
    return inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A host name as RFC 1123 allows it: dot-separated labels of letters, digits and inner
// hyphens, the last not all digits, so "127.1" or "1.2.3.400" is never taken for a name.
bool isHostName(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME) return false;
    std::string_view label;
    // Each turn cuts one label off the front: "a.b" gives "a" with "b" left, then "b" with nothing
    // left, which ends the loop. label is declared outside so that the last one is still there for
    // the final check.
    for (std::string_view rest = name; !rest.empty();) {
        const std::size_t dot = rest.find('.');
        label = rest.substr(0, dot);
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        if (label.empty() || label.size() > MAX_LABEL || label.front() == '-' ||
            label.back() == '-') {
            return false;
        }
        const bool fits = std::all_of(label.begin(), label.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
        });
        if (!fits) return false;
        // Without this, "a." would leave rest empty after the label "a", and the loop would end as
        // if the name were complete.
        if (dot != std::string_view::npos && rest.empty()) return false;  // a trailing dot
    }
    return !std::all_of(label.begin(), label.end(), isDigit);
}

// A dotted IPv4 address or a host name: text of digits and dots alone is read as an
// address, never as a name.
bool isAddressOrName(const std::string& text) {
    const bool dotted = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return isDigit(c) || c == '.'; });
    return dotted ? isIPv4(text) : isHostName(text);
}

// Takes off one pair of brackets, "[::1]" giving "::1", and returns any other text unchanged. The
// size test keeps front() and back() from being called on an empty string.
std::string unbracketed(const std::string& host) {
    return host.size() >= 2 && host.front() == '[' && host.back() == ']'
               ? host.substr(1, host.size() - 2)
               : host;
}

}  // namespace

Expected<ListenAddress> readListenAddress(std::string_view text) {
    const Failure badHost{
        "an IPv4 address (127.0.0.1), a host name (localhost) or an IPv6 address in brackets "
        "([::1]) before the port"};
    // The last colon is taken because an IPv6 address has colons of its own. For "::1:80" the host
    // is then "::1", which is refused below for want of brackets.
    const std::size_t colon = text.rfind(':');
    const std::size_t bracket = text.rfind(']');
    // "[::1]" has colons but no port: the port's colon comes after the bracket.
    if (colon == std::string_view::npos || (bracket != std::string_view::npos && colon < bracket) ||
        colon + 1 == text.size()) {
        return Failure{"ADDRESS:PORT, with a port after the colon"};
    }
    const std::string_view portText = text.substr(colon + 1);
    unsigned int port = 0;  // unsigned: from_chars then refuses a sign
    const char* last = portText.data() + portText.size();
    const auto [end, error] = std::from_chars(portText.data(), last, port);
    // from_chars stops at the first character that is no digit, so "80x" leaves end short of last.
    // A number too big for the type sets error, and 70000, which fits the type, is caught by
    // MAX_PORT.
    if (error != std::errc() || end != last || port > MAX_PORT) {
        return Failure{"a port from 0 to 65535 (0 for any free port)"};
    }
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        const std::string inside(host.substr(1, host.size() - 2));
        if (!isIPv6(inside)) return badHost;
        return ListenAddress{inside, static_cast<int>(port)};
    }
    const std::string plain(host);
    if (!isAddressOrName(plain)) return badHost;
    return ListenAddress{plain, static_cast<int>(port)};
}

Expected<std::string> readHostName(std::string_view text) {
    const std::string given(text);
    const std::string inside = unbracketed(given);
    const bool bracketed = inside != given;
    // Within brackets only IPv6 is accepted, so "[localhost]" fails; without them all three forms
    // are tried.
    const bool fits = bracketed ? isIPv6(inside) : (isIPv6(given) || isAddressOrName(given));
    if (fits) return inside;
    return Failure{
        "a host name (class.example.org), an IPv4 address (192.168.1.10) or an IPv6 address "
        "([fd00::1])"};
}

bool isLoopback(const std::string& address) {
    const std::string host = unbracketed(address);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        // ::ffff:127.x.x.x reaches the IPv4 loopback.
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    }
    std::string lower = host;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "localhost";
}

bool isWildcard(const std::string& address) {
    const std::string host = unbracketed(address);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return v4.s_addr == htonl(INADDR_ANY);
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_UNSPECIFIED(&v6);
}

// Among the hosts the readers above accept, only IPv6 addresses contain a colon. The host must
// come without brackets, since one that has them would get a second pair.
std::string urlHost(const std::string& host) {
    return host.find(':') == std::string::npos ? host : "[" + host + "]";
}
