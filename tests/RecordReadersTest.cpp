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

// The same record as a spreadsheet may save it: every reader prints what it prints for
// the record as the tutor wrote it, and counts no line as skipped.
TEST(RecordReadersTest, ARecordAsASpreadsheetSavesItReadsAlike) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string plain = dir.file("plain.csv");
    ScratchFile answers("1\n1\n-100000\n2\n-1000000\n");
    ASSERT_EQ(runUxa({"-l2", "-t1", "-n2", "-H0", "-s3", "-r", plain}, answers.path).status, 0);
    const std::string written = readFile(plain);
    const auto replaced = [&written](const std::string& lineEnd) {
        std::string text;
        for (const char c : written) text += c == '\n' ? lineEnd : std::string(1, c);
        return text;
    };
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"crlf.csv", replaced("\r\n")},
        {"bom.csv", bom + written},
        {"saved.csv", bom + replaced("\r\n")},
        {"blank.csv", replaced("\n\n") + "\r\n\n"},
    };
    const std::vector<std::vector<std::string>> plainReaders = readersOf(plain);
    std::vector<UxaResult> expected;
    for (const std::vector<std::string>& reader : plainReaders) {
        expected.push_back(readWith(reader));
        EXPECT_EQ(expected.back().status, 0) << reader[0] << expected.back().err;
    }
    EXPECT_NE(expected[0].out.find("Questions:       2\n"), std::string::npos) << expected[0].out;
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        writeFile(path, c.content);
        const std::vector<std::vector<std::string>> readers = readersOf(path);
        for (std::size_t r = 0; r < readers.size(); ++r) {
            const UxaResult read = readWith(readers[r]);
            EXPECT_EQ(read.status, expected[r].status) << c.name << " " << readers[r][0];
            EXPECT_EQ(read.err, expected[r].err) << c.name << " " << readers[r][0];
            EXPECT_EQ(read.out, expected[r].out) << c.name << " " << readers[r][0];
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
    // The day's first answers: the copies, typed right, then the first question.
    for (int copy = 0; copy < 3; ++copy) {
        const std::string& shown = session.output();
        const std::size_t at = shown.rfind("Type the number you see: ") + 25;
        ASSERT_TRUE(session.type(shown.substr(at, 2) + "\n"));
        ASSERT_TRUE(session.readUntil("Answer = : "));
    }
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
    // Two skips and the stop; the copies went with the lines emptied.
    EXPECT_EQ(linesOf(path, &skipped).size(), 3u) << bytes;
    EXPECT_EQ(skipped, 0u);
    for (const std::vector<std::string>& reader : readersOf(path)) {
        const UxaResult read = runUxa(reader, "/dev/null");
        EXPECT_EQ(read.status, 0) << reader[0];
        EXPECT_EQ(read.err, "") << reader[0];
    }
}
