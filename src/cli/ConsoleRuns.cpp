#include "ConsoleRuns.h"

#include <unistd.h>

#include <ctime>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "PracticeFacts.h"
#include "ProgressReport.h"
#include "PupilRecord.h"
#include "RecordedSession.h"
#include "ReviewPlan.h"
#include "UxaArithClassroom.h"
#include "UxaTeachingParameters.h"
#include "Worksheet.h"

namespace {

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

// Practice's settings from the command line; the reason instead when --facts names no set.
Expected<PracticeSettings> practiceSettingsFor(const CommandLine& line) {
    PracticeSettings settings;
    if (line.facts) {
        const Expected<FactChoice> facts = practiceFactChoice(*line.facts, line.presets.type);
        if (!facts) return facts.failure();
        settings.facts = *facts;
    }
    settings.numbers = line.numbers;
    settings.type = line.presets.type;
    settings.terms = line.presets.terms.value_or(MIN_TERMS);
    settings.hints = line.presets.hints.value_or(MIN_HINTS);
    settings.fluentSeconds = line.fluentSeconds;
    settings.seed = seedFor(line);
    settings.copies = true;
    return settings;
}

// The next problems practice would pose, as a worksheet with its key; the record is
// only read.
int writePracticeWorksheetFor(const CommandLine& line, std::ostream& out, const Complaint& complain,
                              const Env& env) {
    const Expected<PracticeSettings> settings = practiceSettingsFor(line);
    if (!settings) {
        complain("--facts", settings.reason());
        return 2;
    }
    const Expected<PracticePreview> preview =
        previewPractice(env, *settings, line.practicePath, line.worksheetProblems);
    if (!preview) {
        complain(line.practicePath, preview.reason());
        return 2;
    }
    out << worksheetOf(practiceWorksheetTitle(*preview, settings->seed), preview->problems,
                       line.presets.hints.value_or(MAX_HINTS));
    return 0;
}

// The command line has checked every setting, so the sheet is always made.
int writeWorksheetFor(const CommandLine& line, std::ostream& out, const Complaint& complain,
                      const Env& env) {
    if (!line.practicePath.empty()) return writePracticeWorksheetFor(line, out, complain, env);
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
int writeReportsFor(const CommandLine& line, std::ostream& out, const Complaint& complain) {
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
int runLesson(const CommandLine& line, std::istream& in, std::ostream& out,
              const Complaint& complain, const Env& env) {
    UxaIntArithClassroom classroom(in, out);
    classroom.setUpClassroom();
    classroom.setPresets(line.presets);
    classroom.setNumbers(line.numbers);
    if (line.seed) classroom.setSeed(*line.seed);

    const bool review = line.action == ProgramAction::Review;
    const std::string& path = review ? line.reviewPath : line.recordPath;
    std::optional<Expected<ReviewPlan>> plan;
    if (review) {
        plan.emplace(reviewPlan(env, path));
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

    std::unique_ptr<RecordedSession> record;
    if (!path.empty()) {
        // Told once, at the first write that fails; later lines catch up when they can.
        Expected<std::unique_ptr<RecordedSession>> kept = RecordedSession::played(
            env, path, [&path, &complain](const std::string& reason) { complain(path, reason); });
        if (!kept) {
            complain(path, kept.reason());
            return 2;
        }
        record = std::move(*kept);
        classroom.setObserver(&record->observer());
    }
    classroom.runClassroom();
    if (record) {
        if (const Status finished = record->finish(); !finished) {
            complain(path, finished.reason());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int runAtConsole(const CommandLine& line, std::istream& in, std::ostream& out,
                 const Complaint& complain, const Env& env) {
    switch (line.action) {
        case ProgramAction::Help:
            out << usageText();
            return 0;
        case ProgramAction::Version:
            out << versionText();
            return 0;
        case ProgramAction::Worksheet:
            return writeWorksheetFor(line, out, complain, env);
        case ProgramAction::Report:
            return writeReportsFor(line, out, complain);
        case ProgramAction::Lesson:
        case ProgramAction::Review:
            return runLesson(line, in, out, complain, env);
        case ProgramAction::Practice: {
            const Expected<PracticeSettings> settings = practiceSettingsFor(line);
            if (!settings) {
                complain("--facts", settings.reason());
                return 2;
            }
            return runPractice(*settings, line.practicePath, in, out, complain, env);
        }
        case ProgramAction::Serve:
            break;
    }
    complain("--serve", "the class is served, not run at the console");
    return 2;
}
