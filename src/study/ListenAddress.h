#ifndef UXA_LISTEN_ADDRESS_H
#define UXA_LISTEN_ADDRESS_H

#include <string>
#include <string_view>

#include "Expected.h"

// Where a server listens: a host and a port.
struct ListenAddress {
    std::string host;  // a dotted IPv4 address, a host name, or an IPv6 address without brackets
    int port = 0;      // 0 to 65535; 0 lets the system choose a free port
};

// Reads "ADDRESS:PORT", where ADDRESS is a dotted IPv4 address or a host name (localhost), or
// "[IPv6]:PORT". Checks the form only, never asks a resolver. Refuses with the words fit
// to follow "expected ": what the faulty part (a missing port, the port, the host) takes.
Expected<ListenAddress> readListenAddress(std::string_view text);

// Reads a name a server may be reached by: a host name (class.example.org), a dotted IPv4
// address, or an IPv6 address with or without brackets, given back without them. Checks
// the form only. Refuses with the words fit to follow "expected ".
Expected<std::string> readHostName(std::string_view text);

// Whether traffic to address stays on this machine: 127.0.0.0/8, ::1 (also as an IPv4
// address mapped into IPv6, and with or without brackets) or the name localhost, in any case.
bool isLoopback(const std::string& address);

// Whether a server listening on address listens on every address of the machine: the
// IPv4 0.0.0.0 or the IPv6 :: (in any spelling, with or without brackets).
bool isWildcard(const std::string& address);

// The host as a URL writes it: an IPv6 address in brackets, any other as it is.
std::string urlHost(const std::string& host);

#endif
