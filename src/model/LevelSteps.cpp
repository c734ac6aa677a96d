#include "LevelSteps.h"

#include <cstdint>

#include "TeachingValues.h"

namespace {

// The step after step (itself a step): 1 -> 2 -> 5 -> 10, in 64 bits so that no step
// near the top of int overflows.
std::int64_t nextStep(std::int64_t step) {
    std::int64_t power = 1;
    std::int64_t leading = step;
    while (leading >= 10) {
        leading /= 10;
        power *= 10;
    }
    return leading == 1 ? 2 * power : leading == 2 ? 5 * power : 10 * power;
}

}  // namespace

int stepAtOrBelow(int level) {
    std::int64_t step = 1;
    while (nextStep(step) <= level) step = nextStep(step);
    return static_cast<int>(step);
}

int stepUp(int level, int highest) {
    const std::int64_t next = nextStep(stepAtOrBelow(level));
    return next <= highest ? static_cast<int>(next) : stepAtOrBelow(highest);
}

int stepDown(int level) {
    const int step = stepAtOrBelow(level);
    int before = 1;
    while (nextStep(before) < step) before = static_cast<int>(nextStep(before));
    return before;
}

int earnedLevel(int level, int right, int questions, int highest) {
    // The shares compared in whole hundredths of a question: 100 * right against the
    // threshold percent of every question, in 64 bits so that no count overflows.
    const auto atLeast = [right, questions](int percent) {
        return std::int64_t{100} * right >= std::int64_t{percent} * questions;
    };
    if (atLeast(PASS_TO_NEXT_LEVEL_PERCENT)) return stepUp(level, highest);
    if (!atLeast(GO_BACK_LEVEL_PERCENT)) return stepDown(level);
    return stepAtOrBelow(level);
}
