// libFuzzer target: the bytes are everything a student types in one run. The run must
// end when the input does and keep the rules of the rounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "RunInvariants.h"
#include "UxaArithClassroom.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    UxaIntArithClassroom classroom(in, out);
    classroom.setSeed(12345);
    classroom.setUpClassroom();
    classroom.runClassroom();
    const TranscriptVerdict verdict = checkTranscript(out.str());
    if (!verdict.fault.empty()) {
        std::fprintf(stderr, "broken rule: %s\n", verdict.fault.c_str());
        std::abort();
    }
    return 0;
}
