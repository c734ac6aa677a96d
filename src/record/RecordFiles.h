#ifndef UXA_RECORD_FILES_H
#define UXA_RECORD_FILES_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Expected.h"
#include "RecordClock.h"
#include "RecordLine.h"
#include "RecordSink.h"

// Where records are kept, as a session opens, appends to and reads them: the system's
// files, or a test's stand-in. Records are named by their paths.
class RecordFiles {
  public:
    using Visit = std::function<void(const RecordLine& line)>;

    RecordFiles() = default;
    RecordFiles(const RecordFiles&) = delete;
    RecordFiles& operator=(const RecordFiles&) = delete;
    RecordFiles(RecordFiles&&) = delete;
    RecordFiles& operator=(RecordFiles&&) = delete;
    virtual ~RecordFiles() = default;

    // The record at path opened for appending, created when missing, its lines stamped
    // with clock's time; the reason instead when it can't be or must not be.
    virtual Expected<std::unique_ptr<RecordSink>> append(const std::string& path,
                                                         SecondsClock clock) const = 0;
    // Whether nothing at all is at path: a record not yet written.
    virtual bool missing(const std::string& path) const = 0;
    // Calls visit with each line of the record at path that reads, in order; then the
    // number of lines that did not. The reason instead when nothing can be read there
    // (a missing record included) or it is no record.
    virtual Expected<std::uint64_t> read(const std::string& path, const Visit& visit) const = 0;
};

// The system's files: PracticeRecord appends, RecordReader reads, each record's path
// followed as the console follows the one it is given.
const RecordFiles& systemRecordFiles();
// The same with each path taken by its Naming::Exact name, as a server takes a pupil's
// file of its folder.
const RecordFiles& exactRecordFiles();
// The same as systemRecordFiles, but a record waits lockWait for another program's lock
// rather than PracticeRecord::LOCK_WAIT.
std::unique_ptr<RecordFiles> systemRecordFiles(std::chrono::milliseconds lockWait);

#endif
