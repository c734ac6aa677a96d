#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "CommandLine.h"
#include "ConsoleRuns.h"
#include "ConsoleStreams.h"
#include "StandardStreams.h"
#ifdef UXA_SERVE
#include "WebServer.h"
#endif

namespace {

// The one way the program speaks of a failure: "uxa: THING: reason" on standard error.
void complain(const std::string& thing, const std::string& reason) {
    std::cerr << "uxa: " << thing << ": " << reason << std::endl;
}

// Serves the class until a signal stops it; 2 when this uxa was built without serving.
int serveFor(const CommandLine& line, std::ostream& out) {
#ifdef UXA_SERVE
    ServeSettings settings;
    settings.folder = line.serveDir;
    settings.address = line.listenAddress;
    settings.port = line.listenPort;
    settings.hosts = line.serveHosts;
    settings.tlsCert = line.tlsCert;
    settings.tlsKey = line.tlsKey;
    settings.fluentSeconds = line.fluentSeconds;
    if (const char* value = std::getenv(READ_TIMEOUT_VARIABLE)) {
        const Expected<int> seconds = readTimeoutSeconds(value);
        if (!seconds) {
            complain(READ_TIMEOUT_VARIABLE, seconds.reason());
            return 2;
        }
        settings.readTimeout = std::chrono::seconds(*seconds);
    }
    return serveClass(settings, out, complain);
#else
    (void)out;
    complain("--serve",
             "this uxa was built without serving (Boost, OpenSSL, nlohmann-json and ICU)");
    return 2;
#endif
}

// 1, with one line on standard error, when a console stream failed.
int streamStatus(const FdInputBuf& inBuf, const FdOutputBuf& outBuf) {
    if (outBuf.error() != 0) {
        complain("write error", std::strerror(outBuf.error()));
        return 1;
    }
    if (inBuf.error() != 0) {
        complain("read error", std::strerror(inBuf.error()));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // First of all: a closed standard stream must not lend its number to the record.
    if (const Status guarded = guardStandardStreams(); !guarded) {
        complain("/dev/null", guarded.reason());
        return 1;
    }
    // A file size limit then makes a write fail with its reason instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);

    const Expected<CommandLine> line = parseCommandLine(argc, argv);
    if (!line) {
        std::cerr << "uxa: " << line.reason() << "\nTry 'uxa --help' for more information."
                  << std::endl;
        return 2;
    }

    FdInputBuf inBuf(STDIN_FILENO);
    FdOutputBuf outBuf(STDOUT_FILENO);
    std::istream in(&inBuf);
    std::ostream out(&outBuf);
    const int status = line->action == ProgramAction::Serve
                           ? serveFor(*line, out)
                           : runAtConsole(*line, in, out, complain);
    out.flush();
    const int streams = streamStatus(inBuf, outBuf);
    return status != 0 ? status : streams;
}
