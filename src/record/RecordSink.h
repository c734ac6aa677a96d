#ifndef UXA_RECORD_SINK_H
#define UXA_RECORD_SINK_H

#include <cstddef>
#include <cstdint>

#include "Expected.h"
#include "RecordLine.h"

// A record open for appending, as a session's recorder writes it: a file (PracticeRecord)
// or a test's stand-in. A line is written whole or kept for a later write, in order.
class RecordSink {
  public:
    RecordSink() = default;
    RecordSink(const RecordSink&) = delete;
    RecordSink& operator=(const RecordSink&) = delete;
    RecordSink(RecordSink&&) = delete;
    RecordSink& operator=(RecordSink&&) = delete;
    virtual ~RecordSink() = default;

    // Appends the line, after any kept unwritten. Done when none is left unwritten, else
    // the reason the oldest was not written.
    virtual Status append(const RecordLine& line) = 0;
    // Writes the lines kept unwritten, as append does.
    virtual Status flush() = 0;
    // How many lines are kept unwritten.
    virtual std::size_t unwritten() const = 0;
    // The time to stamp on a line now, in seconds since 1970-01-01 UTC.
    virtual std::int64_t now() const = 0;
};

#endif
