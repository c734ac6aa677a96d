#ifndef UXA_CONSOLE_RUNS_H
#define UXA_CONSOLE_RUNS_H

#include <iostream>

#include "CommandLine.h"
#include "Env.h"
#include "PracticeRun.h"

// Runs what line asks for at the console, serving aside: the help, the version, a
// worksheet, reports, a lesson or a review (with its record), practice. Reads the child's
// answers from in, writes to out, and tells each failure through complain. The records of
// lessons, reviews and practice are reached through env, the system's unless a test hands
// in another. The exit status: 0 when done, 1 when lines of a record are left unwritten, 2
// when a record or a worksheet's setting can't be used.
int runAtConsole(const CommandLine& line, std::istream& in, std::ostream& out,
                 const Complaint& complain, const Env& env = systemEnv());

#endif
