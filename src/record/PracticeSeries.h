#ifndef UXA_PRACTICE_SERIES_H
#define UXA_PRACTICE_SERIES_H

#include <array>
#include <cstdint>
#include <vector>

#include "Problem.h"
#include "PupilSummary.h"

// A pupil's record over time, as the teacher's charts draw it: each week's facts known and
// first attempts, each day's answers and minutes. Weeks start on Monday, by local days.
struct PracticeSeries {
    // Weeks kept, the latest: ten years, past which no chart tells anything more.
    static constexpr int MAX_WEEKS = 520;

    struct Week {
        std::int64_t monday = 0;            // local day of the week's Monday
        std::array<int, DIVISION> known{};  // fluent facts of each operation at the week's end
        int questions = 0;                  // first attempts answered right or wrong
        int rightFirst = 0;                 // of them, those answered right
    };
    struct Day {
        std::int64_t day = 0;
        int answers = 0;  // right, wrong or skipped, at any attempt
        int tenths = 0;   // the answers' times, each at most COUNTED_TENTHS_MAX
    };
    // Every week from the first answer's to the last's, a week without one among them,
    // earliest first.
    std::vector<Week> weeks;
    std::vector<Day> days;  // each day of those weeks with an answer, earliest first
    // The operations (ADDITION .. DIVISION) any of whose facts was answered.
    std::array<bool, DIVISION> practised{};
};

// The local day of the Monday that starts the week of day.
std::int64_t mondayOf(std::int64_t day);

// The series of the lines a tally took.
PracticeSeries practiceSeries(const SummaryTally& tally);

// The class's facts known, week by week, over the pupils whose records had begun by the
// week's end: the fewest, the median and the most of each operation.
struct ClassSeries {
    struct Spread {
        int low = 0;
        int median = 0;  // halfway between the middle two, rounded up, for an even count
        int high = 0;
    };
    struct Week {
        std::int64_t monday = 0;
        int pupils = 0;  // whose records had begun
        std::array<Spread, DIVISION> known{};
    };
    // Every week from the earliest pupil's first to the latest pupil's last, at most
    // PracticeSeries::MAX_WEEKS of the latest; a pupil's facts after the last week of the
    // record stay as they were.
    std::vector<Week> weeks;
};

ClassSeries classSeries(const std::vector<PracticeSeries>& pupils);

#endif
