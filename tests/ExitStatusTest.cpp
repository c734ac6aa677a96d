// The real binary's command line: what goes to which stream, and the exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "RunUxa.h"
#include "SimulatedStudent.h"
#include "TempDir.h"

// Each test starts the program through runUxa with a list of arguments and a path for its input,
// then compares the exit status and both streams with what is expected. The scenarios separate a
// run that ends normally (0), a stream that fails (1) and a command line that is refused (2).
// Lessons are played from scratch files holding the student's lines, so no run waits for a person.
TEST(ExitStatusTest, CommandLinesAndTheirStreams) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        int status;
        const char* outStart;  // standard output begins with this; null for none at all
        // Compared only in rows whose status is not 2. Refused command lines are checked by shape
        // in the loop, so their rows leave this empty.
        const char* err;       // standard error is exactly this
    };
    // The rows keep a bare pointer into this string, so it must outlive cases and stay unchanged.
    const std::string banner = std::string(31, ' ') + "Uxalore (Uxa)\n";
    const std::string tryHelp = "Try 'uxa --help' for more information.\n";
    const std::vector<Case> cases = {
        {{}, "", 0, banner.c_str(), ""},
        {{"--help"}, "", 0, "Usage: uxa [OPTION]...\n", ""},
        {{"-h", "--level=0"}, "", 2, nullptr, ""},  // checked below: bad usage wins
        {{"--version"}, "", 0, "uxa " UXA_VERSION_FOR_TESTS "\n", ""},
        {{"-l", "2", "-t", "m", "-n", "2"}, "", 2, nullptr, ""},  // multiplication or mixed
        {{"--level=3x"}, "", 2, nullptr, ""},
        {{"--type=7"}, "", 2, nullptr, ""},
        {{"--bogus"}, "", 2, nullptr, ""},
        {{"again"}, "", 2, nullptr, ""},
        {{"-l", "3", "-t", "1", "-n", "2", "-H", "0", "-s", "9"},
         "-1000000\n",
         0,
         banner.c_str(),
         ""},
        {{"--worksheet=3", "--seed=5", "--type=division"},
         "",
         0,
         "Uxa worksheet: level 1, division, 2 terms, hints 2, seed 5\n",
         ""},
        {{"--worksheet=101"}, "", 2, nullptr, ""},
        {{"--worksheet=3", "--practice=/nowhere/anna.csv", "--seed=5"},
         "",
         0,
         "Uxa practice worksheet, seed 5\nPractice: addition facts, 0 of 100 fluent, 0 on their "
         "way.\n",
         ""},
        {{"--practice=a.csv", "--level=2"}, "", 2, nullptr, ""},
        {{"-P", "a.csv", "-r", "a.csv"}, "", 2, nullptr, ""},
        {{"-P", "a.csv", "--review=a.csv"}, "", 2, nullptr, ""},
        {{"--report=a.csv", "-P", "a.csv"}, "", 2, nullptr, ""},
        {{"--fluent=3"}, "", 2, nullptr, ""},
        {{"--facts=2"}, "", 2, nullptr, ""},
        {{"--serve=class", "--level=3"}, "", 2, nullptr, ""},
        {{"--listen=127.0.0.1:80"}, "", 2, nullptr, ""},
        {{"--serve=class", "--listen=localhost:65536"}, "", 2, nullptr, ""},
    };
    ScratchFile none("");
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += arg + " ";
        ScratchFile input(c.input);
        // A worksheet never reads: its input is a directory, which fails any read.
        const bool sheet = !c.args.empty() && c.args[0].rfind("--worksheet", 0) == 0;
        // Only the first argument marks a worksheet, so such a row must put --worksheet first or
        // it gets the scratch file instead of the directory.
        const UxaResult run = runUxa(c.args, sheet ? "/" : input.path);
        EXPECT_EQ(run.status, c.status) << shown << run.err;
        if (c.status == 2) {
            EXPECT_EQ(run.out, "") << shown;
            // This has to stop the test: with no newline, find gives npos, and npos + 1 wraps to
            // 0, so the substr below would compare the whole text.
            ASSERT_NE(run.err.find('\n'), std::string::npos) << shown;
            EXPECT_EQ(run.err.rfind("uxa: ", 0), 0u) << shown << run.err;
            // All that follows the first newline must be the hint, so a second line of explanation
            // fails here.
            EXPECT_EQ(run.err.substr(run.err.find('\n') + 1), tryHelp) << shown << run.err;
        } else {
            // A match at position 0 means "begins with". outStart must not be null here, so a row
            // with any status but 2 has to give one.
            EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << shown << run.out;
            EXPECT_EQ(run.err, c.err) << shown;
        }
    }
}

TEST(ExitStatusTest, ThePresetLessonIsReplayedByItsSeed) {
    // Two wrong answers, two skips, then stop: four problems are drawn.
    ScratchFile input("5\n7 1\n-100000\n-100000\n-1000000\n");
    const std::vector<std::string> args{"--level=4", "--type=mixed", "--terms=3", "--hints=2",
                                        "--seed=123456"};
    const UxaResult first = runUxa(args, input.path);
    const UxaResult again = runUxa(args, input.path);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, again.out);
    // Two runs that both stopped before a question would also be equal, so this shows that a
    // lesson really began.
    EXPECT_NE(first.out.find("to skip question"), std::string::npos);
    EXPECT_EQ(first.out.find("Please enter"), std::string::npos);
}

TEST(ExitStatusTest, AFailedStreamIsReportedWithStatusOne) {
    struct Case {
        const char* name;
        std::string input;
        std::string output;
        // With SIGPIPE at its default, writing to a broken pipe kills the process before it can
        // report the error; ignored, the write fails with EPIPE instead.
        bool ignorePipe;
        const char* err;
    };
    ScratchFile none("");
    // On Linux a directory can be opened but not read, and /dev/full refuses every write as if the
    // disk were full.
    const Case cases[] = {
        {"input is a directory", "/", "", false, "uxa: read error: Is a directory\n"},
        {"output is full", none.path, "/dev/full", false,
         "uxa: write error: No space left on device\n"},
        {"help to a full output", none.path, "/dev/full", false,
         "uxa: write error: No space left on device\n"},
        {"output is a broken pipe", none.path, BROKEN_PIPE, true,
         "uxa: write error: Broken pipe\n"},
    };
    for (const Case& c : cases) {
        // The case's name picks its arguments: one that begins with "help" runs --help, the others
        // run with none, so renaming a case can change what it tests.
        const std::vector<std::string> args = std::string(c.name).rfind("help", 0) == 0
                                                  ? std::vector<std::string>{"--help"}
                                                  : std::vector<std::string>{};
        const UxaResult run = runUxa(args, c.input, c.output, c.ignorePipe);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

TEST(ExitStatusTest, AnEndlessLineWithoutBlanksIsDroppedInOnePiece) {
    ScratchFile input(std::string(20 * 1000 * 1000, '7') + "\n-1000000\n");
    const UxaResult run = runUxa({"-l1", "-t1", "-n2", "-H0", "-s1"}, input.path);
    EXPECT_EQ(run.status, 0);
    // One message for twenty million digits: a line refused piece by piece would repeat it.
    EXPECT_EQ(count(run.out, "Please type a whole number."), 1);
}

TEST(ExitStatusTest, ASetOfFactsThatIsNoneExitsTwoWithOneLineNamingTheWord) {
    TempDir dir;
    const std::string record = "--practice=" + dir.file("anna.csv");
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    const Case cases[] = {
        {{record, "--facts=triples"},
         "uxa: --facts: 'triples' is not a set (numbers 1 to 10, doubles, make10)\n"},
        {{record, "--facts=2,11", "--type=add"},
         "uxa: --facts: '11' is not a set (numbers 1 to 10, doubles, make10)\n"},
        {{record, "--facts=doubles", "--type=mult"},
         "uxa: --facts: 'doubles' is not a set of multiplication facts (numbers 1 to 10)\n"},
        {{record, "--facts=2", "--type=mixed"},
         "uxa: --facts: a set is of one operation's facts, and mixed operations have none\n"},
        {{record, "--facts=", "--worksheet=3"},
         "uxa: --facts: '' is not a set (numbers 1 to 10, doubles, make10)\n"},
    };
    for (const Case& c : cases) {
        const UxaResult run = runUxa(c.args, "/dev/null");
        EXPECT_EQ(run.status, 2) << c.args[1];
        // The whole of standard error is compared, so the "Try" hint that follows other usage
        // errors must be absent here.
        EXPECT_EQ(run.err, c.err) << c.args[1];
        EXPECT_EQ(run.out, "") << c.args[1];
    }
    // Checked after the loop, so one look covers all the cases, which share this record path.
    EXPECT_FALSE(std::ifstream(dir.file("anna.csv")).good()) << "no record is made";
}
