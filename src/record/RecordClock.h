#ifndef UXA_RECORD_CLOCK_H
#define UXA_RECORD_CLOCK_H

#include <cstdint>

// A clock for the record's lines: whole seconds since 1970-01-01 UTC.
using SecondsClock = std::int64_t (*)();

// The system's time of day in whole seconds. Read as seconds rather than through a
// count of nanoseconds, which a 64-bit integer holds only until 2262; this one goes
// on past the year 9999, the last one a record line can hold.
std::int64_t systemSeconds();

#endif
