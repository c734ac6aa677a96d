// A record kept in memory as a server keeps it: every line a session writes through it is
// kept as a fresh read of the file would find it, and the file is read again only when it
// changed beside it or the facts are judged by another time, once however many ask.
#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CivilDate.h"
#include "KeptRecord.h"
#include "PracticeRecord.h"
#include "PupilProgress.h"
#include "PupilSummary.h"
#include "RecordedSession.h"
#include "ReviewPlan.h"
#include "TempDir.h"

namespace {

// Noon of 2027-01-04 and of the days after it: the same local day in any zone within
// eleven hours of UTC.
std::int64_t now = 0;
// Handed to sessions and sinks as a plain function pointer, so a test moves their time just by
// setting now. As now is not atomic, the tests with threads leave it alone while those threads
// run.
std::int64_t clockNow() { return now; }
std::int64_t noonOf(int day) { return (daysFromCivil(2027, 1, 4) + day) * 86400 + 12 * 3600; }

// Every check is an EXPECT, so one run reports each differing figure instead of stopping at the
// first. The figures are compared one by one: a figure added to PupilSummary goes unchecked until
// it gets a line here.
void expectSame(const PupilSummary& kept, const PupilSummary& read, const std::string& where) {
    EXPECT_EQ(kept.lastDay, read.lastDay) << where;
    EXPECT_EQ(kept.answersThisWeek, read.answersThisWeek) << where;
    EXPECT_EQ(kept.questionsThisWeek, read.questionsThisWeek) << where;
    EXPECT_EQ(kept.rightFirstThisWeek, read.rightFirstThisWeek) << where;
    EXPECT_EQ(kept.fluent, read.fluent) << where;
    EXPECT_EQ(kept.fluentFacts, read.fluentFacts) << where;
    EXPECT_EQ(kept.lastGroup.has_value(), read.lastGroup.has_value()) << where;
    // The line above has already reported a group found on one side only. Since EXPECT does not
    // stop the function, this test keeps an empty optional from being dereferenced.
    if (kept.lastGroup && read.lastGroup) {
        EXPECT_EQ(*kept.lastGroup, *read.lastGroup) << where;
    }
    EXPECT_EQ(kept.lastLevel, read.lastLevel) << where;
    EXPECT_EQ(kept.firstDay, read.firstDay) << where;
    EXPECT_EQ(kept.daysThisWeek, read.daysThisWeek) << where;
    EXPECT_EQ(kept.tenthsThisWeek, read.tenthsThisWeek) << where;
    EXPECT_EQ(kept.questionsThisFortnight, read.questionsThisFortnight) << where;
    EXPECT_EQ(kept.rightFirstThisFortnight, read.rightFirstThisFortnight) << where;
    EXPECT_EQ(kept.practised, read.practised) << where;
    EXPECT_EQ(kept.fluentNow, read.fluentNow) << where;
    EXPECT_EQ(kept.fluentBeforeFortnight, read.fluentBeforeFortnight) << where;
}

// What is kept against what a read of the file finds, on the day of the clock and after.
void expectAsRead(KeptRecord& kept, const std::string& where,
                  int fluentSeconds = DEFAULT_FLUENT_SECONDS) {
    const std::int64_t today = LocalDays().dayOf(now);
    // The same lines are judged from three days: the day of the clock, the next, and one more than
    // a week on, when what was done today no longer lies within the last seven days. Asking about
    // a later day must not cost the kept record a read, which the counts of reads() in the tests
    // hold it to.
    for (const std::int64_t day : {today, today + 1, today + 8}) {
        const std::string on = where + ", day " + std::to_string(day - today);
        const Expected<PupilSummary> summary = kept.summary(day, fluentSeconds);
        const Expected<PupilSummary> read = summarisePupil(kept.path(), day, fluentSeconds);
        // ASSERT leaves only this helper, not the test that called it, so the caller goes on after
        // a failure here. It guards the dereferences just below.
        ASSERT_TRUE(summary) << on << ": " << summary.reason();
        ASSERT_TRUE(read) << on << ": " << read.reason();
        expectSame(*summary, *read, on);
        const Expected<PupilProgress> progress = kept.progress(day, fluentSeconds);
        const Expected<PupilProgress> shown =
            progressOf(systemRecordFiles(), kept.path(), day, fluentSeconds);
        ASSERT_TRUE(progress && shown) << on;
        EXPECT_EQ(progress->daysInARow, shown->daysInARow) << on;
        EXPECT_EQ(progress->factsKnown, shown->factsKnown) << on;
        EXPECT_EQ(progress->factsOnTheirWay, shown->factsOnTheirWay) << on;
        // A missing record has nothing due; planReview refuses to read it.
        const Expected<ReviewPlan> plan = planReview(kept.path(), day);
        // A plan that is refused counts as 0 due, and the kept record must then answer 0 with no
        // reason given, not fail as planReview does.
        const std::uint64_t due = plan ? plan->dueCount() : 0;
        EXPECT_EQ(kept.dueCount(day).reason(), "") << on;
        EXPECT_EQ(*kept.dueCount(day), due) << on;
        EXPECT_EQ(kept.reviewPlan(day)->dueCount(), due) << on;
    }
}

// The next input of a child who answers right, wrong at every third question, skips now and
// then, and goes on after each round until stopped.
ChildInput childAt(const RecordedSession& session, int step) {
    // Asked first, because between rounds there is no question to answer. Such an input still uses
    // up a step, so the pattern below goes by inputs, not by questions.
    if (session.waiting() == SessionStep::Waiting::Continue) {
        return ChildInput::of(ChildInput::Kind::Continue);
    }
    if (step % 3 == 1) return ChildInput::line("0");
    // The test for a wrong answer comes first and wins where both hold: steps 5, 27 and 38 skip,
    // but step 16 answers 0, since 16 % 3 is 1.
    if (step % 11 == 5) return ChildInput::of(ChildInput::Kind::Skip);
    return ChildInput::line(session.board()->answerText());
}

class KeptRecordTest : public ::testing::Test {
  protected:
    // The clock is shared by all tests of the file and some leave it days ahead, so each test
    // starts by setting it back.
    void SetUp() override {
        ASSERT_TRUE(dir_.made());
        now = noonOf(0);
    }
    std::string path() const { return dir_.file("record.csv"); }

    // A practice session on what kept holds, writing through it.
    static std::unique_ptr<RecordedSession> practice(KeptRecord& kept, unsigned int seed,
                                                     int terms = MIN_TERMS) {
        PracticeSettings settings;
        settings.seed = seed;
        settings.terms = terms;
        // Asked by the same fluency time the session will use; another time would make the kept
        // record judge its facts anew and add to reads().
        Expected<PracticeHistory> history = kept.history(settings.fluentSeconds);
        EXPECT_TRUE(history) << history.reason();
        // ASSERT cannot be used in a function that returns a value, so a failure is noted by
        // EXPECT and told by a null pointer, which callers must check before they use the session.
        if (!history) return nullptr;
        // The session writes through the kept record's own files. With systemRecordFiles() its
        // lines would be changes beside the kept record, each to be found by another read.
        const Env env{clockNow, &kept.files()};
        Expected<std::unique_ptr<RecordedSession>> session =
            RecordedSession::practice(env, kept.path(), settings, std::move(*history), nullptr);
        EXPECT_TRUE(session) << session.reason();
        return session ? std::move(*session) : nullptr;
    }

    TempDir dir_;
};

TEST_F(KeptRecordTest, WhatIsKeptIsWhatAReadFindsAfterEveryLineWrittenThroughIt) {
    KeptRecord kept(path(), DEFAULT_FLUENT_SECONDS);
    expectAsRead(kept, "a missing record");
    // Three days of practice, each a session of its own, answers and all.
    for (int day = 0; day < 3; ++day) {
        now = noonOf(day);
        std::unique_ptr<RecordedSession> session = practice(kept, 7 + day);
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->start());
        for (int step = 0; step < 40; ++step) {
            // Forty steps of 3 seconds take two minutes from noon, so every line of a session
            // falls on its own day.
            now += 3;
            ASSERT_TRUE(session->next(childAt(*session, step)));
            // Compared after every single input, so a line kept wrongly is caught at the step that
            // wrote it and not hidden by later ones.
            expectAsRead(kept, "day " + std::to_string(day) + ", step " + std::to_string(step));
        }
        ASSERT_TRUE(session->next(ChildInput::of(ChildInput::Kind::Stop)));
        expectAsRead(kept, "day " + std::to_string(day) + ", stopped");
    }
    // The missing record was looked at, then the one the first session made, with its header.
    EXPECT_EQ(kept.reads(), 2u);
}

TEST_F(KeptRecordTest, SessionsOnWhatIsKeptPoseWhatSessionsThatReadTheFilePose) {
    // Day after day, practice on the kept record and practice that reads its own record,
    // fed alike: their records are alike line for line, the time each answer took aside.
    // Three terms, answered right: each whole round earns the next day's level.
    KeptRecord kept(path(), DEFAULT_FLUENT_SECONDS);
    const std::string read = dir_.file("read.csv");
    // Cuts each line at its last comma, where the seconds stand: "4,4,right,1.0" becomes
    // "4,4,right". The header loses its last column alike in both records, and text after the last
    // line end is dropped.
    const auto withoutSeconds = [](const std::string& text) {
        std::string lines;
        std::size_t at = 0;
        for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = text.substr(at, end - at);
            lines += line.substr(0, line.rfind(',')) + "\n";
        }
        return lines;
    };
    for (int day = 0; day < 4; ++day) {
        now = noonOf(day);
        PracticeSettings settings;
        // One seed and one settings object serve both sessions, so a difference can come only from
        // the history each of them starts from.
        settings.seed = 20 + day;
        settings.terms = 3;
        std::unique_ptr<RecordedSession> onKept = practice(kept, settings.seed, settings.terms);
        Expected<std::unique_ptr<RecordedSession>> reading =
            RecordedSession::practice(Env{clockNow, &systemRecordFiles()}, read, settings, nullptr);
        ASSERT_NE(onKept, nullptr);
        ASSERT_TRUE(reading) << reading.reason();
        ASSERT_TRUE(onKept->start());
        ASSERT_TRUE((*reading)->start());
        // Left at the end of a round, which the next day's start closes.
        for (int step = 0; step < 400; ++step) {
            // Moved once before both inputs, so the two sessions see the same time at the same
            // step.
            now += 2;
            const Expected<SessionStep> next =
                onKept->next(ChildInput::line(onKept->board()->answerText()));
            ASSERT_TRUE(next);
            ASSERT_TRUE((*reading)->next(ChildInput::line((*reading)->board()->answerText())));
            const auto ends = [](const SessionEvent& event) {
                return event.type == SessionEvent::Type::RoundEnd;
            };
            // Rounds that end before step 30 are played past; from then on the first round end
            // stops the day. The bound of 400 only keeps a session whose rounds never end from
            // running on.
            if (step >= 30 && std::any_of(next->events.begin(), next->events.end(), ends)) break;
        }
        // Compared day by day, and fatal, because each day builds on the records of the days
        // before: the first day that differs is the one to look at.
        ASSERT_EQ(withoutSeconds(readFile(path())), withoutSeconds(readFile(read)))
            << "day " << day;
    }
    EXPECT_EQ(kept.reads(), 2u) << "the missing record, then the one the first session made";
}

TEST_F(KeptRecordTest, ARecordChangedBesideItIsReadAnew) {
    struct Change {
        const char* what;
        // A plain function pointer, so the lambdas below can capture nothing and get both paths as
        // arguments.
        void (*make)(const std::string& path, const std::string& scratch);
    };
    const Change changes[] = {
        {"a line appended by another tutor",
         [](const std::string& path, const std::string&) {
             // A PracticeRecord of its own, opened on the path and not through the kept record,
             // stands for another process that writes to the same file.
             PracticeRecord other;
             ASSERT_TRUE(other.open(path));
             RecordLine line;
             ASSERT_TRUE(parseRecordLine(
                 "2027-01-04T11:00:00Z,1,1,1,addition,2,1,0,2 + 2,4,4,right,1.0", line));
             ASSERT_TRUE(other.append(line));
         }},
        {"cut back to its header",
         [](const std::string& path, const std::string&) {
             writeFile(path, std::string(RECORD_HEADER) + "\n");
         }},
        {"replaced by another file",
         [](const std::string& path, const std::string& scratch) {
             const std::string text = readFile(path);
             // Keeps the text up to the first line end in its second half, so no line is cut in
             // two. In a text of 1000 characters with a line end at 530, 531 are written.
             writeFile(scratch, text.substr(0, text.find('\n', text.size() / 2) + 1));
             // Renaming puts a different file at the path in one step, unlike the cut above, which
             // rewrites the file that is there.
             ASSERT_EQ(::rename(scratch.c_str(), path.c_str()), 0);
         }},
        {"removed", [](const std::string& path, const std::string&) { ::remove(path.c_str()); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        now = noonOf(0);
        ::remove(path().c_str());
        KeptRecord kept(path(), DEFAULT_FLUENT_SECONDS);
        std::unique_ptr<RecordedSession> session = practice(kept, 3);
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->start());
        for (int step = 0; step < 25; ++step) ASSERT_TRUE(session->next(childAt(*session, step)));
        // The session goes before the change is made, so that the change is the only thing that
        // happens to the file between the two counts.
        session.reset();
        expectAsRead(kept, "before");
        // Counted from here because the reads up to this point are not what is tested. The change
        // must add exactly one, though expectAsRead asks for several views on three days, and
        // asking again must add none.
        const std::uint64_t before = kept.reads();
        change.make(path(), dir_.file("scratch.csv"));
        expectAsRead(kept, "after");
        EXPECT_EQ(kept.reads(), before + 1);
        expectAsRead(kept, "asked again");
        EXPECT_EQ(kept.reads(), before + 1) << "read once for the change";
    }
}

TEST_F(KeptRecordTest, FactsAskedForByAnotherFluencyTimeAreJudgedAnew) {
    // Nine addition facts right at once in 3 seconds on two days: fluent by 6 seconds, not
    // by 2.
    std::string text = std::string(RECORD_HEADER) + "\n";
    for (const char* day : {"2027-01-03", "2027-01-04"}) {
        int question = 0;
        for (int a = 1; a <= 3; ++a) {
            for (int b = 1; b <= 3; ++b) {
                const std::string sum = std::to_string(a + b);
                // The sums run from 2 to 6, so one digit after the 0 always makes a valid seconds
                // field. The time of each line thus follows its sum, not its question number.
                text += std::string(day) + "T11:00:0" + std::to_string(a + b) + "Z,1," +
                        std::to_string(++question) + ",1,addition,2,1,0," + std::to_string(a) +
                        " + " + std::to_string(b) + "," + sum + "," + sum + ",right,3.0\n";
            }
        }
    }
    writeFile(path(), text);
    const std::int64_t today = LocalDays().dayOf(now);
    KeptRecord kept(path(), DEFAULT_FLUENT_SECONDS);
    const struct {
        int fluentSeconds;
        // The reads expected after each case are 1, 2, 2 and 3: the repeated 2 is free, but going
        // back to 6 costs a read again, as the facts judged by 6 were not kept beside those judged
        // by 2.
        int fluent;
    } cases[] = {{6, 9}, {2, 0}, {2, 0}, {6, 9}};
    std::uint64_t reads = 0;
    // No case asks by 0 seconds, so the first one always counts as a read.
    int judgedBy = 0;
    for (const auto& c : cases) {
        const Expected<PupilSummary> summary = kept.summary(today, c.fluentSeconds);
        ASSERT_TRUE(summary) << summary.reason();
        EXPECT_EQ(summary->fluent[ADDITION - 1], c.fluent) << "by " << c.fluentSeconds << " s";
        if (c.fluentSeconds != judgedBy) ++reads;
        judgedBy = c.fluentSeconds;
        EXPECT_EQ(kept.reads(), reads) << "read again only for another time";
    }
}

TEST_F(KeptRecordTest, ManyAskingAtOnceAfterAChangeReadTheFileOnce) {
    KeptRecord kept(path(), DEFAULT_FLUENT_SECONDS);
    {
        std::unique_ptr<RecordedSession> session = practice(kept, 9);
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->start());
        for (int step = 0; step < 25; ++step) ASSERT_TRUE(session->next(childAt(*session, step)));
    }
    const std::int64_t today = LocalDays().dayOf(now);
    // Asked once before the change, so that the kept record is up to date and any read after this
    // is owed to the appended line alone.
    ASSERT_TRUE(kept.summary(today, DEFAULT_FLUENT_SECONDS));
    const std::uint64_t before = kept.reads();
    {
        // The inner block closes the stream, which puts the line in the file before any thread
        // starts.
        std::ofstream beside(path(), std::ios::app);
        beside << "2027-01-04T11:00:00Z,1,1,1,addition,2,1,0,2 + 2,4,4,right,1.0\n";
    }
    std::atomic<int> ready{0};
    std::vector<std::thread> askers;
    // Sized before the threads start and never resized; each thread writes only its own element,
    // so no lock is needed.
    std::vector<int> answers(8, 0);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        askers.emplace_back([&, i] {
            // Each thread counts itself in and then waits until all eight have, so they ask as
            // nearly together as can be and meet the change at the same time.
            ++ready;
            while (ready < static_cast<int>(answers.size())) std::this_thread::yield();
            const Expected<PupilSummary> summary = kept.summary(today, DEFAULT_FLUENT_SECONDS);
            // A failure is told by -1, which no count of answers can equal, and is reported after
            // the join.
            answers[i] = summary ? summary->answersThisWeek : -1;
        });
    }
    for (std::thread& asker : askers) asker.join();
    EXPECT_EQ(kept.reads(), before + 1);
    const Expected<PupilSummary> read = summarisePupil(path(), today, DEFAULT_FLUENT_SECONDS);
    ASSERT_TRUE(read);
    for (const int answered : answers) EXPECT_EQ(answered, read->answersThisWeek);
}

TEST_F(KeptRecordTest, ViewsBesideASessionWritingSeeEveryLineOnceAtTheEnd) {
    KeptRecord kept(path(), DEFAULT_FLUENT_SECONDS);
    const std::int64_t today = LocalDays().dayOf(now);
    std::atomic<bool> done{false};
    // Starts before the session does, so views are also asked while its history is taken and while
    // its first lines create the file.
    std::thread viewer([&] {
        while (!done) {
            const Expected<PupilSummary> summary = kept.summary(today, DEFAULT_FLUENT_SECONDS);
            EXPECT_TRUE(summary) << summary.reason();
            EXPECT_TRUE(kept.dueCount(today + 1));
        }
    });
    std::unique_ptr<RecordedSession> session = practice(kept, 11);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->start());
    for (int step = 0; step < 200; ++step) ASSERT_TRUE(session->next(childAt(*session, step)));
    done = true;
    // Joined before the comparison, so the last check sees the kept record with no one else
    // asking.
    viewer.join();
    expectAsRead(kept, "after the session");
}

}  // namespace

namespace {

TEST_F(KeptRecordTest, CopiesWrittenThroughItTimeTheDaysAnswersAsAReadOfTheFileDoes) {
    KeptRecord kept(path(), DEFAULT_FLUENT_SECONDS);
    expectAsRead(kept, "a missing record");
    Problem problem;
    problem.kind = &kindOf(NumberKind::Whole);
    problem.operation = MULTIPLICATION;
    problem.operands = {Number::whole(7), Number::whole(8)};
    ASSERT_TRUE(problem.settle());
    // 7 X 8 right in 5.0 s on two days, after copies of 3.5 s: fast net of the typing.
    for (int day = 0; day < 2; ++day) {
        now = noonOf(day);
        // Taken from the kept record's files, so the lines below reach it as they are written. The
        // sink is opened anew each day, the second time on a file that is already there.
        Expected<std::unique_ptr<RecordSink>> record = kept.files().append(path(), clockNow);
        ASSERT_TRUE(record) << record.reason();
        for (int copy = 1; copy <= 3; ++copy) {
            // The copies are stamped 1, 2 and 3 seconds after noon and the answer 10 seconds
            // after, so they stand before the answer they help to time.
            ASSERT_TRUE((*record)->append(CopyLine{now + copy, copy, 1, 40 + copy, 35}));
        }
        RecordLine line;
        line.time = now + 10;
        line.round = 1;
        line.question = 1;
        line.attempt = 1;
        line.level = 1;
        line.problem = problem;
        line.given = "56";
        line.tenths = 50;
        ASSERT_TRUE((*record)->append(line));
        expectAsRead(kept, "day " + std::to_string(day));
    }
    // By 3 seconds the answer's 5.0 s alone would be too slow. With the 3.5 s of a copy taken off,
    // 1.5 s are left, so 7 X 8 counts as fluent only if the copies were kept too.
    const Expected<PupilSummary> summary = kept.summary(LocalDays().dayOf(now), 3);
    ASSERT_TRUE(summary) << summary.reason();
    EXPECT_EQ(summary->fluent[MULTIPLICATION - 1], 1) << "timed net of the copies";
    EXPECT_EQ(kept.reads(), 2u) << "the missing record, then the one the first write made";
}

}  // namespace
