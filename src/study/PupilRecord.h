#ifndef UXA_PUPIL_RECORD_H
#define UXA_PUPIL_RECORD_H

#include <cstdint>
#include <string>

#include "Env.h"
#include "Expected.h"
#include "PupilSummary.h"
#include "ReviewPlan.h"

// What a pupil's record says today, read through env: today is the local day of env's
// clock. Each gives the reason instead when the record can't be read or is not one.

// The local day of env's clock now.
std::int64_t todayOf(const Env& env);

// The problems of the record at path due for review today; the reason instead, a missing
// record's included, when it can't be read.
Expected<ReviewPlan> reviewPlan(const Env& env, const std::string& path);

// How many problems of the record at path are due today; none for a missing record.
Expected<std::uint64_t> dueCount(const Env& env, const std::string& path);

// The summary of the record at path, facts read by fluentSeconds; a missing record is an
// empty one.
Expected<PupilSummary> pupilSummary(const Env& env, const std::string& path, int fluentSeconds);

#endif
