#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>

#include "CommandLine.h"
#include "ConsoleStreams.h"
#include "UxaArithClassroom.h"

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
