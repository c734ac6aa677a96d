#ifndef UXA_HTTP_SERVICE_H
#define UXA_HTTP_SERVICE_H

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "Expected.h"
#include "ServedHosts.h"
#include "WebApi.h"

// How the service holds its connections.
struct HttpLimits {
    std::size_t connections = 10000;  // open at once, in all
    std::size_t perAddress = 2000;    // open at once from one client address
    std::size_t maxBody = WebApi::MAX_BODY;
    // A request must be in whole this long after its first byte, and a TLS handshake done
    // this long after the connection is taken. Also the most a stop waits.
    std::chrono::milliseconds readTimeout{5000};
    // A connection waiting for its first or next request is closed after this long.
    std::chrono::milliseconds idleTimeout{5000};
    // A reply must be taken whole by the client within this long.
    std::chrono::milliseconds writeTimeout{5000};
};

// Answers one whole request; called on the workers, any number at once.
using HttpHandler = std::function<WebResponse(const WebRequest&)>;

// HTTP/1.1, plain or over TLS, on one listening address. An event loop holds every
// connection and hands only whole requests to a fixed pool of workers, so an idle or a
// slow connection holds no thread; the replies of pipelined requests go out in their
// order. A connection beyond a cap is closed as soon as it is taken. A request's head is
// checked before its body is read: its length, its Host and its Origin (headRefusal in
// HttpMessages.h). Every reply carries the security headers (HttpMessages.h). The service runs at
// most 2 x cores + 3 threads, so that with its caller's the process has at most 2 x cores + 4.
class HttpService {
  public:
    // A service without TLS when tlsCert is empty, else with the PEM certificate chain
    // tlsCert and its PEM key tlsKey; fails when they can't be read or don't match.
    static Expected<std::unique_ptr<HttpService>> make(HttpHandler handler, HttpLimits limits,
                                                       const std::string& tlsCert,
                                                       const std::string& tlsKey);
    ~HttpService();
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;
    HttpService(HttpService&&) = delete;
    HttpService& operator=(HttpService&&) = delete;

    // Listens on host (a name, or an IPv4 or IPv6 address unbracketed) and port (0: a free
    // one), on the first of the host's addresses that can be bound, never sharing the
    // port with another listener. Else the system's reason ("Address already in use").
    Status listen(const std::string& host, int port);
    // The port listened on, once listen succeeded.
    int port() const;
    // The connections open at once may also be capped below HttpLimits::connections, so
    // that a quarter of the process's file descriptors stays for its files.
    std::size_t connectionCap() const;

    // Starts taking connections, on threads of its own, answering only requests for
    // hosts. Call once, after listen.
    void start(ServedHosts hosts);
    // Takes no more connections, closes the idle ones, answers the requests that came
    // whole and closes their connections after the reply. What is still under way after
    // the read timeout is cut off: true when the service's threads have then ended. False
    // when a request's answer was still under way (a handler that waits on something
    // slow): its worker is left running, and the caller must end the process without
    // returning to what the handler uses, nor destroying the service.
    bool stop();

  private:
    struct State;
    explicit HttpService(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

#endif
