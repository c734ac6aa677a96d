// Every reader of a practice record (the report, the review, the practice worksheet)
// run as the real tutor on the files it may be given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "RecordLines.h"
#include "RunUxa.h"
#include "TempDir.h"

namespace {

const std::string HEADER = std::string(RECORD_HEADER) + "\n";

// The three ways of reading the record at path, each to be run with no input.
std::vector<std::vector<std::string>> readersOf(const std::string& path) {
    return {{"--report=" + path}, {"--review=" + path}, {"-P", path, "--worksheet=1", "-s1"}};
}

// Runs a reader with no input, ended by an alarm if it hangs (exit status 142).
UxaResult readWith(const std::vector<std::string>& reader) {
    return runUxa(reader, "/dev/null", "", false, [] { alarm(10); });
}

}  // namespace

TEST(RecordReadersTest, EveryReaderRefusesWhatIsNotARegularFileWithoutWaiting) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.file("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // Devices that read without end, a FIFO that nobody writes, a directory.
    for (const std::string& path :
         {std::string("/dev/zero"), std::string("/dev/full"), fifo, folder}) {
        for (const std::vector<std::string>& reader : readersOf(path)) {
            const UxaResult read = readWith(reader);
            EXPECT_EQ(read.status, 2) << reader[0] << " " << path;
            EXPECT_EQ(read.out, "") << reader[0] << " " << path;
            EXPECT_EQ(read.err, "uxa: " + path + ": not a regular file\n")
                << reader[0] << " " << path;
        }
    }
}

TEST(RecordReadersTest, ARecordEmptiedDuringASessionStaysARecord) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("r.csv");
    ScratchFile stop("-1000000\n");
    ASSERT_EQ(runUxa({"-P", path}, stop.path).status, 0);

    UxaRun session({"-P", path, "-s3"}, TYPED_INPUT, OUTPUT_PIPE);
    ASSERT_TRUE(session.readUntil("Answer = : "));
    // Each line is written before the reply to it is printed.
    ASSERT_TRUE(session.type("-100000\n"));
    ASSERT_TRUE(session.readUntil("Answer = : "));
    ASSERT_EQ(truncate(path.c_str(), 0), 0);
    for (const char* answer : {"-100000\n", "-100000\n"}) {
        ASSERT_TRUE(session.type(answer));
        ASSERT_TRUE(session.readUntil("Answer = : "));
    }
    session.type("-1000000\n");
    const UxaResult ended = session.finish();
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ended.err, "");

    const std::string bytes = readFile(path);
    EXPECT_EQ(bytes.rfind(HEADER, 0), 0u) << bytes;
    std::uint64_t skipped = 0;
    EXPECT_EQ(linesOf(path, &skipped).size(), 3u) << bytes;  // two skips and the stop
    EXPECT_EQ(skipped, 0u);
    for (const std::vector<std::string>& reader : readersOf(path)) {
        const UxaResult read = runUxa(reader, "/dev/null");
        EXPECT_EQ(read.status, 0) << reader[0];
        EXPECT_EQ(read.err, "") << reader[0];
    }
}
