// The practice record against the ways the system can fail it, each case the way it
// happens: mostly with the real tutor, started as a shell or another program would.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "LessonRecorder.h"
#include "PracticeRecord.h"
#include "RecordReader.h"
#include "RunUxa.h"
#include "SimulatedStudent.h"
#include "TempDir.h"

namespace {

const std::string HEADER = std::string(RECORD_HEADER) + "\n";
const std::string VALID = "2026-12-15T21:22:19Z,1,1,1,addition,2,2,1,47 + 38,85,85,right,4.2\n";
const std::vector<std::string> LESSON{"-l2", "-t1", "-n2", "-H0", "-s3"};

std::vector<std::string> withRecord(const std::string& path) {
    std::vector<std::string> args = LESSON;
    args.push_back("--record=" + path);
    return args;
}

// Three skips, then the stop value: four lines for a record.
const std::string FOUR_ANSWERS = "-100000\n-100000\n-100000\n-1000000\n";

}  // namespace

TEST(RecordFailureTest, AClosedStandardStreamNeverBecomesTheRecord) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    ScratchFile answers(FOUR_ANSWERS);
    struct Case {
        const char* shell;  // as a shell would start it
        int closed;
        std::string input;
        const char* err;  // with a record as without
    };
    const Case cases[] = {
        {">&-", STDOUT_FILENO, answers.path, "uxa: write error: Bad file descriptor\n"},
        {"<&-", STDIN_FILENO, answers.path, "uxa: read error: Bad file descriptor\n"},
        // The read error would be written into a record that took number 2.
        {"< / 2>&-", STDERR_FILENO, "/", ""},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(std::to_string(c.closed) + ".csv");
        const auto closeIt = [&] { close(c.closed); };
        const UxaResult recorded = runUxa(withRecord(path), c.input, "", false, closeIt);
        const UxaResult plain = runUxa(LESSON, c.input, "", false, closeIt);
        EXPECT_EQ(recorded.status, 1) << c.shell;
        EXPECT_EQ(recorded.err, c.err) << c.shell;
        EXPECT_EQ(plain.status, 1) << c.shell;
        EXPECT_EQ(plain.err, c.err) << c.shell;
        // No answer was read, so the record holds its header and nothing else.
        EXPECT_EQ(readFile(path), HEADER) << c.shell;
    }
}

