// The class table's fields that tell who needs help, as the API gives them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CivilDate.h"
#include "ClassRowJson.h"

using nlohmann::json;

namespace {

// Checks what helpFields makes of a pupil's summary and a given day. Three summaries go through
// it: an untouched one, one that earns every flag, and a copy of that one moved just across each
// limit. Whole JSON values are compared, so a missing or extra field fails; the order of keys
// doesn't matter, but the order of the flags does.
TEST(ClassRowJsonTest, EachFlagGivesTheFiguresOfItsReason) {
    const std::int64_t today = daysFromCivil(2027, 1, 22);  // a Friday
    struct Case {
        const char* why = nullptr;
        PupilSummary summary;
        const char* fields = nullptr;
    };
    PupilSummary never;
    PupilSummary struggling;
    struggling.firstDay = daysFromCivil(2027, 1, 4);
    struggling.lastDay = daysFromCivil(2027, 1, 15);
    struggling.daysThisWeek = 1;
    struggling.tenthsThisWeek = 899;  // a minute and a half less a tenth
    struggling.questionsThisFortnight = 20;
    struggling.rightFirstThisFortnight = 11;
    struggling.practised = MULTIPLICATION;
    // The counts go by operation: practised picks the third, so factsKnown is 9 and not the sum,
    // 13.
    struggling.fluent = {4, 0, 9, 0};
    struggling.fluentBeforeFortnight = 13;
    struggling.fluentNow = 13;
    PupilSummary well = struggling;
    // Practice today ends the idle flag, which counted the five weekdays from 18 to 22 January. 12
    // of 20 is 60%, no longer under 60, and 14 facts against 13 is a new one. 900 tenths are 1.5
    // minutes, rounded up to 2.
    well.lastDay = today;
    well.tenthsThisWeek = 900;
    well.rightFirstThisFortnight = 12;
    well.fluentNow = 14;
    const Case cases[] = {
        {"never practised", never,
         R"({"daysThisWeek":0,"minutesThisWeek":0,"questionsThisFortnight":0,
             "rightFirstThisFortnight":0,"practises":null,"factsKnown":null,
             "flags":[{"flag":"idle","schoolDays":null}]})"},
        {"every flag", struggling,
         R"({"daysThisWeek":1,"minutesThisWeek":1,"questionsThisFortnight":20,
             "rightFirstThisFortnight":11,"practises":"multiplication","factsKnown":9,
             "flags":[{"flag":"idle","schoolDays":5},
                      {"flag":"rightFirst","rightFirst":11,"questions":20,"under":60},
                      {"flag":"noNewFact","days":14}]})"},
        {"no flag", well,
         R"({"daysThisWeek":1,"minutesThisWeek":2,"questionsThisFortnight":20,
             "rightFirstThisFortnight":12,"practises":"multiplication","factsKnown":9,
             "flags":[]})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(helpFields(c.summary, today), json::parse(c.fields)) << c.why;
    }
}

}  // namespace
