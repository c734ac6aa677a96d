#include "PracticeRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
constexpr std::size_t READ_BLOCK = std::size_t{256} * 1024;
constexpr const char* NOT_A_RECORD = "not a practice record";
constexpr const char* SHORT_WRITE = "short write";

constexpr std::int64_t INT_LOW = std::numeric_limits<int>::min();
constexpr std::int64_t INT_HIGH = std::numeric_limits<int>::max();

void appendNumber(std::string& text, std::int64_t value) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    static_cast<void>(error);  // 24 characters hold every 64-bit value
    text.append(digits, end);
}

// Appends one whole line; false (errno set) when the kernel took less or nothing.
bool appendLine(int fd, std::string_view line) {
    ssize_t written = 0;
    do {
        written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);  // nothing was written: the line is still whole
    return written == static_cast<ssize_t>(line.size());
}

std::string writeFailure(int savedErrno) {
    return savedErrno != 0 ? std::strerror(savedErrno) : SHORT_WRITE;
}

// A whole number as the tutor writes one: no sign but a minus, no leading zero, no "-0".
bool readWhole(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value) {
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits || text[digits] < '0' || text[digits] > '9') return false;
    if (text[digits] == '0' && text.size() > 1) return false;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return error == std::errc() && end == last && value >= low && value <= high;
}

bool readWhole(std::string_view text, std::int64_t low, std::int64_t high, int& value) {
    std::int64_t wide = 0;
    if (!readWhole(text, low, high, wide)) return false;
    value = static_cast<int>(wide);
    return true;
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
    static constexpr std::string_view PATTERN = "0000-00-00T00:00:00Z";
    if (text.size() != PATTERN.size()) return false;
    for (std::size_t i = 0; i < PATTERN.size(); ++i) {
        if (PATTERN[i] != '0' && text[i] != PATTERN[i]) return false;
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
    using namespace std::string_view_literals;
    if (operation == "addition"sv) return '+';
    if (operation == "subtraction"sv) return '-';
    if (operation == "multiplication"sv) return 'X';
    if (operation == "division"sv) return '/';
    return 0;
}

// The right answer to the problem as the tutor writes it, or false when the problem
// is not one the tutor could have posed: a wrong operator, count or operand, or a
// product beyond 32 bits.
bool answerFor(std::string_view problem, char op, int terms, std::string& answer) {
    std::int64_t operands[MAX_TERMS] = {};
    int count = 0;
    std::size_t at = 0;
    for (;;) {
        std::size_t end = at;
        while (end < problem.size() && problem[end] >= '0' && problem[end] <= '9') ++end;
        if (count == MAX_TERMS ||
            !readWhole(problem.substr(at, end - at), 1, MAX_OPERAND, operands[count])) {
            return false;
        }
        ++count;
        if (end == problem.size()) break;
        if (problem.size() - end < 3 || problem[end] != ' ' || problem[end + 1] != op ||
            problem[end + 2] != ' ') {
            return false;
        }
        at = end + 3;
    }
    if (count != terms) return false;

    std::int64_t value = operands[0];
    std::int64_t divisor = 1;
    for (int i = 1; i < count; ++i) {
        // Operands are at most 32768 and each step is checked, so nothing overflows 64 bits.
        if (op == '+') value += operands[i];
        if (op == '-') value -= operands[i];
        if (op == 'X' && (value *= operands[i]) > INT_HIGH) return false;
        if (op == '/' && (divisor *= operands[i]) > INT_HIGH) return false;
    }
    answer.clear();
    if (op == '/') {
        appendNumber(answer, operands[0] / divisor);
        answer += ' ';
        appendNumber(answer, operands[0] % divisor);
    } else {
        appendNumber(answer, value);
    }
    return true;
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

bool parseRecordLine(std::string_view text, RecordLine& line) {
    // One pass over the bytes: cells are short, and a search per cell costs more.
    std::string_view cells[CELLS];
    int cell = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ',') continue;
        if (cell == CELLS - 1) return false;
        cells[cell++] = text.substr(start, i - start);
        start = i + 1;
    }
    if (cell != CELLS - 1) return false;
    cells[cell] = text.substr(start);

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
    // The problem's own answer goes into line.answer and is then checked against the cell.
    if (!answerFor(problem, op, line.terms, line.answer) || line.answer != answer) return false;

    using namespace std::string_view_literals;
    if (result == "skip"sv || result == "stop"sv) {
        if (!given.empty()) return false;
    } else if (result == "right"sv || result == "wrong"sv) {
        if (!readGiven(given, op == '/') || (given == answer) != (result == "right"sv)) {
            return false;
        }
    } else {
        return false;
    }
    line.operation.assign(operation);
    line.problem.assign(problem);
    line.given.assign(given);
    line.result.assign(result);
    return true;
}

PracticeRecord::~PracticeRecord() {
    if (fd_ >= 0) ::close(fd_);
}

std::string PracticeRecord::open(const std::string& path) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    failure_.clear();
    // Read and write on one descriptor: the header checked is the one of the file that
    // is appended to, even if the name is replaced meanwhile.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);

    // Two tutors starting at once on a new file must not both write the header. A file
    // system without locks still gets the record; only that race is then unguarded.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int locked = 0;
    do {
        locked = ::fcntl(fd, F_SETLKW, &lock);
    } while (locked != 0 && errno == EINTR);

    std::string reason;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        reason = std::strerror(errno);
    } else if (status.st_size == 0) {
        std::string header(RECORD_HEADER);
        header += '\n';
        errno = 0;
        if (!appendLine(fd, header)) reason = writeFailure(errno);
    } else {
        // The first line must be the header; a file of the header alone may lack the
        // line end, as an editor that emptied the record may leave it.
        const std::size_t wanted = RECORD_HEADER.size() + 1;
        char first[RECORD_HEADER.size() + 1];
        const ssize_t got = ::pread(fd, first, wanted, 0);
        char last = '\n';
        if (got < 0) {
            reason = std::strerror(errno);
        } else if (static_cast<std::size_t>(got) < RECORD_HEADER.size() ||
                   std::string_view(first, RECORD_HEADER.size()) != RECORD_HEADER ||
                   (static_cast<std::size_t>(got) == wanted &&
                    first[RECORD_HEADER.size()] != '\n')) {
            reason = NOT_A_RECORD;
        } else if (::pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n') {
            // A tutor killed during a write left a torn line: end it, so that the next
            // line stands on its own instead of being glued to it.
            errno = 0;
            if (!appendLine(fd, "\n")) reason = writeFailure(errno);
        }
    }

    if (locked == 0) {
        lock.l_type = F_UNLCK;
        ::fcntl(fd, F_SETLK, &lock);
    }
    if (!reason.empty()) {
        ::close(fd);
        return reason;
    }
    fd_ = fd;
    return "";
}

bool PracticeRecord::append(const RecordLine& line) {
    if (fd_ < 0 || failed()) return false;
    errno = 0;
    if (appendLine(fd_, formatRecordLine(line))) return true;
    failure_ = writeFailure(errno);
    return false;
}

RecordReader::RecordReader(const std::string& path) : block_(READ_BLOCK) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::strerror(errno);
        return;
    }
    carried_.reserve(RECORD_MAX_LINE);
    std::string_view first;
    const bool got = nextText(first);
    if (!error_.empty()) return;
    // An overlong first line was counted as skipped: it cannot have been the header.
    if (skipped_ > 0 || (got && first != RECORD_HEADER)) {
        skipped_ = 0;
        error_ = NOT_A_RECORD;
    }
}

RecordReader::~RecordReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool RecordReader::next(RecordLine& line) {
    if (!error_.empty()) return false;
    std::string_view text;
    while (nextText(text)) {
        if (parseRecordLine(text, line)) return true;
        if (text != RECORD_HEADER) ++skipped_;
    }
    return false;
}

bool RecordReader::nextText(std::string_view& text) {
    if (carriedGiven_) {
        carried_.clear();
        carriedGiven_ = false;
    }
    for (;;) {
        if (begin_ < end_) {
            const char* start = block_.data() + begin_;
            const std::size_t available = end_ - begin_;
            const void* found = std::memchr(start, '\n', available);
            if (found != nullptr) {
                const auto length =
                    static_cast<std::size_t>(static_cast<const char*>(found) - start);
                begin_ += length + 1;
                if (overlong_ || carried_.size() + length > RECORD_MAX_LINE) {
                    overlong_ = false;
                    carried_.clear();
                    ++skipped_;
                    continue;
                }
                if (carried_.empty()) {
                    text = std::string_view(start, length);
                    return true;
                }
                carried_.append(start, length);
                carriedGiven_ = true;
                text = carried_;
                return true;
            }
            // The line runs on into the next block; past the bound only its end is sought.
            if (!overlong_ && carried_.size() + available <= RECORD_MAX_LINE) {
                carried_.append(start, available);
            } else {
                overlong_ = true;
                carried_.clear();
            }
            begin_ = end_;
        }
        if (atEnd_) {
            if (overlong_) {
                overlong_ = false;
                ++skipped_;
                return false;
            }
            if (carried_.empty()) return false;
            carriedGiven_ = true;
            text = carried_;
            return true;
        }
        if (!fill()) return false;
    }
}

bool RecordReader::fill() {
    for (;;) {
        const ssize_t got = ::read(fd_, block_.data(), block_.size());
        if (got > 0) {
            begin_ = 0;
            end_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            atEnd_ = true;
            return true;
        }
        if (errno != EINTR) {
            error_ = std::strerror(errno);
            return false;
        }
    }
}
