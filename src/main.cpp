#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "CivilDate.h"
#include "CommandLine.h"
#include "ConsoleStreams.h"
#include "LessonRecorder.h"
#include "PracticeRecord.h"
#include "PracticeRun.h"
#include "Problem.h"
#include "ProgressReport.h"
#include "ReviewPlan.h"
#include "StandardStreams.h"
#include "UxaArithClassroom.h"
#include "UxaTeachingParameters.h"
#include "Worksheet.h"
#ifdef UXA_SERVE
#include "WebServer.h"
#endif

namespace {

// The one way the program speaks of a failure: "uxa: THING: reason" on standard error.
void complain(const std::string& thing, const std::string& reason) {
    std::cerr << "uxa: " << thing << ": " << reason << std::endl;
}

// --seed, or without it one that differs from run to run, not the clock alone: a whole
// class's sheets are printed within the same second.
unsigned int seedFor(const CommandLine& line) {
    if (line.seed) return *line.seed;
    try {
        return std::random_device{}();
    } catch (const std::exception&) {  // no entropy source: the clock and the pid
        return static_cast<unsigned int>(std::time(nullptr)) ^
               static_cast<unsigned int>(getpid()) * 2654435761u;
    }
}

PracticeSettings practiceSettingsFor(const CommandLine& line) {
    PracticeSettings settings;
    settings.numbers = line.numbers;
    settings.type = line.presets.type;
    settings.terms = line.presets.terms.value_or(MIN_TERMS);
    settings.hints = line.presets.hints.value_or(MIN_HINTS);
    settings.fluentSeconds = line.fluentSeconds;
    settings.seed = seedFor(line);
    return settings;
}

// The next problems practice would pose, as a worksheet with its key; the record is
// only read.
int writePracticeWorksheetFor(const CommandLine& line, std::ostream& out) {
    const PracticeSettings settings = practiceSettingsFor(line);
    const Expected<PracticePreview> preview =
        previewPractice(settings, line.practicePath, line.worksheetProblems);
    if (!preview) {
        complain(line.practicePath, preview.reason());
        return 2;
    }
    out << worksheetOf(practiceWorksheetTitle(*preview, settings.seed), preview->problems,
                       line.presets.hints.value_or(MAX_HINTS));
    return 0;
}

// The command line has checked every setting, so the sheet is always made.
int writeWorksheetFor(const CommandLine& line, std::ostream& out) {
    if (!line.practicePath.empty()) return writePracticeWorksheetFor(line, out);
    const LessonPresets& presets = line.presets;
    WorksheetSettings sheet;
    sheet.numbers = line.numbers;
    sheet.count = line.worksheetProblems;
    sheet.level = presets.level.value_or(1);
    sheet.type = presets.type.value_or(UxaArithTeachParams().getMaxArithTypes());
    sheet.terms = presets.terms.value_or(MIN_TERMS);
    sheet.hints = presets.hints.value_or(MAX_HINTS);
    sheet.seed = seedFor(line);  // shown on the sheet
    const Expected<std::string> text = worksheet(sheet);
    if (!text) {
        complain("--worksheet", text.reason());
        return 2;
    }
    out << *text;
    return 0;
}

// Each record's report in turn, after a line naming it when there are several. A record
// that can't be read is told on standard error and makes the status 2; the rest go on.
int writeReportsFor(const CommandLine& line, std::ostream& out) {
    const BarStyle bars = environmentUsesUtf8() ? BarStyle::Unicode : BarStyle::Ascii;
    const bool several = line.reportPaths.size() > 1;
    int status = 0;
    bool first = true;
    for (const std::string& path : line.reportPaths) {
        const Expected<std::string> text = progressReport(path, bars, line.fluentSeconds);
        if (!text) {
            out.flush();  // the reports so far come before the complaint
            complain(path, text.reason());
            status = 2;
            continue;
        }
        if (several) out << (first ? "" : "\n") << "==> " << path << " <==\n";
        first = false;
        out << *text;
    }
    return status;
}

// Runs a lesson, or a review when asked, keeping the practice record if one is
// named. 2 when the record can't be used, 1 when lines of it are left unwritten.
int runLesson(const CommandLine& line, std::istream& in, std::ostream& out) {
    UxaIntArithClassroom classroom(in, out);
    classroom.setUpClassroom();
    classroom.setPresets(line.presets);
    classroom.setNumbers(line.numbers);
    if (line.seed) classroom.setSeed(*line.seed);

    const bool review = line.action == ProgramAction::Review;
    const std::string& path = review ? line.reviewPath : line.recordPath;
    std::optional<Expected<ReviewPlan>> plan;
    if (review) {
        const std::int64_t today = LocalDays().dayOf(std::time(nullptr));
        plan.emplace(planReview(path, today));
        if (!*plan) {
            complain(path, plan->reason());
            return 2;
        }
        ReviewPlan& due = **plan;
        out << leftOutText(due);
        if (due.dueCount() == 0) {
            out << nothingDueText(due);
            return 0;
        }
        classroom.setReview(&due);
    }

    PracticeRecord record;
    std::optional<LessonRecorder> recorder;
    int status = 0;
    if (!path.empty()) {
        if (const Status opened = record.open(path); !opened) {
            complain(path, opened.reason());
            return 2;
        }
        // Told once, at the first write that fails; later lines catch up when they can.
        recorder.emplace(record, [&path](const std::string& reason) { complain(path, reason); });
        classroom.setObserver(&*recorder);
    }
    classroom.runClassroom();
    if (recorder) {
        if (const Status finished = recorder->finish(); !finished) {
            complain(path, finished.reason());
            status = 1;
        }
    }
    return status;
}

// Serves the class until a signal stops it; 2 when this uxa was built without serving.
int serveFor(const CommandLine& line, std::ostream& out) {
#ifdef UXA_SERVE
    ServeSettings settings;
    settings.folder = line.serveDir;
    settings.address = line.listenAddress;
    settings.port = line.listenPort;
    settings.tlsCert = line.tlsCert;
    settings.tlsKey = line.tlsKey;
    settings.fluentSeconds = line.fluentSeconds;
    return serveClass(settings, out, complain);
#else
    (void)out;
    complain("--serve", "this uxa was built without serving (Boost, OpenSSL and nlohmann-json)");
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
    int status = 0;
    switch (line->action) {
        case ProgramAction::Help:
            out << usageText();
            break;
        case ProgramAction::Version:
            out << versionText();
            break;
        case ProgramAction::Worksheet:
            status = writeWorksheetFor(*line, out);
            break;
        case ProgramAction::Report:
            status = writeReportsFor(*line, out);
            break;
        case ProgramAction::Lesson:
        case ProgramAction::Review:
            status = runLesson(*line, in, out);
            break;
        case ProgramAction::Serve:
            status = serveFor(*line, out);
            break;
        case ProgramAction::Practice:
            status = runPractice(practiceSettingsFor(*line), line->practicePath, in, out, complain);
            break;
    }
    out.flush();
    const int streams = streamStatus(inBuf, outBuf);
    return status != 0 ? status : streams;
}
