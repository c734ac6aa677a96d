// UXA_READ_TIMEOUT, the one setting of the server that its environment gives: read
// strictly, and a value refused stops uxa --serve before the class folder is touched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "CommandLine.h"
#include "RunUxa.h"
#include "TempDir.h"

namespace {

// Checks the setting at two levels: readTimeoutSeconds called directly on a table of strings, then
// a real uxa process started with a value it must refuse. Both expect the sentence built by
// refusal, which quotes the value unchanged, so a change of wording or range shows up in both.
std::string refusal(const std::string& value) {
    return "invalid value '" + value + "': expected a whole number of seconds from 1 to 300";
}

TEST(ReadTimeout, AWholeNumberOfSecondsFromOneToFiveMinutes) {
    struct Case {
        const char* value;
        int seconds;  // with no reason
        std::string reason;
    };
    // The rows sit on both edges: 1 and 300 pass, 0 and 301 do not. Leading zeros are accepted,
    // while a sign, space, fraction or unit refuses the whole value. The last row is too large
    // even for 64 bits and must not wrap into range.
    const Case cases[] = {
        {"1", 1, ""},
        {"5", 5, ""},
        {"300", 300, ""},
        {"007", 7, ""},
        {"0", 0, refusal("0")},
        {"301", 0, refusal("301")},
        {"-1", 0, refusal("-1")},
        {"+5", 0, refusal("+5")},
        {"2.5", 0, refusal("2.5")},
        {"5s", 0, refusal("5s")},
        {" 5", 0, refusal(" 5")},
        {"", 0, refusal("")},
        {"99999999999999999999", 0, refusal("99999999999999999999")},
    };
    for (const Case& c : cases) {
        const Expected<int> read = readTimeoutSeconds(c.value);
        EXPECT_EQ(read.reason(), c.reason) << "[" << c.value << "]";
        if (read) {
            EXPECT_EQ(*read, c.seconds) << "[" << c.value << "]";
        }
    }
}

TEST(ReadTimeout, AValueRefusedStopsTheServerBeforeTheFolderIsMade) {
    TempDir tmp;
    ASSERT_TRUE(tmp.made());
    const std::string dir = tmp.file("class");
    // The empty string is set, not unset, so it must be refused rather than taken as no setting.
    for (const std::string value : {"0", "soon", ""}) {
        const UxaResult run =
            runUxa({"--serve=" + dir, "--listen=127.0.0.1:0"}, "/dev/null", "", false,
                   [&value] { setenv("UXA_READ_TIMEOUT", value.c_str(), 1); });
        EXPECT_EQ(run.status, 2) << "[" << value << "]";
        EXPECT_EQ(run.out, "") << "[" << value << "]";
        EXPECT_EQ(run.err, "uxa: UXA_READ_TIMEOUT: " + refusal(value) + "\n");
        struct stat status {};
        EXPECT_NE(::stat(dir.c_str(), &status), 0) << "[" << value << "]: the folder was made";
    }
}

}  // namespace
