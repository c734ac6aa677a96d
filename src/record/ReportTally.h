#ifndef UXA_REPORT_TALLY_H
#define UXA_REPORT_TALLY_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Expected.h"
#include "FactFluency.h"
#include "PracticeGroup.h"
#include "RecordPath.h"

// What a progress report says of one record, as data: every front end words it its own
// way (the console's text is ProgressReport's). Days are local calendar days. A round is a
// run of lines with the same round number whose question numbers never go down and that
// no stop ends. Questions are first attempts answered right or wrong; missed means
// answered wrong or skipped.
struct ReportTally {
    // Days shown, the latest with questions; problems missed most often shown.
    static constexpr int DAYS_SHOWN = 14;
    static constexpr int MISSED_SHOWN = 10;
    // Questions a row of the table needs before the advice weighs it.
    static constexpr std::uint64_t QUESTIONS_FOR_ADVICE = 10;
    // Bounds that keep memory in step with what a real record holds, however a file was
    // made: past them, lines are left out of the table or the missed list, and counted.
    static constexpr std::size_t MAX_GROUPS = 25000;
    static constexpr std::size_t MAX_MISSED = 500000;

    // One row of the table: one kind of lesson, as its settings tell lessons apart.
    struct Row {
        PracticeGroup group;
        int level = 0;
        std::uint64_t questions = 0;
        std::uint64_t rightFirst = 0;  // questions right at the first attempt
        std::uint64_t skips = 0;
        std::uint64_t rightAny = 0;  // answers right at any attempt, whose times are counted
        int medianTenths = 0;        // the median of those times; 0 when there are none
    };
    // One operation's facts that any first attempt asked, row a, column b at Fact::index().
    struct Facts {
        NumberKind kind = NumberKind::Whole;  // the kind whose facts they are
        int operation = 0;                    // ADDITION to DIVISION
        int fluent = 0;
        int onTheirWay = 0;  // right at a first attempt, not yet fluent
        std::array<FactState, FACTS_PER_OPERATION> states{};
    };
    struct Day {
        std::int64_t day = 0;
        std::uint64_t questions = 0;
        std::uint64_t rightFirst = 0;
    };
    // A problem as the lesson shows it, and the times it was missed.
    struct Miss {
        std::string problem;
        std::uint64_t times = 0;
    };
    // What to do next, by the weakest row of QUESTIONS_FOR_ADVICE questions or more (the
    // first in table order of those with the lowest share right at the first attempt).
    enum class Advice {
        AnswerMore,  // no row has enough questions yet
        MoveUp,      // the weakest row is PASS_TO_NEXT_LEVEL_PERCENT right or more
        Practise,    // practise the weakest row's lesson
    };

    std::uint64_t lines = 0;  // lines read; none: nothing else is meaningful
    std::uint64_t rounds = 0;
    std::uint64_t questions = 0;
    std::uint64_t tenths = 0;  // time answering
    std::int64_t firstDay = 0;
    std::int64_t lastDay = 0;
    std::vector<Row> rows;     // in table order: kind, operation, terms, places, level
    std::vector<Facts> facts;  // the kind with facts' operations, lowest first
    std::vector<Day> days;     // at most DAYS_SHOWN, earliest first
    std::vector<Miss> missed;  // at most MISSED_SHOWN, most often first, then by text
    Advice advice = Advice::AnswerMore;
    std::size_t adviceRow = 0;  // with MoveUp or Practise: the weakest row, in rows
    int fluentSeconds = DEFAULT_FLUENT_SECONDS;
    std::uint64_t linesPastGroups = 0;   // lines of groups beyond MAX_GROUPS
    std::uint64_t missesPastMissed = 0;  // misses of problems beyond MAX_MISSED
    std::uint64_t linesSkipped = 0;      // lines that don't read
};

// The share in whole percent, rounded half up (whole > 0).
unsigned long long wholePercent(std::uint64_t part, std::uint64_t whole);

// Reads the practice record at path, as naming takes it, in one pass. A fact is fluent
// when every first attempt since the last one missed or slow was right within
// fluentSeconds (MIN_ to MAX_FLUENT_SECONDS), on two different days at least. The reason
// instead when the file can't be read or is no record (RecordReader::open).
Expected<ReportTally> tallyRecord(const std::string& path,
                                  int fluentSeconds = DEFAULT_FLUENT_SECONDS,
                                  Naming naming = Naming::Followed);

#endif
