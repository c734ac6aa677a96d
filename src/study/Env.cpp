/*
 * Bundles the given clock with a pointer to the system's record files, which Env does not own.
 */
#include "Env.h"

Env systemEnv(SecondsClock clock) { return Env{clock, &systemRecordFiles()}; }
