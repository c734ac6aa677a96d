#include "RecordClock.h"

#include <time.h>

std::int64_t systemSeconds() {
    struct timespec now {};
    // CLOCK_REALTIME can't fail: the clock exists and the address is ours.
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec);
}
