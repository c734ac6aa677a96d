#ifndef UXA_TYPING_TIME_H
#define UXA_TYPING_TIME_H

#include <vector>

#include "SessionSteps.h"

// A child's typing time: each day, the first practice session opens with COPIES_A_DAY
// numbers of two digits to copy, and the median of the right copies' times is the time
// the child needs to type an answer that day. A fact's time counts for fluency net of it.

constexpr int COPIES_A_DAY = 3;
// The numbers copied: two digits each.
constexpr int LOWEST_COPY = 10;
constexpr int HIGHEST_COPY = 99;
// The most a day's typing time counts, in tenths of a second.
constexpr int MOST_TYPING_TENTHS = 60;

// The day's copies of seed: COPIES_A_DAY different numbers from LOWEST_COPY to HIGHEST_COPY,
// from a generator of their own, so that they draw nothing of the session's draws.
std::vector<int> copyNumbers(unsigned int seed);

// How the child's input to a copy of number ended.
enum class CopyJudgement { Right, Wrong, Blank, Skip, Stop };
// The stop and skip values and requests as for a question; a blank line asks again;
// anything but the number itself is wrong.
CopyJudgement judgeCopy(int number, const ChildInput& input);

// The typing time of a day's right copies, in tenths: their median (the lower middle
// one of an even count), at most MOST_TYPING_TENTHS; 0 without any.
int typingTenthsOf(std::vector<int> copyTenths);

#endif
