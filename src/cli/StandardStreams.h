#ifndef UXA_STANDARD_STREAMS_H
#define UXA_STANDARD_STREAMS_H

#include "Expected.h"

// Gives each of standard input, output and error that is closed a stand-in: /dev/null
// opened the wrong way round, so every use of it fails as on a closed descriptor
// (EBADF), and no file opened later takes its number. Call before opening anything.
// Done, or the system's reason when a stand-in can't be opened.
Status guardStandardStreams();

#endif
