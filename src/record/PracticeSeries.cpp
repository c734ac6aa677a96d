/*
 * Turns a pupil's per-day tally into weekly and daily chart figures, then merges many pupils'
 * weeks into low, median and high per operation. Both steps walk Monday by Monday over a span cut
 * to the latest MAX_WEEKS and leave no week out. The class step relies on that: it finds a pupil's
 * week by its distance from the pupil's first Monday.
 */
#include "PracticeSeries.h"

#include <algorithm>
#include <iterator>

#include "CivilDate.h"

namespace {

constexpr std::int64_t WEEK_DAYS = 7;
// 1970-01-01, day 0, was a Thursday: three days after a Monday.
constexpr std::int64_t DAY_ZERO_AFTER_MONDAY = 3;

// The first Monday of the weeks kept, of a span from first to last (both Mondays).
std::int64_t firstKept(std::int64_t first, std::int64_t last) {
    // Both ends count as weeks, hence the minus one: a span of exactly MAX_WEEKS Mondays is kept
    // whole.
    return std::max(first, last - (PracticeSeries::MAX_WEEKS - 1) * WEEK_DAYS);
}

// Sorts the caller's vector in place and needs at least one value, since front and back are read.
// For 3 and 4 the median is (3 + 4 + 1) / 2 = 4.
ClassSeries::Spread spreadOf(std::vector<int>& values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    ClassSeries::Spread spread;
    spread.low = values.front();
    spread.high = values.back();
    spread.median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle] + 1) / 2;
    return spread;
}

}  // namespace

// Floor division keeps days before 1970 right: day -4, a Sunday, gives -4 - (-1 + 7) = -10, its
// Monday.
std::int64_t mondayOf(std::int64_t day) {
    return day - (day + DAY_ZERO_AFTER_MONDAY -
                  floorDiv(day + DAY_ZERO_AFTER_MONDAY, WEEK_DAYS) * WEEK_DAYS);
}

PracticeSeries practiceSeries(const SummaryTally& tally) {
    PracticeSeries series;
    const auto& days = tally.days();
    if (days.empty()) return series;
    // Runs over all days, so an operation practised only before the first week kept still counts.
    for (const auto& [day, counts] : days) {
        for (std::size_t row = 0; row < series.practised.size(); ++row) {
            if (counts.factAnswers[row] > 0) series.practised[row] = true;
        }
    }
    const std::int64_t last = mondayOf(days.rbegin()->first);
    const std::int64_t from = firstKept(mondayOf(days.begin()->first), last);
    auto at = days.lower_bound(from);
    // Before the first week kept stand the facts known at the end of the day before it.
    std::array<int, DIVISION> known{};
    if (at != days.begin()) known = std::prev(at)->second.knownAfter;
    for (std::int64_t monday = from; monday <= last; monday += WEEK_DAYS) {
        PracticeSeries::Week week;
        week.monday = monday;
        // The iterator carries on from week to week, so each day is taken once.
        for (; at != days.end() && at->first < monday + WEEK_DAYS; ++at) {
            const SummaryTally::Counts& counts = at->second;
            week.questions += counts.questions;
            week.rightFirst += counts.rightFirst;
            // Replaced, not added: the week ends with its last day's state, and a week without
            // answers repeats the one before.
            known = counts.knownAfter;
            series.days.push_back({at->first, counts.answers, counts.tenths});
        }
        week.known = known;
        series.weeks.push_back(week);
    }
    return series;
}

ClassSeries classSeries(const std::vector<PracticeSeries>& pupils) {
    ClassSeries series;
    std::vector<const PracticeSeries*> begun;
    for (const PracticeSeries& pupil : pupils) {
        if (!pupil.weeks.empty()) begun.push_back(&pupil);
    }
    if (begun.empty()) return series;
    const auto firstOf = [](const PracticeSeries* p) { return p->weeks.front().monday; };
    const auto lastOf = [](const PracticeSeries* p) { return p->weeks.back().monday; };
    const std::int64_t first = firstOf(*std::min_element(
        begun.begin(), begun.end(),
        [&firstOf](const auto* a, const auto* b) { return firstOf(a) < firstOf(b); }));
    const std::int64_t last = lastOf(*std::max_element(
        begun.begin(), begun.end(),
        [&lastOf](const auto* a, const auto* b) { return lastOf(a) < lastOf(b); }));
    std::vector<int> values;
    for (std::int64_t monday = firstKept(first, last); monday <= last; monday += WEEK_DAYS) {
        ClassSeries::Week week;
        week.monday = monday;
        for (std::size_t row = 0; row < week.known.size(); ++row) {
            values.clear();
            for (const PracticeSeries* pupil : begun) {
                // Must come before the index: a negative distance cast to size_t would become huge
                // and pick the pupil's last week.
                if (firstOf(pupil) > monday) continue;
                const auto index = static_cast<std::size_t>((monday - firstOf(pupil)) / WEEK_DAYS);
                const PracticeSeries::Week& shown =
                    index < pupil->weeks.size() ? pupil->weeks[index] : pupil->weeks.back();
                values.push_back(shown.known[row]);
            }
            week.pupils = static_cast<int>(values.size());
            if (!values.empty()) week.known[row] = spreadOf(values);
        }
        series.weeks.push_back(week);
    }
    return series;
}
