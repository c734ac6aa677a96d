/*
 * Replays a record into a history, telling an absent file from an unreadable one.
 */
#include "RecordHistory.h"

#include <sys/stat.h>

#include <cerrno>

bool recordMissing(const std::string& path) {
    struct stat status {};
    // Another stat failure, such as EACCES, gives false and leaves the reason to
    // RecordReader::open.
    return ::stat(path.c_str(), &status) != 0 && errno == ENOENT;
}

Expected<PracticeHistory> readPracticeHistory(const std::string& path, int fluentSeconds) {
    PracticeHistory history(fluentSeconds);
    const Status read = eachRecordLine(
        path, [&history](const RecordLine& line, std::int64_t day) { history.add(line, day); });
    if (!read) return Failure{read.reason()};
    history.endOfRecord();
    return history;
}
