#ifndef UXA_PRACTICE_RECORD_H
#define UXA_PRACTICE_RECORD_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The first line of every practice record, without its line end.
constexpr std::string_view RECORD_HEADER =
    "time,round,question,attempt,operation,terms,level,hints,problem,answer,given,result,seconds";

// The operations a record names, in the tutor's order: entry 0 is operation 1, addition.
inline constexpr const char* OPERATION_NAMES[] = {"addition", "subtraction", "multiplication",
                                                  "division"};

// The operation (1 to 4) that a record names so, or 0 for any other text.
int operationNumber(std::string_view name);

// One answer, skip or stop, as one line of the record holds it. RecordLine owns its
// text; a RecordView looks into the text it was read from and lives no longer.
template <class Text>
struct BasicRecordLine {
    std::int64_t time = 0;  // when the answer was read: seconds since the epoch, UTC
    int round = 0;          // the round of the run, from 1
    int question = 0;       // the question number as shown, 1 to 10
    int attempt = 0;        // 1 the first time a problem is posed, 2, 3, ... for its repeats
    Text operation;         // addition, subtraction, multiplication or division
    int terms = 0;          // 2 to 10
    int level = 0;          // 1 to 1000000
    int hints = 0;          // 0 to 2
    Text problem;           // as shown between "What is " and "?": "47 + 38", "100 / 3 / 2"
    Text answer;            // "85"; a division's quotient and remainder: "16 4"
    Text given;             // what was typed, written like answer; empty for skip and stop
    Text result;            // right, wrong, skip or stop
    int tenths = 0;         // from question shown to answer read, in tenths of a second
};
using RecordLine = BasicRecordLine<std::string>;
using RecordView = BasicRecordLine<std::string_view>;

// The line as the record holds it, line end included: the time as
// 2026-12-15T21:22:19Z, the tenths as 4.2. Fields are written as they are, so none
// may hold a comma or a line end.
std::string formatRecordLine(const RecordLine& line);

// Reads one line (without its line end) into line. False, with line unspecified,
// unless it has exactly 13 cells, each within its range, and they agree: the
// operation with the problem's operators, the answer with the problem, the result
// with what was given. The view's cells look into text.
bool parseRecordLine(std::string_view text, RecordLine& line);
bool parseRecordLine(std::string_view text, RecordView& line);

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

// Reads a record line by line in blocks, with memory bounded by the block and the
// longest line kept (RECORD_MAX_LINE), however long a line in the file is.
class RecordReader {
  public:
    // Lines longer than this many bytes are skipped as they are read.
    static constexpr std::size_t RECORD_MAX_LINE = 4096;

    // Opens path and reads its first line. error() is then "" for a record (an empty
    // file is one, with no lines), else the system's error text or "not a practice record".
    explicit RecordReader(const std::string& path);
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;
    RecordReader(RecordReader&&) = delete;
    RecordReader& operator=(RecordReader&&) = delete;

    // Gives the next line that reads. Lines that don't are counted in skipped(); a
    // repeated header (records joined end to end) is passed over silently. False at the
    // end of the file, or on a read error, which error() then names. A view's cells
    // stay valid until the next call.
    bool next(RecordLine& line);
    bool next(RecordView& line);

    const std::string& error() const { return error_; }
    std::uint64_t skipped() const { return skipped_; }

  private:
    // The next line without its line end, in the block or in carried_. False at the end.
    bool nextText(std::string_view& text);
    bool fill();

    int fd_ = -1;
    std::string error_;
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
