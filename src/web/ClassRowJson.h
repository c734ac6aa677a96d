#ifndef UXA_CLASS_ROW_JSON_H
#define UXA_CLASS_ROW_JSON_H

#include <cstdint>
#include <nlohmann/json.hpp>

#include "PupilSummary.h"

// The fields of a class table's row that tell who needs help, as of the local day today:
// the week's days and minutes, the fortnight's first attempts, the operation practised
// with its facts known, and each flag with the figures its reason gives.
nlohmann::json helpFields(const PupilSummary& summary, std::int64_t today);

#endif
