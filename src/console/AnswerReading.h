#ifndef UXA_ANSWER_READING_H
#define UXA_ANSWER_READING_H

#include <iostream>

#include "Problem.h"

// Reads the answer line to problem into typed: the stop or skip value, or an answer of
// the problem's kind. After a line that holds no answer says why and prompts again; an
// empty line gets the prompt alone. False at the end of input.
bool readTypedAnswer(std::istream& in, std::ostream& out, const Problem& problem,
                     TypedAnswer& typed);

#endif
