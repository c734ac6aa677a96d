#ifndef UXA_STANDARD_STREAMS_H
#define UXA_STANDARD_STREAMS_H

#include <string>

// Gives each of standard input, output and error that is closed a stand-in: /dev/null
// opened the wrong way round, so every use of it fails as on a closed descriptor
// (EBADF), and no file opened later takes its number. Call before opening anything.
// "" when all three are open, else the system's reason for the stand-in.
std::string guardStandardStreams();

#endif
