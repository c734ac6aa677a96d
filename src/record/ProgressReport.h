#ifndef UXA_PROGRESS_REPORT_H
#define UXA_PROGRESS_REPORT_H

#include <string>

#include "Expected.h"
#include "FactFluency.h"

// How the report draws its bars.
enum class BarStyle { Ascii, Unicode };

// True when the locale that the environment names for LC_CTYPE uses UTF-8. Leaves the
// program's own locale as it was.
bool environmentUsesUtf8();

// Reads the practice record at path in one pass and returns a report of at most 80
// columns: totals, a table with a row for each kind of lesson (numbers, operation, terms,
// places, level), a grid of the facts of each operation that has any in the record, one
// bar per practice day (the last 14), the problems missed most often as the lesson shows
// them and advice. Lines that don't read are skipped and counted. The reason instead
// when the file can't be read or is no record.
//
// Days are local calendar days. A round is a run of lines with the same round number
// whose question numbers never go down and that no stop ends. Questions are first
// attempts answered right or wrong; missed means answered wrong or skipped.
//
// A facts grid opens with "multiplication facts: N of 100 fluent", then gives row a,
// column b (1 to 10) of the fact "a X b" or "(a X b) / b" one sign: # fluent (every
// first attempt since the last one missed or slow right within fluentSeconds, MIN_ to
// MAX_FLUENT_SECONDS, on two different days at least), + right at the last first
// attempt, x missed at it, . never asked.
Expected<std::string> progressReport(const std::string& path, BarStyle bars,
                                     int fluentSeconds = DEFAULT_FLUENT_SECONDS);

#endif
