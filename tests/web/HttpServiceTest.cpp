// The transport between a socket and a handler: what it tells the handler of the client,
// and the headers it writes of what the handler answers.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "HttpService.h"
#include "ServedHosts.h"

namespace {

// A request from a socket bound to from (an address of loopback), and the whole answer;
// "" when no connection could be made.
std::string askFrom(int family, const char* from, const char* to, int port) {
    const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "";
    const timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    bool made = false;
    if (family == AF_INET) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<std::uint16_t>(port));
        made = inet_pton(AF_INET, from, &source.sin_addr) == 1 &&
               inet_pton(AF_INET, to, &target.sin_addr) == 1 &&
               bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
               connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    } else {
        sockaddr_in6 source{};
        source.sin6_family = AF_INET6;
        sockaddr_in6 target{};
        target.sin6_family = AF_INET6;
        target.sin6_port = htons(static_cast<std::uint16_t>(port));
        made = inet_pton(AF_INET6, from, &source.sin6_addr) == 1 &&
               inet_pton(AF_INET6, to, &target.sin6_addr) == 1 &&
               bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
               connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    }
    std::string answer;
    const std::string request = "GET /who HTTP/1.1\r\nHost: here\r\nConnection: close\r\n\r\n";
    if (made && send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                    static_cast<ssize_t>(request.size())) {
        char block[4096];
        for (ssize_t got = recv(fd, block, sizeof block, 0); got > 0;
             got = recv(fd, block, sizeof block, 0)) {
            answer.append(block, static_cast<std::size_t>(got));
        }
    }
    close(fd);
    return answer;
}

// A service whose handler answers each request with the client's address as its body, and
// a 429 that asks for a wait of 7 seconds.
class HttpServiceTest : public ::testing::Test {
  protected:
    void serve(const std::string& host) {
        Expected<std::unique_ptr<HttpService>> made = HttpService::make(
            [](const WebRequest& request) {
                WebResponse response;
                response.status = 429;
                response.contentType = "text/plain";
                response.body = request.client;
                response.retryAfter = 7;
                return response;
            },
            HttpLimits{}, "", "");
        ASSERT_TRUE(made) << made.reason();
        service_ = std::move(*made);
        const Status listening = service_->listen(host, 0);
        ASSERT_TRUE(listening) << listening.reason();
        service_->start(ServedHosts({"here"}, service_->port(), false));
    }
    void TearDown() override {
        if (service_) service_->stop();
    }

    std::unique_ptr<HttpService> service_;
};

TEST_F(HttpServiceTest, TheHandlerIsToldTheClientsAddressAndARetryAfterIsWritten) {
    serve("127.0.0.1");
    for (const char* from : {"127.0.0.1", "127.0.0.2", "127.9.8.7"}) {
        const std::string answer = askFrom(AF_INET, from, "127.0.0.1", service_->port());
        ASSERT_EQ(answer.rfind("HTTP/1.1 429", 0), 0u) << from << ": " << answer;
        EXPECT_NE(answer.find("\r\nRetry-After: 7\r\n"), std::string::npos) << answer;
        EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), from);
    }
}

TEST_F(HttpServiceTest, AnIpv6ClientIsToldByItsIpv6Address) {
    serve("::1");
    const std::string answer = askFrom(AF_INET6, "::1", "::1", service_->port());
    ASSERT_EQ(answer.rfind("HTTP/1.1 429", 0), 0u) << answer;
    EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "::1");
}

}  // namespace
