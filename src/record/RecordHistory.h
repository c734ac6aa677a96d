#ifndef UXA_RECORD_HISTORY_H
#define UXA_RECORD_HISTORY_H

#include <cstdint>
#include <string>

#include "CivilDate.h"
#include "Expected.h"
#include "PracticeHistory.h"
#include "RecordReader.h"

// Whether nothing at all is at path: a record not yet written, read as one of no lines.
bool recordMissing(const std::string& path);

// Calls visit(line, day) with each line of the record at path that reads, in order, and
// its local calendar day. Done at the end, or at once for a missing file; the reason
// instead when the file can't be read or is not a record.
template <class Visit>
Status eachRecordLine(const std::string& path, Visit&& visit) {
    if (recordMissing(path)) return Done{};
    Expected<RecordReader> reader = RecordReader::open(path);
    if (!reader) return Failure{reader.reason()};
    LocalDays days;
    return reader->eachLine(
        [&visit, &days](const RecordLine& line) { visit(line, days.dayOf(line.time)); });
}

// Reads the record at path into a history. The reason instead when the file can't be
// read or is not a record; a missing file is an empty history.
Expected<PracticeHistory> readPracticeHistory(const std::string& path, int fluentSeconds);

#endif
