#include "PupilProgress.h"

#include <set>

#include "PracticeHistory.h"
#include "PupilRecord.h"
#include "RecordHistory.h"

Expected<PupilProgress> progressOf(const RecordFiles& files, const std::string& path,
                                   std::int64_t today, int fluentSeconds) {
    PracticeHistory history(fluentSeconds);
    std::set<std::int64_t> days;
    const Status read = eachRecordLine(files, path, [&](const RecordLine& line, std::int64_t day) {
        history.add(line, day);
        if (isAnswer(line)) days.insert(day);
    });
    if (!read) return read.failure();
    history.endOfRecord();

    PupilProgress progress;
    // A run not yet extended today still stands until the day is over.
    std::int64_t day = days.count(today) != 0 ? today : today - 1;
    for (; days.count(day) != 0; --day) ++progress.daysInARow;
    const FactFluency& facts = history.facts();
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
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
