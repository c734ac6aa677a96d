// Several --report options: each record's report in turn, under a line naming it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PracticeRecord.h"
#include "ProgressReport.h"
#include "RunUxa.h"
#include "TempDir.h"

// Writes two readable records and one file that is not a record, takes the report of each readable
// one straight from progressReport, then runs uxa over a table of --report lists. Output, errors
// and exit status are each compared in full. The expected text is built from the single reports,
// so the table checks order, headings and refusals, not the wording of a report.
TEST(SeveralReportsTest, EachRecordInTurnUnderItsName) {
    TempDir dir;
    const std::string ana = dir.file("ana.csv");
    const std::string ben = dir.file("ben.csv");
    const std::string notes = dir.file("notes.txt");
    const std::string header = std::string(RECORD_HEADER) + "\n";
    writeFile(ana, header + "2026-03-02T09:00:00Z,1,1,1,addition,2,2,1,17 + 18,35,35,right,4.0\n");
    writeFile(ben, header +
                       "2026-03-03T17:04:00Z,1,1,1,multiplication,2,3,0,3 X 4,12,11,wrong,5.0\n"
                       "2026-03-04T17:04:00Z,1,1,1,multiplication,2,3,0,3 X 4,12,12,right,2.0\n");
    writeFile(notes, "not a record\n");
    // The tutor's own report of each, as one --report prints it.
    const auto reportOf = [](const std::string& path) {
        // Taking the bar style from the environment keeps the expected text in step with a run
        // under the same UTF-8 setting.
        const Expected<std::string> text =
            progressReport(path, environmentUsesUtf8() ? BarStyle::Unicode : BarStyle::Ascii);
        EXPECT_TRUE(text) << path << ": " << text.reason();
        return text ? *text : "";
    };
    const std::string anaReport = reportOf(ana);
    const std::string benReport = reportOf(ben);
    // With equal reports, one record's report printed under the other's name would go unnoticed.
    ASSERT_NE(anaReport, benReport);
    const std::string refused = "uxa: " + notes + ": not a practice record\n";

    struct Case {
        std::vector<std::string> records;
        std::string out;
        std::string err;
        int status;
    };
    // Headings depend on how many options are given, not on how many records can be read: {ana}
    // alone has none, yet {ana, notes} still heads its one report. The blank line stands only
    // between reports, and a record named twice is reported twice.
    const Case cases[] = {
        {{ana}, anaReport, "", 0},
        {{notes}, "", refused, 2},
        {{ana, ben},
         "==> " + ana + " <==\n" + anaReport + "\n==> " + ben + " <==\n" + benReport,
         "",
         0},
        {{ben, ana},
         "==> " + ben + " <==\n" + benReport + "\n==> " + ana + " <==\n" + anaReport,
         "",
         0},
        // A record that can't be read is told and passed over; the rest are still reported.
        {{notes, ana, ben},
         "==> " + ana + " <==\n" + anaReport + "\n==> " + ben + " <==\n" + benReport,
         refused,
         2},
        {{ana, notes}, "==> " + ana + " <==\n" + anaReport, refused, 2},
        {{ana, ana},
         "==> " + ana + " <==\n" + anaReport + "\n==> " + ana + " <==\n" + anaReport,
         "",
         0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        std::string shown;
        for (const std::string& record : c.records) {
            args.push_back("--report=" + record);
            shown += args.back() + " ";
        }
        const UxaResult run = runUxa(args, "/dev/null");
        EXPECT_EQ(run.status, c.status) << shown << run.err;
        EXPECT_EQ(run.out, c.out) << shown;
        EXPECT_EQ(run.err, c.err) << shown;
    }
}
