#ifndef UXA_HELP_FLAGS_H
#define UXA_HELP_FLAGS_H

#include <cstdint>
#include <optional>

#include "PupilSummary.h"

// School days without practice that flag a pupil, the share right at the first attempt in
// the fortnight under which a pupil is flagged, and the days of practice in which no fact
// newly known flags a pupil.
constexpr int IDLE_SCHOOL_DAYS = 5;
constexpr int LOW_RIGHT_FIRST_PERCENT = 60;
constexpr int STALLED_DAYS = 14;

// Why a pupil may need help, each reason on its own; none when all are false.
struct HelpFlags {
    bool idle = false;           // no answer on the last IDLE_SCHOOL_DAYS school days, or never
    bool lowRightFirst = false;  // under LOW_RIGHT_FIRST_PERCENT right first in the fortnight
    bool stalled = false;        // practised for STALLED_DAYS days and more, no fact newly known
    int idleSchoolDays = 0;      // school days after the last answer, to today; 0 with none
    bool any() const { return idle || lowRightFirst || stalled; }
};

// Whether a local day (days since 1970-01-01) is Monday to Friday.
bool isSchoolDay(std::int64_t day);

// The school days after day, up to and including today; 0 when day is not before today.
int schoolDaysAfter(std::int64_t day, std::int64_t today);

// The flags of a pupil summarised as of the local day today.
HelpFlags helpFlags(const PupilSummary& summary, std::int64_t today);

#endif
