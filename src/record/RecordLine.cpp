#include "RecordLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "CivilDate.h"
#include "NumberKinds.h"
#include "TeachingValues.h"
#include "TypingTime.h"

namespace {

constexpr std::size_t TIME_WIDTH = 20;     // 2026-12-15T21:22:19Z
constexpr int MAX_WHOLE_SECONDS = 999999;  // eleven days: beyond that the clock was wrong
constexpr std::int64_t FIRST_YEAR = 1970;
constexpr std::int64_t LAST_YEAR = 9999;
constexpr std::int64_t INT_HIGH = std::numeric_limits<int>::max();

bool digitsAt(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// YYYY-MM-DD, a real date of the years 1970 to 9999, as days since 1970-01-01.
bool readDate(std::string_view text, std::int64_t& days) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (text[4] != '-' || text[7] != '-' || !digitsAt(text, 0, 4, year) ||
        !digitsAt(text, 5, 2, month) || !digitsAt(text, 8, 2, day)) {
        return false;
    }
    if (year < FIRST_YEAR || year > LAST_YEAR || day < 1 || day > daysInMonth(year, month)) {
        return false;
    }
    days = daysFromCivil(year, month, day);
    return true;
}

// Whole seconds, a point and one digit of tenths: 4.2.
bool readTenths(std::string_view text, int& tenths) {
    if (text.size() < 3 || text[text.size() - 2] != '.') return false;
    const char tenth = text.back();
    std::int64_t whole = 0;
    if (tenth < '0' || tenth > '9' ||
        !readWholeText(text.substr(0, text.size() - 2), 0, MAX_WHOLE_SECONDS, whole)) {
        return false;
    }
    tenths = static_cast<int>(whole) * 10 + (tenth - '0');
    return true;
}

}  // namespace

bool isRecordStart(std::optional<std::string_view> firstLine) {
    if (!firstLine) return true;
    std::string_view line = *firstLine;
    if (line.substr(0, UTF8_BOM.size()) == UTF8_BOM) line.remove_prefix(UTF8_BOM.size());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line == RECORD_HEADER;
}

namespace {

// 2026-12-15T21:22:19Z.
void appendTime(std::string& text, std::int64_t seconds) {
    const std::int64_t days = floorDiv(seconds, 86400);
    const std::int64_t secondOfDay = seconds - days * 86400;
    const CivilDate date = civilFromDays(days);
    char time[48];
    std::snprintf(time, sizeof time, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                  static_cast<long long>(date.year), date.month, date.day,
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));
    text += time;
}

// ",4.2": tenths as whole seconds and a tenth.
void appendTenths(std::string& text, int tenths) {
    text += ',';
    if (tenths < 0) text += '-';
    const std::int64_t size = tenths < 0 ? -std::int64_t{tenths} : tenths;
    appendWhole(text, size / 10);
    text += '.';
    text += static_cast<char>('0' + size % 10);
}

}  // namespace

std::string formatCopyLine(const CopyLine& line) {
    std::string text;
    text.reserve(64);
    appendTime(text, line.time);
    text += ",,";
    appendWhole(text, line.number);
    text += ',';
    appendWhole(text, line.attempt);
    text += ",,,,";
    for (int cell = 0; cell < 3; ++cell) {
        text += ',';
        appendWhole(text, line.copied);
    }
    text += ',';
    text += COPY_JUDGEMENT;
    appendTenths(text, line.tenths);
    text += '\n';
    return text;
}

std::string formatRecordLine(const RecordLine& line) {
    std::string text;
    text.reserve(160 + line.given.size());
    appendTime(text, line.time);
    for (const int number : {line.round, line.question, line.attempt}) {
        text += ',';
        appendWhole(text, number);
    }
    text += ',';
    text += operationName(line.problem.operation);
    for (const int number : {line.problem.terms(), line.level}) {
        text += ',';
        appendWhole(text, number);
    }
    text += ',';
    if (line.helped) {
        text += HELPED_HINTS;
    } else {
        appendWhole(text, line.hints);
    }
    for (const std::string& cell : {line.problem.recordText(), line.problem.answerText(),
                                    line.given, std::string(outcomeName(line.result))}) {
        text += ',';
        text += cell;
    }
    appendTenths(text, line.tenths);
    text += '\n';
    return text;
}

namespace {

constexpr std::size_t CELLS = 13;

// Splits a line at its first CELLS - 1 commas into CELLS cells, the last the rest of the
// line; false when it has fewer. Whether the last holds a comma is for its reader to see.
// Where words are little-endian it looks at eight bytes at a time: a line has a dozen
// short cells, and a call to find each comma costs more than the cell.
bool splitCells(std::string_view text, std::array<std::string_view, CELLS>& cells) {
    const char* const data = text.data();
    std::size_t cell = 0;
    std::size_t start = 0;
    std::size_t at = 0;
    const auto cut = [&](std::size_t comma) {
        cells[cell++] = std::string_view(data + start, comma - start);
        start = comma + 1;
    };
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::uint64_t LOW_BITS = 0x7F7F7F7F7F7F7F7F;
    constexpr std::uint64_t COMMAS = 0x2C2C2C2C2C2C2C2C;  // ',' in each byte
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + at, sizeof word);
        const std::uint64_t x = word ^ COMMAS;  // a zero byte for each comma
        // The high bit of each zero byte, and of no other: no carry crosses a byte.
        std::uint64_t commas = ~(((x & LOW_BITS) + LOW_BITS) | x | LOW_BITS);
        for (; commas != 0; commas &= commas - 1) {
            cut(at + static_cast<std::size_t>(__builtin_ctzll(commas)) / 8);
            if (cell == CELLS - 1) {
                cells[cell] = text.substr(start);
                return true;
            }
        }
    }
#endif
    for (; at < text.size(); ++at) {
        if (data[at] != ',') continue;
        cut(at);
        if (cell == CELLS - 1) {
            cells[cell] = text.substr(start);
            return true;
        }
    }
    return false;
}

// A whole number within low..high as the tutor writes one.
template <class Int>
bool readNumber(std::string_view text, std::int64_t low, std::int64_t high, Int& value) {
    std::int64_t wide = 0;
    if (!readWholeText(text, low, high, wide)) return false;
    value = static_cast<Int>(wide);
    return true;
}

// The hints cell: the hints shown with the question, or HELPED_HINTS.
bool readHints(std::string_view text, RecordLine& line) {
    line.helped = text == HELPED_HINTS;
    if (line.helped) {
        line.hints = MIN_HINTS;
        return true;
    }
    return readNumber(text, MIN_HINTS, MAX_HINTS, line.hints);
}

}  // namespace

bool RecordLineParser::readTime(std::string_view text, std::int64_t& seconds) {
    // 2026-12-15T21:22:19Z. Lines of one day follow each other: their date is read once.
    if (text.size() != TIME_WIDTH || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
        text[19] != 'Z') {
        return false;
    }
    const std::string_view date = text.substr(0, date_.size());
    if (!dated_ || date != std::string_view(date_.data(), date_.size())) {
        dated_ = readDate(date, days_);
        if (!dated_) return false;
        date.copy(date_.data(), date_.size());
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!digitsAt(text, 11, 2, hour) || !digitsAt(text, 14, 2, minute) ||
        !digitsAt(text, 17, 2, second) || hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    seconds = ((days_ * 24 + hour) * 60 + minute) * 60 + second;
    return true;
}

bool RecordLineParser::parse(std::string_view text, RecordLine& line) {
    std::array<std::string_view, CELLS> cells;
    int terms = 0;
    if (!splitCells(text, cells) || !readTime(cells[0], line.time) ||
        !readNumber(cells[1], 1, INT_HIGH, line.round) ||
        !readNumber(cells[2], 1, MAX_QUESTIONS, line.question) ||
        !readNumber(cells[3], 1, INT_HIGH, line.attempt) ||
        !readNumber(cells[5], MIN_TERMS, MAX_TERMS, terms) ||
        !readNumber(cells[6], MIN_LEVEL, MAX_INT_LEVEL, line.level) || !readHints(cells[7], line) ||
        !readTenths(cells[12], line.tenths)) {
        return false;
    }
    const std::string_view answer = cells[9];
    const std::string_view given = cells[10];
    const std::optional<AnswerOutcome> outcome = outcomeNamed(cells[11]);
    // Only what a lesson could have written: a problem its kind draws at the line's level.
    if (!outcome || !readRecordProblem(cells[8], operationNamed(cells[4]), line.problem) ||
        line.problem.terms() != terms || line.level > line.problem.kind->highestLevel() ||
        !line.problem.kind->couldDraw(line.problem, line.level) ||
        !line.problem.isAnswerText(answer)) {
        return false;
    }
    line.result = *outcome;
    if (line.result == AnswerOutcome::Skip || line.result == AnswerOutcome::Stop) {
        if (!given.empty()) return false;
    } else {
        const std::optional<bool> right = line.problem.givenIsRight(given);
        if (!right || *right != (line.result == AnswerOutcome::Right)) return false;
    }
    // Appended to the cleared cell rather than assigned: the cheaper copy, in its room.
    line.given.clear();
    line.given.append(given.data(), given.size());
    return true;
}

bool RecordLineParser::parseCopy(std::string_view text, CopyLine& line) {
    std::array<std::string_view, CELLS> cells;
    std::int64_t copied = 0;
    if (!splitCells(text, cells) || cells[11] != COPY_JUDGEMENT || !readTime(cells[0], line.time) ||
        !cells[1].empty() || !readNumber(cells[2], 1, COPIES_A_DAY, line.number) ||
        !readNumber(cells[3], 1, INT_HIGH, line.attempt) || !readTenths(cells[12], line.tenths) ||
        !readWholeText(cells[8], LOWEST_COPY, HIGHEST_COPY, copied) || cells[9] != cells[8] ||
        cells[10] != cells[8]) {
        return false;
    }
    for (std::size_t cell = 4; cell < 8; ++cell) {
        if (!cells[cell].empty()) return false;
    }
    line.copied = static_cast<int>(copied);
    return true;
}

bool parseRecordLine(std::string_view text, RecordLine& line) {
    RecordLineParser parser;
    return parser.parse(text, line);
}

bool parseCopyLine(std::string_view text, CopyLine& line) {
    RecordLineParser parser;
    return parser.parseCopy(text, line);
}

RecordLineReader::Read RecordLineReader::read(std::string_view text, RecordLine& line) {
    if (parser_.parse(text, line)) {
        // A record without copies costs no look at the local day.
        line.typingTenths = typing_ > 0 && days_.dayOf(line.time) == runDay_ ? typing_ : 0;
        return Read::Answer;
    }
    if (!parser_.parseCopy(text, copy_)) return Read::Unread;
    const std::int64_t day = days_.dayOf(copy_.time);
    if (run_.empty() || day != runDay_ || copy_.number <= lastNumber_) run_.clear();
    run_.push_back(copy_.tenths);
    lastNumber_ = copy_.number;
    runDay_ = day;
    typing_ = typingTenthsOf(run_);
    return Read::Copy;
}
