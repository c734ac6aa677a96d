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
    bool written;   // in every class.csv written, else only while some pupil has a value
    bool directs;   // a setting of the direction, of practice.csv too
    std::optional<std::string> (*read)(std::string_view cell, Pupil& pupil);
    std::string (*write)(const Pupil& pupil);
};

// A cell as class.csv writes it: in double quotes when it holds a comma.
std::string quoted(const std::string& cell) {
    return cell.find(',') == std::string::npos ? cell : "\"" + cell + "\"";
}

const std::string ID_RULE =
    "an id is empty or a whole number from 1 to " + std::to_string(RECORD_NUMBER_MAX);

const Column COLUMNS[] = {
    {"name", "a name", true, true, false,
     [](std::string_view cell, Pupil& pupil) -> std::optional<std::string> {
         if (!validPupilName(cell)) return NAME_RULE;
         pupil.name = std::string(cell);  // as written: the caller puts it in NFC
         return std::nullopt;
     },
     [](const Pupil& pupil) { return pupil.name; }},
    {"pin", "a PIN", true, true, false,
     [](std::string_view cell, Pupil& pupil) -> std::optional<std::string> {
         if (!validPin(cell)) return PIN_RULE;
         pupil.pin = std::string(cell);
         return std::nullopt;
     },
     [](const Pupil& pupil) { return pupil.pin; }},
    {"id", "an id", false, true, false,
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
    {"fluent", "a fluent time", false, false, true,
     [](std::string_view cell, Pupil& pupil) { return readFluent(cell, pupil.direction); },
     [](const Pupil& pupil) { return fluentText(pupil.direction); }},
    {"facts", "a set of facts", false, false, true,
     [](std::string_view cell, Pupil& pupil) { return readFacts(cell, pupil.direction); },
     [](const Pupil& pupil) { return quoted(pupil.direction.facts); }},
    {"operation", "an operation", false, false, true,
     [](std::string_view cell, Pupil& pupil) { return readOperation(cell, pupil.direction); },
     [](const Pupil& pupil) { return operationText(pupil.direction); }},
    {"questions", "the questions of a session", false, false, true,
     [](std::string_view cell, Pupil& pupil) { return readQuestions(cell, pupil.direction); },
     [](const Pupil& pupil) { return questionsText(pupil.direction); }},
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

// The cells of a line, split at each comma but those within double quotes, as a
// spreadsheet writes a cell that holds commas; the quotes are no part of the cell. A quote
// that is not closed, or text beside a quoted cell, stays in the cell, which no column
// then takes.
std::vector<std::string_view> cellsOf(std::string_view text) {
    std::vector<std::string_view> cells;
    for (;;) {
        std::size_t comma = text.find(',');
        const std::size_t closing =
            text.empty() || text.front() != '"' ? std::string_view::npos : text.find('"', 1);
        if (closing != std::string_view::npos &&
            (closing + 1 == text.size() || text[closing + 1] == ',')) {
            cells.push_back(text.substr(1, closing - 1));
            comma = closing + 1 == text.size() ? std::string_view::npos : closing + 1;
        } else {
            cells.push_back(text.substr(0, comma));
        }
        if (comma == std::string_view::npos) return cells;
        text.remove_prefix(comma + 1);
    }
}

Failure lineFailure(std::size_t line, const std::string& reason) {
    return Failure{std::to_string(line) + ": " + reason};
}

// "the first line must be name,pin, then any of: id", or for practice.csv "the first
// line must be any of: fluent, facts".
std::string headerRule(bool directing) {
    std::string required;
    std::string optional;
    for (const Column& column : COLUMNS) {
        if (directing && !column.directs) continue;
        std::string& list = column.required ? required : optional;
        list += (list.empty() ? "" : column.required ? "," : ", ") + std::string(column.name);
    }
    return "the first line must be " + (required.empty() ? "" : required + ", then ") +
           "any of: " + optional;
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

// The columns the header names, in its order; none when it breaks the rule: that of
// class.csv, or for practice.csv (directing) only the direction's columns.
std::vector<const Column*> headerColumns(std::string_view header, bool directing = false) {
    std::vector<const Column*> columns;
    for (const std::string_view name : cellsOf(header)) {
        const auto column = std::find_if(std::begin(COLUMNS), std::end(COLUMNS),
                                         [name](const Column& c) { return c.name == name; });
        if (column == std::end(COLUMNS) || (directing && !column->directs) ||
            std::find(columns.begin(), columns.end(), &*column) != columns.end()) {
            return {};
        }
        columns.push_back(&*column);
    }
    for (std::size_t i = 0; i < std::size(COLUMNS) && !directing; ++i) {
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
    if (columns.empty()) return lineFailure(lines.front().number, headerRule(false));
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
    std::vector<const Column*> columns;
    for (const Column& column : COLUMNS) {
        const bool used = std::any_of(pupils.begin(), pupils.end(), [&column](const Pupil& p) {
            return !column.write(p).empty();
        });
        if (column.written || used) columns.push_back(&column);
    }
    std::string text;
    for (const Column* column : columns) {
        text += (column == columns.front() ? "" : ",") + std::string(column->name);
    }
    text += '\n';
    for (const Pupil& pupil : pupils) {
        for (const Column* column : columns) {
            text += (column == columns.front() ? "" : ",") + column->write(pupil);
        }
        text += '\n';
    }
    return text;
}

Expected<Direction> readClassDirection(std::string_view bytes) {
    const std::vector<TableLine> lines = tableLines(bytes);
    if (lines.empty()) return Direction{};
    const std::vector<const Column*> columns = headerColumns(lines.front().text, true);
    if (columns.empty()) return lineFailure(lines.front().number, headerRule(true));
    if (lines.size() > 2) {
        return lineFailure(lines[2].number, "the class's practice is one line under the header");
    }
    Pupil read;
    if (lines.size() == 2) {
        const std::vector<std::string_view> cells = cellsOf(lines[1].text);
        if (cells.size() > columns.size()) return lineFailure(lines[1].number, lineRule(columns));
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (const auto refused = columns[c]->read(cells[c], read)) {
                return lineFailure(lines[1].number, *refused);
            }
        }
    }
    return read.direction;
}

std::string classDirectionText(const Direction& direction) {
    const Pupil pupil{"", "", "", direction};
    std::string header;
    std::string line;
    for (const Column& column : COLUMNS) {
        if (!column.directs) continue;
        header += "," + std::string(column.name);
        line += "," + column.write(pupil);
    }
    // Each column's name and cell after a comma: the first comma goes.
    return header.substr(1) + "\n" + (direction.empty() ? "" : line.substr(1) + "\n");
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
