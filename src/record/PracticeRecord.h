#ifndef UXA_PRACTICE_RECORD_H
#define UXA_PRACTICE_RECORD_H

#include <string>

#include "RecordLine.h"

// A record opened for appending. Lines are only ever appended, each with one write,
// so a crash or a second writer can never split one; the file is never truncated.
class PracticeRecord {
  public:
    PracticeRecord() = default;
    ~PracticeRecord();
    PracticeRecord(const PracticeRecord&) = delete;
    PracticeRecord& operator=(const PracticeRecord&) = delete;
    PracticeRecord(PracticeRecord&&) = delete;
    PracticeRecord& operator=(PracticeRecord&&) = delete;

    // Opens path for appending; a new file gets mode 0600, and a new or empty file the
    // header. Returns "" when open, else the reason: the system's error text, or
    // "not a practice record" when the first line is not the header (file untouched).
    std::string open(const std::string& path);

    // Appends the line with one write. False when it was not written whole; from then
    // on nothing more is written, and failure() names the first reason.
    bool append(const RecordLine& line);

    bool isOpen() const { return fd_ >= 0; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

  private:
    int fd_ = -1;
    std::string failure_;
};

#endif
