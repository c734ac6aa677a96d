/*
 * Gives access to practice records in the file system behind the RecordFiles interface, pairing a
 * writer that appends with a reader that visits lines. One naming rule, fixed at construction,
 * serves all three operations, so a path means the same to each.
 */
#include "RecordFiles.h"

#include <sys/stat.h>

#include <cerrno>

#include "PracticeRecord.h"
#include "RecordReader.h"

namespace {

class SystemRecordFiles : public RecordFiles {
  public:
    SystemRecordFiles(Naming naming, std::chrono::milliseconds lockWait)
        : naming_(naming), lockWait_(lockWait) {}

    Expected<std::unique_ptr<RecordSink>> append(const std::string& path,
                                                 SecondsClock clock) const override {
        auto record = std::make_unique<PracticeRecord>();
        record->setClock(clock);
        record->setLockWait(lockWait_);
        // The clock and the lock wait are set before this, so both are in force while the record
        // opens.
        if (const Status opened = record->open(path, naming_); !opened) return opened.failure();
        return std::unique_ptr<RecordSink>(std::move(record));
    }

    bool missing(const std::string& path) const override {
        struct stat status {};
        // errno tells something only after a failed look, so the result is tested first. Any other
        // error, such as a denied permission, counts as not missing.
        return lookAt(path, naming_, status) != 0 && errno == ENOENT;
    }

    Expected<std::uint64_t> read(const std::string& path, const Visit& visit) const override {
        Expected<RecordReader> reader = RecordReader::open(path, naming_);
        if (!reader) return reader.failure();
        if (const Status lines = reader->eachLine(visit); !lines) return lines.failure();
        return reader->skipped();
    }

  private:
    const Naming naming_;
    std::chrono::milliseconds lockWait_;
};

}  // namespace

// Built at the first call and shared by all callers, who must not delete it.
const RecordFiles& systemRecordFiles() {
    static const SystemRecordFiles files(Naming::Followed, PracticeRecord::LOCK_WAIT);
    return files;
}

const RecordFiles& exactRecordFiles() {
    static const SystemRecordFiles files(Naming::Exact, PracticeRecord::LOCK_WAIT);
    return files;
}

std::unique_ptr<RecordFiles> systemRecordFiles(std::chrono::milliseconds lockWait) {
    return std::make_unique<SystemRecordFiles>(Naming::Followed, lockWait);
}
