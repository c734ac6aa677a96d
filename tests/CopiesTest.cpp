// The copies that time a child's typing: the day's typing time, how a copy is judged, its
// line in the record, and every reader of a record timing facts net of the same typing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CivilDate.h"
#include "LessonRecorder.h"
#include "PracticeSession.h"
#include "PupilSummary.h"
#include "RecordHistory.h"
#include "RecordLine.h"
#include "ReportTally.h"
#include "TempDir.h"
#include "TypingTime.h"

namespace {

// Noon UTC on 2027-01-04 plus days, and its local day.
std::int64_t noonOf(int day) { return (daysFromCivil(2027, 1, 4) + day) * 86400 + 12 * 3600; }
// Records hold UTC seconds, but histories and sessions go by local day, so the tests convert here
// and hold in whatever time zone they run.
std::int64_t localDay(int day) { return LocalDays().dayOf(noonOf(day)); }

// The middle of the sorted copies counts, the lower one of an even number, and it is then cut to
// 60 tenths. {12, 30, 18} sorts to 12, 18, 30 and gives 18; {10, 20} gives 10; {70, 80, 90} has
// the median 80 and gives 60; no copies give 0.
TEST(CopiesTest, TheDaysTypingTimeIsTheMedianOfItsCopiesAtMostSixSeconds) {
    struct Case {
        std::vector<int> tenths;
        int typing;
    };
    const Case cases[] = {
        {{}, 0},         {{15}, 15},         {{12, 30, 18}, 18}, {{30, 12, 18}, 18},
        {{10, 20}, 10},  {{35, 35, 35}, 35}, {{70, 80, 90}, 60}, {{5, 90, 95}, 60},
        {{5, 8, 90}, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typingTenthsOf(c.tenths), c.typing) << c.tenths.size() << " copies";
    }
}

TEST(CopiesTest, ThreeNumbersOfTwoDigitsEachFromTheSeed) {
    std::set<std::vector<int>> drawn;
    for (unsigned int seed = 0; seed < 50; ++seed) {
        const std::vector<int> copies = copyNumbers(seed);
        ASSERT_EQ(copies.size(), static_cast<std::size_t>(COPIES_A_DAY)) << seed;
        // A set drops repeats, so equal sizes mean that the numbers of one day all differ.
        EXPECT_EQ(std::set<int>(copies.begin(), copies.end()).size(), copies.size()) << seed;
        for (const int number : copies) {
            EXPECT_GE(number, 10) << seed;
            EXPECT_LE(number, 99) << seed;
        }
        EXPECT_EQ(copyNumbers(seed), copies) << "a seed replays its copies";
        drawn.insert(copies);
    }
    // A few chance clashes among the fifty seeds are allowed. A draw that ignored its seed would
    // leave a single entry in the set and fail.
    EXPECT_GT(drawn.size(), 45U) << "seeds draw copies of their own";
}

// The number to copy is 47 in each case. Blanks around the text are dropped, but the digits must
// match as written, so "047" is wrong although its value is 47. The stop and skip values are
// looked for before the copy is called wrong, and blank input is a judgement of its own, because a
// session answers it differently.
TEST(CopiesTest, ACopyIsRightOnlyAsTheNumberItselfAndTheValuesWorkAsForAQuestion) {
    struct Case {
        ChildInput input;
        CopyJudgement judged;
    };
    const Case cases[] = {
        {ChildInput::line("47"), CopyJudgement::Right},
        {ChildInput::line("  47 "), CopyJudgement::Right},
        {ChildInput::line("48"), CopyJudgement::Wrong},
        {ChildInput::line("047"), CopyJudgement::Wrong},
        {ChildInput::line("4 7"), CopyJudgement::Wrong},
        {ChildInput::line("forty-seven"), CopyJudgement::Wrong},
        {ChildInput::line(""), CopyJudgement::Blank},
        {ChildInput::line("   "), CopyJudgement::Blank},
        {ChildInput::line("-1000000"), CopyJudgement::Stop},
        {ChildInput::line("-100000"), CopyJudgement::Skip},
        {ChildInput::whole(47), CopyJudgement::Right},
        {ChildInput::whole(74), CopyJudgement::Wrong},
        {ChildInput::whole(-1000000), CopyJudgement::Stop},
        {ChildInput::of(ChildInput::Kind::Skip), CopyJudgement::Skip},
        {ChildInput::of(ChildInput::Kind::Stop), CopyJudgement::Stop},
        {ChildInput::of(ChildInput::Kind::TooLong), CopyJudgement::Wrong},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(judgeCopy(47, c.input), c.judged) << "'" << c.input.text << "'";
    }
}

TEST(CopiesTest, ACopyLineIsALineOfTheRecordThatOnlyACopysReaderTakes) {
    // In order: the time, the copy's number in the day, the attempt, the number copied and the
    // tenths of a second taken. The 16 tenths are written as 1.6 in the last cell.
    const CopyLine copy{noonOf(0) + 3, 2, 1, 47, 16};
    const std::string text = formatCopyLine(copy);
    // The round and operation cells stay empty, and the copied number fills three cells that must
    // agree. The word copy stands where an answer has its outcome, which tells the two sorts of
    // line apart.
    EXPECT_EQ(text, "2027-01-04T12:00:03Z,,2,1,,,,,47,47,47,copy,1.6\n");
    CopyLine read;
    // The formatter ends its line with a newline while the parser takes a line without one, so the
    // last character is cut off.
    ASSERT_TRUE(parseCopyLine(text.substr(0, text.size() - 1), read));
    EXPECT_EQ(read.time, copy.time);
    EXPECT_EQ(read.number, 2);
    EXPECT_EQ(read.attempt, 1);
    EXPECT_EQ(read.copied, 47);
    EXPECT_EQ(read.tenths, 16);
    // A reader of answers alone skips it, as an older tutor does.
    RecordLine line;
    EXPECT_FALSE(parseRecordLine(text.substr(0, text.size() - 1), line));

    // Each text departs from the accepted line above in one respect, so a text that is wrongly
    // accepted points to the rule that was lost.
    for (const char* bad : {
             "2027-01-04T12:00:03Z,,2,1,,,,,47,47,48,copy,1.6",          // another number given
             "2027-01-04T12:00:03Z,,2,1,,,,,9,9,9,copy,1.6",             // one digit
             "2027-01-04T12:00:03Z,,2,1,,,,,100,100,100,copy,1.6",       // three
             "2027-01-04T12:00:03Z,,4,1,,,,,47,47,47,copy,1.6",          // past the day's copies
             "2027-01-04T12:00:03Z,,0,1,,,,,47,47,47,copy,1.6",          // no copy 0
             "2027-01-04T12:00:03Z,1,2,1,,,,,47,47,47,copy,1.6",         // a round
             "2027-01-04T12:00:03Z,,2,1,addition,,,,47,47,47,copy,1.6",  // an operation
             "2027-01-04T12:00:03Z,,2,1,,,,,47,47,47,copy,1.6,",         // a cell more
             "2027-01-04T12:00:03Z,,2,1,,,,,47,47,47,right,1.6",         // no copy
             "2027-01-04T12:00:03Z,,2,1,,,,,47,47,47,copy,16",           // no tenths
             "2027-02-30T12:00:03Z,,2,1,,,,,47,47,47,copy,1.6",          // no such day
         }) {
        EXPECT_FALSE(parseCopyLine(bad, read)) << bad;
    }
}

// A record: copies of dayOne's first session, answers, then lines of other days.
std::string recordText(const std::vector<std::string>& lines) {
    // The newlines are added here, so the lines passed in must come without one, as copyAt and
    // answerAt return them.
    std::string text = std::string(RECORD_HEADER) + "\n";
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string copyAt(int day, int second, int number, int tenths) {
    // The copied number is made from the copy's own number, so copy 3 shows 23. That keeps it at
    // two digits, without which the line would not read back.
    const std::string line = formatCopyLine({noonOf(day) + second, number, 1, 20 + number, tenths});
    return line.substr(0, line.size() - 1);
}

// 7 X 8 answered right in tenths, at noon of day plus second.
std::string answerAt(int day, int second, int tenths) {
    RecordLine line;
    line.time = noonOf(day) + second;
    line.round = 1;
    line.question = 1;
    line.attempt = 1;
    line.level = 1;
    line.problem.kind = &kindOf(NumberKind::Whole);
    line.problem.operation = MULTIPLICATION;
    line.problem.operands = {Number::whole(7), Number::whole(8)};
    // The answer is worked out from the kind, operation and operands, so this call has to come
    // after all three are set.
    line.problem.settle();
    line.given = "56";
    line.tenths = tenths;
    const std::string text = formatRecordLine(line);
    return text.substr(0, text.size() - 1);
}

// One reader goes through the lines in order and keeps the current run of copies between calls.
// What an answer carries therefore depends on the lines before it, and moving a line in the table
// changes the expected values.
TEST(CopiesTest, EachAnswerCarriesTheTypingOfTheLastRunOfCopiesOfItsDay) {
    const std::vector<std::string> lines = {
        answerAt(0, 0, 40),  // before the day's copies: none
        copyAt(0, 10, 1, 30),
        copyAt(0, 20, 2, 50),
        copyAt(0, 30, 3, 40),
        answerAt(0, 40, 40),  // the median: 4.0 s
        copyAt(0, 50, 1, 12),
        copyAt(0, 60, 2, 10),  // a new run: 1.0 s
        answerAt(0, 70, 40),   //
        answerAt(1, 0, 40),    // another day, without copies
        copyAt(2, 0, 1, 25),
        copyAt(2, 5, 3, 15),                              // the second copy skipped
        answerAt(2, 10, 40),                              //
        "2027-01-06T12:00:20Z,,2,1,,,,,47,47,47,copy,x",  // a copy line that does not read
        answerAt(2, 30, 40),
    };
    // One entry for each answer. The copies 30, 50, 40 give 40. The next copies start a new run,
    // so 12 and 10 give 10, where all five together would have given 30. The day without copies
    // gives 0 again. With the second copy skipped, 25 and 15 give 15, and the last answer keeps
    // that because an unreadable copy line leaves the run as it was.
    const std::vector<int> typing = {0, 40, 10, 0, 15, 15};
    RecordLineReader reader;
    RecordLine line;
    std::vector<int> got;
    int unread = 0;
    for (const std::string& text : lines) {
        switch (reader.read(text, line)) {
            case RecordLineReader::Read::Answer:
                // The reader has already put the typing time of the current run into the line, so
                // it is taken straight from there.
                got.push_back(line.typingTenths);
                break;
            case RecordLineReader::Read::Copy:
                break;
            case RecordLineReader::Read::Unread:
                ++unread;
                break;
        }
    }
    EXPECT_EQ(got, typing);
    // Just the copy line with x for its time fails to read; good copy lines have a result of their
    // own and must not be counted here.
    EXPECT_EQ(unread, 1);
}

// 7 X 8 right in 5.0 s on two days, each after copies of 3.5 s: fast net of typing.
std::vector<std::string> typistLines(bool withCopies) {
    // With copies the median is 35 tenths, so an answer of 50 tenths counts as 15. Without them
    // the whole 50 counts.
    std::vector<std::string> lines;
    for (int day = 0; day < 2; ++day) {
        if (withCopies) {
            for (int number = 1; number <= COPIES_A_DAY; ++number) {
                lines.push_back(copyAt(day, number, number, 35));
            }
        }
        // Second 10 puts the answer after the copies at seconds 1 to 3; an answer standing before
        // them would carry no typing time.
        lines.push_back(answerAt(day, 10, 50));
    }
    return lines;
}

// The same file goes through the report's tally, the practice history with a session on it, and
// the pupil summary. All three must count the same fluent facts, or a child would be shown one
// result and the class table another.
TEST(CopiesTest, TheReportPracticeAndTheServersViewsJudgeEachAnswerWithTheSameTyping) {
    TempDir dir;
    const Fact fact{MULTIPLICATION, 7, 8};
    struct Case {
        const char* what;
        bool copies;
        int fluentSeconds;
        int fluent;  // facts fluent, for every reader
    };
    // The net time is 15 tenths with copies and 50 without. So 15 is within 30, 50 is not, 50 is
    // just within 50 since the limit itself still counts as fluent, and 15 is past 10.
    const Case cases[] = {
        {"a slow typist, timed net of the copies", true, 3, 1},
        {"the same answers without copies: judged as ever", false, 3, 0},
        {"without copies, a longer fluent time", false, 5, 1},
        {"with copies, a fluent time shorter than the net time", true, 1, 0},
    };
    for (const Case& c : cases) {
        // Cases with the same copies flag share a file name, and each writes the file afresh, so
        // the count of two lines holds for every case.
        const std::string path = dir.file(std::string(c.copies ? "with" : "without") + ".csv");
        writeFile(path, recordText(typistLines(c.copies)));

        const Expected<ReportTally> tally = tallyRecord(path, c.fluentSeconds);
        ASSERT_TRUE(tally) << tally.reason();
        // This must stop the test on failure, because the next line reads the first fact.
        ASSERT_EQ(tally->facts.size(), 1U) << c.what;
        EXPECT_EQ(tally->facts[0].fluent, c.fluent) << c.what << ": the report";
        EXPECT_EQ(tally->linesSkipped, 0U) << c.what;
        EXPECT_EQ(tally->lines, 2U) << c.what << ": copies are no answers";

        const Expected<PracticeHistory> history = readPracticeHistory(path, c.fluentSeconds);
        ASSERT_TRUE(history) << history.reason();
        EXPECT_EQ(history->facts().fluentCount(MULTIPLICATION), c.fluent) << c.what;
        EXPECT_EQ(history->facts().isFluent(fact), c.fluent == 1) << c.what;
        // The session is given a copy, so the history read from the file stays as it was.
        PracticeHistory copy = *history;
        PracticeSettings settings;
        settings.type = MULTIPLICATION;
        // Day 2 follows the two days practised, so both answers are in the past for the session
        // and for the summary below.
        PracticeSession session(copy, settings, localDay(2));
        EXPECT_EQ(session.openingEvent().fluent, c.fluent) << c.what << ": practice";

        const Expected<PupilSummary> summary = summarisePupil(path, localDay(2), c.fluentSeconds);
        ASSERT_TRUE(summary) << summary.reason();
        // The summary keeps its fluent counts by operation, each at the operation's number less
        // one.
        EXPECT_EQ(summary->fluent[MULTIPLICATION - 1], c.fluent) << c.what << ": the class table";
    }
}

// A record held in memory, its lines as the recorder appends them.
class MemorySink : public RecordSink {
  public:
    std::vector<std::string> lines;
    // The clock that now() hands to the recorder. Moving it by a day puts the next answer on
    // another day without any waiting.
    std::int64_t time = noonOf(0);
    Status append(const RecordLine& line) override {
        // The formatted text is kept, newline included, so a test can parse what a file would have
        // held.
        lines.push_back(formatRecordLine(line));
        return Done{};
    }
    Status append(const CopyLine& line) override {
        lines.push_back(formatCopyLine(line));
        return Done{};
    }
    Status flush() override { return Done{}; }
    std::size_t unwritten() const override { return 0; }
    std::int64_t now() const override { return time; }
};

JudgedAnswer rightSevenEights() {
    Problem problem;
    problem.kind = &kindOf(NumberKind::Whole);
    problem.operation = MULTIPLICATION;
    problem.operands = {Number::whole(7), Number::whole(8)};
    // Has to run before the return, which passes the problem's own answer on as part of the judged
    // answer.
    problem.settle();
    return {1, 1, 1, problem, 1, 0, problem.answer, AnswerOutcome::Right, ""};
}

TEST(CopiesTest, TheRecorderWritesCopiesAndGivesTheDaysTypingToItsAnswers) {
    MemorySink sink;
    LessonRecorder recorder(sink, nullptr);
    std::vector<int> heard;
    recorder.setListener([&heard](const RecordLine& line) { heard.push_back(line.typingTenths); });
    // The record's typing of today, before any copy of this session; another day has none.
    recorder.setTyping(LocalDays().dayOf(sink.time), 27);
    recorder.answerJudged(rightSevenEights());
    // The 27 tenths were set for the day before, so the answer on this day must be heard with 0.
    sink.time = noonOf(1);
    recorder.answerJudged(rightSevenEights());
    // Copies of the session: a run of its own, timed as answers are.
    recorder.problemShown();
    recorder.copied({1, 2, 47});
    recorder.answerJudged(rightSevenEights());
    // Three answers and one copy, the copy third. The check stops the test before the lines are
    // indexed.
    ASSERT_EQ(sink.lines.size(), 4U);
    CopyLine copy;
    EXPECT_TRUE(parseCopyLine(sink.lines[2].substr(0, sink.lines[2].size() - 1), copy))
        << sink.lines[2];
    EXPECT_EQ(copy.number, 1);
    EXPECT_EQ(copy.attempt, 2);
    EXPECT_EQ(copy.copied, 47);
    EXPECT_EQ(heard.size(), 3U) << "copies are told to no listener of answers";
    EXPECT_EQ(heard[0], 27);
    EXPECT_EQ(heard[1], 0);
    // The time of the copy comes from running the code and cannot be written down beforehand, so
    // the expected typing is worked out from the line that was recorded.
    EXPECT_EQ(heard[2], typingTenthsOf({copy.tenths}));
}

// Answers copies and questions as a front end would, noting the copies told.
class CopyWatcher : public LessonObserver {
  public:
    std::vector<JudgedCopy> copies;
    void problemShown() override {}
    void answerJudged(const JudgedAnswer&) override {}
    void copied(const JudgedCopy& copy) override { copies.push_back(copy); }
};

// The result refers into step, so it must be used before step is assigned again or, for a
// temporary, within the same expression. The step must hold at least one event.
const SessionEvent& lastOf(const SessionStep& step) { return step.events.back(); }

TEST(CopiesTest, TheDaysFirstSessionOpensWithCopiesThatAreNoQuestions) {
    PracticeHistory history;
    CopyWatcher watcher;
    PracticeSettings settings;
    settings.type = MULTIPLICATION;
    settings.seed = 9;
    settings.copies = true;
    // The session draws its copies from the same seed, so the test knows what will be shown.
    const std::vector<int> numbers = copyNumbers(settings.seed);
    PracticeSession session(history, settings, localDay(0), &watcher);
    SessionStep step = session.start();
    ASSERT_EQ(step.events.size(), 1U);
    EXPECT_EQ(lastOf(step).type, SessionEvent::Type::Copy);
    EXPECT_EQ(lastOf(step).number, 1);
    EXPECT_EQ(lastOf(step).copy, numbers[0]);
    EXPECT_TRUE(session.copying());

    // Wrong, then blank: the copy again, then the prompt alone.
    step = session.next(ChildInput::line(std::to_string(numbers[0] + 1)));
    EXPECT_EQ(lastOf(step).type, SessionEvent::Type::Copy);
    EXPECT_EQ(lastOf(step).attempt, 2);
    step = session.next(ChildInput::line(""));
    // A blank line costs no attempt: the right answer that follows is still reported as attempt 2.
    EXPECT_EQ(lastOf(step).type, SessionEvent::Type::Prompt);
    EXPECT_EQ(step.waiting, SessionStep::Waiting::Answer);
    // Right at the second attempt; the second skipped; the third right at once.
    step = session.next(ChildInput::line(std::to_string(numbers[0])));
    EXPECT_EQ(lastOf(step).number, 2);
    step = session.next(ChildInput::of(ChildInput::Kind::Skip));
    EXPECT_EQ(lastOf(step).number, 3);
    EXPECT_EQ(lastOf(step).copy, numbers[2]);
    step = session.next(ChildInput::line(std::to_string(numbers[2])));
    // The last right copy leads straight on, so one step holds both the start of the round and its
    // first question.
    ASSERT_EQ(step.events.size(), 2U);
    EXPECT_EQ(step.events[0].type, SessionEvent::Type::Round);
    EXPECT_EQ(step.events[1].type, SessionEvent::Type::Question);
    EXPECT_EQ(step.events[1].number, 1) << "no copy counts toward the round";
    EXPECT_FALSE(session.copying());
    // Only right copies reach the observer. The wrong and blank inputs and the skipped second copy
    // are not told, which leaves numbers 1 and 3.
    ASSERT_EQ(watcher.copies.size(), 2U);
    EXPECT_EQ(watcher.copies[0].number, 1);
    EXPECT_EQ(watcher.copies[0].attempt, 2);
    EXPECT_EQ(watcher.copies[1].number, 3);
    EXPECT_EQ(watcher.copies[1].copied, numbers[2]);

    // A stop at a copy ends the session.
    PracticeSession stopped(history, settings, localDay(0));
    stopped.start();
    EXPECT_EQ(lastOf(stopped.next(ChildInput::line("-1000000"))).type, SessionEvent::Type::End);

    // Once the day has a line in the record, its sessions open with the round; so does a
    // preview.
    RecordLine line;
    ASSERT_TRUE(parseRecordLine(answerAt(0, 0, 20), line));
    history.add(line, localDay(0));
    PracticeSession later(history, settings, localDay(0));
    EXPECT_EQ(later.start().events.front().type, SessionEvent::Type::Round);
    // The line added above belongs to day 0, so on day 1 the same history has nothing for the day
    // and the copies are asked again.
    PracticeSession tomorrow(history, settings, localDay(1));
    EXPECT_EQ(tomorrow.start().events.front().type, SessionEvent::Type::Copy);
    PracticeSession previewed(history, settings, localDay(1));
    EXPECT_EQ(previewed.preview(5).size(), 5U);
}

}  // namespace
