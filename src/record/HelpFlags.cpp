#include "HelpFlags.h"

#include "CivilDate.h"

namespace {

constexpr std::int64_t WEEK = 7;
constexpr std::int64_t SCHOOL_WEEK = 5;
// 1970-01-01 was a Thursday: day + THURSDAY is 0 on a Monday, modulo a week.
constexpr std::int64_t THURSDAY = 3;

std::int64_t weekday(std::int64_t day) {
    return day + THURSDAY - floorDiv(day + THURSDAY, WEEK) * WEEK;
}

// The school days from a Monday at 0 up to the day before end, counted in whole weeks
// then the rest.
std::int64_t schoolDaysBefore(std::int64_t end) {
    const std::int64_t shifted = end + THURSDAY;  // days since a Monday
    const std::int64_t weeks = floorDiv(shifted, WEEK);
    const std::int64_t rest = shifted - weeks * WEEK;
    return weeks * SCHOOL_WEEK + (rest < SCHOOL_WEEK ? rest : SCHOOL_WEEK);
}

}  // namespace

bool isSchoolDay(std::int64_t day) { return weekday(day) < SCHOOL_WEEK; }

int schoolDaysAfter(std::int64_t day, std::int64_t today) {
    if (day >= today) return 0;
    return static_cast<int>(schoolDaysBefore(today + 1) - schoolDaysBefore(day + 1));
}

HelpFlags helpFlags(const PupilSummary& summary, std::int64_t today) {
    HelpFlags flags;
    if (summary.lastDay) {
        flags.idleSchoolDays = schoolDaysAfter(*summary.lastDay, today);
        flags.idle = flags.idleSchoolDays >= IDLE_SCHOOL_DAYS;
    } else {
        flags.idle = true;
    }
    const int questions = summary.questionsThisFortnight;
    flags.lowRightFirst = questions > 0 && 100 * summary.rightFirstThisFortnight <
                                               LOW_RIGHT_FIRST_PERCENT * questions;
    // Practice that began STALLED_DAYS or more ago and goes on in the fortnight.
    const bool practising = summary.firstDay && *summary.firstDay <= today - STALLED_DAYS &&
                            summary.lastDay && *summary.lastDay > today - STALLED_DAYS;
    flags.stalled = practising && summary.fluentNow <= summary.fluentBeforeFortnight;
    return flags;
}
