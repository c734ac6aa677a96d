/*
 * Converts between calendar dates and day numbers, and finds the local day of a UTC time. Both
 * conversions shift the epoch to 1 March of year 0, where floorDiv keeps earlier dates in the
 * right era. LocalDays gets the zone's offset by turning local clock fields back into seconds
 * through daysFromCivil, then reuses offset and day across calls, so an instance changes with each
 * lookup that misses.
 */
#include "CivilDate.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>

// The era arithmetic follows Howard Hinnant's chrono-compatible date algorithms: an era
// is 400 years (146097 days), and years are counted from March so that the leap day
// comes last.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    // Months count from March as 0, and the division yields the days before each: April gives (153
    // + 2) / 5 = 31.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = floorDiv(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days before dividing: day 1460 ends year 3, as (1460 - 1) / 365 = 3,
    // where 1460 / 365 would give 4.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int daysInMonth(std::int64_t year, int month) {
    static constexpr int LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return LENGTHS[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string formatDate(std::int64_t days) {
    const CivilDate date = civilFromDays(days);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(date.year),
                  date.month, date.day);
    return text;
}

namespace {

// Seconds the local clock is ahead of UTC at time.
std::int64_t offsetAt(std::int64_t time) {
    const auto asTimeT = static_cast<std::time_t>(time);
    std::tm local{};
    // A time that can't be converted is treated as UTC.
    if (localtime_r(&asTimeT, &local) == nullptr) return 0;
    const std::int64_t localDay =
        daysFromCivil(local.tm_year + std::int64_t{1900}, local.tm_mon + 1, local.tm_mday);
    const std::int64_t localAsUtc =
        ((localDay * 24 + local.tm_hour) * 60 + local.tm_min) * 60 + local.tm_sec;
    return localAsUtc - time;
}

}  // namespace

// No time has this hour, so the first lookup always fetches an offset. localtime_r need not read
// the zone setting itself, hence tzset.
LocalDays::LocalDays() : cachedHour_(std::numeric_limits<std::int64_t>::min()) { tzset(); }

std::int64_t LocalDays::dayOf(std::int64_t time) {
    if (time >= dayFrom_ && time < dayTo_) return day_;
    const std::int64_t hour = floorDiv(time, 3600);
    if (hour != cachedHour_) {
        cachedHour_ = hour;
        offset_ = offsetAt(hour * 3600);
    }
    day_ = floorDiv(time + offset_, 86400);
    // The range must end at the hour as well as at local midnight, since the offset is known for
    // this hour only. With offset 19800, midnight falls at 18:30 UTC, so time 66600 gives [66600,
    // 68400).
    dayFrom_ = std::max(hour * 3600, day_ * 86400 - offset_);
    dayTo_ = std::min(hour * 3600 + 3600, day_ * 86400 + 86400 - offset_);
    return day_;
}
