#include "ClassList.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace {

// Far beyond any class; a larger number in a file name is no record of ours, so the next
// number can never overflow.
constexpr long RECORD_NUMBER_MAX = 999'999'999;

constexpr std::string_view INDEX_HEADER = "record,name";

// ---- The columns of class.csv ----

// A column: its name in the header, what a cell of it is (for a reason), and how a cell is
// read into a pupil and written from one. read gives the reason when the cell breaks the
// column's rule. A new optional column is one more row of COLUMNS and a field of Pupil.
struct Column {
    std::string_view name;
    const char* cell;
    bool required;  // in every header, in the order of COLUMNS
    std::optional<std::string> (*read)(std::string_view cell, Pupil& pupil);
    std::string (*write)(const Pupil& pupil);
};

const std::string ID_RULE =
    "an id is empty or a whole number from 1 to " + std::to_string(RECORD_NUMBER_MAX);

const Column COLUMNS[] = {
    {"name", "a name", true,
     [](std::string_view cell, Pupil& pupil) -> std::optional<std::string> {
         if (!validPupilName(cell)) return NAME_RULE;
         pupil.name = std::string(cell);  // as written: the caller puts it in NFC
         return std::nullopt;
     },
     [](const Pupil& pupil) { return pupil.name; }},
    {"pin", "a PIN", true,
     [](std::string_view cell, Pupil& pupil) -> std::optional<std::string> {
         if (!validPin(cell)) return PIN_RULE;
         pupil.pin = std::string(cell);
         return std::nullopt;
     },
     [](const Pupil& pupil) { return pupil.pin; }},
    {"id", "an id", false,
     [](std::string_view cell, Pupil& pupil) -> std::optional<std::string> {
         if (cell.empty()) return std::nullopt;
         const long number = recordNumber("pupil-" + std::string(cell) + ".csv");
         if (number == 0) return ID_RULE;
         pupil.record = recordName(number);
         return std::nullopt;
     },
     [](const Pupil& pupil) {
         const long number = recordNumber(pupil.record);
         return number == 0 ? std::string() : std::to_string(number);
     }},
};

// ---- Tables ----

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

std::vector<std::string_view> cellsOf(std::string_view text) {
    std::vector<std::string_view> cells;
    for (;;) {
        const std::size_t comma = text.find(',');
        cells.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return cells;
        text.remove_prefix(comma + 1);
    }
}

Failure lineFailure(std::size_t line, const std::string& reason) {
    return Failure{std::to_string(line) + ": " + reason};
}

// "the first line must be name,pin, then any of: id".
std::string headerRule() {
    std::string required;
    std::string optional;
    for (const Column& column : COLUMNS) {
        std::string& list = column.required ? required : optional;
        list += (list.empty() ? "" : column.required ? "," : ", ") + std::string(column.name);
    }
    return "the first line must be " + required + ", then any of: " + optional;
}

// "a line is a name, a comma, a PIN, a comma and an id", for the header's columns.
std::string lineRule(const std::vector<const Column*>& columns) {
    std::string rule = "a line is ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) rule += i + 1 == columns.size() ? ", a comma and " : ", a comma, ";
        rule += columns[i]->cell;
    }
    return rule;
}

// The columns the header names, in its order; none when it breaks the rule.
std::vector<const Column*> headerColumns(std::string_view header) {
    std::vector<const Column*> columns;
    for (const std::string_view name : cellsOf(header)) {
        const auto column = std::find_if(std::begin(COLUMNS), std::end(COLUMNS),
                                         [name](const Column& c) { return c.name == name; });
        if (column == std::end(COLUMNS) ||
            std::find(columns.begin(), columns.end(), &*column) != columns.end()) {
            return {};
        }
        columns.push_back(&*column);
    }
    for (std::size_t i = 0; i < std::size(COLUMNS); ++i) {
        if (COLUMNS[i].required && (i >= columns.size() || columns[i] != &COLUMNS[i])) return {};
    }
    return columns;
}

}  // namespace

bool validPin(std::string_view pin) {
    return pin.empty() ||
           (pin.size() == PIN_DIGITS &&
            std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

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

Expected<ClassList> readClassList(std::string_view bytes) {
    const std::vector<TableLine> lines = tableLines(bytes);
    ClassList list;
    if (lines.empty()) return list;
    const std::vector<const Column*> columns = headerColumns(lines.front().text);
    if (columns.empty()) return lineFailure(lines.front().number, headerRule());
    list.ids = std::any_of(columns.begin(), columns.end(),
                           [](const Column* column) { return column->name == "id"; });
    const auto required = static_cast<std::size_t>(std::count_if(
        std::begin(COLUMNS), std::end(COLUMNS), [](const Column& c) { return c.required; }));

    std::map<std::string, std::size_t> idLine;             // record: the line that gives it
    std::map<std::string, std::vector<std::size_t>> same;  // folded name: its lines' places
    std::vector<bool> asWritten;  // keeps its name as written, to be told from its twin
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const TableLine& line = lines[i];
        const std::vector<std::string_view> cells = cellsOf(line.text);
        if (cells.size() > columns.size() || cells.size() < required) {
            return lineFailure(line.number, lineRule(columns));
        }
        ClassLine read{line.number, Pupil{}, false};
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (const auto refused = columns[c]->read(cells[c], read.pupil)) {
                return lineFailure(line.number, *refused);
            }
        }
        if (!read.pupil.record.empty()) {
            const auto [at, added] = idLine.emplace(read.pupil.record, line.number);
            if (!added) {
                return lineFailure(line.number,
                                   "the same id as line " + std::to_string(at->second));
            }
        }
        std::vector<std::size_t>& twins = same[foldedName(read.pupil.name)];
        for (const std::size_t twin : twins) {
            const ClassLine& earlier = list.lines[twin];
            if (sameLettersAsWritten(earlier.pupil.name, read.pupil.name)) {
                return lineFailure(line.number,
                                   "name already taken on line " + std::to_string(earlier.number));
            }
            asWritten[twin] = true;
        }
        asWritten.push_back(!twins.empty());
        twins.push_back(list.lines.size());
        list.lines.push_back(std::move(read));
    }
    for (std::size_t i = 0; i < list.lines.size(); ++i) {
        Pupil& pupil = list.lines[i].pupil;
        if (asWritten[i]) continue;
        std::string normal = nfcName(pupil.name);
        list.lines[i].normalised = normal != pupil.name;
        pupil.name = std::move(normal);
    }
    return list;
}

std::string classListText(const std::vector<Pupil>& pupils) {
    std::string text;
    for (const Column& column : COLUMNS) {
        text += (&column == COLUMNS ? "" : ",") + std::string(column.name);
    }
    text += '\n';
    for (const Pupil& pupil : pupils) {
        for (const Column& column : COLUMNS) {
            text += (&column == COLUMNS ? "" : ",") + column.write(pupil);
        }
        text += '\n';
    }
    return text;
}

Expected<std::vector<IndexLine>> readRecordIndex(std::string_view bytes) {
    const std::vector<TableLine> lines = tableLines(bytes);
    if (!lines.empty() && lines.front().text != INDEX_HEADER) {
        return lineFailure(lines.front().number,
                           "the first line must be " + std::string(INDEX_HEADER));
    }
    std::vector<IndexLine> entries;
    std::map<std::string, std::size_t> lineOf;  // record names and folded names seen
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const TableLine& line = lines[i];
        const std::vector<std::string_view> cells = cellsOf(line.text);
        if (cells.size() != 2 || recordNumber(cells[0]) == 0 || !validPupilName(cells[1])) {
            return lineFailure(line.number, "a line is pupil-N.csv, a comma and a name");
        }
        for (const std::string& key : {std::string(cells[0]), "/" + foldedName(cells[1])}) {
            const auto [at, added] = lineOf.emplace(key, line.number);
            if (!added)
                return lineFailure(line.number, "the same as line " + std::to_string(at->second));
        }
        entries.push_back({line.number, std::string(cells[0]), std::string(cells[1])});
    }
    return entries;
}
