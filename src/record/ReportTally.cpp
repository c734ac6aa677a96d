#include "ReportTally.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CivilDate.h"
#include "FactFluency.h"
#include "NumberKinds.h"
#include "RecordReader.h"
#include "TeachingValues.h"

namespace {

constexpr int DAYS_SHOWN = ReportTally::DAYS_SHOWN;

constexpr std::size_t MAX_GROUPS = ReportTally::MAX_GROUPS;
constexpr std::size_t MAX_MISSED = ReportTally::MAX_MISSED;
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

struct Day {
    std::uint64_t questions = 0;
    std::uint64_t rightFirst = 0;
};

// A row of the table: one kind of lesson, as its settings tell lessons apart, its level
// last. Its order is the table's.
using GroupKey = std::pair<PracticeGroup, int>;

// Everything the report shows, gathered line by line.
struct Gathered {
    explicit Gathered(int fluentSeconds) : facts(fluentSeconds) {}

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
    GroupKey cachedKey;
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
        const GroupKey key{PracticeGroup::of(line.problem), line.level};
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

unsigned long long wide(std::uint64_t value) { return value; }

void tallyFacts(const Gathered& gathered, ReportTally& tally) {
    const ProblemKind* kind = factKind();
    if (kind == nullptr) return;
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        if (!gathered.facts.anyAsked(operation)) continue;
        ReportTally::Facts facts;
        facts.kind = kind->id();
        facts.operation = operation;
        const FactStates states = gathered.facts.states(operation);
        facts.fluent = states.fluent;
        facts.onTheirWay = states.onTheirWay();
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            facts.states[static_cast<std::size_t>(index)] =
                gathered.facts.state(Fact::at(operation, index));
        }
        tally.facts.push_back(facts);
    }
}

void tallyMissed(const Gathered& gathered, ReportTally& tally) {
    using Entry = const std::pair<const std::string, std::uint64_t>*;
    std::vector<Entry> entries(gathered.missed.size());
    std::transform(gathered.missed.begin(), gathered.missed.end(), entries.begin(),
                   [](const auto& entry) { return &entry; });
    const auto shown =
        std::min(entries.size(), static_cast<std::size_t>(ReportTally::MISSED_SHOWN));
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(shown),
                      entries.end(), [](Entry a, Entry b) {
                          return a->second != b->second ? a->second > b->second
                                                        : a->first < b->first;
                      });
    for (std::size_t i = 0; i < shown; ++i) {
        tally.missed.push_back({entries[i]->first, entries[i]->second});
    }
}

void tallyAdvice(ReportTally& tally) {
    const ReportTally::Row* weakest = nullptr;
    for (const ReportTally::Row& row : tally.rows) {
        if (row.questions < ReportTally::QUESTIONS_FOR_ADVICE) continue;
        // Compare shares exactly, as cross products; the first in table order wins a tie.
        if (weakest == nullptr ||
            wide(row.rightFirst) * weakest->questions < wide(weakest->rightFirst) * row.questions) {
            weakest = &row;
        }
    }
    if (weakest == nullptr) return;
    tally.adviceRow = static_cast<std::size_t>(weakest - tally.rows.data());
    const bool passes = 100 * wide(weakest->rightFirst) >=
                        wide(PASS_TO_NEXT_LEVEL_PERCENT) * wide(weakest->questions);
    tally.advice = passes ? ReportTally::Advice::MoveUp : ReportTally::Advice::Practise;
}

}  // namespace

unsigned long long wholePercent(std::uint64_t part, std::uint64_t whole) {
    return (200 * wide(part) + wide(whole)) / (2 * wide(whole));
}

Expected<ReportTally> tallyRecord(const std::string& path, int fluentSeconds, Naming naming) {
    Expected<RecordReader> reader = RecordReader::open(path, naming);
    if (!reader) return reader.failure();
    Gathered gathered(fluentSeconds);
    const Status read =
        reader->eachLine([&gathered](const RecordLine& line) { gathered.add(line); });
    if (!read) return read.failure();

    ReportTally tally;
    tally.fluentSeconds = fluentSeconds;
    tally.lines = gathered.lines;
    tally.linesPastGroups = gathered.linesPastGroups;
    tally.missesPastMissed = gathered.missesPastMissed;
    tally.linesSkipped = reader->skipped();
    if (gathered.lines == 0) return tally;
    tally.rounds = gathered.rounds;
    tally.questions = gathered.questions;
    tally.tenths = gathered.tenths;
    tally.firstDay = gathered.localDays.dayOf(gathered.firstTime);
    tally.lastDay = gathered.localDays.dayOf(gathered.lastTime);
    for (const auto& [key, group] : gathered.groups) {
        tally.rows.push_back({key.first, key.second, group.questions, group.rightFirst, group.skips,
                              group.rights, group.rights > 0 ? group.medianTenths() : 0});
    }
    tallyFacts(gathered, tally);
    auto from = gathered.days.end();
    for (int shown = 0; shown < DAYS_SHOWN && from != gathered.days.begin(); ++shown) --from;
    for (auto at = from; at != gathered.days.end(); ++at) {
        tally.days.push_back({at->first, at->second.questions, at->second.rightFirst});
    }
    tallyMissed(gathered, tally);
    tallyAdvice(tally);
    return tally;
}
