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

constexpr int DAYS_SHOWN = 14;
constexpr int MISSED_SHOWN = 10;
constexpr std::uint64_t QUESTIONS_FOR_ADVICE = 10;
constexpr unsigned long long BAR_CELLS = 40;
constexpr std::size_t WIDTH = 80;
// Bounds that keep memory in step with what a real record holds, however a file was
// made: past them, lines are left out of the table or the missed list, and the report
// says how many.
constexpr std::size_t MAX_GROUPS = 25000;
constexpr std::size_t MAX_MISSED = 500000;
// A group counts its right answers by tenths taken in a short sorted list while few
// different times occur, so that a group costs a few hundred bytes; past this many it
// counts those under a minute in an array indexed by tenths (2.4 KB), the usual case of
// a group practised often, and only the slower ones in the list.
constexpr std::size_t FEW_TIMES = 16;
constexpr int ARRAY_TENTHS = 600;
// Different times kept in the lists: per group, which bounds the time an insertion takes,
// and in all groups, which bounds memory. Past either, a time counts as the nearest one
// kept; no child answers right over a minute in thousands of different times.
constexpr std::size_t GROUP_TIMES = 4096;
constexpr std::size_t ALL_TIMES = 1000000;

// A count of right answers, kept in 32 bits to halve the arrays; one that would pass
// them (4 billion answers at one tenth) is left uncounted.
using Count = std::uint32_t;

// One different time of a group's list.
struct Time {
    int tenths;
    Count count;
};

// What the table shows for one kind of lesson.
struct Group {
    std::uint64_t questions = 0;
    std::uint64_t rightFirst = 0;
    std::uint64_t skips = 0;
    std::uint64_t rights = 0;    // those counted in listed and counted
    std::vector<Time> listed;    // by tenths
    std::vector<Count> counted;  // by tenths below ARRAY_TENTHS

    // Counts a right answer in tenths; listedTimes is the number of entries of every
    // group's list, kept within ALL_TIMES.
    void addRight(int tenths, std::size_t& listedTimes) {
        if (!counted.empty() && tenths < ARRAY_TENTHS) {
            count(counted[static_cast<std::size_t>(tenths)]);
            return;
        }
        auto at = std::lower_bound(listed.begin(), listed.end(), tenths,
                                   [](const Time& entry, int t) { return entry.tenths < t; });
        if (at != listed.end() && at->tenths == tenths) {
            count(at->count);
            return;
        }
        if (!listed.empty() && (listed.size() >= GROUP_TIMES || listedTimes >= ALL_TIMES)) {
            // The nearest kept time, the lower one when both are as near.
            if (at == listed.end() ||
                (at != listed.begin() && tenths - (at - 1)->tenths <= at->tenths - tenths)) {
                --at;
            }
            count(at->count);
            return;
        }
        listed.insert(at, {tenths, 1});
        ++listedTimes;
        ++rights;
        if (counted.empty() && listed.size() > FEW_TIMES) {
            counted.assign(ARRAY_TENTHS, 0);
            auto slow = listed.begin();
            while (slow != listed.end() && slow->tenths < ARRAY_TENTHS) {
                counted[static_cast<std::size_t>(slow->tenths)] = slow->count;
                ++slow;
            }
            listedTimes -= static_cast<std::size_t>(slow - listed.begin());
            listed.erase(listed.begin(), slow);
        }
    }

    void count(Count& times) {
        if (times == std::numeric_limits<Count>::max()) return;
        ++times;
        ++rights;
    }

    // The tenths of the right answer at position rank (from 0) in order of time taken.
    int rightAt(std::uint64_t rank) const {
        for (std::size_t tenths = 0; tenths < counted.size(); ++tenths) {
            if (rank < counted[tenths]) return static_cast<int>(tenths);
            rank -= counted[tenths];
        }
        for (const Time& time : listed) {
            if (rank < time.count) return time.tenths;
            rank -= time.count;
        }
        return 0;
    }

    // The median in tenths, halfway between the middle two (rounded up) when even.
    int medianTenths() const {
        if (rights % 2 == 1) return rightAt(rights / 2);
        return (rightAt(rights / 2 - 1) + rightAt(rights / 2) + 1) / 2;
    }
};

// A group of the table: one kind of lesson, as its settings tell lessons apart. Its
// fields are also the order of the table.
struct GroupKey {
    int kind;  // the kind's number
    int operation;
    int terms;
    int places;  // 0 where the kind has none
    int level;
    bool operator<(const GroupKey& other) const {
        return std::tie(kind, operation, terms, places, level) <
               std::tie(other.kind, other.operation, other.terms, other.places, other.level);
    }
    bool operator!=(const GroupKey& other) const {
        return level != other.level || operation != other.operation || terms != other.terms ||
               places != other.places || kind != other.kind;
    }
    const ProblemKind& rules() const { return kindOf(static_cast<NumberKind>(kind)); }
    // "decimal subtraction": the kind and the operation.
    std::string name() const {
        return PracticeGroup{static_cast<NumberKind>(kind), operation, terms, places}.name();
    }
};

struct Day {
    std::uint64_t questions = 0;
    std::uint64_t rightFirst = 0;
};

// Everything the report shows, gathered line by line.
struct Tally {
    explicit Tally(int fluentSeconds) : facts(fluentSeconds) {}

    std::uint64_t lines = 0;
    std::uint64_t rounds = 0;
    std::uint64_t questions = 0;
    std::uint64_t tenths = 0;
    std::int64_t firstTime = std::numeric_limits<std::int64_t>::max();
    std::int64_t lastTime = std::numeric_limits<std::int64_t>::min();
    std::map<GroupKey, Group> groups;
    std::map<std::int64_t, Day> days;                       // the latest DAYS_SHOWN only
    std::unordered_map<std::string, std::uint64_t> missed;  // by the problem as shown
    std::string missedKey;
    std::uint64_t linesPastGroups = 0;   // lines of groups beyond MAX_GROUPS
    std::uint64_t missesPastMissed = 0;  // misses of problems beyond MAX_MISSED
    std::size_t listedTimes = 0;         // entries of the groups' lists of times
    FactFluency facts;

    RoundStarts starts;
    bool roundCounted = false;  // a round counts once something in it was answered

    LocalDays localDays;
    GroupKey cachedKey{-1, -1, -1, -1, -1};
    Group* cachedGroup = nullptr;
    std::int64_t cachedDay = std::numeric_limits<std::int64_t>::min();
    Day* cachedDayTally = nullptr;

    void addMiss(const Problem& problem) {
        missedKey.clear();
        problem.appendText(missedKey);
        const auto found = missed.find(missedKey);
        if (found != missed.end()) {
            ++found->second;
        } else if (missed.size() < MAX_MISSED) {
            missed.emplace(missedKey, 1);
        } else {
            ++missesPastMissed;
        }
    }

    void add(const RecordLine& line) {
        ++lines;
        if (starts.startsRound(line)) roundCounted = false;
        tenths += static_cast<std::uint64_t>(line.tenths);
        firstTime = std::min(firstTime, line.time);
        lastTime = std::max(lastTime, line.time);

        // Lines of one lesson share a group and a day: look the maps up only on a change.
        const AnswerOutcome result = line.result;
        const bool right = result == AnswerOutcome::Right;
        const bool judged = right || result == AnswerOutcome::Wrong;
        if (judged && !roundCounted) {
            roundCounted = true;
            ++rounds;
        }

        // Lines of one lesson share a group and a day: look the maps up only on a change.
        const ProblemKind& kind = *line.problem.kind;
        const GroupKey key{static_cast<int>(kind.id()), line.problem.operation,
                           line.problem.terms(), kind.lessonPlaces(line.problem), line.level};
        if (cachedGroup == nullptr || key != cachedKey) {
            cachedKey = key;
            const auto found = groups.find(key);
            if (found != groups.end()) {
                cachedGroup = &found->second;
            } else if (groups.size() < MAX_GROUPS) {
                cachedGroup = &groups[key];
            } else {
                cachedGroup = nullptr;
            }
        }
        // A line of a group beyond the bound counts everywhere but in the table.
        Group* const group = cachedGroup;
        if (group == nullptr) ++linesPastGroups;
        if (right && group != nullptr) group->addRight(line.tenths, listedTimes);
        if (result == AnswerOutcome::Skip && group != nullptr) ++group->skips;
        if (result == AnswerOutcome::Wrong || result == AnswerOutcome::Skip) addMiss(line.problem);
        if (line.attempt != 1 || result == AnswerOutcome::Stop) return;
        // A first attempt: a skip counts for the facts, not among the questions.
        const std::int64_t day = localDays.dayOf(line.time);
        facts.add(line, day);
        if (!isQuestion(line)) return;
        ++questions;
        if (group != nullptr) ++group->questions;
        if (cachedDayTally == nullptr || day != cachedDay) {
            cachedDay = day;
            cachedDayTally = &days[day];
        }
        ++cachedDayTally->questions;
        if (right) {
            if (group != nullptr) ++group->rightFirst;
            ++cachedDayTally->rightFirst;
        }
        // Only the latest days are shown: an earlier one can never come back among them.
        if (days.size() > static_cast<std::size_t>(DAYS_SHOWN)) {
            if (days.begin()->first == cachedDay) cachedDayTally = nullptr;
            days.erase(days.begin());
        }
    }
};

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

// Share in whole percent, rounded half up.
unsigned long long percent(std::uint64_t part, std::uint64_t whole) {
    return (200 * wide(part) + wide(whole)) / (2 * wide(whole));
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

void writeTotals(const Tally& tally, std::string& text) {
    LocalDays localDays;
    text += "Progress report\n\n";
    text += format("Rounds:          %llu\n", wide(tally.rounds));
    text += format("Questions:       %llu\n", wide(tally.questions));
    text += "First day:       " + formatDate(localDays.dayOf(tally.firstTime)) + "\n";
    text += "Last day:        " + formatDate(localDays.dayOf(tally.lastTime)) + "\n";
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

void writeTable(const Tally& tally, std::string& text) {
    // As wide as the longest name shown: "fraction multiplication" needs more than
    // "multiplication", and the table still fits 80 columns.
    std::size_t width = 14;
    for (const auto& entry : tally.groups) width = std::max(width, entry.first.name().size());
    const int w = static_cast<int>(width);
    std::vector<std::string> top;
    std::vector<std::string> bottom;
    for (const Column& column : COLUMNS) {
        top.emplace_back(column.top);
        bottom.emplace_back(column.bottom);
    }
    text += "\n" + tableLine(w, "Operation", top) + tableLine(w, "", bottom);
    for (const auto& [key, group] : tally.groups) {
        const std::string share = group.questions > 0
                                      ? format("%llu%%", percent(group.rightFirst, group.questions))
                                      : "-";
        const int median = group.medianTenths();
        const std::string time =
            group.rights > 0 ? format("%d.%d s", median / 10, median % 10) : "-";
        text += tableLine(
            w, key.name(),
            {std::to_string(key.terms), key.rules().hasPlaces() ? std::to_string(key.places) : "-",
             std::to_string(key.level), std::to_string(group.questions), share,
             std::to_string(group.skips), time});
    }
}

void writeDays(const Tally& tally, BarStyle style, std::string& text) {
    if (tally.days.empty()) return;
    text +=
        format("\nRight at the first attempt, by day (the last %d with questions):\n", DAYS_SHOWN);
    auto from = tally.days.end();
    for (int shown = 0; shown < DAYS_SHOWN && from != tally.days.begin(); ++shown) --from;
    for (auto at = from; at != tally.days.end(); ++at) {
        const Day& day = at->second;
        text += formatDate(at->first) + " " + bar(day, style) +
                format(" %3llu%%  of %llu\n", percent(day.rightFirst, day.questions),
                       wide(day.questions));
    }
}

// The sign of a fact's cell in the grid: plain ASCII, read alike on a console and on paper.
char standingSign(FactStanding standing) {
    switch (standing) {
        case FactStanding::Fluent:
            return '#';
        case FactStanding::Right:
            return '+';
        case FactStanding::Missed:
            return 'x';
        case FactStanding::NeverAsked:
            break;
    }
    return '.';
}

// The kind whose facts the record's fact table holds, or null.
const ProblemKind* factKind() {
    const auto& kinds = numberKinds();
    const auto found = std::find_if(kinds.begin(), kinds.end(),
                                    [](const ProblemKind* kind) { return kind->hasFacts(); });
    return found != kinds.end() ? *found : nullptr;
}

// The fact at row a, column b of operation's grid: "a X b", "(a X b) / b". Subtraction
// and division undo the operation numbered just before them.
std::string factForm(const ProblemKind& kind, int operation) {
    const std::string sign(kind.shownSign(operation));
    if (operation != SUBTRACTION && operation != DIVISION) return "a" + sign + "b";
    return "(a" + std::string(kind.shownSign(operation - 1)) + "b)" + sign + "b";
}

void writeFacts(const Tally& tally, int fluentSeconds, std::string& text) {
    const ProblemKind* kind = factKind();
    if (kind == nullptr) return;
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        if (!tally.facts.anyAsked(operation)) continue;
        text += "\n" + PracticeGroup{kind->id(), operation, MIN_TERMS, 0}.name() +
                format(" facts: %d of %d fluent\n", tally.facts.fluentCount(operation),
                       FACTS_PER_OPERATION);
        // Each sign sits under the last digit of its column's number; a bar and a rule
        // keep the row numbers apart from the signs.
        std::string header = " a \\ b |";
        for (int b = 1; b <= FACT_SIDE; ++b) header += format("%3d", b);
        text += header + "   row a, column b: " + factForm(*kind, operation) + "\n";
        text += " ------+" + std::string(std::size_t{3} * FACT_SIDE, '-') + "\n";
        for (int a = 1; a <= FACT_SIDE; ++a) {
            std::string row = format("%6d |", a);
            for (int b = 1; b <= FACT_SIDE; ++b) {
                row += "  ";
                row += standingSign(tally.facts.standing({operation, a, b}));
            }
            text += row + "\n";
        }
        text +=
            format("# fluent: right within %d s on two days  + right  x missed  . never asked\n",
                   fluentSeconds);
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

void writeMissed(const Tally& tally, std::string& text) {
    if (tally.missed.empty()) return;
    using Entry = const std::pair<const std::string, std::uint64_t>*;
    std::vector<Entry> entries(tally.missed.size());
    std::transform(tally.missed.begin(), tally.missed.end(), entries.begin(),
                   [](const auto& entry) { return &entry; });
    const auto shown = std::min(entries.size(), static_cast<std::size_t>(MISSED_SHOWN));
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(shown),
                      entries.end(), [](Entry a, Entry b) {
                          return a->second != b->second ? a->second > b->second
                                                        : a->first < b->first;
                      });
    text += "\nMissed most often (times, problem):\n";
    for (std::size_t i = 0; i < shown; ++i) {
        // A long problem goes on under itself, broken before a sign: its words alternate
        // operand and sign, so each piece after the first is a sign and its operand.
        const std::vector<std::string> words = wordsOf(entries[i]->first);
        std::vector<std::string> pieces = {words.front()};
        for (std::size_t w = 1; w < words.size(); w += 2) {
            pieces.push_back(words[w] + (w + 1 < words.size() ? words[w + 1] : ""));
        }
        appendWrapped(text, WIDTH, format("%6llu  ", wide(entries[i]->second)), pieces);
    }
}

void writeAdvice(const Tally& tally, std::string& text) {
    const double pass = PASS_TO_NEXT_LEVEL_PERCENT;
    const std::pair<const GroupKey, Group>* weakest = nullptr;
    for (const auto& entry : tally.groups) {
        const Group& group = entry.second;
        if (group.questions < QUESTIONS_FOR_ADVICE) continue;
        // Compare shares exactly, as cross products; the first in table order wins a tie.
        if (weakest == nullptr || wide(group.rightFirst) * weakest->second.questions <
                                      wide(weakest->second.rightFirst) * group.questions) {
            weakest = &entry;
        }
    }
    text += "\n";
    if (weakest == nullptr) {
        text += format("Advice: answer %llu questions of one row of the table for advice.\n",
                       wide(QUESTIONS_FOR_ADVICE));
        return;
    }
    const GroupKey& key = weakest->first;
    const Group& group = weakest->second;
    if (100.0 * static_cast<double>(group.rightFirst) >=
        pass * static_cast<double>(group.questions)) {
        text += format(
            "Advice: every row of %llu questions or more is %.0f%% right or more: move up a "
            "level.\n",
            wide(QUESTIONS_FOR_ADVICE), pass);
        return;
    }
    std::string lesson = key.name() + format(", %d terms", key.terms);
    if (key.rules().hasPlaces()) {
        lesson += format(", %d place%s", key.places, key.places == 1 ? "" : "s");
    }
    // The lesson fits one line whatever it is (72 columns at most); the share may not.
    appendWrapped(text, WIDTH, "",
                  {format("Practise next: %s, level %d", lesson.c_str(), key.level),
                   format(" (%llu%% right at the first attempt).",
                          percent(group.rightFirst, group.questions))});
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

Expected<std::string> progressReport(const std::string& path, BarStyle bars, int fluentSeconds) {
    Expected<RecordReader> reader = RecordReader::open(path);
    if (!reader) return Failure{reader.reason()};
    Tally tally(fluentSeconds);
    const Status read = reader->eachLine([&tally](const RecordLine& line) { tally.add(line); });
    if (!read) return Failure{read.reason()};

    std::string text;
    if (tally.lines == 0) {
        text += "No answers recorded yet.\n";
    } else {
        writeTotals(tally, text);
        writeTable(tally, text);
        writeFacts(tally, fluentSeconds, text);
        writeDays(tally, bars, text);
        writeMissed(tally, text);
        writeAdvice(tally, text);
    }
    if (tally.linesPastGroups > 0) {
        text +=
            format("\n%llu line%s of groups past the first %zu left out of the table.\n",
                   wide(tally.linesPastGroups), tally.linesPastGroups == 1 ? "" : "s", MAX_GROUPS);
    }
    if (tally.missesPastMissed > 0) {
        text += format("\n%llu miss%s of problems past the first %zu left out of the list.\n",
                       wide(tally.missesPastMissed), tally.missesPastMissed == 1 ? "" : "es",
                       MAX_MISSED);
    }
    const std::uint64_t skipped = reader->skipped();
    if (skipped > 0) {
        text += format("\n%llu line%s skipped.\n", wide(skipped), skipped == 1 ? "" : "s");
    }
    return text;
}
