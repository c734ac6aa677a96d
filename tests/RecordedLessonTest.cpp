// A lesson that keeps a practice record: the lines it writes, what survives a kill and
// a second tutor, and the records it refuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LessonRecorder.h"
#include "PracticeRecord.h"
#include "ProgressReport.h"
#include "RecordLines.h"
#include "RecordReader.h"
#include "RunUxa.h"
#include "SimulatedStudent.h"
#include "TempDir.h"

namespace {

const std::string HEADER = std::string(RECORD_HEADER) + "\n";

// The problem as the record writes it, from the question line the student read.
std::string problemOf(const SeenQuestion& q) {
    const std::string line = q.line;  // "# What is 47 + 38? : "
    return line.substr(10, line.find("? : ") - 10);
}

std::string answerOf(const SeenQuestion& q) {
    return std::to_string(q.answer) + (q.op == '/' ? " " + std::to_string(q.remainder) : "");
}

}  // namespace

TEST(RecordedLessonTest, EveryAnswerBecomesOneLineFieldByField) {
    TempDir dir;
    const std::string path = dir.file("anna.csv");
    PracticeRecord record;
    ASSERT_EQ(record.open(path).reason(), "");
    std::string warnings;
    LessonRecorder recorder(record, [&](const std::string& reason) { warnings += reason + "\n"; });

    SimulatedStudent student;
    student.observer = &recorder;
    student.rounds = {Settings{6, 5, 3, 2}, Settings{2, 4, 2, 0}};
    student.acts = {Act::Wrong, Act::Wrong, Act::Right, Act::Skip, Act::Wrong, Act::Skip};
    student.continueReplies = {"1", "-1000000"};
    // The clock the recorder reads; time() may lag it by a tick.
    const auto clock = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const auto before = clock();
    student.play(21);
    const auto after = clock();
    EXPECT_EQ(warnings, "");

    const std::vector<RecordLine> lines = linesOf(path);
    ASSERT_EQ(lines.size(), student.questions.size());
    const char* names[] = {"addition", "subtraction", "multiplication", "division"};
    int attempt = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RecordLine& line = lines[i];
        const SeenQuestion& q = student.questions[i];
        attempt = q.repeat ? attempt + 1 : 1;
        EXPECT_GE(line.time, before) << i;
        EXPECT_LE(line.time, after) << i;
        EXPECT_EQ(line.question, q.number) << i;
        EXPECT_EQ(line.attempt, attempt) << i;
        EXPECT_EQ(line.problem.recordText(), problemOf(q)) << i;
        EXPECT_EQ(line.problem.answerText(), answerOf(q)) << i;
        EXPECT_EQ(line.problem.terms(), static_cast<int>(q.operands.size())) << i;
        const int op = q.op == '+' ? 0 : q.op == '-' ? 1 : q.op == 'X' ? 2 : 3;
        EXPECT_EQ(operationName(line.problem.operation), names[op]) << i;
        if (line.round == 1) {
            EXPECT_EQ(line.level, 6) << i;
            EXPECT_EQ(line.hints, 2) << i;
        } else {
            EXPECT_EQ(line.level, 2) << i;
            EXPECT_EQ(operationName(line.problem.operation), "division") << i;
        }
        EXPECT_LT(line.tenths, 100) << i;  // the student answers at once
    }
    // The acts in order, then right answers: the result and what was given.
    const std::vector<std::string> results = {"wrong", "wrong", "right", "skip", "wrong", "skip"};
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(outcomeName(lines[i].result), results[i]) << i;
        if (results[i] == "skip") {
            EXPECT_EQ(lines[i].given, "") << i;
        } else if (results[i] == "right") {
            EXPECT_EQ(lines[i].given, lines[i].problem.answerText()) << i;
        } else {
            EXPECT_NE(lines[i].given, lines[i].problem.answerText()) << i;
        }
    }
    EXPECT_EQ(lines.back().result, AnswerOutcome::Right);
    EXPECT_EQ(lines.back().round, 2);
    EXPECT_EQ(lines.front().round, 1);

    // The report reads the same figures back: two rounds of ten questions.
    const Expected<std::string> report = progressReport(path, BarStyle::Ascii);
    ASSERT_TRUE(report) << report.reason();
    EXPECT_NE(report->find("Questions:       20\n"), std::string::npos) << *report;
    EXPECT_NE(report->find("Rounds:          2\n"), std::string::npos) << *report;
}

TEST(RecordedLessonTest, TheRealTutorRecordsRefusesAndReports) {
    TempDir dir;
    const std::string path = dir.file("ben.csv");
    ScratchFile answers("-100000\n-100000\n7\n-1000000\n");
    const std::vector<std::string> lesson{"--level=2", "--type=1", "--terms=2",
                                          "--hints=0", "--seed=3", "--record=" + path};
    const mode_t old = umask(022);
    const UxaResult run = runUxa(lesson, answers.path);
    umask(old);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::vector<RecordLine> lines = linesOf(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].result, AnswerOutcome::Skip);
    EXPECT_EQ(lines[3].result, AnswerOutcome::Stop);
    // The same lesson without a record prints the same dialogue.
    EXPECT_EQ(runUxa({"-l2", "-t1", "-n2", "-H0", "-s3"}, answers.path).out, run.out);

    writeFile(dir.file("notes.txt"), "shopping list\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case refusals[] = {
        {{"--record=" + dir.file("notes.txt")},
         "uxa: " + dir.file("notes.txt") + ": not a practice record\n"},
        {{"-r", dir.file("no/such/dir.csv")},
         "uxa: " + dir.file("no/such/dir.csv") + ": No such file or directory\n"},
        {{"--record=" + dir.file("")}, "uxa: " + dir.file("") + ": Is a directory\n"},
        {{"--report=" + dir.file("notes.txt")},
         "uxa: " + dir.file("notes.txt") + ": not a practice record\n"},
        {{"--report=" + dir.file("missing.csv")},
         "uxa: " + dir.file("missing.csv") + ": No such file or directory\n"},
    };
    for (const Case& c : refusals) {
        const UxaResult refused = runUxa(c.args, answers.path);
        EXPECT_EQ(refused.status, 2) << c.args[0];
        EXPECT_EQ(refused.out, "") << c.args[0];
        EXPECT_EQ(refused.err, c.err) << c.args[0];
    }
    EXPECT_EQ(readFile(dir.file("notes.txt")), "shopping list\n");

    const UxaResult report = runUxa({"--report=" + path}, answers.path);
    EXPECT_EQ(report.status, 0);
    EXPECT_NE(report.out.find("Missed most often"), std::string::npos) << report.out;
}

TEST(RecordedLessonTest, AFailedWriteIsReportedOnceAndTheLessonGoesOn) {
    TempDir dir;
    const std::string path = dir.file("full.csv");
    writeFile(path, HEADER);
    std::string skips;
    for (int i = 0; i < 20; ++i) skips += "-100000\n";
    ScratchFile answers(skips + "-1000000\n");
    const UxaResult run = runUxa({"-l2", "-t1", "-n2", "-H0", "-s3", "-r", path}, answers.path,
                                 OUTPUT_PIPE, false, [&] {
                                     // The record may grow by one line, then the file system says
                                     // it is full.
                                     signal(SIGXFSZ, SIG_IGN);
                                     const rlim_t limit = HEADER.size() + 80;
                                     const rlimit size{limit, limit};
                                     setrlimit(RLIMIT_FSIZE, &size);
                                 });
    EXPECT_EQ(run.status, 1);
    // One line at the first refusal, with the system's reason, and one at the end.
    EXPECT_EQ(run.err, "uxa: " + path + ": File too large; recording is behind\nuxa: " + path +
                           ": 20 lines could not be written\n");
    EXPECT_NE(run.out.find("Question #: 1"), std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.size() - 11), "Answer = : ");  // stopped only at the end
    EXPECT_EQ(linesOf(path).size(), 1u);
}

TEST(RecordedLessonTest, AKilledTutorAndTwoTutorsAtOnceLeaveOnlyWholeLines) {
    TempDir dir;
    const std::string path = dir.file("shared.csv");
    std::string skips;
    for (int i = 0; i < 600; ++i) skips += "-100000\n";
    // Each tutor's input ends without a stop: it is killed while it waits for more.
    const std::vector<std::string> lesson{"-l50", "-t5", "-n3", "-H2", "--record=" + path};
    UxaRun first(lesson, TYPED_INPUT, "/dev/null");
    UxaRun second(lesson, TYPED_INPUT, "/dev/null");
    ASSERT_TRUE(first.type(skips));
    ASSERT_TRUE(second.type(skips));
    // 600 skips each, recorded beside the lesson.
    const std::size_t expected = 2 * 600;
    const auto written = [&] {
        Expected<RecordReader> reader = RecordReader::open(path);
        if (!reader) return std::size_t{0};
        std::size_t count = 0;
        // A read that fails counts nothing yet; the check below reads the file again.
        const Status read = reader->eachLine([&count](const RecordLine&) { ++count; });
        return read ? count : std::size_t{0};
    };
    for (int i = 0; i < 200 && written() < expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    first.kill();
    second.kill();
    std::uint64_t skipped = 0;
    const std::vector<RecordLine> lines = linesOf(path, &skipped);
    EXPECT_EQ(lines.size(), expected);
    EXPECT_EQ(skipped, 0u);
    const std::string bytes = readFile(path);
    EXPECT_EQ(bytes.rfind(HEADER, 0), 0u);
    EXPECT_EQ(bytes.find(HEADER, 1), std::string::npos);  // one header only
    EXPECT_EQ(bytes.back(), '\n');
}

// Kills tutors while they write: each reads a long run of answers at once and is killed
// a random moment after its first line is out. Whatever it left, and whatever the next
// tutor wrote after it, every line is whole.
TEST(RecordedLessonTest, TutorsKilledWhileTheyWriteLeaveOnlyWholeLines) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("killed.csv");
    const std::size_t answers = 20000;
    std::string skips;
    for (std::size_t i = 0; i < answers; ++i) skips += "-100000\n";
    ScratchFile input(skips);
    const std::vector<std::string> lesson{"-l50", "-t5", "-n3", "-H2", "--record=" + path};

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 draw(seed);
    std::uniform_int_distribution<int> pause(0, 50);  // milliseconds
    const auto sizeOf = [&path] {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_size : off_t{0};
    };
    std::size_t before = 0;
    for (int kill = 0; kill < 10; ++kill) {
        const off_t size = sizeOf();
        UxaRun run(lesson, input.path, "/dev/null");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sizeOf() <= static_cast<off_t>(size + HEADER.size()) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(draw)));
        run.kill();

        std::uint64_t skipped = 0;
        const std::size_t after = linesOf(path, &skipped).size();
        EXPECT_EQ(skipped, 0u) << "kill " << kill;
        EXPECT_GT(after, before) << "kill " << kill;
        EXPECT_LT(after - before, answers) << "kill " << kill << ": it had finished";
        const std::string bytes = readFile(path);
        EXPECT_EQ(bytes.find(HEADER, 1), std::string::npos) << "kill " << kill;
        before = after;
    }
}
