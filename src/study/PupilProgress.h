#ifndef UXA_PUPIL_PROGRESS_H
#define UXA_PUPIL_PROGRESS_H

#include <cstdint>
#include <string>

#include "Env.h"
#include "Expected.h"
#include "PracticeHistory.h"
#include "PupilSummary.h"
#include "RecordFiles.h"

// What a pupil's practice has come to by today, as a child is told it at a session's end.
struct PupilProgress {
    // Local days with an answer one after another, up to today, or up to yesterday while
    // today has none yet; 0 when neither has one.
    int daysInARow = 0;
    int factsKnown = 0;       // facts of the four operations fluent
    int factsOnTheirWay = 0;  // asked, not fluent: learning or right in time on one day
};

// The progress the record at path in files shows on the local day today, facts read by
// fluentSeconds; a missing record shows none. The reason instead when the record can't be
// read or is not one.
Expected<PupilProgress> progressOf(const RecordFiles& files, const std::string& path,
                                   std::int64_t today, int fluentSeconds);

// The progress shown on the local day today by the lines that history and tally have
// both taken.
PupilProgress progressOf(const PracticeHistory& history, const SummaryTally& tally,
                         std::int64_t today);

// The same through env: its files, and today by its clock.
Expected<PupilProgress> pupilProgress(const Env& env, const std::string& path, int fluentSeconds);

#endif
