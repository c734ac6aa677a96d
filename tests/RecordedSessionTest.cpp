// A session kept in a record through the world it is handed: stand-in record files and a
// stand-in clock, then the system's files, which must keep the same record.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CivilDate.h"
#include "Env.h"
#include "FakeRecordFiles.h"
#include "PupilRecord.h"
#include "RecordLines.h"
#include "RecordedSession.h"
#include "TempDir.h"

namespace {

// Noon of a day, so that the local day is that day in any zone within eleven hours of UTC.
std::int64_t fakeNow = 0;
// Env takes the clock as a plain function, so the time it tells has to live in a variable of the
// namespace. Setting fakeNow moves the time for every session that holds this clock, one already
// running included.
std::int64_t fakeClock() { return fakeNow; }
// Counts from 4 January 2027 as day 0, in seconds: noonOf(2) is 2 * 86400 = 172800 seconds after
// noonOf(0).
std::int64_t noonOf(int day) { return (daysFromCivil(2027, 1, 4) + day) * 86400 + 12 * 3600; }

// The seed is fixed so that a run poses the same problems each time. The tests still read the
// problem off the board and don't count on which ones it gives.
LessonSettings addition() {
    LessonSettings settings;
    settings.type = ADDITION;
    settings.seed = 7;
    return settings;
}

// The same seed serves every practice here. Two sessions with the same clock and settings can then
// differ only by what their records held before, which the comparison of a fresh record with an
// old one needs.
PracticeSettings multiplication() {
    PracticeSettings settings;
    settings.type = MULTIPLICATION;
    settings.seed = 3;
    return settings;
}

// A line without its seconds cell, which follows the time an answer took.
std::string withoutSeconds(const std::string& line) { return line.substr(0, line.rfind(',')); }

// A line as the record holds it, line end included, read back.
RecordLine lineOf(const std::string& text) {
    // The line end is cut off because the parser takes the line alone. The check is an EXPECT,
    // since an ASSERT can't be used in a function that returns a value: a line that fails to parse
    // marks the test failed and comes back as the parser left it.
    RecordLine line;
    EXPECT_TRUE(parseRecordLine(text.substr(0, text.size() - 1), line)) << text;
    return line;
}

// Each test gets a new fixture object, so files starts without records. The clock's time is no
// member and would carry over from the test before.
class RecordedSessionTest : public ::testing::Test {
  protected:
    // Sets the time back to day 0, so that no test depends on which one ran before it.
    void SetUp() override { fakeNow = noonOf(0); }

    // Answers the problem on the board right, or stops at a round's end.
    static Expected<SessionStep> answerRight(RecordedSession& session) {
        // At a round's end the session waits for a choice and not for an answer, so this must be
        // asked before the board is read. The caller must not come here once the session has
        // ended: board() is then null, and the line below reads through it.
        if (session.waiting() == SessionStep::Waiting::Continue) {
            return session.next(ChildInput::of(ChildInput::Kind::Stop));
        }
        return session.next(ChildInput::line(session.board()->answerText()));
    }

    // A day of practice answered right at once, ten questions, then a stop: practice goes
    // from round to round until stopped.
    static void practiseADay(const Env& env, const std::string& path) {
        // A failed ASSERT in this helper leaves the helper only, not the test that called it; the
        // test then goes on with whatever record there is.
        Expected<std::unique_ptr<RecordedSession>> session =
            RecordedSession::practice(env, path, multiplication(), nullptr);
        ASSERT_TRUE(session) << session.reason();
        ASSERT_TRUE((*session)->start());
        for (int answers = 0; answers < 10; ++answers) ASSERT_TRUE(answerRight(**session));
        // The stop leaves a line of its own: a day's ten answers and the stop make eleven lines,
        // the number that the sizes 11 and 33 below are built from.
        ASSERT_TRUE((*session)->next(ChildInput::of(ChildInput::Kind::Stop)));
        EXPECT_EQ((*session)->waiting(), SessionStep::Waiting::Nothing);
    }

    // env holds the address of this member, so what a session writes through env can be read here
    // at once. The sessions are locals of the test bodies and are gone before the fixture is.
    FakeRecordFiles files;
    const Env env{fakeClock, &files};
    const std::string path = "anna.csv";
};

// The record is looked at after each call of next, when the reply has just come back. A line that
// was only written later, say at the end of the session, would be missing from the count.
TEST_F(RecordedSessionTest, EveryAnswerIsInTheRecordBeforeItsReplyAtTheTimeOfTheEnvsClock) {
    Expected<std::unique_ptr<RecordedSession>> session =
        RecordedSession::lesson(env, path, addition(), nullptr);
    ASSERT_TRUE(session) << session.reason();
    RecordedSession& lesson = **session;
    ASSERT_TRUE(lesson.start());
    EXPECT_TRUE(files.records.at(path).empty());
    // Each problem answered wrong ("0": no sum of two terms at level 1) and then right.
    for (std::size_t answers = 1; answers <= 6; ++answers) {
        // The clock moves on a second for each answer. A time taken once at the start, or from the
        // system's clock, would then not match the line.
        fakeNow = noonOf(0) + static_cast<std::int64_t>(answers);
        // Odd answers are wrong and even ones right, so answers 1 and 2 are the two attempts at
        // the first problem, 3 and 4 those at the second, 5 and 6 those at the third.
        const bool wrong = answers % 2 == 1;
        ASSERT_TRUE(wrong ? lesson.next(ChildInput::line("0")) : answerRight(lesson));
        const std::vector<std::string>& lines = files.records.at(path);
        // Must hold before back() is used below, which is undefined on an empty list.
        ASSERT_EQ(lines.size(), answers);
        const RecordLine line = lineOf(lines.back());
        EXPECT_EQ(line.time, fakeNow) << lines.back();
        EXPECT_EQ(line.result, wrong ? AnswerOutcome::Wrong : AnswerOutcome::Right);
        EXPECT_EQ(line.attempt, wrong ? 1 : 2) << lines.back();
    }
}

TEST_F(RecordedSessionTest, PracticeOnStandInsKeepsTheRecordTheSystemsFilesKeep) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string onDisk = dir.file("anna.csv");
    // Has the same clock as env, so the two worlds differ in their files alone.
    const Env system = systemEnv(fakeClock);
    for (int day = 0; day < 3; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        // Practice falls on days 0, 2 and 4, with a day between, so that later sessions find a
        // history of earlier days. Both worlds practise at the same moment, and the time cells can
        // be compared too.
        fakeNow = noonOf(day * 2);
        practiseADay(env, path);
        practiseADay(system, onDisk);
    }
    const std::vector<RecordLine> lines = linesOf(onDisk);
    const std::vector<std::string>& kept = files.records.at(path);
    ASSERT_EQ(kept.size(), lines.size());
    // Three days of eleven lines. The number is checked as well as the equality, since two empty
    // records would also be equal.
    ASSERT_EQ(kept.size(), 33U);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // The disk's lines were parsed, so they are formatted again to compare as text. Cutting at
        // the last comma drops the line end along with the seconds, on both sides.
        EXPECT_EQ(withoutSeconds(kept[i]), withoutSeconds(formatRecordLine(lines[i]))) << i;
    }

    // The later days chose by the days before, read through the stand-ins: a fresh record
    // practises something else on the last day.
    FakeRecordFiles fresh;
    // This is the moment of the third day above, with the same seed and settings. What differs can
    // then only come from the two days of history that the fresh record lacks.
    fakeNow = noonOf(4);
    practiseADay(Env{fakeClock, &fresh}, path);
    const std::vector<std::string>& alone = fresh.records.at(path);
    // Keeps the index below in range: 22 + i runs from 22 to 32, the last of the 33 lines.
    ASSERT_EQ(alone.size(), 11U);
    bool differs = false;
    for (std::size_t i = 0; i < alone.size(); ++i) {
        // The third day's lines start at 22, after two days of eleven. One differing line is
        // enough, as the two may well agree on some of them.
        differs = differs || withoutSeconds(alone[i]) != withoutSeconds(kept[22 + i]);
    }
    EXPECT_TRUE(differs);
}

// The last argument of lesson is the warning to call when a write fails. With nullptr there is
// nobody to tell, so the failure comes back from next as its result.
TEST_F(RecordedSessionTest, WithoutAWarningTheFirstLineThatCantBeWrittenEndsTheSession) {
    Expected<std::unique_ptr<RecordedSession>> session =
        RecordedSession::lesson(env, path, addition(), nullptr);
    ASSERT_TRUE(session) << session.reason();
    RecordedSession& lesson = **session;
    // Three writes succeed and the next one fails. It is set before start, so the three answers
    // below also show that starting uses up none of them.
    files.writesLeft = 3;
    ASSERT_TRUE(lesson.start());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(answerRight(lesson)) << i;
    const Expected<SessionStep> refused = answerRight(lesson);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.reason(),
              std::string("the answer could not be recorded: ") + FakeRecordFiles::FULL);
    // The refusal has ended the session: it waits for nothing and has no problem on the board, so
    // a caller must check for null before reading it.
    EXPECT_EQ(lesson.waiting(), SessionStep::Waiting::Nothing);
    EXPECT_EQ(lesson.board(), nullptr);
    // Input after the end is no second error. It gives a step without events and leaves the record
    // at its three lines.
    const Expected<SessionStep> after = lesson.next(ChildInput::line("2"));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->events.empty());
    EXPECT_EQ(files.records.at(path).size(), 3U);
}

// With a warning to call, a failed write doesn't stop the lesson. The lines that couldn't be
// written are held back and tried again with a later answer, and finish reports those still left.
TEST_F(RecordedSessionTest, WithAWarningAFailedWriteIsToldOnceAndTheLinesCatchUpInOrder) {
    struct Case {
        int failing;           // answers given while writes fail
        bool mendedBeforeEnd;  // writes succeed again before the last answer
        std::string finished;  // what finish says
    };
    // One answer is written first, then the failing ones, then a last one. Without mending, the
    // last one fails too: 4 + 1 = 5 lines are missing, or 1 + 1 = 2. Mended, the last answer's
    // write brings the four before it along and nothing is missing.
    const Case cases[] = {
        {4, true, ""},
        {4, false, "5 lines could not be written"},
        {1, false, "2 lines could not be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.failing) + (c.mendedBeforeEnd ? " mended" : " failing"));
        // A new world for each case, since a case leaves its write limit and its lines behind.
        FakeRecordFiles world;
        std::vector<std::string> told;
        // The warning holds a reference to told, which is declared before the session and so
        // outlives it.
        Expected<std::unique_ptr<RecordedSession>> session =
            RecordedSession::lesson(Env{fakeClock, &world}, path, addition(),
                                    [&told](const std::string& reason) { told.push_back(reason); });
        ASSERT_TRUE(session) << session.reason();
        RecordedSession& lesson = **session;
        ASSERT_TRUE(lesson.start());
        ASSERT_TRUE(answerRight(lesson));
        // Zero refuses every write from here on; the -1 below lifts the limit again.
        world.writesLeft = 0;
        for (int i = 0; i < c.failing; ++i) {
            ASSERT_TRUE(answerRight(lesson)) << i;
            // The lesson poses its next problem as if the write had succeeded. The answers of a
            // case, six at most, also stay within the first round, or the session would wait for
            // Continue here.
            EXPECT_EQ(lesson.waiting(), SessionStep::Waiting::Answer);
        }
        if (c.mendedBeforeEnd) world.writesLeft = -1;
        ASSERT_TRUE(answerRight(lesson));
        // One message in all, even where five writes in a row had lines to bring.
        EXPECT_EQ(told, std::vector<std::string>{std::string(FakeRecordFiles::FULL) +
                                                 "; recording is behind"});
        // An empty reason means that finish had nothing left to report.
        EXPECT_EQ(lesson.finish().reason(), c.finished);
        const std::vector<std::string>& lines = world.records.at(path);
        // With mending the record has the first line, the 4 held back and the last, 4 + 2 = 6.
        // Without it only the line written before the failures is there.
        EXPECT_EQ(lines.size(), c.mendedBeforeEnd ? static_cast<std::size_t>(c.failing) + 2 : 1U);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Question numbers that run 1, 2, 3 without a gap show that the late lines came in
            // order, none lost and none twice.
            EXPECT_EQ(lineOf(lines[i]).question, static_cast<int>(i) + 1) << lines[i];
        }
    }
}

TEST_F(RecordedSessionTest, ARecordThatCantBeOpenedOrReadStartsNoSession) {
    using Make = Expected<std::unique_ptr<RecordedSession>> (*)(const Env&, const std::string&);
    // The makers are lambdas that capture nothing, so they convert to the plain function pointer
    // Make. Each fills in the settings its kind of session needs, and one loop can try them all.
    struct Case {
        const char* what;
        bool unopenable;
        bool unreadable;
        Make make;
    };
    const Case cases[] = {
        {"practice, unopenable", true, false,
         [](const Env& e, const std::string& p) {
             return RecordedSession::practice(e, p, multiplication(), nullptr);
         }},
        {"practice, unreadable", false, true,
         [](const Env& e, const std::string& p) {
             return RecordedSession::practice(e, p, multiplication(), nullptr);
         }},
        {"lesson, unopenable", true, false,
         [](const Env& e, const std::string& p) {
             return RecordedSession::lesson(e, p, addition(), nullptr);
         }},
        {"played, unopenable", true, false,
         [](const Env& e, const std::string& p) { return RecordedSession::played(e, p, nullptr); }},
    };
    for (const Case& c : cases) {
        FakeRecordFiles world;
        // The record exists and is empty, so the refusal can only come from the flag set below and
        // not from a missing file.
        world.records[path] = {};
        if (c.unopenable) world.unopenable.insert(path);
        if (c.unreadable) world.unreadable.insert(path);
        const Expected<std::unique_ptr<RecordedSession>> made =
            c.make(Env{fakeClock, &world}, path);
        EXPECT_FALSE(made) << c.what;
        // The reason of the files comes through as it is, without words of the session around it.
        EXPECT_EQ(made.reason(), FakeRecordFiles::REFUSED) << c.what;
    }
}

TEST_F(RecordedSessionTest, AReviewPosesTheMissedProblemsOfItsPlanAndRecordsTheirAnswers) {
    // A lesson on day 0 misses the first problem and skips it.
    Expected<std::unique_ptr<RecordedSession>> lesson =
        RecordedSession::lesson(env, path, addition(), nullptr);
    ASSERT_TRUE(lesson) << lesson.reason();
    ASSERT_TRUE((*lesson)->start());
    // Kept as text, because the board moves on to other problems while the missed one is needed
    // again in the review.
    const std::string missed = (*lesson)->board()->text();
    ASSERT_TRUE((*lesson)->next(ChildInput::line("0")));
    ASSERT_TRUE((*lesson)->next(ChildInput::of(ChildInput::Kind::Skip)));
    ASSERT_TRUE((*lesson)->next(ChildInput::of(ChildInput::Kind::Stop)));
    // Counted after the stop, so that the one line the review adds can be told from whatever the
    // lesson wrote.
    const std::size_t before = files.records.at(path).size();

    // Not due the same day; due the next, and posed first.
    const Expected<std::uint64_t> dueToday = dueCount(env, path);
    ASSERT_TRUE(dueToday) << dueToday.reason();
    EXPECT_EQ(*dueToday, 0U);
    fakeNow = noonOf(1);
    // Not const, because the plan is moved into the review below and must not be used after that.
    Expected<ReviewPlan> plan = reviewPlan(env, path);
    ASSERT_TRUE(plan) << plan.reason();
    ASSERT_EQ(plan->dueCount(), 1U);
    Expected<std::unique_ptr<RecordedSession>> review =
        RecordedSession::review(env, path, std::move(*plan), 1, 7, nullptr);
    ASSERT_TRUE(review) << review.reason();
    ASSERT_TRUE((*review)->start());
    ASSERT_NE((*review)->board(), nullptr);
    EXPECT_EQ((*review)->board()->text(), missed);
    ASSERT_TRUE(answerRight(**review));
    // The review writes to the end of the same record the plan was made from, so its answer counts
    // when the next plan is made.
    ASSERT_EQ(files.records.at(path).size(), before + 1);
    const RecordLine line = lineOf(files.records.at(path).back());
    EXPECT_EQ(line.problem.text(), missed);
    EXPECT_EQ(line.time, noonOf(1));
}

// A missing record is treated in two ways: as a count it is zero and no error, as a plan it is a
// failure with the system's reason. A caller who wants to know whether a record exists can't ask
// dueCount.
TEST_F(RecordedSessionTest, AMissingRecordHasNothingDueAndNoPlan) {
    const Expected<std::uint64_t> due = dueCount(env, "nobody.csv");
    ASSERT_TRUE(due) << due.reason();
    EXPECT_EQ(*due, 0U);
    const Expected<ReviewPlan> plan = reviewPlan(env, "nobody.csv");
    EXPECT_FALSE(plan);
    EXPECT_EQ(plan.reason(), "No such file or directory");
    // A record that exists but can't be read isn't taken for a missing one: here the count fails
    // as well. The empty entry below makes the file exist.
    files.unreadable.insert(path);
    files.records[path] = {};
    EXPECT_EQ(dueCount(env, path).reason(), FakeRecordFiles::REFUSED);
}

}  // namespace
