#include "RecordLine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

#include "CivilDate.h"

namespace {

constexpr int CELLS = 13;
constexpr int MAX_TERMS = 10;
constexpr int MAX_OPERAND = 32768;
constexpr int MAX_LEVEL = 1000000;
constexpr int MAX_QUESTION = 10;
constexpr int MAX_HINTS = 2;
constexpr int MAX_WHOLE_SECONDS = 999999;  // eleven days: beyond that the clock was wrong
constexpr std::int64_t FIRST_YEAR = 1970;
constexpr std::int64_t LAST_YEAR = 9999;

constexpr std::int64_t INT_LOW = std::numeric_limits<int>::min();
constexpr std::int64_t INT_HIGH = std::numeric_limits<int>::max();

void appendNumber(std::string& text, std::int64_t value) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    static_cast<void>(error);  // 24 characters hold every 64-bit value
    text.append(digits, end);
}

// A whole number as the tutor writes one: no sign but a minus, no leading zero, no "-0".
template <class Number>
inline bool readWhole(std::string_view text, std::int64_t low, std::int64_t high, Number& value) {
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits || text[digits] < '0' || text[digits] > '9') return false;
    if (text[digits] == '0' && text.size() > 1) return false;
    const char* last = text.data() + text.size();
    std::int64_t wide = 0;
    const auto [end, error] = std::from_chars(text.data(), last, wide);
    if (error != std::errc() || end != last || wide < low || wide > high) return false;
    value = static_cast<Number>(wide);
    return true;
}

// Whether a cell holds the word. The word's length is known here, so the comparison
// compiles to a few loads instead of a call.
template <std::size_t N>
inline bool is(std::string_view cell, const char (&word)[N]) {
    return cell.size() == N - 1 && std::memcmp(cell.data(), word, N - 1) == 0;
}

// Whether the first byte of a number in memory is its lowest: then eight bytes of text
// load as one word with text[i] in byte i.
const bool LITTLE_ENDIAN_BYTES = [] {
    const std::uint16_t one = 1;
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}();

// Notes where the first CELLS - 1 commas of text stand. False unless there are
// exactly that many. Eight bytes are looked at at once: a byte-by-byte search costs
// as much as the rest of the reading.
bool findCommas(std::string_view text, std::size_t (&commas)[CELLS - 1]) {
    constexpr std::uint64_t LOW_BITS = 0x7F7F7F7F7F7F7F7FULL;
    constexpr std::uint64_t COMMAS = 0x2C2C2C2C2C2C2C2CULL;
    constexpr std::uint64_t BYTE_INDEX = 0x0001020304050607ULL;
    std::size_t found = 0;
    for (std::size_t base = 0; base < text.size(); base += 8) {
        // Byte i of the word is text[base + i]; past the end, zero (not a comma).
        std::uint64_t word = 0;
        if (text.size() - base >= 8 && LITTLE_ENDIAN_BYTES) {
            std::memcpy(&word, text.data() + base, 8);
        } else {
            for (std::size_t i = 0; i < 8 && base + i < text.size(); ++i) {
                word |= std::uint64_t{static_cast<unsigned char>(text[base + i])} << (8 * i);
            }
        }
        // The high bit of each byte that equals a comma, with no carry between bytes.
        const std::uint64_t x = word ^ COMMAS;
        std::uint64_t marks = ~(((x & LOW_BITS) + LOW_BITS) | x | LOW_BITS);
        while (marks != 0) {
            const std::uint64_t lowest = marks & (~marks + 1);
            if (found == CELLS - 1) return false;
            // (lowest >> 7) is 1 << 8k for byte k; the product's top byte is then k.
            commas[found++] = base + static_cast<std::size_t>(((lowest >> 7) * BYTE_INDEX) >> 56);
            marks ^= lowest;
        }
    }
    return found == CELLS - 1;
}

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
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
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
    int whole = 0;
    if (tenth < '0' || tenth > '9' ||
        !readWhole(text.substr(0, text.size() - 2), 0, MAX_WHOLE_SECONDS, whole)) {
        return false;
    }
    tenths = whole * 10 + (tenth - '0');
    return true;
}

char operatorOf(std::string_view operation) {
    if (is(operation, "addition")) return '+';
    if (is(operation, "subtraction")) return '-';
    if (is(operation, "multiplication")) return 'X';
    if (is(operation, "division")) return '/';
    return 0;
}

// Room for a quotient, a blank and a remainder of 32 bits each.
constexpr std::size_t ANSWER_SPACE = 32;

// Writes the right answer to the problem as the tutor writes it into answer and
// returns its length; 0 when the problem is not one the tutor could have posed: a
// wrong operator, count or operand, or a product beyond 32 bits.
std::size_t answerFor(std::string_view problem, char op, int terms, char (&answer)[ANSWER_SPACE]) {
    std::int64_t operands[MAX_TERMS] = {};
    int count = 0;
    std::size_t at = 0;
    for (;;) {
        std::size_t end = at;
        while (end < problem.size() && problem[end] >= '0' && problem[end] <= '9') ++end;
        if (count == MAX_TERMS ||
            !readWhole(problem.substr(at, end - at), 1, MAX_OPERAND, operands[count])) {
            return 0;
        }
        ++count;
        if (end == problem.size()) break;
        if (problem.size() - end < 3 || problem[end] != ' ' || problem[end + 1] != op ||
            problem[end + 2] != ' ') {
            return 0;
        }
        at = end + 3;
    }
    if (count != terms) return 0;

    std::int64_t value = operands[0];
    std::int64_t divisor = 1;
    for (int i = 1; i < count; ++i) {
        // Operands are at most 32768 and each step is checked, so nothing overflows 64 bits.
        if (op == '+') value += operands[i];
        if (op == '-') value -= operands[i];
        if (op == 'X' && (value *= operands[i]) > INT_HIGH) return 0;
        if (op == '/' && (divisor *= operands[i]) > INT_HIGH) return 0;
    }
    char* const last = answer + ANSWER_SPACE;
    char* end = std::to_chars(answer, last, op == '/' ? operands[0] / divisor : value).ptr;
    if (op == '/' && end != last) {
        *end++ = ' ';
        end = std::to_chars(end, last, operands[0] % divisor).ptr;
    }
    return static_cast<std::size_t>(end - answer);
}

// One whole number, or for a division a quotient and a remainder separated by one blank.
bool readGiven(std::string_view given, bool division) {
    std::int64_t value = 0;
    if (!division) return readWhole(given, INT_LOW, INT_HIGH, value);
    const std::size_t blank = given.find(' ');
    return blank != std::string_view::npos &&
           readWhole(given.substr(0, blank), INT_LOW, INT_HIGH, value) &&
           readWhole(given.substr(blank + 1), INT_LOW, INT_HIGH, value);
}

}  // namespace

int operationNumber(std::string_view name) {
    for (int i = 0; i < 4; ++i) {
        if (name == OPERATION_NAMES[i]) return i + 1;
    }
    return 0;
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
    text.reserve(96 + line.operation.size() + line.problem.size() + line.answer.size() +
                 line.given.size());
    text += time;
    for (const int number : {line.round, line.question, line.attempt}) {
        text += ',';
        appendNumber(text, number);
    }
    text += ',';
    text += line.operation;
    for (const int number : {line.terms, line.level, line.hints}) {
        text += ',';
        appendNumber(text, number);
    }
    for (const std::string* cell : {&line.problem, &line.answer, &line.given, &line.result}) {
        text += ',';
        text += *cell;
    }
    text += ',';
    if (line.tenths < 0) text += '-';
    const std::int64_t tenths = line.tenths < 0 ? -std::int64_t{line.tenths} : line.tenths;
    appendNumber(text, tenths / 10);
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
    text += '\n';
    return text;
}

bool parseRecordLine(std::string_view text, RecordView& line) {
    std::size_t ends[CELLS - 1];
    if (!findCommas(text, ends)) return false;
    std::string_view cells[CELLS];
    std::size_t start = 0;
    for (std::size_t cell = 0; cell < CELLS - 1; ++cell) {
        cells[cell] = text.substr(start, ends[cell] - start);
        start = ends[cell] + 1;
    }
    cells[CELLS - 1] = text.substr(start);

    const std::string_view operation = cells[4];
    const std::string_view problem = cells[8];
    const std::string_view answer = cells[9];
    const std::string_view given = cells[10];
    const std::string_view result = cells[11];
    const char op = operatorOf(operation);
    if (op == 0 || !readTime(cells[0], line.time) ||
        !readWhole(cells[1], 1, INT_HIGH, line.round) ||
        !readWhole(cells[2], 1, MAX_QUESTION, line.question) ||
        !readWhole(cells[3], 1, INT_HIGH, line.attempt) ||
        !readWhole(cells[5], 2, MAX_TERMS, line.terms) ||
        !readWhole(cells[6], 1, MAX_LEVEL, line.level) ||
        !readWhole(cells[7], 0, MAX_HINTS, line.hints) || !readTenths(cells[12], line.tenths)) {
        return false;
    }
    char computed[ANSWER_SPACE];
    const std::size_t length = answerFor(problem, op, line.terms, computed);
    if (length == 0 || std::string_view(computed, length) != answer) return false;

    if (is(result, "skip") || is(result, "stop")) {
        if (!given.empty()) return false;
    } else if (is(result, "right") || is(result, "wrong")) {
        if (!readGiven(given, op == '/') || (given == answer) != is(result, "right")) {
            return false;
        }
    } else {
        return false;
    }
    line.operation = operation;
    line.problem = problem;
    line.answer = answer;
    line.given = given;
    line.result = result;
    return true;
}

bool parseRecordLine(std::string_view text, RecordLine& line) {
    RecordView view;
    if (!parseRecordLine(text, view)) return false;
    copyView(view, line);
    return true;
}

// Strings assigned over the old ones reuse their room: reading a file line by line
// into one RecordLine allocates only while lines grow.
void copyView(const RecordView& view, RecordLine& line) {
    line.time = view.time;
    line.round = view.round;
    line.question = view.question;
    line.attempt = view.attempt;
    line.operation.assign(view.operation);
    line.terms = view.terms;
    line.level = view.level;
    line.hints = view.hints;
    line.problem.assign(view.problem);
    line.answer.assign(view.answer);
    line.given.assign(view.given);
    line.result.assign(view.result);
    line.tenths = view.tenths;
}
