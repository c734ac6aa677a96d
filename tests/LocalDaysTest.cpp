#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CivilDate.h"
#include "PracticeRecord.h"
#include "ProgressReport.h"
#include "ScopedEnv.h"
#include "TempDir.h"

namespace {

// Seconds since 1970 of a UTC time written YYYY-MM-DDTHH:MM:SSZ.
std::int64_t utc(const char* text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::sscanf(text, "%d-%d-%dT%d:%d:%dZ", &year, &month, &day, &hour, &minute, &second);
    return ((daysFromCivil(year, month, day) * 24 + hour) * 60 + minute) * 60 + second;
}

bool zoneInstalled(const char* zone) {
    return std::filesystem::exists(std::string("/usr/share/zoneinfo/") + zone);
}

struct DayCase {
    const char* time;  // UTC
    const char* day;   // local
};

struct ZoneCases {
    const char* zone;
    std::vector<DayCase> cases;  // in time order
};

// Each change of offset, with the seconds either side and the half hours that lie on
// the other side of local midnight.
const ZoneCases ZONES[] = {
    {"America/St_Johns",
     {
         // Spring: 00:00:59 NST (-3:30) to 01:01 NDT (-2:30).
         {"2010-03-14T03:29:59Z", "2010-03-13"},
         {"2010-03-14T03:30:59Z", "2010-03-14"},
         {"2010-03-14T03:31:00Z", "2010-03-14"},
         // Autumn: 00:00:59 NDT back to 23:01 NST of the day before.
         {"2010-11-07T02:20:00Z", "2010-11-06"},
         {"2010-11-07T02:30:00Z", "2010-11-07"},
         {"2010-11-07T02:30:59Z", "2010-11-07"},
         {"2010-11-07T02:31:00Z", "2010-11-06"},
         {"2010-11-07T02:40:00Z", "2010-11-06"},
         {"2010-11-07T03:29:59Z", "2010-11-06"},
         {"2010-11-07T03:30:00Z", "2010-11-07"},
     }},
    {"Asia/Tehran",
     {
         // Spring: 23:59:59 at +3:30 to 01:00 at +4:30.
         {"2022-03-21T20:29:59Z", "2022-03-21"},
         {"2022-03-21T20:30:00Z", "2022-03-22"},
         // Autumn: 23:59:59 at +4:30 back to 23:00 at +3:30 of the same day.
         {"2022-09-21T19:29:59Z", "2022-09-21"},
         {"2022-09-21T19:30:00Z", "2022-09-21"},
         {"2022-09-21T19:45:00Z", "2022-09-21"},
         {"2022-09-21T20:29:59Z", "2022-09-21"},
         {"2022-09-21T20:30:00Z", "2022-09-22"},
         // No change since 2023: +3:30 all year.
         {"2023-09-21T19:45:00Z", "2023-09-21"},
         {"2023-09-21T20:30:00Z", "2023-09-22"},
     }},
};

TEST(LocalDaysTest, DaysAcrossChangesOfOffset) {
    for (const ZoneCases& zone : ZONES) {
        if (!zoneInstalled(zone.zone)) GTEST_SKIP() << zone.zone << " is not installed";
        const ScopedEnv tz("TZ", zone.zone);
        LocalDays inOrder;  // one reader of a whole record, as the report is
        for (const DayCase& c : zone.cases) {
            EXPECT_EQ(formatDate(inOrder.dayOf(utc(c.time))), c.day) << zone.zone << " " << c.time;
            EXPECT_EQ(formatDate(LocalDays().dayOf(utc(c.time))), c.day)
                << zone.zone << " " << c.time << " alone";
        }
    }
}

TEST(LocalDaysTest, TimesInOrderGiveTheDaysOfTimesAlone) {
    // Every 7 seconds for two hours either side of each change, and a step back.
    const std::pair<const char*, const char*> changes[] = {
        {"America/St_Johns", "2010-03-14T03:31:00Z"},
        {"America/St_Johns", "2010-11-07T02:31:00Z"},
        {"Asia/Tehran", "2022-03-21T20:30:00Z"},
        {"Asia/Tehran", "2022-09-21T19:30:00Z"},
    };
    for (const auto& [zone, change] : changes) {
        if (!zoneInstalled(zone)) GTEST_SKIP() << zone << " is not installed";
        const ScopedEnv tz("TZ", zone);
        LocalDays inOrder;
        const std::int64_t at = utc(change);
        for (std::int64_t time = at - 7200; time <= at + 7200; time += 7) {
            ASSERT_EQ(inOrder.dayOf(time), LocalDays().dayOf(time)) << zone << " " << time - at;
        }
        EXPECT_EQ(inOrder.dayOf(at - 1), LocalDays().dayOf(at - 1)) << zone;
    }
}

TEST(LocalDaysTest, ReportCountsTheDaysOfTheZone) {
    if (!zoneInstalled("America/St_Johns")) GTEST_SKIP() << "America/St_Johns is not installed";
    const ScopedEnv tz("TZ", "America/St_Johns");
    TempDir dir;
    const std::string path = dir.file("record.csv");
    // Two right answers in time, both on 2010-11-06 in St. John's: not yet fluent.
    writeFile(path, std::string(RECORD_HEADER) +
                        "\n2010-11-07T02:20:00Z,1,1,1,multiplication,2,1,0,3 X 4,12,12,right,1.0\n"
                        "2010-11-07T02:40:00Z,2,1,1,multiplication,2,1,0,3 X 4,12,12,right,1.0\n");
    const Expected<std::string> report = progressReport(path, BarStyle::Ascii);
    ASSERT_TRUE(report) << report.reason();
    EXPECT_NE(report->find("multiplication facts: 0 of 100 fluent, 1 on their way\n"),
              std::string::npos)
        << *report;
    EXPECT_NE(report->find("Last day:        2010-11-06\n"), std::string::npos) << *report;
}

}  // namespace
