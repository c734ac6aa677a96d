#ifndef UXA_PRACTICE_RUN_H
#define UXA_PRACTICE_RUN_H

#include <functional>
#include <iostream>
#include <string>

#include "Env.h"
#include "Expected.h"
#include "PracticePreview.h"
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
// The same through env.
int runPractice(const PracticeSettings& settings, const std::string& path, std::istream& in,
                std::ostream& out, const Complaint& complain, const Env& env);

// What previewPractice shows of the system's files on clock's day.
Expected<PracticePreview> previewPractice(const PracticeSettings& settings, const std::string& path,
                                          int count, SecondsClock clock = systemSeconds);

#endif
