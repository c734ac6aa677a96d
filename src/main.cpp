#include <unistd.h>

#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

#include "CommandLine.h"
#include "ConsoleStreams.h"
#include "UxaArithClassroom.h"
#include "Worksheet.h"

namespace {

// The exit status after the run: 1, with one line on standard error, when a stream failed.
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
    if (line->action == ProgramAction::Help) {
        out << usageText();
    } else if (line->action == ProgramAction::Version) {
        out << versionText();
    } else if (line->action == ProgramAction::Worksheet) {
        const LessonPresets& presets = line->presets;
        WorksheetSettings sheet;
        sheet.count = line->worksheetProblems;
        sheet.level = presets.level.value_or(1);
        sheet.type = presets.type.value_or(5);
        sheet.terms = presets.terms.value_or(2);
        sheet.hints = presets.hints.value_or(2);
        sheet.seed = line->seed.value_or(static_cast<unsigned int>(std::time(nullptr)));
        writeWorksheet(sheet, out);
    } else {
        UxaIntArithClassroom classroom(in, out);
        classroom.setUpClassroom();
        classroom.setPresets(line->presets);
        if (line->seed) classroom.setSeed(*line->seed);
        classroom.runClassroom();
    }
    out.flush();
    return streamStatus(inBuf, outBuf);
}
