#ifndef UXA_PRACTICE_RECORD_H
#define UXA_PRACTICE_RECORD_H

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Expected.h"
#include "RecordClock.h"
#include "RecordLine.h"
#include "RecordMark.h"
#include "RecordPath.h"
#include "RecordSink.h"

// A record opened for appending. Lines are only ever appended, each whole or not at
// all: a write the system cuts short is taken back, so neither a full disk nor a
// second writer leaves a torn line behind. A line counts as written once it is synced
// to the disk (fdatasync); one that can't be synced is taken back too. Nothing else is
// ever truncated.
class PracticeRecord : public RecordSink {
  public:
    // Why a record opened by its Exact name writes no more: unlinked, replaced or cut short
    // since this record last left it.
    static constexpr const char* RECORD_CHANGED = "the record changed since it was opened";
    // How long a lock held by another program is waited for before giving up.
    static constexpr std::chrono::milliseconds LOCK_WAIT{3000};
    // Told of the lines one write put in the record, each whole with its line end, with
    // the file's marks just before it and once they were synced, the record's lock held
    // throughout: a mark before that is the one last seen means no other writer came
    // between.
    using Written = std::function<void(const std::vector<std::string>& lines,
                                       const RecordMark& before, const RecordMark& after)>;

    PracticeRecord();
    ~PracticeRecord() override;
    PracticeRecord(const PracticeRecord&) = delete;
    PracticeRecord& operator=(const PracticeRecord&) = delete;
    PracticeRecord(PracticeRecord&&) = delete;
    PracticeRecord& operator=(PracticeRecord&&) = delete;

    // Opens path, as naming takes it, for appending. A missing file is created with mode
    // 0600 (never through a symbolic link), and a new or empty file gets the header. Done
    // when open, else the reason: the system's error text, or one of "not a practice
    // record" (its first line is not the header; the file is neither opened for writing
    // nor locked), "not a regular file", "dangling symbolic link", A_SYMBOLIC_LINK (for
    // Exact), "the same file as standard output" (or input, or error), "in use by another
    // program" (its lock was held past the lock wait).
    Status open(const std::string& path, Naming naming = Naming::Followed);

    // Appends the line whole and syncs it, after the header when the file is found empty
    // (it was emptied since it was opened). A line that can't be written or synced now is
    // kept, in order, and written first by the next append or flush that can write; a
    // write cut short is taken back. Done when no line is left unwritten, else the reason the
    // oldest was not written: the system's, or "in use by another program" when the lock was held
    // past the lock wait. On a record that is not open nothing is kept, and the reason is why it
    // did not open.
    // A record opened by its Exact name writes only while that name leads to the file it
    // opened and the file is no shorter than this record left it (another writer's lines
    // after are no change). Else nothing is written, the line is kept, and the reason is
    // RECORD_CHANGED, of code Changed; a last line that a cut tore is first taken back, as
    // open takes it back.
    Status append(const RecordLine& line) override;
    Status append(const CopyLine& line) override;

    // Writes the lines kept unwritten, as append does.
    Status flush() override;

    // How many lines are kept unwritten.
    std::size_t unwritten() const override { return unwritten_.size(); }

    bool isOpen() const { return fd_ >= 0; }

    // The time to stamp on a line now; systemSeconds unless another clock is set.
    std::int64_t now() const override { return clock_(); }
    void setClock(SecondsClock clock) { clock_ = clock; }
    // Sets how long open and append wait for another program's lock.
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
    // Tells written of every line written from now on.
    void setWritten(Written written) { written_ = std::move(written); }

  private:
    // Done while the Exact name still leads to the file as this record left it, else
    // RECORD_CHANGED. Called with the exclusive lock held; file is the open file's status.
    Status checkNamed(const struct stat& file);

    int fd_ = -1;
    Status opened_;                      // Done while open, else why not
    std::string path_;                   // as opened
    Naming naming_ = Naming::Followed;   // how path_ was taken
    off_t left_ = 0;                     // the file's size as this record last left it
    std::deque<std::string> unwritten_;  // whole lines in order, the oldest first
    SecondsClock clock_ = systemSeconds;
    std::chrono::milliseconds lockWait_ = LOCK_WAIT;
    Written written_;
};

#endif
