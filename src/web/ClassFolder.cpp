#include "ClassFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <map>

#include "WholeFile.h"

namespace {

constexpr const char* CLASS_FILE = "class.csv";
constexpr const char* CLASS_HEADER = "name,pin";
constexpr const char* RECORDS = "records";
constexpr const char* REMOVED = "removed";
constexpr const char* INDEX_FILE = "index.csv";
constexpr const char* INDEX_HEADER = "record,name";
constexpr const char* TOKEN_FILE = "teacher-token";

constexpr std::size_t TOKEN_BYTES = 32;  // 256 bits drawn; 128 is the least we take
constexpr std::size_t TOKEN_MIN_CHARACTERS = 32;
constexpr std::size_t TOKEN_MAX_CHARACTERS = 512;
// Far beyond any class; a larger number in a file name is no record of ours, so the next
// number can never overflow.
constexpr long RECORD_NUMBER_MAX = 999'999'999;

const std::string NAME_RULE = "a name has 1 to " + std::to_string(NAME_MAX_CHARACTERS) +
                              " letters, digits, blanks, - or ', and no blank at either end";
const std::string PIN_RULE = "a PIN is empty or " + std::to_string(PIN_DIGITS) + " digits";
const std::string TAKEN = "name already taken";
const std::string UNKNOWN = "no such pupil";
const std::string TOKEN_RULE = "a token has at least 32 letters, digits, - or _";

// ---- Names ----

// The next code point of text from pos, advancing pos past it; false for bytes that are not
// the shortest UTF-8 of a Unicode scalar value (overlong forms, surrogates, above U+10FFFF).
bool decodeNext(std::string_view text, std::size_t& pos, char32_t& point) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        point = lead;
        ++pos;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07u;
        least = 0x10000;
    } else {
        return false;
    }
    if (text.size() - pos < length) return false;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0u) != 0x80u) return false;
        point = (point << 6) | (next & 0x3Fu);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    pos += length;
    return true;
}

void encode(char32_t point, std::string& out) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

struct Range {
    char32_t first;
    char32_t last;
};

template <std::size_t N>
bool inRanges(char32_t point, const Range (&ranges)[N]) {
    return std::any_of(std::begin(ranges), std::end(ranges), [point](const Range& range) {
        return point >= range.first && point <= range.last;
    });
}

// Letters beyond ASCII, by block rather than by the Unicode character database, which the
// standard library does not carry: Latin-1 and Latin Extended-A and -B, the scripts from Greek
// to Greek Extended (Cyrillic, Armenian, Hebrew, Arabic, the Indic scripts, Thai, Georgian,
// Hangul Jamo, Ethiopic, Khmer, Mongolian, Latin Extended Additional...), the Japanese
// iteration mark of names such as 佐々木, kana and CJK ideographs, and Hangul syllables.
// Digits of those scripts pass as letters; their marks (vowel signs, points) are not told
// from letters, nor is an unassigned code point. Scripts beyond these blocks (Yi, the CJK
// extensions past U+9FFF) are refused, and so is the joiner U+200D.
constexpr Range LETTER_BLOCKS[] = {
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x024F}, {0x0370, 0x1FFF},
    {0x3005, 0x3005}, {0x3040, 0x9FFF}, {0xAC00, 0xD7A3},
};

// The punctuation, symbols, spaces and format characters inside LETTER_BLOCKS.
constexpr Range NOT_LETTERS[] = {
    {0x0374, 0x0375}, {0x037E, 0x037E}, {0x0384, 0x0385}, {0x0387, 0x0387}, {0x03F6, 0x03F6},
    {0x0482, 0x0482}, {0x0488, 0x0489}, {0x055A, 0x055F}, {0x0589, 0x058A}, {0x058D, 0x058F},
    {0x05BE, 0x05BE}, {0x05C0, 0x05C0}, {0x05C3, 0x05C3}, {0x05C6, 0x05C6}, {0x05F3, 0x05F4},
    {0x0600, 0x060F}, {0x061B, 0x061F}, {0x066A, 0x066D}, {0x06D4, 0x06D4}, {0x06DD, 0x06DE},
    {0x06E9, 0x06E9}, {0x06FD, 0x06FE}, {0x0700, 0x070F}, {0x07F6, 0x07F9}, {0x07FE, 0x07FF},
    {0x0830, 0x083E}, {0x085E, 0x085E}, {0x0888, 0x0888}, {0x0890, 0x0891}, {0x08E2, 0x08E2},
    {0x0964, 0x0965}, {0x0970, 0x0970}, {0x09F2, 0x09F3}, {0x09FA, 0x09FB}, {0x09FD, 0x09FD},
    {0x0A76, 0x0A76}, {0x0AF0, 0x0AF1}, {0x0B70, 0x0B70}, {0x0BF3, 0x0BFA}, {0x0C77, 0x0C77},
    {0x0C7F, 0x0C7F}, {0x0C84, 0x0C84}, {0x0D4F, 0x0D4F}, {0x0D79, 0x0D79}, {0x0DF4, 0x0DF4},
    {0x0E3F, 0x0E3F}, {0x0E4F, 0x0E4F}, {0x0E5A, 0x0E5B}, {0x0F01, 0x0F17}, {0x0F1A, 0x0F1F},
    {0x0F34, 0x0F34}, {0x0F36, 0x0F36}, {0x0F38, 0x0F38}, {0x0F3A, 0x0F3D}, {0x0F85, 0x0F85},
    {0x0FBE, 0x0FC5}, {0x0FC7, 0x0FDA}, {0x104A, 0x104F}, {0x109E, 0x109F}, {0x10FB, 0x10FB},
    {0x1360, 0x1368}, {0x1390, 0x1399}, {0x1400, 0x1400}, {0x166D, 0x166E}, {0x1680, 0x1680},
    {0x169B, 0x169C}, {0x16EB, 0x16ED}, {0x1735, 0x1736}, {0x17D4, 0x17D6}, {0x17D8, 0x17DB},
    {0x1800, 0x180F}, {0x1940, 0x1940}, {0x1944, 0x1945}, {0x19DE, 0x19FF}, {0x1A1E, 0x1A1F},
    {0x1AA0, 0x1AA6}, {0x1AA8, 0x1AAD}, {0x1B5A, 0x1B6A}, {0x1B74, 0x1B7E}, {0x1BFC, 0x1BFF},
    {0x1C3B, 0x1C3F}, {0x1C7E, 0x1C7F}, {0x1CC0, 0x1CC7}, {0x1CD3, 0x1CD3}, {0x1FBD, 0x1FBD},
    {0x1FBF, 0x1FC1}, {0x1FCD, 0x1FCF}, {0x1FDD, 0x1FDF}, {0x1FED, 0x1FEF}, {0x1FFD, 0x1FFE},
    {0x309B, 0x309C}, {0x30A0, 0x30A0}, {0x30FB, 0x30FB}, {0x3190, 0x319F}, {0x31C0, 0x31EF},
    {0x3200, 0x33FF}, {0x4DC0, 0x4DFF},
};

// Combining accents: part of a name after a letter (E and U+0301 make É), never first.
constexpr Range COMBINING_ACCENTS{0x0300, 0x036F};

bool isAsciiLetterOrDigit(char32_t point) {
    return (point >= 'a' && point <= 'z') || (point >= 'A' && point <= 'Z') ||
           (point >= '0' && point <= '9');
}

bool isLetter(char32_t point) {
    if (point < 0x80) return isAsciiLetterOrDigit(point);
    return inRanges(point, LETTER_BLOCKS) && !inRanges(point, NOT_LETTERS);
}

// One letter in one case: simple case folding for ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic (the Turkish dotted capital I folds to i; ß stays ß). Others are left as they are.
char32_t foldPoint(char32_t p) {
    const auto pairEvenUpper = [p](char32_t first, char32_t last) {
        return p >= first && p <= last && (p - first) % 2 == 0;
    };
    if (p >= 'A' && p <= 'Z') return p + 0x20;
    if (p >= 0xC0 && p <= 0xDE && p != 0xD7) return p + 0x20;
    if (p == 0x0130) return 'i';
    if (p == 0x0178) return 0xFF;
    if (p == 0x017F) return 's';
    if (pairEvenUpper(0x0100, 0x012E) || pairEvenUpper(0x0132, 0x0136) ||
        pairEvenUpper(0x014A, 0x0176) || pairEvenUpper(0x0139, 0x0147) ||
        pairEvenUpper(0x0179, 0x017D)) {
        return p + 1;
    }
    if (p == 0x0386) return 0x03AC;
    if (p >= 0x0388 && p <= 0x038A) return p + 0x25;
    if (p == 0x038C) return 0x03CC;
    if (p >= 0x038E && p <= 0x038F) return p + 0x3F;
    if ((p >= 0x0391 && p <= 0x03A1) || (p >= 0x03A3 && p <= 0x03AB)) return p + 0x20;
    if (p == 0x03C2) return 0x03C3;  // final sigma
    if (pairEvenUpper(0x0370, 0x0372) || p == 0x0376 || pairEvenUpper(0x03D8, 0x03EE)) return p + 1;
    if (p >= 0x0400 && p <= 0x040F) return p + 0x50;
    if (p >= 0x0410 && p <= 0x042F) return p + 0x20;
    if (p == 0x04C0) return 0x04CF;
    if (pairEvenUpper(0x0460, 0x0480) || pairEvenUpper(0x048A, 0x04BE) ||
        pairEvenUpper(0x04C1, 0x04CD) || pairEvenUpper(0x04D0, 0x052E)) {
        return p + 1;
    }
    return p;
}

// ---- Files ----

Failure systemFailure(const std::string& what, int error) {
    return Failure{what + ": " + std::strerror(error)};
}

// Writes all of bytes, however the system splits the write.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = EIO;  // no progress and no reason: call it an I/O error
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Syncs a folder so that a rename in it outlives a crash. Not every file system syncs a
// folder; the rename is then as safe as that system makes it, and no failure is reported.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces folder/name by bytes, whole or not at all: a new file beside it (mode 0600) is
// written, synced and renamed over it. The reason, on failure, is the system's.
Status replaceFile(const std::string& folder, const std::string& name, std::string_view bytes) {
    const std::string temp = folder + "/." + name + ".new";
    // A temporary file a crash left behind is ours; O_EXCL then makes the one written new,
    // with its mode set here whatever the umask or the old file's.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return Failure{std::strerror(errno)};
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) return Failure{std::strerror(errno)};
    bool written = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temp.c_str(), (folder + "/" + name).c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        return Failure{std::strerror(error)};
    }
    syncFolder(folder);
    return Done{};
}

// Makes folder with mode 0700 when it is missing; an existing folder is left as it is.
// The reason, on failure, is the system's.
Status makeFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // mkdir's mode passes through the umask; the folder is the class's alone.
        if (::chmod(folder.c_str(), 0700) != 0) return Failure{std::strerror(errno)};
        return Done{};
    }
    if (errno != EEXIST) return Failure{std::strerror(errno)};
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return Failure{std::strerror(errno)};
    if (!S_ISDIR(status.st_mode)) return Failure{std::strerror(ENOTDIR)};
    return Done{};
}

// ---- Tables: class.csv and the indexes ----

struct TableLine {
    std::size_t number;  // from 1, counting every line of the file
    std::string_view text;
};

// The lines of a file a teacher may have written in a spreadsheet, without the byte order
// mark, the CRs of CRLF line ends and the lines that hold nothing: blank ones and lines of
// commas alone (a spreadsheet's empty rows).
std::vector<TableLine> tableLines(std::string_view bytes) {
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (bytes.substr(0, BOM.size()) == BOM) bytes.remove_prefix(BOM.size());
    std::vector<TableLine> lines;
    std::size_t number = 0;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view text = bytes.substr(0, end);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        ++number;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (text.find_first_not_of(" \t,") == std::string_view::npos) continue;
        lines.push_back({number, text});
    }
    return lines;
}

// The two fields of a line of a table of two columns; false unless it has one comma.
bool splitPair(std::string_view text, std::string_view& first, std::string_view& second) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
        return false;
    }
    first = text.substr(0, comma);
    second = text.substr(comma + 1);
    return true;
}

Failure lineFailure(const std::string& path, std::size_t line, const std::string& reason) {
    return Failure{path + ":" + std::to_string(line) + ": " + reason};
}

// Checks the header, the first line that holds anything; false (reason set) when wrong.
bool checkHeader(const std::vector<TableLine>& lines, std::string_view header,
                 const std::string& path, std::string& reason) {
    if (lines.empty() || lines.front().text == header) return true;
    reason =
        lineFailure(path, lines.front().number, "the first line must be " + std::string(header))
            .reason;
    return false;
}

// The pupils of class.csv in order, records not yet chosen, or the reason naming the line.
Expected<std::vector<Pupil>> parseClass(std::string_view bytes, const std::string& path) {
    const std::vector<TableLine> lines = tableLines(bytes);
    std::string reason;
    if (!checkHeader(lines, CLASS_HEADER, path, reason)) return Failure{reason};
    std::vector<Pupil> pupils;
    std::map<std::string, std::size_t> lineOf;  // folded name to the line that has it
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const TableLine& line = lines[i];
        std::string_view name;
        std::string_view pin;
        if (!splitPair(line.text, name, pin)) {
            return lineFailure(path, line.number, "a line is a name, a comma and a PIN");
        }
        if (!validPupilName(name)) return lineFailure(path, line.number, NAME_RULE);
        if (!validPin(pin)) return lineFailure(path, line.number, PIN_RULE);
        const auto [at, added] = lineOf.emplace(foldedName(name), line.number);
        if (!added) {
            return lineFailure(path, line.number, TAKEN + " on line " + std::to_string(at->second));
        }
        pupils.push_back({std::string(name), std::string(pin), std::string()});
    }
    return pupils;
}

// The number N of a record named pupil-N.csv (N from 1 to RECORD_NUMBER_MAX, no leading
// zero); 0 for any other name.
long recordNumber(std::string_view file) {
    constexpr std::string_view PREFIX = "pupil-";
    constexpr std::string_view SUFFIX = ".csv";
    if (file.size() <= PREFIX.size() + SUFFIX.size() || file.substr(0, PREFIX.size()) != PREFIX ||
        file.substr(file.size() - SUFFIX.size()) != SUFFIX) {
        return 0;
    }
    const std::string_view digits =
        file.substr(PREFIX.size(), file.size() - PREFIX.size() - SUFFIX.size());
    long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '0' ||
        number > RECORD_NUMBER_MAX) {
        return 0;
    }
    return number;
}

std::string recordName(long number) { return "pupil-" + std::to_string(number) + ".csv"; }

struct IndexEntry {
    std::string record;
    std::string name;
};

// The entries of records/index.csv, or the reason naming the line. A record name other than
// pupil-N.csv is refused: a name from this file must never lead out of records/.
Expected<std::vector<IndexEntry>> parseIndex(std::string_view bytes, const std::string& path) {
    const std::vector<TableLine> lines = tableLines(bytes);
    std::string reason;
    if (!checkHeader(lines, INDEX_HEADER, path, reason)) return Failure{reason};
    std::vector<IndexEntry> entries;
    std::map<std::string, std::size_t> lineOf;  // record names and folded names seen
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const TableLine& line = lines[i];
        std::string_view record;
        std::string_view name;
        if (!splitPair(line.text, record, name) || recordNumber(record) == 0 ||
            !validPupilName(name)) {
            return lineFailure(path, line.number, "a line is pupil-N.csv, a comma and a name");
        }
        for (const std::string& key : {std::string(record), "/" + foldedName(name)}) {
            const auto [at, added] = lineOf.emplace(key, line.number);
            if (!added) {
                return lineFailure(path, line.number,
                                   "the same as line " + std::to_string(at->second));
            }
        }
        entries.push_back({std::string(record), std::string(name)});
    }
    return entries;
}

std::string indexText(const std::vector<Pupil>& pupils) {
    std::string text = std::string(INDEX_HEADER) + "\n";
    for (const Pupil& pupil : pupils) text += pupil.record + "," + pupil.name + "\n";
    return text;
}

std::string classText(const std::vector<Pupil>& pupils) {
    std::string text = std::string(CLASS_HEADER) + "\n";
    for (const Pupil& pupil : pupils) text += pupil.name + "," + pupil.pin + "\n";
    return text;
}

// The highest N of a file pupil-N.csv in folder (0 for none or no folder), so that no record
// name is given twice, even one left unindexed.
Expected<long> highestRecordIn(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        if (errno == ENOENT) return 0L;
        return systemFailure(folder, errno);
    }
    long highest = 0;
    while (const dirent* entry = ::readdir(listing)) {
        highest = std::max(highest, recordNumber(entry->d_name));
    }
    ::closedir(listing);
    return highest;
}

// ---- The token ----

bool isUrlSafe(char c) {
    return isAsciiLetterOrDigit(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// The token of dir/teacher-token, made of newToken's hex digits when missing. Its reason
// starts with the path.
Expected<std::string> readOrMakeToken(const std::string& dir, RandomSource newToken) {
    const std::string path = dir + "/" + TOKEN_FILE;
    Expected<std::optional<std::string>> stored = readWhole(path);
    if (!stored) return Failure{path + ": " + stored.reason()};
    if (stored->has_value()) {
        std::string_view token = **stored;
        if (!token.empty() && token.back() == '\n') token.remove_suffix(1);
        if (!token.empty() && token.back() == '\r') token.remove_suffix(1);
        if (token.size() < TOKEN_MIN_CHARACTERS || token.size() > TOKEN_MAX_CHARACTERS ||
            !std::all_of(token.begin(), token.end(), isUrlSafe)) {
            return Failure{path + ": " + TOKEN_RULE};
        }
        return std::string(token);
    }

    const Expected<std::string> made = newToken(TOKEN_BYTES);
    if (!made) return made.failure(path + ": ");
    const std::string& token = *made;
    if (const Status written = replaceFile(dir, TOKEN_FILE, token + "\n"); !written) {
        return Failure{path + ": " + written.reason()};
    }
    return token;
}

// Moves dir/records/RECORD to dir/removed/RECORD and names it in dir/removed/index.csv; done
// at once when the pupil never had a record file. The reason starts with the file's name
// within dir. Never replaces a file: a record already set aside under that name stays.
Status setAside(const std::string& dir, const std::string& record, const std::string& name) {
    const std::string from = dir + "/" + RECORDS + "/" + record;
    const std::string removed = dir + "/" + REMOVED;
    const std::string to = removed + "/" + record;
    const std::string removedIndex = std::string(REMOVED) + "/" + INDEX_FILE;
    struct stat status {};
    if (::lstat(from.c_str(), &status) != 0) {
        if (errno == ENOENT) return Done{};
        return systemFailure(std::string(RECORDS) + "/" + record, errno);
    }
    if (const Status made = makeFolder(removed); !made) {
        return Failure{std::string(REMOVED) + ": " + made.reason()};
    }
    if (::lstat(to.c_str(), &status) == 0) {
        return systemFailure(std::string(REMOVED) + "/" + record, EEXIST);
    }
    Expected<std::optional<std::string>> index = readWhole(removed + "/" + INDEX_FILE);
    if (!index) return Failure{removedIndex + ": " + index.reason()};
    std::string text = index->value_or("");
    if (text.empty()) text = std::string(INDEX_HEADER) + "\n";
    if (text.back() != '\n') text += '\n';
    text += record + "," + name + "\n";

    if (::rename(from.c_str(), to.c_str()) != 0) {
        return systemFailure(std::string(RECORDS) + "/" + record, errno);
    }
    if (const Status written = replaceFile(removed, INDEX_FILE, text); !written) {
        ::rename(to.c_str(), from.c_str());
        return Failure{removedIndex + ": " + written.reason()};
    }
    syncFolder(dir + "/" + RECORDS);
    return Done{};
}

}  // namespace

// ---- Names, public ----

bool validPupilName(std::string_view name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    std::size_t pos = 0;
    std::size_t characters = 0;
    char32_t previous = 0;
    while (pos < name.size()) {
        char32_t point = 0;
        if (!decodeNext(name, pos, point)) return false;
        const bool accent = point >= COMBINING_ACCENTS.first && point <= COMBINING_ACCENTS.last;
        const bool fits = point == ' ' || point == '-' || point == '\'' || isLetter(point) ||
                          (accent && (isLetter(previous) || (previous >= COMBINING_ACCENTS.first &&
                                                             previous <= COMBINING_ACCENTS.last)));
        if (!fits || ++characters > NAME_MAX_CHARACTERS) return false;
        previous = point;
    }
    return true;
}

bool validPin(std::string_view pin) {
    return pin.empty() ||
           (pin.size() == PIN_DIGITS &&
            std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

std::string foldedName(std::string_view name) {
    std::string folded;
    std::size_t pos = 0;
    while (pos < name.size()) {
        char32_t point = 0;
        const std::size_t start = pos;
        if (decodeNext(name, pos, point)) {
            encode(foldPoint(point), folded);
        } else {
            folded += name[start];  // not UTF-8: kept byte for byte
            pos = start + 1;
        }
    }
    return folded;
}

// ---- The folder ----

Expected<ClassFolder> ClassFolder::open(const std::string& dir, RandomSource newToken) {
    const std::string records = dir + "/" + RECORDS;
    for (const std::string& folderName : {dir, records}) {
        if (const Status made = makeFolder(folderName); !made) {
            return Failure{folderName + ": " + made.reason()};
        }
    }

    const std::string classPath = dir + "/" + CLASS_FILE;
    Expected<std::optional<std::string>> classBytes = readWhole(classPath);
    if (!classBytes) return Failure{classPath + ": " + classBytes.reason()};
    Expected<std::vector<Pupil>> classPupils = parseClass(classBytes->value_or(""), classPath);
    if (!classPupils) return Failure{classPupils.reason()};

    const std::string indexPath = records + "/" + INDEX_FILE;
    Expected<std::optional<std::string>> indexBytes = readWhole(indexPath);
    if (!indexBytes) return Failure{indexPath + ": " + indexBytes.reason()};
    Expected<std::vector<IndexEntry>> entries = parseIndex(indexBytes->value_or(""), indexPath);
    if (!entries) return Failure{entries.reason()};

    Expected<std::string> token = readOrMakeToken(dir, newToken);
    if (!token) return Failure{token.reason()};

    ClassFolder folder(dir);
    folder.token_ = std::move(*token);
    long highest = 0;
    for (const std::string& folderName : {records, dir + "/" + REMOVED}) {
        const Expected<long> found = highestRecordIn(folderName);
        if (!found) return Failure{found.reason()};
        highest = std::max(highest, *found);
    }
    for (const IndexEntry& entry : *entries)
        highest = std::max(highest, recordNumber(entry.record));
    folder.nextRecord_ = highest + 1;

    // Each pupil takes the record the index gives the name (its spelling may have changed
    // case by hand), else a new one.
    bool indexChanged = false;
    std::vector<bool> taken(entries->size(), false);
    for (Pupil& pupil : *classPupils) {
        const std::string folded = foldedName(pupil.name);
        const auto entry = std::find_if(entries->begin(), entries->end(), [&](const IndexEntry& e) {
            return foldedName(e.name) == folded;
        });
        if (entry != entries->end()) {
            pupil.record = entry->record;
            taken[static_cast<std::size_t>(entry - entries->begin())] = true;
            indexChanged = indexChanged || entry->name != pupil.name;
        } else {
            pupil.record = recordName(folder.nextRecord_++);
            indexChanged = true;
        }
    }
    // A line the teacher deleted from class.csv took the pupil out of the class.
    for (std::size_t i = 0; i < entries->size(); ++i) {
        if (taken[i]) continue;
        const IndexEntry& entry = (*entries)[i];
        if (Status aside = setAside(dir, entry.record, entry.name); !aside) {
            return Failure{dir + "/" + aside.reason()};
        }
        indexChanged = true;
    }
    if (indexChanged) {
        if (const Status written = replaceFile(records, INDEX_FILE, indexText(*classPupils));
            !written) {
            return Failure{indexPath + ": " + written.reason()};
        }
    }
    folder.pupils_ = std::move(*classPupils);
    return folder;
}

std::vector<Pupil>::const_iterator ClassFolder::lookUp(std::string_view name) const {
    const std::string folded = foldedName(name);
    return std::find_if(pupils_.begin(), pupils_.end(),
                        [&folded](const Pupil& pupil) { return foldedName(pupil.name) == folded; });
}

const Pupil* ClassFolder::find(const std::string& name) const {
    const auto pupil = lookUp(name);
    return pupil == pupils_.end() ? nullptr : &*pupil;
}

std::string ClassFolder::recordPath(const Pupil& pupil) const {
    return dir_ + "/" + RECORDS + "/" + pupil.record;
}

Status ClassFolder::write(const std::vector<Pupil>& after, bool indexChanged) const {
    if (const Status written = replaceFile(dir_, CLASS_FILE, classText(after)); !written) {
        return written.failure(std::string(CLASS_FILE) + ": ");
    }
    if (!indexChanged) return Done{};
    const std::string records = dir_ + "/" + RECORDS;
    if (const Status written = replaceFile(records, INDEX_FILE, indexText(after)); !written) {
        // Back to the class the index still describes. Should this fail too, the next start
        // still pairs each name of class.csv with a record.
        (void)replaceFile(dir_, CLASS_FILE, classText(pupils_));
        return written.failure(std::string(RECORDS) + "/" + INDEX_FILE + ": ");
    }
    return Done{};
}

Status ClassFolder::add(const std::string& name, const std::string& pin) {
    if (!validPupilName(name)) return Failure{NAME_RULE, ErrorCode::Invalid};
    if (!validPin(pin)) return Failure{PIN_RULE, ErrorCode::Invalid};
    if (lookUp(name) != pupils_.end()) return Failure{TAKEN, ErrorCode::Taken};
    std::vector<Pupil> after = pupils_;
    after.push_back({name, pin, recordName(nextRecord_)});
    Status written = write(after, true);
    if (written) {
        pupils_ = std::move(after);
        ++nextRecord_;
    }
    return written;
}

Status ClassFolder::change(const std::string& name, const std::string& newName,
                           const std::optional<std::string>& pin) {
    if (!newName.empty() && !validPupilName(newName)) return Failure{NAME_RULE, ErrorCode::Invalid};
    if (pin && !validPin(*pin)) return Failure{PIN_RULE, ErrorCode::Invalid};
    const auto pupil = lookUp(name);
    if (pupil == pupils_.end()) return Failure{UNKNOWN, ErrorCode::NotFound};
    const auto other = newName.empty() ? pupils_.end() : lookUp(newName);
    if (other != pupils_.end() && other != pupil) return Failure{TAKEN, ErrorCode::Taken};

    std::vector<Pupil> after = pupils_;
    Pupil& changed = after[static_cast<std::size_t>(pupil - pupils_.begin())];
    if (!newName.empty()) changed.name = newName;
    if (pin) changed.pin = *pin;
    if (changed.name == pupil->name && changed.pin == pupil->pin) return Done{};
    Status written = write(after, changed.name != pupil->name);
    if (written) pupils_ = std::move(after);
    return written;
}

Status ClassFolder::remove(const std::string& name) {
    const auto pupil = lookUp(name);
    if (pupil == pupils_.end()) return Failure{UNKNOWN, ErrorCode::NotFound};
    const Pupil& gone = *pupil;
    std::vector<Pupil> after = pupils_;
    after.erase(after.begin() + (pupil - pupils_.begin()));
    Status written = write(after, true);
    if (!written) return written;
    if (Status aside = setAside(dir_, gone.record, gone.name); !aside) {
        // The record stayed where the index had it: the class goes back to match.
        (void)replaceFile(dir_ + "/" + RECORDS, INDEX_FILE, indexText(pupils_));
        (void)replaceFile(dir_, CLASS_FILE, classText(pupils_));
        return aside;
    }
    pupils_ = std::move(after);
    return Done{};
}
