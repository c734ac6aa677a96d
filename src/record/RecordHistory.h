#ifndef UXA_RECORD_HISTORY_H
#define UXA_RECORD_HISTORY_H

#include <cstdint>
#include <string>

#include "CivilDate.h"
#include "Expected.h"
#include "PracticeHistory.h"
#include "RecordFiles.h"

// Calls visit(line, day) with each line of the record at path in files that reads, in
// order, and its local calendar day. Done at the end, or at once for a missing record;
// the reason instead when the record can't be read or is not one.
template <class Visit>
Status eachRecordLine(const RecordFiles& files, const std::string& path, Visit&& visit) {
    if (files.missing(path)) return Done{};
    LocalDays days;
    const Expected<std::uint64_t> skipped = files.read(
        path, [&visit, &days](const RecordLine& line) { visit(line, days.dayOf(line.time)); });
    if (!skipped) return skipped.failure();
    return Done{};
}

// Reads the record at path in files (the system's unless given) into a history. The
// reason instead when the record can't be read or is not one; a missing record is an
// empty history.
Expected<PracticeHistory> readPracticeHistory(const RecordFiles& files, const std::string& path,
                                              int fluentSeconds);
Expected<PracticeHistory> readPracticeHistory(const std::string& path, int fluentSeconds);

#endif
