// libFuzzer target: the bytes are everything a student types in one run. The run must
// end when the input does and keep the rules of the rounds. A first byte F or D makes it
// a lesson of fractions or of decimals (with places from the next byte); any other
// byte begins the typing of a whole-number lesson.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "RunInvariants.h"
#include "UxaArithClassroom.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string typed(reinterpret_cast<const char*>(data), size);
    LessonNumbers numbers;
    if (!typed.empty() && (typed[0] == 'F' || typed[0] == 'D')) {
        const bool decimals = typed[0] == 'D';
        numbers.kind = decimals ? NumberKind::Decimal : NumberKind::Fraction;
        const int places = typed.size() > 1 ? typed[1] - '0' : 1;
        numbers.places = places >= MIN_PLACES && places <= MAX_PLACES ? places : MIN_PLACES;
        typed.erase(0, decimals ? 2 : 1);
    }
    std::istringstream in(typed);
    std::ostringstream out;
    UxaIntArithClassroom classroom(in, out);
    classroom.setSeed(12345);
    classroom.setUpClassroom();
    classroom.setNumbers(numbers);
    classroom.runClassroom();
    const TranscriptVerdict verdict = checkTranscript(out.str());
    if (!verdict.fault.empty()) {
        std::fprintf(stderr, "broken rule: %s\n", verdict.fault.c_str());
        std::abort();
    }
    return 0;
}
