#ifndef UXA_PROGRESS_REPORT_H
#define UXA_PROGRESS_REPORT_H

#include <string>

#include "Expected.h"
#include "FactFluency.h"
#include "ReportTally.h"

// How the report draws its bars.
enum class BarStyle { Ascii, Unicode };

// True when the locale that the environment names for LC_CTYPE uses UTF-8. Leaves the
// program's own locale as it was.
bool environmentUsesUtf8();

// The tally as a report of at most 80 columns: totals, a table with a row for each kind
// of lesson (numbers, operation, terms, places, level), a grid of the facts of each
// operation that has any in the record, one bar per practice day (the last 14), the
// problems missed most often as the lesson shows them and advice.
//
// A facts grid opens with "multiplication facts: N of 100 fluent, M on their way", then
// gives row a, column b (1 to 10) of the fact "a X b" or "(a X b) / b" the sign of its
// state: # fluent, + fast once, - learning, . new.
std::string reportText(const ReportTally& tally, BarStyle bars);

// The report of the practice record at path, read in one pass (tallyRecord); lines that
// don't read are skipped and counted. The reason instead when the file can't be read or
// is no record.
Expected<std::string> progressReport(const std::string& path, BarStyle bars,
                                     int fluentSeconds = DEFAULT_FLUENT_SECONDS);

#endif
