#include "RecordHistory.h"

#include <sys/stat.h>

#include <cerrno>

#include "CivilDate.h"
#include "RecordReader.h"

Expected<PracticeHistory> readPracticeHistory(const std::string& path, int fluentSeconds) {
    PracticeHistory history(fluentSeconds);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) return history;
    Expected<RecordReader> reader = RecordReader::open(path);
    if (!reader) return Failure{reader.reason()};
    LocalDays days;
    const Status read = reader->eachLine(
        [&history, &days](const RecordLine& line) { history.add(line, days.dayOf(line.time)); });
    if (!read) return Failure{read.reason()};
    history.endOfRecord();
    return history;
}
