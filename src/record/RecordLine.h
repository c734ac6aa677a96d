#ifndef UXA_RECORD_LINE_H
#define UXA_RECORD_LINE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AnswerLine.h"
#include "CivilDate.h"

// The first line of every practice record, without its line end.
constexpr std::string_view RECORD_HEADER =
    "time,round,question,attempt,operation,terms,level,hints,problem,answer,given,result,seconds";

// What a file is called whose first line is not RECORD_HEADER.
constexpr const char* NOT_A_RECORD = "not a practice record";

// What a directory, FIFO, socket or device is called: only a regular file is a record.
constexpr const char* NOT_A_REGULAR_FILE = "not a regular file";

// The byte order mark a spreadsheet may put before the header when it saves a record.
constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// The longest first line that can start a record: the header after UTF8_BOM, with the
// CR of a CRLF line end.
constexpr std::size_t RECORD_START_MAX = UTF8_BOM.size() + RECORD_HEADER.size() + 1;

// Whether a file can be a practice record by its first line, given without its line
// end, or std::nullopt when it has none: an empty file is a record of no lines, and the
// header may lack its line end, as an editor that emptied the record may leave it. The
// header may follow UTF8_BOM and end in CR, as a spreadsheet saves it.
bool isRecordStart(std::optional<std::string_view> firstLine);

// One answer, skip or stop, as one line of the record holds it.
using RecordLine = AnswerLine;

// A number copied right, as a line of the record holds it: the time, the copy's number
// and attempt, the number copied and the seconds it took, under the record's header with
// the judgement "copy" and no operation, round, terms, level or hints
// (2027-01-04T16:00:03Z,,1,1,,,,,47,47,47,copy,1.6). Its cells are none an answer line
// takes, so a reader that knows no copies skips and counts it.
struct CopyLine {
    std::int64_t time = 0;
    int number = 0;   // 1 to COPIES_A_DAY
    int attempt = 0;  // 1, 2, ...: the copies before it were wrong
    int copied = 0;   // LOWEST_COPY to HIGHEST_COPY
    int tenths = 0;
};

// The hints cell of an answer given after the page's help for its problem was shown:
// such an answer never counts as fast. An older reader skips and counts the line.
constexpr std::string_view HELPED_HINTS = "help";

// The judgement cell of a copy line.
constexpr std::string_view COPY_JUDGEMENT = "copy";

// An answer: right, wrong or skipped; a stop is none.
inline bool isAnswer(const RecordLine& line) { return line.result != AnswerOutcome::Stop; }

// One of the report's questions: a first attempt answered right or wrong. A skip is
// none, so that a share right at the first attempt counts only what was tried.
inline bool isQuestion(const RecordLine& line) {
    return line.attempt == 1 &&
           (line.result == AnswerOutcome::Right || line.result == AnswerOutcome::Wrong);
}

// The line as the record holds it, line end included: the time as
// 2026-12-15T21:22:19Z, the tenths as 4.2. Cells are written as they are, so none may
// hold a comma or a line end.
std::string formatRecordLine(const RecordLine& line);

// Reads one line (without its line end) into line, reusing its room. False, with line
// unspecified, unless it has exactly 13 cells, each within its range, and they agree:
// a problem the tutor could pose with its operation and terms, its answer, and the
// result with what was given. Builds nothing on the heap once line has room.
bool parseRecordLine(std::string_view text, RecordLine& line);

// The copy line as the record holds it, line end included.
std::string formatCopyLine(const CopyLine& line);

// Reads one line (without its line end) that formatCopyLine could have written. False,
// with line unspecified, for any other.
bool parseCopyLine(std::string_view text, CopyLine& line);

// Reads the lines of one record as parseRecordLine does, one after another. A record's
// lines come a day at a time, so it keeps the last date it read and its day.
class RecordLineParser {
  public:
    bool parse(std::string_view text, RecordLine& line);
    bool parseCopy(std::string_view text, CopyLine& line);

  private:
    bool readTime(std::string_view text, std::int64_t& seconds);

    std::array<char, 10> date_{};  // YYYY-MM-DD
    std::int64_t days_ = 0;        // its days since 1970-01-01
    bool dated_ = false;
};

// Reads a record's lines in the order they were written, its copy lines as well as its
// answer lines: each answer line comes with the typing time of its local day set, from
// the last run of copy lines (copies numbered up from 1) on that day before it; a day
// without copies has none.
class RecordLineReader {
  public:
    enum class Read { Answer, Copy, Unread };
    // Reads text into line when it is an answer line; a copy line is taken in, and any
    // other line left alone.
    Read read(std::string_view text, RecordLine& line);

  private:
    RecordLineParser parser_;
    LocalDays days_;
    CopyLine copy_;
    std::vector<int> run_;  // the tenths of the last run of copies
    int lastNumber_ = 0;    // of its last copy
    std::int64_t runDay_ = 0;
    int typing_ = 0;  // of the run
};

#endif
