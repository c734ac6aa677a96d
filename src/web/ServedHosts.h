#ifndef UXA_SERVED_HOSTS_H
#define UXA_SERVED_HOSTS_H

#include <set>
#include <string>
#include <string_view>
#include <vector>

// What the machine says of itself, looked up once when a server starts.
struct MachineNames {
    std::string hostName;                // "" when it has none
    std::vector<std::string> addresses;  // of every interface; IPv6 ones without brackets
};

// The system's answer: gethostname and getifaddrs. What a lookup can't give is left out.
MachineNames machineNames();

// The names a server listening on listenHost (as --listen gives it: an IPv6 address
// without brackets) answers to: listenHost as written; localhost, 127.0.0.1 and ::1 when
// it is a loopback address or listens on every address; the machine's host name; every
// address of the machine's interfaces when it listens on every address (0.0.0.0, ::);
// and the names given. In that order, each once.
std::vector<std::string> servedNames(const std::string& listenHost,
                                     const std::vector<std::string>& given,
                                     const MachineNames& machine);

// The names a server answers to and the origin of its own pages, so that a page of another
// site (one whose name a rebinding DNS points at this server included) reaches nothing.
// Host names compare regardless of case, addresses by their bytes (::1 is 0:0::1).
class ServedHosts {
  public:
    // Answers to names (host names, dotted IPv4 addresses, IPv6 addresses without
    // brackets) at port, served by HTTPS when tls.
    ServedHosts(const std::vector<std::string>& names, int port, bool tls);

    // Whether a Host header's value names this server: one of its names, with its port or
    // none; an IPv6 address in brackets.
    bool named(std::string_view host) const;
    // Whether an Origin header's value is this server's own: the scheme it serves, one of
    // its names, and its port, as written or as the scheme's default (80, 443).
    bool isOwnOrigin(std::string_view origin) const;

  private:
    // Whether authority (a name or an address, an IPv6 one in brackets, then ":PORT" or
    // nothing) is one of the names at port_; one without a port stands for portWhenNone,
    // or for any port when that is -1.
    bool ours(std::string_view authority, int portWhenNone) const;

    std::set<std::string> names_;  // each in one spelling: lowercase, an address as printed
    int port_;
    bool tls_;
};

#endif
