#include "WebServer.h"

#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "ClassFolder.h"
#include "FolderLock.h"
#include "HttpService.h"
#include "ListenAddress.h"
#include "RandomHex.h"
#include "ServedHosts.h"
#include "WebApi.h"

namespace {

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

}  // namespace

int serveClass(const ServeSettings& settings, std::ostream& out, const ServeComplaint& complain) {
    const bool tls = !settings.tlsCert.empty();
    if (tls && (!readable(settings.tlsCert, complain) || !readable(settings.tlsKey, complain))) {
        return 1;
    }
    // Held until the server returns: a second server on the folder would give two pupils
    // one record.
    const Expected<FolderLock> held = FolderLock::take(settings.folder);
    if (!held) {
        complain(settings.folder, held.reason());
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

    WebSettings web;
    web.secure = tls;
    web.fluentSeconds = settings.fluentSeconds;
    web.steadySeconds = steadySeconds;
    // A session cookie's 256 bits; without the system's random source nobody signs in.
    web.token = [] { return orThrow(randomHex(32)); };
    web.seed = [] { return orThrow(randomSeed()); };
    WebApi api(*folder, web);
    // Before the class can come: a morning's sign-ins at once then read no record.
    api.readAhead(std::thread::hardware_concurrency());

    HttpLimits limits;
    limits.connections = settings.maxConnections;
    limits.perAddress = settings.maxPerAddress;
    limits.readTimeout = settings.readTimeout;
    limits.maxBody = WebApi::MAX_BODY;
    Expected<std::unique_ptr<HttpService>> made =
        HttpService::make([&api](const WebRequest& request) { return api.handle(request); }, limits,
                          settings.tlsCert, settings.tlsKey);
    if (!made) {
        complain(settings.tlsCert, made.reason());
        return 1;
    }
    HttpService& service = **made;

    // The signals are taken by this thread, which waits for them, never by a handler
    // that would interrupt the service's threads; they inherit the mask.
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    const std::string& host = settings.address;
    const std::string shown = urlHost(host);
    if (const Status listening = service.listen(host, settings.port); !listening) {
        complain(shown + ":" + std::to_string(settings.port),
                 "can't listen there: " + listening.reason());
        return 2;
    }
    if (!tls && !isLoopback(host)) {
        complain("warning",
                 "serving " + shown +
                     " without TLS: names, PINs and answers cross the network as plain text");
    }
    const std::string base =
        (tls ? "https://" : "http://") + shown + ":" + std::to_string(service.port()) + "/";
    out << "Pupils: " << base << "\nTeacher: " << base << "teacher?token=" << folder->teacherToken()
        << std::endl;

    // Only requests for this server's own names, so that a page elsewhere whose name a
    // rebinding DNS points here reaches nothing.
    service.start(
        ServedHosts(servedNames(host, settings.hosts, machineNames()), service.port(), tls));
    int signal = 0;
    while (sigwait(&stopping, &signal) != 0) {
    }
    if (!service.stop()) {
        // A request still under way past the read timeout holds the API: the process ends
        // here, as a kill would end it, every answer acknowledged already synced.
        out.flush();
        std::_Exit(0);
    }
    return 0;
}
