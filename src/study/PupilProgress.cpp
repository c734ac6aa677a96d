/*
 * Works out a child's progress in one pass over the record, feeding each line to both a
 * PracticeHistory and a SummaryTally. The days in a row then come from the tally and the fact
 * counts from the history.
 */
#include "PupilProgress.h"

#include "PracticeHistory.h"
#include "PupilRecord.h"
#include "RecordHistory.h"

Expected<PupilProgress> progressOf(const RecordFiles& files, const std::string& path,
                                   std::int64_t today, int fluentSeconds) {
    PracticeHistory history(fluentSeconds);
    SummaryTally tally;
    const Status read = eachRecordLine(files, path, [&](const RecordLine& line, std::int64_t day) {
        // The history takes the line first, so the facts handed to the tally already include it.
        history.add(line, day);
        tally.add(line, day, history.facts());
    });
    if (!read) return read.failure();
    history.endOfRecord();
    return progressOf(history, tally, today);
}

PupilProgress progressOf(const PracticeHistory& history, const SummaryTally& tally,
                         std::int64_t today) {
    PupilProgress progress;
    // A run not yet extended today still stands until the day is over.
    std::int64_t day = tally.answeredOn(today) ? today : today - 1;
    // With today as day 100 and answers on days 98 and 99 only, day starts at 99, counts 99 and
    // 98, and stops at 97, giving 2.
    for (; tally.answeredOn(day); --day) ++progress.daysInARow;
    const FactFluency& facts = history.facts();
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            // A fact in none of these three states adds to neither count.
            const FactState state = facts.state(Fact::at(operation, index));
            if (state == FactState::Fluent) ++progress.factsKnown;
            if (state == FactState::Learning || state == FactState::FastOnce) {
                ++progress.factsOnTheirWay;
            }
        }
    }
    return progress;
}

Expected<PupilProgress> pupilProgress(const Env& env, const std::string& path, int fluentSeconds) {
    return progressOf(*env.files, path, todayOf(env), fluentSeconds);
}
