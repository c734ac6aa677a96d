#ifndef UXA_RECORD_READER_H
#define UXA_RECORD_READER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Expected.h"
#include "RecordLine.h"
#include "RecordMark.h"
#include "RecordPath.h"

// Reads a record line by line in blocks, with memory bounded by the block and the
// longest line kept (RECORD_MAX_LINE), however long a line in the file is. It reads the
// file as it stood when opened: what is appended later is left to the next reader.
class RecordReader {
  public:
    // Lines longer than this many bytes are skipped as they are read.
    static constexpr std::size_t RECORD_MAX_LINE = 4096;

    // Opens path, as naming takes it, and reads its first line: a record (an empty file
    // is one, with no lines), or the reason it is none: the system's error text (of code
    // NotFound when nothing is there), NOT_A_RECORD, NOT_A_REGULAR_FILE or, for Exact,
    // A_SYMBOLIC_LINK and the system's text for a directory, found before anything is read
    // and without waiting on a FIFO.
    static Expected<RecordReader> open(const std::string& path, Naming naming = Naming::Followed);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;
    RecordReader(RecordReader&& other) noexcept;
    RecordReader& operator=(RecordReader&&) = delete;

    // Calls visit(line) with each answer line that reads, in order, reusing one line's
    // room, its day's typing time set from the copy lines before it (RecordLineReader);
    // a copy line is no answer. Lines that don't read are counted in skipped(); a repeated header
    // (records joined end to end) and a blank line are passed over silently, and a CR before a line
    // end is no part of the line. Done at the end of the file, else the reason a read failed (and
    // again on every later call).
    template <class Visit>
    Status eachLine(Visit&& visit) {
        RecordLine line;
        while (next(line)) visit(static_cast<const RecordLine&>(line));
        return read_;
    }

    std::uint64_t skipped() const { return skipped_; }
    // How the lines read so far leave the reading of the next: the copies of their last
    // day, for the lines a writer appends after them.
    const RecordLineReader& lineReader() const { return lines_; }
    // The file as it was opened, whose bytes up to its size are all that is read.
    const RecordMark& mark() const { return mark_; }

  private:
    RecordReader();

    // Puts the next line that reads into line and returns true; false at the end of the
    // file or when a read failed, which read_ then names.
    bool next(RecordLine& line);

    // The next line without its line end, in the block or in carried_. False at the end
    // or when a read failed, which read_ then names.
    bool nextText(std::string_view& text);
    bool fill();

    int fd_ = -1;
    RecordMark mark_;
    std::uint64_t left_ = 0;  // bytes of the file as opened not yet read
    RecordLineReader lines_;
    Status read_ = Done{};  // why reading stopped before the end of the file, if it did
    std::uint64_t skipped_ = 0;
    std::vector<char> block_;
    std::size_t begin_ = 0;  // unread bytes of block_ are [begin_, end_)
    std::size_t end_ = 0;
    std::string carried_;        // the start of a line that runs past the block
    bool carriedGiven_ = false;  // carried_ was handed out and is to be cleared
    bool overlong_ = false;      // the line being read is past RECORD_MAX_LINE
    bool atEnd_ = false;
};

#endif
