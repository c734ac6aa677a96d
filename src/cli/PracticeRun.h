#ifndef UXA_PRACTICE_RUN_H
#define UXA_PRACTICE_RUN_H

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "Expected.h"
#include "PracticeSession.h"
#include "RecordClock.h"

// How a run tells of a failure: the thing it concerns and the reason.
using Complaint = std::function<void(const std::string& thing, const std::string& reason)>;

// A practice session on the record at path, which is created if missing and kept as a
// lesson keeps its record. 0 when done; 2, told, when the record can't be used; 1, told
// at the end, when lines of it are left unwritten (a failed write is told at once, and
// the session goes on).
int runPractice(const PracticeSettings& settings, const std::string& path, std::istream& in,
                std::ostream& out, const Complaint& complain, SecondsClock clock = systemSeconds);

// What a session would pose next: its first round's opening line (without the line end)
// and its next problems.
struct PracticePreview {
    std::string opening;
    std::vector<Problem> problems;
};

// The next count problems a session on the record at path would pose today, read without
// changing the file (a missing one is a new record). The reason instead when it can't be
// read or is not a record.
Expected<PracticePreview> previewPractice(const PracticeSettings& settings, const std::string& path,
                                          int count, SecondsClock clock = systemSeconds);

// The title of a worksheet of preview drawn after seed: the seed, which makes the same
// sheet again, and the first round's opening line, each on a line of its own.
std::string practiceWorksheetTitle(const PracticePreview& preview, unsigned int seed);

#endif
