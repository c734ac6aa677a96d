#ifndef UXA_ENV_H
#define UXA_ENV_H

#include "RecordClock.h"
#include "RecordFiles.h"

// What a session reaches outside the program, handed down by the front end that starts
// it: the console and the server build it from the system, a test from stand-ins.
// Nothing of the service layer reads the clock or a record but through it.
struct Env {
    SecondsClock clock = nullptr;        // seconds since 1970-01-01 UTC: a line's time, today
    const RecordFiles* files = nullptr;  // where records are opened, appended to and read
};

// The system's world, for a front end to hand down: the system's files, on clock's time.
Env systemEnv(SecondsClock clock = systemSeconds);

#endif
