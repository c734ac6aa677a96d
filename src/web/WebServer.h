#ifndef UXA_WEB_SERVER_H
#define UXA_WEB_SERVER_H

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AnswerLine.h"

// Where and how the class is served.
struct ServeSettings {
    std::string folder;                 // the class folder
    std::string address = "127.0.0.1";  // a host name, or an IPv4 or IPv6 address unbracketed
    int port = 8080;                    // 0: any free port
    std::vector<std::string> hosts;     // names it answers to beyond its own (--host)
    std::string tlsCert;                // PEM files; both or neither
    std::string tlsKey;
    int fluentSeconds = DEFAULT_FLUENT_SECONDS;
    std::size_t maxConnections = 10000;  // open at once, in all
    std::size_t maxPerAddress = 2000;    // open at once from one client address
    // How long a request may take to come in whole after its first byte; also the most a
    // stop waits for the requests under way.
    std::chrono::milliseconds readTimeout{5000};
};

// How serving tells of a failure: the thing it concerns and the reason.
using ServeComplaint = std::function<void(const std::string& thing, const std::string& reason)>;

// Serves the class in settings.folder until SIGINT or SIGTERM, then answers the requests
// in flight, within the read timeout, and returns 0; a request still being answered then
// is cut off by ending the process at once, with status 0. First prints the pupils' and the
// teacher's addresses to out, flushed. 1, told, when the folder (one served by another
// uxa --serve too) or the TLS files can't be used; 2, told, when the address can't be
// listened on (one in use included).
int serveClass(const ServeSettings& settings, std::ostream& out, const ServeComplaint& complain);

#endif
