#ifndef UXA_HISTORY_JSON_H
#define UXA_HISTORY_JSON_H

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "PracticeSeries.h"

// A pupil's record over time as the teacher's charts take it: each week by its Monday with
// the facts known of each operation and the first attempts, each day practised with its
// answers and their tenths of a second, and the operations whose facts were practised.
nlohmann::json pupilHistoryJson(const std::string& name, const PracticeSeries& series);

// The class's facts known week by week, of pupils pupils: for each operation the fewest,
// the median and the most of those whose records had begun.
nlohmann::json classHistoryJson(std::size_t pupils, const ClassSeries& series);

#endif
