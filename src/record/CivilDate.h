#ifndef UXA_CIVIL_DATE_H
#define UXA_CIVIL_DATE_H

#include <cstdint>
#include <string>

// Dates of the proleptic Gregorian calendar counted as days since 1970-01-01, with
// no time zone and no locale: what the record's UTC times and the report's days need.
struct CivilDate {
    std::int64_t year;
    int month;  // 1 to 12
    int day;    // 1 to the month's length
};

// Days since 1970-01-01 of a valid date; negative before it.
std::int64_t daysFromCivil(std::int64_t year, int month, int day);

// The date that lies days after 1970-01-01 (before it when negative).
CivilDate civilFromDays(std::int64_t days);

// Days in the month of that year, or 0 for a month outside 1 to 12.
int daysInMonth(std::int64_t year, int month);

// Floor division: -1 / 86400 is day -1, not day 0.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The date as YYYY-MM-DD; a year beyond 9999 takes more digits.
std::string formatDate(std::int64_t days);

// Local calendar days (days since 1970-01-01 in the local zone) of UTC times.
// localtime_r is slow and a record's lines come in time order, so the offset from
// UTC is looked up once per UTC hour; zones change their offset on the hour, bar a
// few historical ones. The day found is kept for the times that share its hour and
// day, so that most lines take two comparisons.
class LocalDays {
  public:
    LocalDays();
    std::int64_t dayOf(std::int64_t time);

  private:
    std::int64_t cachedHour_;
    std::int64_t offset_ = 0;
    std::int64_t day_ = 0;
    std::int64_t dayFrom_ = 0;  // the UTC times [dayFrom_, dayTo_) all lie on day_
    std::int64_t dayTo_ = 0;
};

#endif
