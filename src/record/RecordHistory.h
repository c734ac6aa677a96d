#ifndef UXA_RECORD_HISTORY_H
#define UXA_RECORD_HISTORY_H

#include <string>

#include "Expected.h"
#include "PracticeHistory.h"

// Reads the record at path into a history. The reason instead when the file can't be
// read or is not a record; a missing file is an empty history.
Expected<PracticeHistory> readPracticeHistory(const std::string& path, int fluentSeconds);

#endif
