/*
 * Replays a practice record line by line into a fresh history, which is handed over only if the
 * whole read succeeds.
 */
#include "RecordHistory.h"

Expected<PracticeHistory> readPracticeHistory(const RecordFiles& files, const std::string& path,
                                              int fluentSeconds) {
    PracticeHistory history(fluentSeconds);
    const Status read = eachRecordLine(
        files, path,
        [&history](const RecordLine& line, std::int64_t day) { history.add(line, day); });
    if (!read) return read.failure();
    // Comes after the last line and before any caller sees the history.
    history.endOfRecord();
    return history;
}

Expected<PracticeHistory> readPracticeHistory(const std::string& path, int fluentSeconds) {
    return readPracticeHistory(systemRecordFiles(), path, fluentSeconds);
}
