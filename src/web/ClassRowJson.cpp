/*
 * Turns a pupil's summary into the JSON fields that tell who needs help: helpFlags decides which
 * flags are up, and the code here sets beside each the figures behind it, with null where there is
 * no figure to give.
 */
#include "ClassRowJson.h"

#include "HelpFlags.h"
#include "Problem.h"

using nlohmann::json;

namespace {

// Half of it, 300, is added before the division: 899 tenths come out as 1 minute and 900 as 2.
constexpr int TENTHS_A_MINUTE = 600;

}  // namespace

json helpFields(const PupilSummary& summary, std::int64_t today) {
    const HelpFlags flags = helpFlags(summary, today);
    json reasons = json::array();
    if (flags.idle) {
        reasons.push_back({{"flag", "idle"},
                           {"schoolDays", summary.lastDay ? json(flags.idleSchoolDays) : json()}});
    }
    if (flags.lowRightFirst) {
        reasons.push_back({{"flag", "rightFirst"},
                           {"rightFirst", summary.rightFirstThisFortnight},
                           {"questions", summary.questionsThisFortnight},
                           {"under", LOW_RIGHT_FIRST_PERCENT}});
    }
    if (flags.stalled) reasons.push_back({{"flag", "noNewFact"}, {"days", STALLED_DAYS}});
    // Keeps practised - 1 from indexing fluent with a value that is no operation; practises and
    // factsKnown are then both null.
    const bool practises = summary.practised >= ADDITION && summary.practised <= DIVISION;
    return {
        {"daysThisWeek", summary.daysThisWeek},
        // Rounded half up.
        {"minutesThisWeek", (summary.tenthsThisWeek + TENTHS_A_MINUTE / 2) / TENTHS_A_MINUTE},
        {"questionsThisFortnight", summary.questionsThisFortnight},
        {"rightFirstThisFortnight", summary.rightFirstThisFortnight},
        {"practises", practises ? json(std::string(operationName(summary.practised))) : json()},
        {"factsKnown", practises
                           ? json(summary.fluent[static_cast<std::size_t>(summary.practised - 1)])
                           : json()},
        {"flags", reasons},
    };
}
