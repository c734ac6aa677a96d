// The class's records in one ZIP: entries by the folder's own record names, read back
// whole with libzip, an index beside them, and the bounds kept.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "RecordLine.h"
#include "RecordsZip.h"
#include "TempDir.h"
#include "ZipEntries.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Builds archives with recordsZip from scratch files and unpacks them with zipEntries, so names,
// bytes and order are compared as a ZIP reader sees them. The tests go from a mixed class through
// an empty one to the refusals for size and kind of file. HEADER is the header line with its line
// end, the whole content expected for a record whose file does not exist.
const std::string HEADER = std::string(RECORD_HEADER) + "\n";

TEST(RecordsZipTest, EachRecordByItsFileNameThenTheIndex) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string ada = HEADER + "2027-01-04 10:00:00,1,addition,2,1,3 + 4,7,right,1,12\n";
    writeFile(dir.file("pupil-1.csv"), ada);
    writeFile(dir.file("pupil-7.csv"), "");  // made, nothing in it yet
    // Three states of a record: pupil-1 is copied byte for byte, pupil-7 exists but is empty and
    // stays empty, and pupil-3 has no file yet still gets an entry. A missing file is therefore no
    // failure.
    const std::vector<ArchivedRecord> records = {
        {"pupil-1.csv", dir.file("pupil-1.csv"), "Ada"},
        {"pupil-3.csv", dir.file("pupil-3.csv"), "-Bo, the \"second\""},  // not made yet
        {"pupil-7.csv", dir.file("pupil-7.csv"), "Zo\xC3\xAB"},
    };
    const Expected<std::string> archive = recordsZip(records);
    ASSERT_TRUE(archive) << archive.reason();
    std::string failure;
    const Entries entries = zipEntries(*archive, failure);
    EXPECT_EQ(failure, "");
    // Order counts, since vectors are compared. In the index the name starting with a dash gets an
    // apostrophe in front, which keeps a spreadsheet from reading it as a formula; its comma and
    // quotes then need a quoted cell with the inner quotes doubled.
    const Entries expected = {
        {"records/pupil-1.csv", ada},
        {"records/pupil-3.csv", HEADER},
        {"records/pupil-7.csv", ""},
        {"records/index.csv",
         "record,name\npupil-1.csv,Ada\npupil-3.csv,\"'-Bo, the \"\"second\"\"\"\n"
         "pupil-7.csv,Zo\xC3\xAB\n"},
    };
    EXPECT_EQ(entries, expected);
}

TEST(RecordsZipTest, AClassWithoutPupilsGivesTheIndexAlone) {
    const Expected<std::string> archive = recordsZip({});
    ASSERT_TRUE(archive) << archive.reason();
    std::string failure;
    EXPECT_EQ(zipEntries(*archive, failure), (Entries{{"records/index.csv", "record,name\n"}}))
        << failure;
}

TEST(RecordsZipTest, RecordsPastTheBoundOrNotFilesAreRefused) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    writeFile(dir.file("pupil-1.csv"), std::string(600, 'a'));
    writeFile(dir.file("pupil-2.csv"), std::string(600, 'b'));
    ASSERT_EQ(::mkfifo(dir.file("pupil-3.csv").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.file("pupil-4.csv").c_str(), 0700), 0);
    const ArchivedRecord first{"pupil-1.csv", dir.file("pupil-1.csv"), "Ada"};
    const ArchivedRecord second{"pupil-2.csv", dir.file("pupil-2.csv"), "Bo"};
    struct Case {
        const char* what;
        std::vector<ArchivedRecord> records;
        std::uint64_t bound;
        bool made;
        // Compared only when no archive was made, so the value in the first row plays no part.
        ErrorCode code;
    };
    // Two records of 600 bytes make 1200, which passes at a bound of 1200 and fails at 1199. The
    // index is not counted, or the first row would already be past its bound.
    const Case cases[] = {
        {"at the bound", {first, second}, 1200, true, ErrorCode::Io},
        {"a byte past it", {first, second}, 1199, false, ErrorCode::Invalid},
        // Refused without waiting for a writer to open it.
        {"a FIFO",
         {first, {"pupil-3.csv", dir.file("pupil-3.csv"), "Cy"}},
         1200,
         false,
         ErrorCode::Io},
        {"a folder", {{"pupil-4.csv", dir.file("pupil-4.csv"), "Di"}}, 1200, false, ErrorCode::Io},
    };
    for (const Case& c : cases) {
        const Expected<std::string> archive = recordsZip(c.records, c.bound);
        EXPECT_EQ(static_cast<bool>(archive), c.made) << c.what;
        if (!archive) {
            EXPECT_EQ(archive.code(), c.code) << c.what << ": " << archive.reason();
        }
    }
}

}  // namespace
