#ifndef UXA_PRACTICE_RECORD_H
#define UXA_PRACTICE_RECORD_H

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
#include "RecordSink.h"

// A record opened for appending. Lines are only ever appended, each whole or not at
// all: a write the system cuts short is taken back, so neither a full disk nor a
// second writer leaves a torn line behind. A line counts as written once it is synced
// to the disk (fdatasync); one that can't be synced is taken back too. Nothing else is
// ever truncated.
class PracticeRecord : public RecordSink {
  public:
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

    // Opens path for appending. A missing file is created with mode 0600 (never through
    // a symbolic link), and a new or empty file gets the header. Done when open, else
    // the reason: the system's error text, or one of "not a practice record"
    // (its first line is not the header; the file is neither opened for writing nor
    // locked), "not a regular file", "dangling symbolic link", "the same file as
    // standard output" (or input, or error), "in use by another program" (its lock
    // was held past the lock wait).
    Status open(const std::string& path);

    // Appends the line whole and syncs it, after the header when the file is found empty
    // (it was emptied since it was opened). A line that can't be written or synced now is
    // kept, in order, and written first by the next append or flush that can write; a
    // write cut short is taken back. Done when no line is left unwritten, else the reason the
    // oldest was not written: the system's, or "in use by another program" when the lock was held
    // past the lock wait. On a record that is not open nothing is kept, and the reason is why it
    // did not open.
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
    int fd_ = -1;
    Status opened_;                      // Done while open, else why not
    std::deque<std::string> unwritten_;  // whole lines in order, the oldest first
    SecondsClock clock_ = systemSeconds;
    std::chrono::milliseconds lockWait_ = LOCK_WAIT;
    Written written_;
};

#endif
