#ifndef UXA_PUPIL_SUMMARY_H
#define UXA_PUPIL_SUMMARY_H

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "Expected.h"
#include "FactFluency.h"
#include "PracticeGroup.h"
#include "PracticeHistory.h"
#include "RecordFiles.h"

// One pupil's row of a class table: when the pupil last practised, how the last week went,
// the fluent facts and the level reached, all counted as the progress report counts them.
struct PupilSummary {
    std::optional<std::int64_t> lastDay;  // local day of the last answer; none without one
    // The week is today and the 6 days before it, by local days.
    int answersThisWeek = 0;             // answers: right, wrong or skipped, at any attempt
    int questionsThisWeek = 0;           // the report's questions: first attempts right or wrong
    int rightFirstThisWeek = 0;          // of them, those answered right
    std::array<int, DIVISION> fluent{};  // fluent facts of ADDITION .. DIVISION
    // [operation - 1][Fact::index()]: row a, column b of the report's grid at
    // (a - 1) * FACT_SIDE + (b - 1).
    std::array<std::array<bool, FACTS_PER_OPERATION>, DIVISION> fluentFacts{};
    std::optional<PracticeGroup> lastGroup;  // of the last round of one group practised
    int lastLevel = 0;                       // of that round's last answer; 0 without one

    // What tells who needs help. The fortnight is today and the 13 days before it.
    std::optional<std::int64_t> firstDay;  // local day of the first answer; none without one
    int daysThisWeek = 0;                  // days of the week with an answer
    int tenthsThisWeek = 0;                // the week's answer times, each at most a minute
    int questionsThisFortnight = 0;        // first attempts right or wrong
    int rightFirstThisFortnight = 0;       // of them, those answered right
    // The operation (ADDITION .. DIVISION) with the most answers to its facts in the
    // fortnight, the lower on a tie; 0 with none.
    int practised = 0;
    int fluentNow = 0;              // fluent facts of every operation
    int fluentBeforeFortnight = 0;  // the same, as the record stood before the fortnight
};

// The longest time an answer counts for in the minutes practised, in tenths of a second.
constexpr int COUNTED_TENTHS_MAX = 600;

// A summary's counts, taken line by line, from which the summary as of any day is made.
class SummaryTally {
  public:
    // Takes the next line of the record, written on the local day given, with the facts
    // of a history that has already taken it.
    void add(const RecordLine& line, std::int64_t day, const FactFluency& facts);
    // The summary as of the local day today of the lines taken, the facts and the last
    // round from history, which has taken the same lines.
    PupilSummary summary(const PracticeHistory& history, std::int64_t today) const;
    // Whether a line taken, a stop aside, was written on the local day given.
    bool answeredOn(std::int64_t day) const { return days_.count(day) != 0; }

    // What one local day's lines count, as the summary's week and fortnight and the
    // practice's series count them.
    struct Counts {
        int answers = 0;
        int questions = 0;
        int rightFirst = 0;
        int tenths = 0;                           // each answer's at most COUNTED_TENTHS_MAX
        std::array<int, DIVISION> factAnswers{};  // answers to each operation's facts
        int fluentAfter = 0;                      // fluent facts of every operation at its end
        std::array<int, DIVISION> knownAfter{};   // fluent facts of each operation at its end
    };
    // Every local day with an answer, earliest first.
    const std::map<std::int64_t, Counts>& days() const { return days_; }

  private:
    std::map<std::int64_t, Counts> days_;  // by local day
    std::optional<std::int64_t> lastDay_;
    // [operation - 1][Fact::index()]: fluent as last seen, and how many are.
    std::array<std::array<bool, FACTS_PER_OPERATION>, DIVISION> fluent_{};
    std::array<int, DIVISION> fluentOf_{};
    int fluentTotal_ = 0;
};

// The summary of the record at path in files (the system's unless given) as of the local
// day today, read in one pass; a missing record is an empty one. The reason instead when
// the record can't be read or is not one.
Expected<PupilSummary> summarisePupil(const RecordFiles& files, const std::string& path,
                                      std::int64_t today, int fluentSeconds);
Expected<PupilSummary> summarisePupil(const std::string& path, std::int64_t today,
                                      int fluentSeconds = DEFAULT_FLUENT_SECONDS);

// A local day as the report writes it: 2027-01-04.
std::string isoDate(std::int64_t day);

#endif
