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

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ConsoleRuns.h"
#include "Env.h"
#include "LessonRecorder.h"
#include "PracticeRecord.h"
#include "RecordFiles.h"
#include "RecordLines.h"
#include "RecordReader.h"
#include "RunUxa.h"
#include "SimulatedStudent.h"
#include "TempDir.h"
#include "WholeProblems.h"

namespace {

const std::string HEADER = std::string(RECORD_HEADER) + "\n";
const std::string VALID = "2026-12-15T21:22:19Z,1,1,1,addition,2,5,1,47 + 38,85,85,right,4.2\n";
const std::vector<std::string> LESSON{"-l2", "-t1", "-n2", "-H0", "-s3"};

std::vector<std::string> withRecord(const std::string& path) {
    std::vector<std::string> args = LESSON;
    args.push_back("--record=" + path);
    return args;
}

// Three skips, then the stop value: four lines for a record.
const std::string FOUR_ANSWERS = "-100000\n-100000\n-100000\n-1000000\n";

// Another process holding the exclusive lock on path (fcntl locks belong to a
// process, so neither this one nor the tutor it starts owns it), until hold has
// passed or the object goes.
class LockingChild {
  public:
    LockingChild(const std::string& path, std::chrono::milliseconds hold) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release_[1]);
            const int fd = open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fd < 0 || fcntl(fd, F_SETLKW, &lock) != 0) _exit(1);
            if (write(ready[1], "x", 1) != 1) _exit(1);
            pollfd released{release_[0], POLLIN, 0};
            poll(&released, 1, static_cast<int>(hold.count()));
            _exit(0);
        }
        close(ready[1]);
        close(release_[0]);
        char byte = 0;
        locked_ = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
    }
    ~LockingChild() {
        close(release_[1]);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    LockingChild(const LockingChild&) = delete;
    LockingChild& operator=(const LockingChild&) = delete;

    bool locked() const { return locked_; }

  private:
    pid_t pid_ = -1;
    int release_[2] = {-1, -1};
    bool locked_ = false;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

TEST(RecordFailureTest, ARecordThatIsAStandardStreamIsRefusedUntouched) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string output = dir.file("out.txt");
    const std::string record = dir.file("rec.csv");
    writeFile(output, "");
    writeFile(record, HEADER + VALID);
    ScratchFile answers(FOUR_ANSWERS);
    struct Case {
        std::string recordArg;
        std::string input;
        std::string file;  // the file behind the record, unchanged after the run
        std::string before;
        std::string err;
    };
    const Case cases[] = {
        {"/dev/stdout", answers.path, output, "",
         "uxa: /dev/stdout: the same file as standard output\n"},
        {record, record, record, HEADER + VALID,
         "uxa: " + record + ": the same file as standard input\n"},
    };
    for (const Case& c : cases) {
        const UxaResult run = runUxa(withRecord(c.recordArg), c.input, output);
        EXPECT_EQ(run.status, 2) << c.recordArg;
        EXPECT_EQ(run.err, c.err) << c.recordArg;
        EXPECT_EQ(readFile(c.file), c.before) << c.recordArg;
    }
}

TEST(RecordFailureTest, OnlyARegularFileIsARecord) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = dir.file("socket");
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    ScratchFile answers(FOUR_ANSWERS);
    for (const std::string& path :
         {fifo, socketPath, std::string("/dev/full"), std::string("/dev/null")}) {
        const UxaResult run = runUxa(withRecord(path), answers.path);
        EXPECT_EQ(run.status, 2) << path;
        EXPECT_EQ(run.out, "") << path;
        EXPECT_EQ(run.err, "uxa: " + path + ": not a regular file\n") << path;
    }
    close(listener);
}

TEST(RecordFailureTest, ADanglingLinkIsRefusedAndALinkToARecordIsFollowed) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    ScratchFile answers(FOUR_ANSWERS);
    const std::string target = dir.file("elsewhere.csv");
    const std::string link = dir.file("link.csv");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    const UxaResult refused = runUxa(withRecord(link), answers.path);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "uxa: " + link + ": dangling symbolic link\n");
    struct stat status {};
    EXPECT_EQ(lstat(target.c_str(), &status), -1) << "the target was created";

    writeFile(target, HEADER + VALID);
    const UxaResult followed = runUxa(withRecord(link), answers.path);
    EXPECT_EQ(followed.status, 0) << followed.err;
    std::uint64_t skipped = 0;
    EXPECT_EQ(linesOf(target, &skipped).size(), 5u);
    EXPECT_EQ(skipped, 0u);
}

TEST(RecordFailureTest, ALineCutShortIsTakenBackAndTheNextTutorsLineStandsAlone) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("shared.csv");
    writeFile(path, HEADER);
    ScratchFile answers(FOUR_ANSWERS);

    // The first tutor's size limit falls inside its first line. SIGXFSZ is left as
    // it comes, deadly: the tutor must ignore it itself.
    const rlim_t limit = HEADER.size() + 30;
    const UxaResult limited = runUxa(withRecord(path), answers.path, OUTPUT_PIPE, false, [limit] {
        const rlimit size{limit, limit};
        setrlimit(RLIMIT_FSIZE, &size);
    });
    EXPECT_EQ(limited.status, 1);
    // Standard error goes to a file, held to the same limit.
    const std::string told = "uxa: " + path + ": " + std::strerror(EFBIG) +
                             "; recording is behind\nuxa: " + path +
                             ": 4 lines could not be written\n";
    EXPECT_EQ(limited.err, told.substr(0, limit));
    EXPECT_EQ(count(limited.out, "# What is "), 4) << "the lesson went on";
    EXPECT_EQ(readFile(path), HEADER);

    const UxaResult second = runUxa(withRecord(path), answers.path);
    EXPECT_EQ(second.status, 0) << second.err;
    std::uint64_t skipped = 0;
    const std::vector<RecordLine> lines = linesOf(path, &skipped);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(skipped, 0u);
}

// The tutor as built, against another program that keeps its lock. How long the wait
// lasts when the lock is held past it is tested in-process with a short wait; the real
// tutor is shown waiting out a brief lock, and never waiting for a file that is no record.
TEST(RecordFailureTest, TheTutorWaitsOutABriefLockAndRefusesANonRecordAtOnce) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    ScratchFile answers(FOUR_ANSWERS);
    const double lockWait = std::chrono::duration<double>(PracticeRecord::LOCK_WAIT).count();
    struct Case {
        const char* name;
        std::string content;
        std::chrono::milliseconds hold;  // how long the other program keeps its lock
        int status;
        const char* err;  // after "uxa: PATH: "; "" for none
        double atLeast;   // seconds
        double atMost;
    };
    const Case cases[] = {
        {"record", HEADER + VALID, std::chrono::milliseconds(300), 0, "", 0.3, lockWait},
        // Checked before it is locked, so refused at once, however long the lock.
        {"notes.txt", "shopping list\n", std::chrono::milliseconds(30000), 2,
         "not a practice record", 0, 2},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        writeFile(path, c.content);
        LockingChild holder(path, c.hold);
        ASSERT_TRUE(holder.locked());
        const auto start = std::chrono::steady_clock::now();
        // A tutor that waits forever is ended by the alarm instead of the test.
        const UxaResult run = runUxa(withRecord(path), answers.path, "", false, [] { alarm(15); });
        const double seconds = secondsSince(start);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, *c.err == '\0' ? "" : "uxa: " + path + ": " + c.err + "\n") << c.name;
        EXPECT_GE(seconds, c.atLeast) << c.name;
        EXPECT_LT(seconds, c.atMost) << c.name;
        const std::string after = readFile(path);
        if (c.status == 0) {
            EXPECT_EQ(after.substr(0, c.content.size()), c.content) << c.name;
            EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 2 + 4) << after;
        } else {
            EXPECT_EQ(run.out, "") << c.name;
            EXPECT_EQ(after, c.content) << c.name;
        }
    }
}

TEST(RecordFailureTest, OpeningWaitsForAnotherProgramsLockOnlyAsLongAsSet) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        std::string content;
        milliseconds hold;   // how long the other program keeps its lock
        milliseconds wait;   // how long open waits for it
        const char* reason;  // "" when opened
        double atLeast;      // seconds
        double atMost;
    };
    const Case cases[] = {
        {"held past the wait", HEADER + VALID, milliseconds(30000), milliseconds(100),
         "in use by another program", 0.1, 2},
        {"released within the wait", HEADER + VALID, milliseconds(100), milliseconds(10000), "", 0,
         5},
        // Checked before it is locked, so refused at once, however long the wait.
        {"not a record", "shopping list\n", milliseconds(30000), PracticeRecord::LOCK_WAIT,
         "not a practice record", 0, 2},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("r.csv");
        writeFile(path, c.content);
        PracticeRecord record;
        record.setLockWait(c.wait);
        LockingChild holder(path, c.hold);
        ASSERT_TRUE(holder.locked()) << c.name;
        const auto start = std::chrono::steady_clock::now();
        const Status opened = record.open(path);
        const double seconds = secondsSince(start);
        EXPECT_EQ(opened.reason(), c.reason) << c.name;
        EXPECT_EQ(record.isOpen(), static_cast<bool>(opened)) << c.name;
        EXPECT_GE(seconds, c.atLeast) << c.name;
        EXPECT_LT(seconds, c.atMost) << c.name;
        EXPECT_EQ(readFile(path), c.content) << c.name;
    }
}

TEST(RecordFailureTest, DuringALessonALockHeldTooLongDefersTheWriteAndABriefOneIsWaitedFor) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("r.csv");
    RecordLine line;
    ASSERT_TRUE(parseRecordLine(VALID.substr(0, VALID.size() - 1), line));

    PracticeRecord record;
    record.setLockWait(std::chrono::milliseconds(100));
    ASSERT_EQ(record.open(path).reason(), "");
    {
        LockingChild holder(path, std::chrono::seconds(30));
        ASSERT_TRUE(holder.locked());
        EXPECT_EQ(record.append(line).reason(), "in use by another program");
        EXPECT_EQ(record.flush().reason(), "in use by another program");
        EXPECT_EQ(record.flush().code(), ErrorCode::Busy);
        EXPECT_EQ(record.unwritten(), 1u);
        EXPECT_EQ(readFile(path), HEADER);
    }
    // The lock is free: the line kept goes first, then the new one.
    EXPECT_EQ(record.append(line).reason(), "");
    EXPECT_EQ(record.unwritten(), 0u);
    EXPECT_EQ(readFile(path), HEADER + VALID + VALID);
    writeFile(path, HEADER);

    PracticeRecord patient;
    ASSERT_EQ(patient.open(path).reason(), "");
    LockingChild briefly(path, std::chrono::milliseconds(100));
    ASSERT_TRUE(briefly.locked());
    EXPECT_EQ(patient.append(line).reason(), "");
    EXPECT_EQ(readFile(path), HEADER + VALID);
}

// A lesson of withRecord(path) run in this process on input, its records reached
// through env: the exit status, what it printed and each complaint as "THING: reason".
struct InProcessRun {
    int status = -1;
    std::string out;
    std::vector<std::string> complaints;
};
InProcessRun lessonInProcess(const std::string& path, std::istream& in, const Env& env) {
    std::vector<std::string> args = withRecord(path);
    args.insert(args.begin(), "uxa");
    std::vector<char*> argv(args.size());
    std::transform(args.begin(), args.end(), argv.begin(),
                   [](std::string& arg) { return arg.data(); });
    InProcessRun run;
    const Expected<CommandLine> line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (!line) {
        run.complaints.push_back(line.reason());
        return run;
    }
    std::ostringstream out;
    run.status = runAtConsole(
        *line, in, out,
        [&run](const std::string& thing, const std::string& reason) {
            run.complaints.push_back(thing + ": " + reason);
        },
        env);
    run.out = out.str();
    return run;
}

// Another program holds the lock past the wait around the first answer: that line is
// kept, written with the next, and no later answer is lost. The lock is taken once the
// tutor waits for the first answer, its record open, and given up when it waits for the
// second; the record waits 100 ms for a lock.
TEST(RecordFailureTest, ALineTheLockKeptOutIsWrittenWithTheNextAnswer) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("r.csv");
    writeFile(path, HEADER);
    const std::unique_ptr<RecordFiles> files = systemRecordFiles(std::chrono::milliseconds(100));
    const Env env{systemSeconds, files.get()};
    const std::vector<std::string> answers = {"-100000\n", "-100000\n", "-100000\n", "-100000\n",
                                              "-1000000\n"};
    std::optional<LockingChild> holder;
    bool locked = false;
    std::string whileLocked;
    std::size_t typed = 0;
    ReplyingBuf typing([&]() -> std::optional<std::string> {
        if (typed == 0) {
            holder.emplace(path, std::chrono::seconds(30));
            locked = holder->locked();
        } else if (typed == 1) {
            whileLocked = readFile(path);
            holder.reset();
        }
        if (typed == answers.size()) return std::nullopt;
        return answers[typed++];
    });
    std::istream in(&typing);
    const InProcessRun ended = lessonInProcess(path, in, env);
    EXPECT_TRUE(locked);
    EXPECT_EQ(typed, answers.size());
    EXPECT_EQ(whileLocked, HEADER) << "written while the lock was held";
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.complaints,
              std::vector<std::string>{path + ": in use by another program; recording is behind"});
    // The same lesson and answers with nothing in the way: the same lines, in order.
    std::istringstream freely("-100000\n-100000\n-100000\n-100000\n-1000000\n");
    const std::string free = dir.file("free.csv");
    ASSERT_EQ(lessonInProcess(free, freely, systemEnv()).status, 0);
    const std::vector<RecordLine> expected = linesOf(free);
    ASSERT_EQ(expected.size(), 5u);
    std::uint64_t skipped = 0;
    const std::vector<RecordLine> lines = linesOf(path, &skipped);
    EXPECT_EQ(skipped, 0u);
    ASSERT_EQ(lines.size(), expected.size()) << readFile(path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].problem.recordText(), expected[i].problem.recordText()) << i;
        EXPECT_EQ(lines[i].result, expected[i].result) << i;
    }
}

namespace {

std::int64_t clockTime = 0;

}  // namespace

TEST(RecordFailureTest, TimesPastTheNanosecondClockAreWrittenUpToTheYear9999) {
    struct Case {
        std::int64_t seconds;
        const char* written;
    };
    const Case cases[] = {
        {9223372037, "2262-04-11T23:47:17Z"},  // 2^63 nanoseconds, rounded up
        {253402300799, "9999-12-31T23:59:59Z"},
    };
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const Problem problem = *wholeProblem(ADDITION, {47, 38});
    const JudgedAnswer judged{1, 1, 1, problem, 5, 1, problem.answer, AnswerOutcome::Right};
    for (const Case& c : cases) {
        const std::string path = dir.file(std::to_string(c.seconds) + ".csv");
        PracticeRecord record;
        ASSERT_EQ(record.open(path).reason(), "");
        clockTime = c.seconds;
        record.setClock([] { return clockTime; });
        std::string warnings;
        LessonRecorder recorder(record, [&](const std::string& reason) { warnings += reason; });
        recorder.problemShown();
        recorder.answerJudged(judged);
        EXPECT_EQ(warnings, "") << c.written;
        const std::string text = readFile(path);
        const std::string start = HEADER + c.written + ",1,1,1,addition,2,5,1,47 + 38,85,85,right,";
        EXPECT_EQ(text.substr(0, start.size()), start);
        std::uint64_t skipped = 0;
        const std::vector<RecordLine> lines = linesOf(path, &skipped);
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0].time, c.seconds);
    }
}
