#include "RecordLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "CivilDate.h"
#include "NumberKinds.h"
#include "TeachingValues.h"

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

// 2026-12-15T21:22:19Z, a real date of the years 1970 to 9999.
bool readTime(std::string_view text, std::int64_t& seconds) {
    // The digits between the marks are checked as they are read.
    if (text.size() != TIME_WIDTH || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
        return false;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (!digitsAt(text, 0, 4, year) || !digitsAt(text, 5, 2, month) || !digitsAt(text, 8, 2, day) ||
        !digitsAt(text, 11, 2, hour) || !digitsAt(text, 14, 2, minute) ||
        !digitsAt(text, 17, 2, second)) {
        return false;
    }
    if (year < FIRST_YEAR || year > LAST_YEAR || day < 1 || day > daysInMonth(year, month) ||
        hour > 23 || minute > 59 || second > 59) {
        return false;
    }
    seconds = ((daysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60 + second;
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

std::string formatRecordLine(const RecordLine& line) {
    const std::int64_t days = floorDiv(line.time, 86400);
    const std::int64_t secondOfDay = line.time - days * 86400;
    const CivilDate date = civilFromDays(days);
    char time[48];
    std::snprintf(time, sizeof time, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                  static_cast<long long>(date.year), date.month, date.day,
                  static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                  static_cast<int>(secondOfDay % 60));

    std::string text;
    text.reserve(160 + line.given.size());
    text += time;
    for (const int number : {line.round, line.question, line.attempt}) {
        text += ',';
        appendWhole(text, number);
    }
    text += ',';
    text += operationName(line.problem.operation);
    for (const int number : {line.problem.terms(), line.level, line.hints}) {
        text += ',';
        appendWhole(text, number);
    }
    for (const std::string& cell : {line.problem.recordText(), line.problem.answerText(),
                                    line.given, std::string(outcomeName(line.result))}) {
        text += ',';
        text += cell;
    }
    text += ',';
    if (line.tenths < 0) text += '-';
    const std::int64_t tenths = line.tenths < 0 ? -std::int64_t{line.tenths} : line.tenths;
    appendWhole(text, tenths / 10);
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
    text += '\n';
    return text;
}

namespace {

// Reads the cells of one line from left to right, each with the comma that ends it.
class CellReader {
  public:
    explicit CellReader(std::string_view text) : rest_(text) {}

    // The next cell, up to its comma; the last cell is the rest of the line.
    bool cell(std::string_view& text) {
        const std::size_t comma = rest_.find(',');
        if (comma == std::string_view::npos) return false;
        text = rest_.substr(0, comma);
        rest_.remove_prefix(comma + 1);
        return true;
    }
    std::string_view last() const { return rest_; }

    // A whole number within low..high as the tutor writes one, then its comma.
    template <class Int>
    bool number(std::int64_t low, std::int64_t high, Int& value) {
        std::string_view text;
        std::int64_t wide = 0;
        if (!cell(text) || !readWholeText(text, low, high, wide)) return false;
        value = static_cast<Int>(wide);
        return true;
    }

  private:
    std::string_view rest_;
};

}  // namespace

bool parseRecordLine(std::string_view text, RecordLine& line) {
    CellReader cells(text);
    std::string_view time;
    std::string_view operation;
    std::string_view problem;
    std::string_view answer;
    std::string_view given;
    std::string_view result;
    int terms = 0;
    if (!cells.cell(time) || !readTime(time, line.time) || !cells.number(1, INT_HIGH, line.round) ||
        !cells.number(1, MAX_QUESTIONS, line.question) ||
        !cells.number(1, INT_HIGH, line.attempt) || !cells.cell(operation) ||
        !cells.number(MIN_TERMS, MAX_TERMS, terms) ||
        !cells.number(MIN_LEVEL, MAX_INT_LEVEL, line.level) ||
        !cells.number(MIN_HINTS, MAX_HINTS, line.hints) || !cells.cell(problem) ||
        !cells.cell(answer) || !cells.cell(given) || !cells.cell(result) ||
        !readTenths(cells.last(), line.tenths)) {
        return false;
    }
    const std::optional<AnswerOutcome> outcome = outcomeNamed(result);
    // Only what a lesson could have written: a problem its kind draws at the line's level.
    if (!outcome || !readRecordProblem(problem, operationNamed(operation), line.problem) ||
        line.problem.terms() != terms || line.level > line.problem.kind->highestLevel() ||
        !line.problem.kind->couldDraw(line.problem, line.level) ||
        line.problem.answerText() != answer) {
        return false;
    }
    line.result = *outcome;
    if (line.result == AnswerOutcome::Skip || line.result == AnswerOutcome::Stop) {
        if (!given.empty()) return false;
    } else {
        const std::optional<bool> right = line.problem.givenIsRight(given);
        if (!right || *right != (line.result == AnswerOutcome::Right)) return false;
    }
    line.given.assign(given);
    return true;
}
