#ifndef UXA_COMMAND_LINE_H
#define UXA_COMMAND_LINE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Expected.h"
#include "UxaArithClassroom.h"

// What the command line asks the program to do.
enum class ProgramAction { Lesson, Help, Version, Worksheet, Report, Review, Practice, Serve };

struct CommandLine {
    ProgramAction action = ProgramAction::Lesson;
    LessonPresets presets;                 // settings that the dialogue will not ask
    std::optional<unsigned int> seed;      // replaces the clock seed
    LessonNumbers numbers;                 // the kind of number taught, and decimal places
    int worksheetProblems = 0;             // with ProgramAction::Worksheet, 1 to 100
    std::string recordPath;                // the practice record a lesson appends to, if any
    std::vector<std::string> reportPaths;  // with ProgramAction::Report, the records to read
    std::string reviewPath;                // with ProgramAction::Review, the record to review
    std::string practicePath;  // with ProgramAction::Practice, or a worksheet of its problems
    int fluentSeconds = DEFAULT_FLUENT_SECONDS;  // how a practice, report or server reads facts
    // With ProgramAction::Practice, or a worksheet of its problems: the set of facts
    // practised first, as typed (practiceFactChoice reads it); none: every fact.
    std::optional<std::string> facts;
    // With ProgramAction::Serve: the class's folder, where to listen, and the PEM files of
    // TLS (both or neither). The address is an IPv6 one without its brackets, if IPv6.
    std::string serveDir;
    std::string listenAddress = "127.0.0.1";
    int listenPort = 8080;  // 0: any free port
    // More names the server answers to, each a host name or an address (IPv6 without
    // brackets), in the order given.
    std::vector<std::string> serveHosts;
    std::string tlsCert;
    std::string tlsKey;
};

// Parses the options with getopt_long; a later option overrides an earlier one, but
// each --report adds a record to report.
// --worksheet, --report, --review and --practice exclude each other and the options that
// mean nothing to them (--report takes no other option but --fluent; --review only
// --hints and --seed; --practice neither --level nor --record), except that --practice
// with --worksheet prints practice's next problems. --fluent needs --practice, --report or
// --serve; --facts needs --practice, and whole numbers of two terms. --serve takes no option of a
// lesson or another action, only --listen, --host (each one adds a name), --tls-cert and --tls-key
// (which need it, and each other) and --fluent. The words of --type, --hints and --numbers may be
// cut short as option names may. On bad usage gives the reason in one line (without the program
// name), naming the option and what it accepts, or for an unknown option the near one meant, if
// any. Restarts getopt, so it may be called again.
Expected<CommandLine> parseCommandLine(int argc, char* argv[]);

// The environment variable that sets how long a request to --serve may take to come in
// whole after its first byte, which is also the most a stop waits for the requests under
// way; the server's own 5 seconds when unset. Read by the program's front end alone.
constexpr const char* READ_TIMEOUT_VARIABLE = "UXA_READ_TIMEOUT";
constexpr int MAX_READ_TIMEOUT_SECONDS = 300;

// READ_TIMEOUT_VARIABLE's value read: a whole number of seconds from 1 to
// MAX_READ_TIMEOUT_SECONDS. The reason instead, the value and what is accepted.
Expected<int> readTimeoutSeconds(std::string_view value);

// The text of --help and of --version, each ending in a line end.
std::string usageText();
std::string versionText();

#endif
