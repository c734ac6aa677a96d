#ifndef UXA_PRACTICE_RECORD_H
#define UXA_PRACTICE_RECORD_H

#include <chrono>
#include <cstdint>
#include <string>

#include "Expected.h"
#include "RecordClock.h"
#include "RecordLine.h"

// A record opened for appending. Lines are only ever appended, each whole or not at
// all: a write the system cuts short is taken back, so neither a full disk nor a
// second writer leaves a torn line behind. Nothing else is ever truncated.
class PracticeRecord {
  public:
    // How long a lock held by another program is waited for before giving up.
    static constexpr std::chrono::milliseconds LOCK_WAIT{3000};

    PracticeRecord();
    ~PracticeRecord();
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

    // Appends the line whole, after the header when the file is found empty (it was
    // emptied since it was opened), and returns Done, or takes back what went out and returns
    // the reason: the system's, or "in use by another program" when the lock was held
    // past the lock wait. From then on nothing more is written, and every append returns
    // that first reason; so does one on a record that is not open (why it did not open).
    Status append(const RecordLine& line);

    bool isOpen() const { return fd_ >= 0; }

    // The time to stamp on a line now; systemSeconds unless another clock is set.
    std::int64_t now() const { return clock_(); }
    void setClock(SecondsClock clock) { clock_ = clock; }
    // Sets how long open and append wait for another program's lock.
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

  private:
    int fd_ = -1;
    Status written_;  // Done while lines can be appended, else the first reason they can't
    SecondsClock clock_ = systemSeconds;
    std::chrono::milliseconds lockWait_ = LOCK_WAIT;
};

#endif
