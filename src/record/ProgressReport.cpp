#include "ProgressReport.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <limits>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CivilDate.h"
#include "FactFluency.h"
#include "LessonTexts.h"
#include "NumberKinds.h"
#include "PracticeGroup.h"
#include "RecordReader.h"
#include "TeachingValues.h"

namespace {

constexpr int DAYS_SHOWN = ReportTally::DAYS_SHOWN;
constexpr unsigned long long BAR_CELLS = 40;
constexpr std::size_t WIDTH = 80;

using Day = ReportTally::Day;

// A whole number in decimal digits, as "%d" writes it in the C locale, whatever the
// process's locale: the report's figures never take a grouping or another digit.
template <typename Whole>
std::string number(Whole value) {
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), written.ptr);
}

// text after blanks that make it width bytes wide, as "%*s" does; a longer text as it is.
std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// text before blanks that make it width bytes wide, as "%-*s" does.
std::string left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

unsigned long long wide(std::uint64_t value) { return value; }

unsigned long long percent(std::uint64_t part, std::uint64_t whole) {
    return wholePercent(part, whole);
}

std::string duration(std::uint64_t tenths) {
    const std::uint64_t seconds = (tenths + 5) / 10;
    const unsigned long long hours = seconds / 3600;
    const unsigned long long minutes = seconds / 60 % 60;
    const unsigned long long rest = seconds % 60;
    if (hours > 0) return number(hours) + " h " + number(minutes) + " min " + number(rest) + " s";
    if (minutes > 0) return number(minutes) + " min " + number(rest) + " s";
    return number(rest) + " s";
}

std::string bar(const Day& day, BarStyle style) {
    std::string text;
    if (style == BarStyle::Ascii) {
        const auto cells =
            static_cast<int>((2 * BAR_CELLS * wide(day.rightFirst) + wide(day.questions)) /
                             (2 * wide(day.questions)));
        text.append(static_cast<std::size_t>(cells), '#');
        text.append(static_cast<std::size_t>(BAR_CELLS - cells), ' ');
        return text;
    }
    static constexpr const char* EIGHTHS[] = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};
    const auto eighths =
        static_cast<int>(8 * BAR_CELLS * wide(day.rightFirst) / wide(day.questions));
    for (int i = 0; i < eighths / 8; ++i) text += "█";
    text += EIGHTHS[eighths % 8];
    const int used = eighths / 8 + (eighths % 8 > 0 ? 1 : 0);
    text.append(static_cast<std::size_t>(BAR_CELLS - used), ' ');
    return text;
}

void writeTotals(const ReportTally& tally, std::string& text) {
    text += "Progress report\n\n";
    text += "Rounds:          " + number(tally.rounds) + "\n";
    text += "Questions:       " + number(tally.questions) + "\n";
    text += "First day:       " + formatDate(tally.firstDay) + "\n";
    text += "Last day:        " + formatDate(tally.lastDay) + "\n";
    text += "Time answering:  " + duration(tally.tenths) + "\n";
}

// The columns after the group's name, right-aligned: two header lines, then the width.
struct Column {
    const char* top;
    const char* bottom;
    int width;
};
constexpr Column COLUMNS[] = {{"Terms", "", 5},       {"Places", "", 6},     {"Level", "", 7},
                              {"Questions", "", 9},   {"Right", "first", 5}, {"Skips", "", 5},
                              {"Median", "right", 10}};

std::string tableLine(std::size_t nameWidth, const std::string& name,
                      const std::vector<std::string>& cells) {
    std::string line = left(name, nameWidth);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += " " + right(cells[i], static_cast<std::size_t>(COLUMNS[i].width));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

// "decimal subtraction": the kind and the operation.
std::string rowName(const ReportTally::Row& row) { return row.group.name(); }

bool rowHasPlaces(const ReportTally::Row& row) { return kindOf(row.group.kind).hasPlaces(); }

void writeTable(const ReportTally& tally, std::string& text) {
    // As wide as the longest name shown: "fraction multiplication" needs more than
    // "multiplication", and the table still fits 80 columns.
    std::size_t width = 14;
    for (const ReportTally::Row& row : tally.rows) width = std::max(width, rowName(row).size());
    const std::size_t w = width;
    std::vector<std::string> top;
    std::vector<std::string> bottom;
    for (const Column& column : COLUMNS) {
        top.emplace_back(column.top);
        bottom.emplace_back(column.bottom);
    }
    text += "\n" + tableLine(w, "Operation", top) + tableLine(w, "", bottom);
    for (const ReportTally::Row& row : tally.rows) {
        const std::string share =
            row.questions > 0 ? number(percent(row.rightFirst, row.questions)) + "%" : "-";
        const int median = row.medianTenths;
        const std::string time =
            row.rightAny > 0 ? number(median / 10) + "." + number(median % 10) + " s" : "-";
        text += tableLine(
            w, rowName(row),
            {std::to_string(row.group.terms),
             rowHasPlaces(row) ? std::to_string(row.group.places) : "-", std::to_string(row.level),
             std::to_string(row.questions), share, std::to_string(row.skips), time});
    }
}

void writeDays(const ReportTally& tally, BarStyle style, std::string& text) {
    if (tally.days.empty()) return;
    text += "\nRight at the first attempt, by day (the last " + number(DAYS_SHOWN) +
            " with questions):\n";
    for (const Day& day : tally.days) {
        text += formatDate(day.day) + " " + bar(day, style) + " " +
                right(number(percent(day.rightFirst, day.questions)), 3) + "%  of " +
                number(day.questions) + "\n";
    }
}

// The sign of a fact's cell in the grid: plain ASCII, read alike on a console and on
// paper, with more ink the further the fact has come.
char stateSign(FactState state) {
    switch (state) {
        case FactState::Fluent:
            return '#';
        case FactState::FastOnce:
            return '+';
        case FactState::Learning:
            return '-';
        case FactState::New:
            break;
    }
    return '.';
}

void writeFacts(const ReportTally& tally, std::string& text) {
    for (const ReportTally::Facts& facts : tally.facts) {
        const ProblemKind& kind = kindOf(facts.kind);
        const int operation = facts.operation;
        text += "\n" + PracticeGroup{facts.kind, operation, MIN_TERMS, 0}.name() +
                " facts: " + number(facts.fluent) + " of " + number(FACTS_PER_OPERATION) +
                " fluent, " + number(facts.onTheirWay) + " on their way\n";
        // Each sign sits under the last digit of its column's number; a bar and a rule
        // keep the row numbers apart from the signs.
        std::string header = " a \\ b |";
        for (int b = 1; b <= FACT_SIDE; ++b) header += right(number(b), 3);
        text += header + "   row a, column b: " + factForm(kind, operation) + "\n";
        text += " ------+" + std::string(std::size_t{3} * FACT_SIDE, '-') + "\n";
        for (int a = 1; a <= FACT_SIDE; ++a) {
            std::string row = right(number(a), 6) + " |";
            for (int b = 1; b <= FACT_SIDE; ++b) {
                row += "  ";
                row += stateSign(
                    facts.states[static_cast<std::size_t>(Fact{operation, a, b}.index())]);
            }
            text += row + "\n";
        }
        text += "# fluent: right within " + number(tally.fluentSeconds) +
                " s on two days  + fast once  - learning  . new\n";
    }
}

// The words of a sentence, each but the first with the blank before it.
std::vector<std::string> wordsOf(const std::string& sentence) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < sentence.size()) {
        const std::size_t end = std::min(sentence.find(' ', start + 1), sentence.size());
        words.push_back(sentence.substr(start, end - start));
        start = end;
    }
    return words;
}

void writeMissed(const ReportTally& tally, std::string& text) {
    if (tally.missed.empty()) return;
    text += "\nMissed most often (times, problem):\n";
    for (const ReportTally::Miss& miss : tally.missed) {
        // A long problem goes on under itself, broken before a sign: its words alternate
        // operand and sign, so each piece after the first is a sign and its operand.
        const std::vector<std::string> words = wordsOf(miss.problem);
        std::vector<std::string> pieces = {words.front()};
        for (std::size_t w = 1; w < words.size(); w += 2) {
            pieces.push_back(words[w] + (w + 1 < words.size() ? words[w + 1] : ""));
        }
        appendWrapped(text, WIDTH, right(number(miss.times), 6) + "  ", pieces);
    }
}

void writeAdvice(const ReportTally& tally, std::string& text) {
    text += "\n";
    if (tally.advice == ReportTally::Advice::AnswerMore) {
        text += "Advice: answer " + number(ReportTally::QUESTIONS_FOR_ADVICE) +
                " questions of one row of the table for advice.\n";
        return;
    }
    if (tally.advice == ReportTally::Advice::MoveUp) {
        text += "Advice: every row of " + number(ReportTally::QUESTIONS_FOR_ADVICE) +
                " questions or more is " + number(PASS_TO_NEXT_LEVEL_PERCENT) +
                "% right or more: move up a level.\n";
        return;
    }
    const ReportTally::Row& row = tally.rows[tally.adviceRow];
    std::string lesson = rowName(row) + ", " + number(row.group.terms) + " terms";
    if (rowHasPlaces(row)) {
        lesson += ", " + number(row.group.places) + " place" + (row.group.places == 1 ? "" : "s");
    }
    // The lesson fits one line whatever it is (72 columns at most); the share may not.
    appendWrapped(
        text, WIDTH, "",
        {"Practise next: " + lesson + ", level " + number(row.level),
         " (" + number(percent(row.rightFirst, row.questions)) + "% right at the first attempt)."});
}

}  // namespace

bool environmentUsesUtf8() {
    // A locale object of its own, looked at and let go: the process's locale is never set.
    const locale_t named = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (named == static_cast<locale_t>(nullptr)) return false;
    std::string codeset;
    for (const char* c = ::nl_langinfo_l(CODESET, named); *c != '\0'; ++c) {
        if (*c != '-') codeset += *c >= 'A' && *c <= 'Z' ? static_cast<char>(*c - 'A' + 'a') : *c;
    }
    ::freelocale(named);
    return codeset == "utf8";
}

std::string reportText(const ReportTally& tally, BarStyle bars) {
    std::string text;
    if (tally.lines == 0) {
        text += "No answers recorded yet.\n";
    } else {
        writeTotals(tally, text);
        writeTable(tally, text);
        writeFacts(tally, text);
        writeDays(tally, bars, text);
        writeMissed(tally, text);
        writeAdvice(tally, text);
    }
    if (tally.linesPastGroups > 0) {
        text += "\n" + number(tally.linesPastGroups) + " line" +
                (tally.linesPastGroups == 1 ? "" : "s") + " of groups past the first " +
                number(ReportTally::MAX_GROUPS) + " left out of the table.\n";
    }
    if (tally.missesPastMissed > 0) {
        text += "\n" + number(tally.missesPastMissed) + " miss" +
                (tally.missesPastMissed == 1 ? "" : "es") + " of problems past the first " +
                number(ReportTally::MAX_MISSED) + " left out of the list.\n";
    }
    const std::uint64_t skipped = tally.linesSkipped;
    if (skipped > 0) {
        text += "\n" + number(skipped) + " line" + (skipped == 1 ? "" : "s") + " skipped.\n";
    }
    return text;
}

Expected<std::string> progressReport(const std::string& path, BarStyle bars, int fluentSeconds) {
    Expected<ReportTally> tally = tallyRecord(path, fluentSeconds);
    if (!tally) return tally.failure();
    return reportText(*tally, bars);
}
