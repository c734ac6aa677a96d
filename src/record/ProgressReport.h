#ifndef UXA_PROGRESS_REPORT_H
#define UXA_PROGRESS_REPORT_H

#include <iosfwd>
#include <string>

// How the report draws its bars.
enum class BarStyle { Ascii, Unicode };

// True when the locale that the environment names for LC_CTYPE uses UTF-8. Leaves the
// program's own locale as it was.
bool environmentUsesUtf8();

// Reads the practice record at path in one pass and writes a report of at most 80
// columns to out: totals, a table per operation and level, one bar per practice day
// (the last 14), the problems missed most often and one line of advice. Lines that
// don't read are skipped and counted. Returns 0, or 2 after writing
// "uxa: PATH: reason" to err when the file can't be read or is not a record.
//
// Days are local calendar days. A round is a run of lines with the same round number
// whose question numbers never go down and that no stop ends. Questions are first
// attempts answered right or wrong; missed means answered wrong or skipped.
int writeProgressReport(const std::string& path, std::ostream& out, std::ostream& err,
                        BarStyle bars);

#endif
