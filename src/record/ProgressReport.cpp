#include "ProgressReport.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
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

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// The whole text, however long: most fit the buffer, a longer one is made again in a
// string of its length.
std::string format(const char* pattern, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, pattern);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(text, sizeof text, pattern, arguments);
    va_end(arguments);
    std::string made;
    if (length > 0 && static_cast<std::size_t>(length) < sizeof text) {
        made.assign(text, static_cast<std::size_t>(length));
    } else if (length > 0) {
        made.resize(static_cast<std::size_t>(length));
        std::vsnprintf(made.data(), made.size() + 1, pattern, again);
    }
    va_end(again);
    return made;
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
    if (hours > 0) return format("%llu h %llu min %llu s", hours, minutes, rest);
    if (minutes > 0) return format("%llu min %llu s", minutes, rest);
    return format("%llu s", rest);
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
    text += format("Rounds:          %llu\n", wide(tally.rounds));
    text += format("Questions:       %llu\n", wide(tally.questions));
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

std::string tableLine(int nameWidth, const std::string& name,
                      const std::vector<std::string>& cells) {
    std::string line = format("%-*s", nameWidth, name.c_str());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += format(" %*s", COLUMNS[i].width, cells[i].c_str());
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
    const int w = static_cast<int>(width);
    std::vector<std::string> top;
    std::vector<std::string> bottom;
    for (const Column& column : COLUMNS) {
        top.emplace_back(column.top);
        bottom.emplace_back(column.bottom);
    }
    text += "\n" + tableLine(w, "Operation", top) + tableLine(w, "", bottom);
    for (const ReportTally::Row& row : tally.rows) {
        const std::string share =
            row.questions > 0 ? format("%llu%%", percent(row.rightFirst, row.questions)) : "-";
        const int median = row.medianTenths;
        const std::string time =
            row.rightAny > 0 ? format("%d.%d s", median / 10, median % 10) : "-";
        text += tableLine(
            w, rowName(row),
            {std::to_string(row.group.terms),
             rowHasPlaces(row) ? std::to_string(row.group.places) : "-", std::to_string(row.level),
             std::to_string(row.questions), share, std::to_string(row.skips), time});
    }
}

void writeDays(const ReportTally& tally, BarStyle style, std::string& text) {
    if (tally.days.empty()) return;
    text +=
        format("\nRight at the first attempt, by day (the last %d with questions):\n", DAYS_SHOWN);
    for (const Day& day : tally.days) {
        text += formatDate(day.day) + " " + bar(day, style) +
                format(" %3llu%%  of %llu\n", percent(day.rightFirst, day.questions),
                       wide(day.questions));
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
                format(" facts: %d of %d fluent, %d on their way\n", facts.fluent,
                       FACTS_PER_OPERATION, facts.onTheirWay);
        // Each sign sits under the last digit of its column's number; a bar and a rule
        // keep the row numbers apart from the signs.
        std::string header = " a \\ b |";
        for (int b = 1; b <= FACT_SIDE; ++b) header += format("%3d", b);
        text += header + "   row a, column b: " + factForm(kind, operation) + "\n";
        text += " ------+" + std::string(std::size_t{3} * FACT_SIDE, '-') + "\n";
        for (int a = 1; a <= FACT_SIDE; ++a) {
            std::string row = format("%6d |", a);
            for (int b = 1; b <= FACT_SIDE; ++b) {
                row += "  ";
                row += stateSign(
                    facts.states[static_cast<std::size_t>(Fact{operation, a, b}.index())]);
            }
            text += row + "\n";
        }
        text += format("# fluent: right within %d s on two days  + fast once  - learning  . new\n",
                       tally.fluentSeconds);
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
        appendWrapped(text, WIDTH, format("%6llu  ", wide(miss.times)), pieces);
    }
}

void writeAdvice(const ReportTally& tally, std::string& text) {
    text += "\n";
    if (tally.advice == ReportTally::Advice::AnswerMore) {
        text += format("Advice: answer %llu questions of one row of the table for advice.\n",
                       wide(ReportTally::QUESTIONS_FOR_ADVICE));
        return;
    }
    if (tally.advice == ReportTally::Advice::MoveUp) {
        text += format(
            "Advice: every row of %llu questions or more is %d%% right or more: move up a "
            "level.\n",
            wide(ReportTally::QUESTIONS_FOR_ADVICE), PASS_TO_NEXT_LEVEL_PERCENT);
        return;
    }
    const ReportTally::Row& row = tally.rows[tally.adviceRow];
    std::string lesson = rowName(row) + format(", %d terms", row.group.terms);
    if (rowHasPlaces(row)) {
        lesson += format(", %d place%s", row.group.places, row.group.places == 1 ? "" : "s");
    }
    // The lesson fits one line whatever it is (72 columns at most); the share may not.
    appendWrapped(
        text, WIDTH, "",
        {format("Practise next: %s, level %d", lesson.c_str(), row.level),
         format(" (%llu%% right at the first attempt).", percent(row.rightFirst, row.questions))});
}

}  // namespace

bool environmentUsesUtf8() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current != nullptr ? current : "C";
    bool utf8 = false;
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        std::string codeset;
        for (const char* c = nl_langinfo(CODESET); *c != '\0'; ++c) {
            if (*c != '-')
                codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
        utf8 = codeset == "utf8";
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return utf8;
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
        text += format("\n%llu line%s of groups past the first %zu left out of the table.\n",
                       wide(tally.linesPastGroups), tally.linesPastGroups == 1 ? "" : "s",
                       ReportTally::MAX_GROUPS);
    }
    if (tally.missesPastMissed > 0) {
        text += format("\n%llu miss%s of problems past the first %zu left out of the list.\n",
                       wide(tally.missesPastMissed), tally.missesPastMissed == 1 ? "" : "es",
                       ReportTally::MAX_MISSED);
    }
    const std::uint64_t skipped = tally.linesSkipped;
    if (skipped > 0) {
        text += format("\n%llu line%s skipped.\n", wide(skipped), skipped == 1 ? "" : "s");
    }
    return text;
}

Expected<std::string> progressReport(const std::string& path, BarStyle bars, int fluentSeconds) {
    Expected<ReportTally> tally = tallyRecord(path, fluentSeconds);
    if (!tally) return tally.failure();
    return reportText(*tally, bars);
}
