#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>

#include "CivilDate.h"
#include "CommandLine.h"
#include "ConsoleStreams.h"
#include "LessonRecorder.h"
#include "PracticeRecord.h"
#include "ProgressReport.h"
#include "ReviewPlan.h"
#include "StandardStreams.h"
#include "UxaArithClassroom.h"
#include "Worksheet.h"

namespace {

// The command line has checked every setting, so the sheet is always written.
bool writeWorksheetFor(const CommandLine& line, std::ostream& out) {
    const LessonPresets& presets = line.presets;
    WorksheetSettings sheet;
    sheet.count = line.worksheetProblems;
    sheet.level = presets.level.value_or(1);
    sheet.type = presets.type.value_or(5);
    sheet.terms = presets.terms.value_or(2);
    sheet.hints = presets.hints.value_or(2);
    sheet.seed = line.seed.value_or(static_cast<unsigned int>(std::time(nullptr)));  // shown on the sheet
    return writeWorksheet(sheet, out);
}

// Runs a lesson, or a review first when asked, keeping the practice record if one is
// named. 2 when the record can't be used, 1 when writing it failed during the lesson.
int runLesson(const CommandLine& line, std::istream& in, std::ostream& out) {
    UxaIntArithClassroom classroom(in, out);
    classroom.setUpClassroom();
    classroom.setPresets(line.presets);
    if (line.seed) classroom.setSeed(*line.seed);

    const bool review = line.action == ProgramAction::Review;
    const std::string& path = review ? line.reviewPath : line.recordPath;
    if (review) {
        std::string error;
        const std::int64_t today = LocalDays().dayOf(std::time(nullptr));
        std::optional<ReviewPlan> plan = planReview(path, today, error);
        if (!plan) {
            std::cerr << "uxa: " << path << ": " << error << std::endl;
            return 2;
        }
        if (plan->due.empty()) {
            out << nothingDueText(*plan);
            return 0;
        }
        classroom.setReviewProblems(std::move(plan->due));
    }

    PracticeRecord record;
    std::optional<LessonRecorder> recorder;
    if (!path.empty()) {
        const std::string error = record.open(path);
        if (!error.empty()) {
            std::cerr << "uxa: " << path << ": " << error << std::endl;
            return 2;
        }
        recorder.emplace(record, path, std::cerr);
        classroom.setObserver(&*recorder);
    }
    classroom.runClassroom();
    return record.failed() ? 1 : 0;
}

// 1, with one line on standard error, when a console stream failed.
int streamStatus(const FdInputBuf& inBuf, const FdOutputBuf& outBuf) {
    if (outBuf.error() != 0) {
        std::cerr << "uxa: write error: " << std::strerror(outBuf.error()) << std::endl;
        return 1;
    }
    if (inBuf.error() != 0) {
        std::cerr << "uxa: read error: " << std::strerror(inBuf.error()) << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // First of all: a closed standard stream must not lend its number to the record.
    const std::string guard = guardStandardStreams();
    if (!guard.empty()) {
        std::cerr << "uxa: /dev/null: " << guard << std::endl;
        return 1;
    }
    // A file size limit then makes a write fail with its reason instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);

    std::string error;
    const std::optional<CommandLine> line = parseCommandLine(argc, argv, error);
    if (!line) {
        std::cerr << "uxa: " << error << "\nTry 'uxa --help' for more information." << std::endl;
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
            status = writeWorksheetFor(*line, out) ? 0 : 2;
            break;
        case ProgramAction::Report:
            status = writeProgressReport(line->reportPath, out, std::cerr,
                                         environmentUsesUtf8() ? BarStyle::Unicode : BarStyle::Ascii);
            break;
        case ProgramAction::Lesson:
        case ProgramAction::Review:
            status = runLesson(*line, in, out);
            break;
    }
    out.flush();
    const int streams = streamStatus(inBuf, outBuf);
    return status != 0 ? status : streams;
}
