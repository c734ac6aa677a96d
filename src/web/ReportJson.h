#ifndef UXA_REPORT_JSON_H
#define UXA_REPORT_JSON_H

#include <nlohmann/json.hpp>
#include <string_view>

#include "ReportTally.h"

// A pupil's report as the teacher's page takes it: the tally's figures, each fact's
// state and the advice as a code, in no words of the console's.
nlohmann::json reportJson(const ReportTally& tally);

#endif
