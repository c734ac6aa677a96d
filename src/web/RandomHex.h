#ifndef UXA_RANDOM_HEX_H
#define UXA_RANDOM_HEX_H

#include <cstddef>
#include <string>

#include "Expected.h"

// count bytes of the system's random source as 2 x count lowercase hex digits: tokens and
// seeds that nobody can guess. Waits only while the system has never gathered entropy;
// the system's reason when the source fails.
Expected<std::string> randomHex(std::size_t count);

// A seed drawn from the same source.
Expected<unsigned int> randomSeed();

#endif
