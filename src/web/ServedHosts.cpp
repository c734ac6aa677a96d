/*
 * Decides whether the Host and Origin values of a request name this server. The names are gathered
 * first: machineNames asks the system, servedNames merges its answer with the listen address and
 * the names given, and the ServedHosts constructor keeps each in one spelling. For a request,
 * named and isOwnOrigin both end in ours, which splits the value with readAuthority and looks its
 * host up among the kept names. Both sides must go through spelling, or one address written in two
 * ways would not match itself.
 */
#include "ServedHosts.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "ListenAddress.h"

namespace {

constexpr unsigned int MAX_PORT = 65535;
constexpr int HTTP_PORT = 80;
constexpr int HTTPS_PORT = 443;

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The one spelling of a name or an address, as the names are kept: an address as the
// system prints it, anything else in lowercase. An IPv6 address is given without brackets.
std::string spelling(std::string_view host) {
    // inet_pton needs a terminated string, which a string_view does not promise, hence the copy.
    // "0:0::1" parses as IPv6 and comes back as "::1"; "LocalHost" parses as neither family and
    // falls through to "localhost".
    const std::string text(host);
    // Sized for the longest IPv6 text, so it holds a dotted IPv4 address too.
    std::array<char, INET6_ADDRSTRLEN> printed{};
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1 &&
        inet_ntop(AF_INET6, &v6, printed.data(), printed.size()) != nullptr) {
        return printed.data();
    }
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1 &&
        inet_ntop(AF_INET, &v4, printed.data(), printed.size()) != nullptr) {
        return printed.data();
    }
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), lowered);
    return lower;
}

// An authority's host and port: "name", "name:PORT", "[IPv6]" or "[IPv6]:PORT", the
// port 0 to 65535 in digits, -1 when there is none. Nothing for any other form.
struct Authority {
    std::string host;  // an IPv6 address without its brackets
    int port = -1;
};
// Splits after the closing bracket, or at the first colon when there is no bracket; what is left
// must be empty or a colon and a port. "[::1]:8080" gives "::1" and 8080. A bare "::1" has its
// first colon at 0, so its host is empty and it is refused.
std::optional<Authority> readAuthority(std::string_view text) {
    Authority read;
    std::string_view rest;
    if (!text.empty() && text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        read.host = std::string(text.substr(1, close - 1));
        in6_addr v6{};
        // Brackets may hold nothing but an IPv6 address: "[localhost]" is refused.
        if (inet_pton(AF_INET6, read.host.c_str(), &v6) != 1) return std::nullopt;
        rest = text.substr(close + 1);
    } else {
        const std::size_t colon = text.find(':');
        // Without a colon the length is npos, which takes the whole text.
        read.host = std::string(text.substr(0, colon));
        if (colon != std::string_view::npos) rest = text.substr(colon);
    }
    if (read.host.empty()) return std::nullopt;
    if (rest.empty()) return read;
    // Refuses "name:" with no digits, and "[::1]x", where something other than a port follows the
    // bracket.
    if (rest.front() != ':' || rest.size() == 1) return std::nullopt;
    unsigned int port = 0;  // unsigned: from_chars then refuses a sign
    const char* last = rest.data() + rest.size();
    const auto [end, error] = std::from_chars(rest.data() + 1, last, port);
    // end must be the end of the text, so "80x" is refused; 65536 parses but is over the bound.
    if (error != std::errc() || end != last || port > MAX_PORT) return std::nullopt;
    read.port = static_cast<int>(port);
    return read;
}

bool startsWithoutCase(std::string_view text, std::string_view prefix) {
    // The size is tested first because equal reads as many characters of text as prefix has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return lowered(a) == lowered(b); });
}

}  // namespace

MachineNames machineNames() {
    MachineNames machine;
    std::array<char, 256> name{};  // a host name has at most 64 bytes on Linux
    // The last byte is held back from gethostname, so the zeroed array stays terminated even when
    // a name fills the rest.
    if (::gethostname(name.data(), name.size() - 1) == 0) machine.hostName = name.data();
    ifaddrs* interfaces = nullptr;
    // The host name found so far is still returned; after a failure there is no list to free.
    if (::getifaddrs(&interfaces) != 0) return machine;
    for (const ifaddrs* at = interfaces; at != nullptr; at = at->ifa_next) {
        // getifaddrs leaves the address null for an interface that has none.
        if (at->ifa_addr == nullptr) continue;
        const int family = at->ifa_addr->sa_family;
        std::array<char, INET6_ADDRSTRLEN> printed{};
        // Stays null for any family but the two IP ones, and such an entry is passed over.
        const void* address = nullptr;
        if (family == AF_INET) {
            address = &reinterpret_cast<const sockaddr_in*>(at->ifa_addr)->sin_addr;
        } else if (family == AF_INET6) {
            address = &reinterpret_cast<const sockaddr_in6*>(at->ifa_addr)->sin6_addr;
        }
        if (address != nullptr &&
            inet_ntop(family, address, printed.data(), printed.size()) != nullptr) {
            machine.addresses.emplace_back(printed.data());
        }
    }
    ::freeifaddrs(interfaces);
    return machine;
}

std::vector<std::string> servedNames(const std::string& listenHost,
                                     const std::vector<std::string>& given,
                                     const MachineNames& machine) {
    std::vector<std::string> names;
    // Keeps the first of equal texts and the order of adding. Names that differ only in case both
    // stay here and become one when ServedHosts spells them.
    const auto add = [&names](const std::string& name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    };
    add(listenHost);
    // Every address takes in the loopback too.
    const bool everywhere = isWildcard(listenHost);
    if (everywhere || isLoopback(listenHost)) {
        for (const char* loopback : {"localhost", "127.0.0.1", "::1"}) add(loopback);
    }
    add(machine.hostName);
    if (everywhere) {
        for (const std::string& address : machine.addresses) add(address);
    }
    for (const std::string& name : given) add(name);
    return names;
}

ServedHosts::ServedHosts(const std::vector<std::string>& names, int port, bool tls)
    : port_(port), tls_(tls) {
    for (const std::string& name : names) names_.insert(spelling(name));
}

bool ServedHosts::ours(std::string_view authority, int portWhenNone) const {
    const std::optional<Authority> read = readAuthority(authority);
    if (!read || names_.count(spelling(read->host)) == 0) return false;
    if (read->port < 0) return portWhenNone < 0 || portWhenNone == port_;
    return read->port == port_;
}

bool ServedHosts::named(std::string_view host) const { return ours(host, -1); }

bool ServedHosts::isOwnOrigin(std::string_view origin) const {
    const std::string_view scheme = tls_ ? "https://" : "http://";
    if (!startsWithoutCase(origin, scheme)) return false;
    // Cutting by the scheme's length works because the match above compared exactly that many
    // characters.
    return ours(origin.substr(scheme.size()), tls_ ? HTTPS_PORT : HTTP_PORT);
}
