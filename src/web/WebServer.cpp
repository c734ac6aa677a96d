#include "WebServer.h"

#include <httplib.h>
#include <pthread.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "ClassFolder.h"
#include "ListenAddress.h"
#include "RandomHex.h"
#include "WebApi.h"

namespace {

// Connections served at once: a class of thirty keeps one or two each open, and an idle
// one holds its thread only until the keep-alive wait ends.
constexpr std::size_t SERVER_THREADS = 64;
constexpr time_t WAIT_SECONDS = 5;

// The value, or the failure's reason thrown: the API answers it with a 500.
template <class T>
T orThrow(Expected<T> made) {
    if (!made) throw std::runtime_error(made.reason());
    return std::move(*made);
}

std::int64_t steadySeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

// A file the server is told to read, checked first so that its reason can be told.
bool readable(const std::string& path, const ServeComplaint& complain) {
    std::ifstream in(path);
    if (in) return true;
    complain(path, std::strerror(errno));
    return false;
}

WebRequest requestOf(const httplib::Request& request) {
    WebRequest made;
    made.method = request.method;
    made.path = request.path;
    for (const auto& [name, value] : request.params) made.query.emplace(name, value);
    made.contentType = request.get_header_value("Content-Type");
    made.authorization = request.get_header_value("Authorization");
    made.cookie = request.get_header_value("Cookie");
    made.body = request.body;
    return made;
}

void answerWith(const WebResponse& response, httplib::Response& out) {
    out.status = response.status;
    if (!response.setCookie.empty()) out.set_header("Set-Cookie", response.setCookie);
    if (!response.allow.empty()) out.set_header("Allow", response.allow);
    out.set_content(response.body, response.contentType.c_str());
}

}  // namespace

int serveClass(const ServeSettings& settings, std::ostream& out, const ServeComplaint& complain) {
    const bool tls = !settings.tlsCert.empty();
    if (tls && (!readable(settings.tlsCert, complain) || !readable(settings.tlsKey, complain))) {
        return 1;
    }
    FolderEnv world;
    // What the folder set right by itself, or refused of a class.csv changed by hand.
    world.warn = [&complain](const std::string& warning) { complain("warning", warning); };
    Expected<ClassFolder> folder = ClassFolder::open(settings.folder, world);
    if (!folder) {
        complain(settings.folder, folder.reason());
        return 1;
    }

    std::unique_ptr<httplib::Server> server;
    if (tls) {
        auto secure =
            std::make_unique<httplib::SSLServer>(settings.tlsCert.c_str(), settings.tlsKey.c_str());
        if (!secure->is_valid()) {
            complain(settings.tlsCert, "not a PEM certificate that matches " + settings.tlsKey);
            return 1;
        }
        server = std::move(secure);
    } else {
        server = std::make_unique<httplib::Server>();
    }

    WebSettings web;
    web.secure = tls;
    web.fluentSeconds = settings.fluentSeconds;
    web.steadySeconds = steadySeconds;
    // A session cookie's 256 bits; without the system's random source nobody signs in.
    web.token = [] { return orThrow(randomHex(32)); };
    web.seed = [] { return orThrow(randomSeed()); };
    WebApi api(*folder, web);

    const auto handler = [&api](const httplib::Request& request, httplib::Response& response) {
        const WebResponse answered = api.handle(requestOf(request));
        answerWith(answered, response);
        if (request.path.rfind("/api/", 0) == 0) response.set_header("Cache-Control", "no-store");
    };
    for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"}) {
        const std::string any = ".*";
        const std::string name = method;
        if (name == "GET") server->Get(any, handler);
        if (name == "POST") server->Post(any, handler);
        if (name == "PUT") server->Put(any, handler);
        if (name == "PATCH") server->Patch(any, handler);
        if (name == "DELETE") server->Delete(any, handler);
        if (name == "OPTIONS") server->Options(any, handler);
    }
    // What the server refuses itself (a body too long, a request it can't read) is
    // answered in JSON too.
    server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        const std::string reason = response.status == 413   ? "the body is over 64 KiB"
                                   : response.status == 404 ? "no such path"
                                                            : "the request can't be read";
        response.set_header("Cache-Control", "no-store");
        response.set_content(nlohmann::json{{"error", reason}}.dump(), "application/json");
    });
    server->set_default_headers({{"Content-Security-Policy", "default-src 'self'"},
                                 {"X-Content-Type-Options", "nosniff"},
                                 {"Referrer-Policy", "no-referrer"}});
    // A reply goes out at once, not after the client's delayed acknowledgement.
    server->set_tcp_nodelay(true);
    // The listening socket is kept so that its queue can be made long enough for a whole
    // class opening the page at once; the library listens with a queue of five.
    int listening = -1;
    server->set_socket_options([&listening](int socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    server->set_payload_max_length(WebApi::MAX_BODY);
    server->set_read_timeout(WAIT_SECONDS, 0);
    server->set_write_timeout(WAIT_SECONDS, 0);
    server->set_keep_alive_timeout(WAIT_SECONDS);
    // httplib takes the pool and deletes it when it stops.
    server->new_task_queue = [] {
        return new httplib::ThreadPool(SERVER_THREADS);  // NOLINT(cppcoreguidelines-owning-memory)
    };

    // The signals are taken by one thread that waits for them, never by a handler that
    // would interrupt the server's threads; they inherit the mask.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const std::string& host = settings.address;
    const std::string shown = urlHost(host);
    int port = settings.port;
    errno = 0;
    const bool bound =
        port == 0 ? (port = server->bind_to_any_port(host)) > 0 : server->bind_to_port(host, port);
    if (!bound) {
        const int reason = errno;
        complain(
            shown + ":" + std::to_string(settings.port),
            "can't listen there" + (reason != 0 ? std::string(": ") + std::strerror(reason) : ""));
        return 2;
    }
    if (listening >= 0) ::listen(listening, SOMAXCONN);
    if (!tls && !isLoopback(host)) {
        complain("warning",
                 "serving " + shown +
                     " without TLS: names, PINs and answers cross the network as plain text");
    }
    const std::string base =
        (tls ? "https://" : "http://") + shown + ":" + std::to_string(port) + "/";
    out << "Pupils: " << base << "\nTeacher: " << base << "teacher?token=" << folder->teacherToken()
        << std::endl;

    std::atomic<bool> over{false};
    std::thread waiter([&server, &over, stopping] {
        const timespec tick{0, 200L * 1000 * 1000};  // how soon the waiter sees the end
        while (!over) {
            if (sigtimedwait(&stopping, nullptr, &tick) > 0) {
                // A signal right after the start lines may come before the server runs,
                // and stopping a server not yet running does nothing.
                while (!server->is_running() && !over) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                server->stop();
                return;
            }
        }
    });
    const bool listened = server->listen_after_bind();
    over = true;  // stopped otherwise than by a signal, the waiter ends too
    waiter.join();
    return listened ? 0 : 1;
}
