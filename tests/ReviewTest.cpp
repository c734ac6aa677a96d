// Review of a practice record: which problems are due, in which order, and the real
// tutor posing them and recording the outcomes.
#include <gtest/gtest.h>

#include <ctime>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CivilDate.h"
#include "NumberKinds.h"
#include "PracticeRecord.h"
#include "ReviewPlan.h"
#include "RunUxa.h"
#include "TempDir.h"
#include "WholeProblems.h"

namespace {

// A day is taken as 86400 seconds, though a local day may be an hour longer or shorter when the
// clocks change. Counted back from noon, an hour either way stays on the same date.
constexpr std::int64_t DAY = 86400;

// One answer of a made-up record. Only what decides whether a problem is due varies from entry to
// entry; recordOf fills in the other cells.
struct Recorded {
    std::int64_t daysAgo;
    std::int64_t secondsLater;  // keeps the answers of one day in order
    const char* operation;
    int level;
    const char* problem;
    const char* answer;
    const char* given;  // equal to answer for right, "" for a skip
    int attempt;
};

// A record of the answers, each dated that many days before now.
std::string recordOf(const std::vector<Recorded>& answers, std::int64_t now) {
    // The lines go through the program's own formatter, so they follow the format it reads. An
    // entry 5 days ago and 10 seconds later is dated now - 432000 + 10.
    std::string text = std::string(RECORD_HEADER) + "\n";
    for (const Recorded& a : answers) {
        RecordLine line;
        line.time = now - a.daysAgo * DAY + a.secondsLater;
        // Round and question are the same in every line, so what a test expects has to follow from
        // the problem, its day, attempt and result.
        line.round = 1;
        line.question = 1;
        line.attempt = a.attempt;
        EXPECT_TRUE(readRecordProblem(a.problem, operationNamed(a.operation), line.problem))
            << a.problem;
        // Checks the table itself: a mistyped answer would otherwise turn a right answer into a
        // wrong one without notice.
        EXPECT_EQ(line.problem.answerText(), a.answer) << a.problem;
        line.level = a.level;
        line.hints = 0;
        line.given = a.given;
        // A skip must be asked for first: an empty answer is also unequal to the right one and
        // would else be taken for wrong.
        line.result = std::string(a.given).empty()       ? AnswerOutcome::Skip
                      : std::string(a.given) == a.answer ? AnswerOutcome::Right
                                                         : AnswerOutcome::Wrong;
        line.tenths = 31;
        text += formatRecordLine(line);
    }
    return text;
}

// Noon today, so that a few seconds later stays on the same local day.
std::int64_t noonToday() {
    // Takes today's date in the local zone, sets the time to noon and lets mktime turn it back
    // into seconds. The due rules go by local days, so noon in UTC wouldn't do in every zone.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    return std::mktime(&local);
}

// Worked out once when the program starts, so the tests that use it agree on what today is even if
// midnight passes while they run.
const std::int64_t NOON = noonToday();

// Missed on several days; the comment says why each is, or is not, due.
const std::vector<Recorded> HISTORY = {
    {5, 0, "division", 12, "100 / 3 / 2", "16 4", "16 3", 1},  // due, missed once, oldest
    {5, 10, "addition", 4, "9 + 9", "18", "17", 1},            // due: one later day only
    {4, 0, "addition", 4, "9 + 9", "18", "18", 1},
    {4, 5, "addition", 4, "9 + 9", "18", "18", 1},
    {5, 20, "multiplication", 3, "6 X 7", "42", "41", 1},  // learnt: right on two days
    {4, 0, "multiplication", 3, "6 X 7", "42", "42", 1},
    {3, 0, "multiplication", 3, "6 X 7", "42", "42", 1},
    {4, 0, "subtraction", 2, "20 - 3 - 4", "13", "12", 1},  // due, missed once
    {3, 0, "addition", 5, "47 + 38", "85", "84", 1},        // due, missed twice
    {3, 5, "addition", 5, "47 + 38", "85", "86", 2},
    {3, 10, "addition", 5, "47 + 38", "85", "85", 3},  // a repeat: not at once
    {2, 0, "addition", 5, "47 + 38", "85", "85", 1},
    {3, 20, "addition", 1, "8 + 8", "16", "15", 1},  // due: right the same day,
    {3, 30, "addition", 1, "8 + 8", "16", "16", 1},  // then on one later day
    {2, 10, "addition", 1, "8 + 8", "16", "16", 1},
    {2, 20, "addition", 1, "2 + 3", "5", "", 1},    // skipped, never missed
    {0, 0, "addition", 1, "5 + 5", "10", "11", 1},  // missed today: due tomorrow
};

}  // namespace

TEST(ReviewTest, DueProblemsMostOftenMissedFirstThenTheOldest) {
    TempDir dir;
    const std::string path = dir.file("record.csv");
    // The torn line at the end can't be parsed. It must be passed over and counted as skipped
    // without spoiling the plan.
    writeFile(path, recordOf(HISTORY, NOON) + "torn,line\n");
    Expected<ReviewPlan> plan = planReview(path, LocalDays().dayOf(NOON));
    ASSERT_TRUE(plan) << plan.reason();
    struct Due {
        int operation;
        int level;
        std::vector<int> operands;
    };
    // 47 + 38 was missed twice, at attempts 1 and 2, and comes first. The others were missed once
    // and go by the time of the miss: 5 days ago, 5 days ago and 10 seconds later, 4 days ago, 3
    // days ago. 6 X 7 is learnt, 2 + 3 was only skipped, and 5 + 5 has to wait until tomorrow.
    const std::vector<Due> expected = {
        {1, 5, {47, 38}}, {4, 12, {100, 3, 2}}, {1, 4, {9, 9}}, {2, 2, {20, 3, 4}}, {1, 1, {8, 8}},
    };
    EXPECT_EQ(plan->dueCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // take hands out the next problem and removes it, so left goes down from 5 to 1 in this
        // loop.
        EXPECT_EQ(plan->left(), expected.size() - i);
        const std::optional<PosedProblem> due = plan->take();
        ASSERT_TRUE(due) << i;
        EXPECT_EQ(due->problem.operation, expected[i].operation) << i;
        EXPECT_EQ(due->level, expected[i].level) << i;
        EXPECT_EQ(due->problem.wholeOperands(), expected[i].operands) << i;
    }
    EXPECT_EQ(plan->left(), 0u);
    // Taking from an emptied plan gives no problem and is no error; callers can loop until that
    // happens.
    EXPECT_FALSE(plan->take());
    EXPECT_EQ(plan->skipped(), 1u);
    // Although 5 + 5 falls due tomorrow, no next day is told: it is given only for a plan that had
    // nothing due on its own day.
    EXPECT_FALSE(plan->nextDue());
}

TEST(ReviewTest, NothingDueSaysWhenTheNextFallsDue) {
    TempDir dir;
    const std::int64_t today = LocalDays().dayOf(NOON);
    struct Case {
        std::vector<Recorded> answers;
        std::string text;
    };
    // An empty record and one whose missed problem is learnt read the same. Only the last case has
    // a problem waiting: 5 + 5, missed today, which falls due tomorrow.
    const Case cases[] = {
        {{}, "Nothing to review: no missed problem is waiting.\n"},
        {{HISTORY[4], HISTORY[5], HISTORY[6]},
         "Nothing to review: no missed problem is waiting.\n"},
        {{HISTORY[4], HISTORY[5], HISTORY[6], HISTORY.back()},
         "Nothing to review today; the next problem falls due on " + formatDate(today + 1) + ".\n"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("record.csv");
        // Replaces the record of the case before, so that each plan sees its own answers only.
        writeFile(path, recordOf(c.answers, NOON));
        const Expected<ReviewPlan> plan = planReview(path, today);
        ASSERT_TRUE(plan) << plan.reason();
        EXPECT_EQ(plan->dueCount(), 0u) << c.text;
        EXPECT_EQ(nothingDueText(*plan), c.text);
    }
    writeFile(dir.file("notes.txt"), "not a record\n");
    const Expected<ReviewPlan> refused = planReview(dir.file("notes.txt"), today);
    EXPECT_FALSE(refused);
    // The reason has no file name in it; the program's error message puts the name in front.
    EXPECT_EQ(refused.reason(), "not a practice record");
}

TEST(ReviewTest, TheTutorPosesTheDueProblemsAndRecordsTheOutcomes) {
    TempDir dir;
    const std::string path = dir.file("record.csv");
    // Dated from now: the record's days are counted back from the moment of the review.
    const std::int64_t now = std::time(nullptr);
    // A minute back, so that the newest entry lies in the past when the program starts.
    writeFile(path, recordOf(HISTORY, now - 60));
    // The record is only added to, so everything from this size on was written by the review.
    const std::size_t before = readFile(path).size();
    // Right, right, wrong then right, skip, right: the review is over with the round.
    ScratchFile answers("85\n16 4\n17\n18\n-100000\n16\n");
    const UxaResult run = runUxa({"--review=" + path, "--hints=none", "--seed=1"}, answers.path);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const char* order[] = {"Review of problems you missed: 5 are due.\n",
                           "# What is 47 + 38? : ",
                           "# What is 100 / 3 / 2? : ",
                           "# What is 9 + 9? : ",
                           "# What is 20 - 3 - 4? : ",
                           "# What is 8 + 8? : "};
    std::size_t at = 0;
    for (const char* question : order) {
        // Searching on from the last find makes this a check of the order too, not just of each
        // text being there.
        at = run.out.find(question, at);
        ASSERT_NE(at, std::string::npos) << question << "\n" << run.out;
    }
    EXPECT_EQ(run.out.find("Please enter the Difficulty Level: "), std::string::npos);
    EXPECT_EQ(run.out.find("or 0 for no hints: "), std::string::npos);
    // The third wrong at first, the fourth skipped: three right at the first attempt.
    const std::string ending =
        "Your results for this review round are: \n\n"
        "3 of 5 problems right at the first attempt.\n"
        "No problems are still due: the review is over.\n\n";
    ASSERT_GE(run.out.size(), ending.size());
    EXPECT_EQ(run.out.substr(run.out.size() - ending.size()), ending) << run.out;
    // The word must be missing from the whole output, since a review neither asks for a level nor
    // advises one.
    EXPECT_EQ(run.out.find("level"), std::string::npos);

    const std::string added = readFile(path).substr(before);
    RecordLine line;
    std::vector<std::string> results;
    std::size_t start = 0;
    // Goes through the added text from line end to line end. Text after the last line end would
    // not be looked at, so a line must be complete to count.
    for (std::size_t end; (end = added.find('\n', start)) != std::string::npos; start = end + 1) {
        ASSERT_TRUE(parseRecordLine(std::string_view(added).substr(start, end - start), line))
            << added;
        // Puts into one string what the record must keep for a later review: the problem, its
        // operation, number of terms and level, and the outcome. "9 + 9 addition 2 4 wrong" is two
        // terms at level 4.
        results.push_back(line.problem.recordText() + " " +
                          std::string(operationName(line.problem.operation)) + " " +
                          std::to_string(line.problem.terms()) + " " + std::to_string(line.level) +
                          " " + std::string(outcomeName(line.result)));
    }
    // Each problem keeps the level it was first recorded with. 9 + 9 has two lines, as a wrong
    // answer and its repeat are recorded one by one, and the skip has a line as well.
    const std::vector<std::string> expected = {
        "47 + 38 addition 2 5 right", "100 / 3 / 2 division 3 12 right", "9 + 9 addition 2 4 wrong",
        "9 + 9 addition 2 4 right",   "20 - 3 - 4 subtraction 3 2 skip", "8 + 8 addition 2 1 right",
    };
    EXPECT_EQ(results, expected);
}

TEST(ReviewTest, RefusalsBeforeAnyDialogue) {
    TempDir dir;
    writeFile(dir.file("notes.txt"), "not a record\n");
    writeFile(dir.file("record.csv"), recordOf(HISTORY, std::time(nullptr)));
    // There is no input at all; a refusal must come without the program waiting for any.
    ScratchFile none("");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Three refusals with the same status: a file that is no record, a file that doesn't exist,
    // and an option that a review has no use for. In the last the record itself is good, so only
    // the option can be the cause.
    const Case cases[] = {
        {{"--review=" + dir.file("notes.txt")},
         2,
         "uxa: " + dir.file("notes.txt") + ": not a practice record\n"},
        {{"--review=" + dir.file("none.csv")},
         2,
         "uxa: " + dir.file("none.csv") + ": No such file or directory\n"},
        {{"--review=" + dir.file("record.csv"), "--level=3"},
         2,
         "uxa: option '--level' cannot be used with '--review': each problem brings its own "
         "settings and record\nTry 'uxa --help' for more information.\n"},
    };
    for (const Case& c : cases) {
        const UxaResult run = runUxa(c.args, none.path);
        EXPECT_EQ(run.status, c.status) << c.args[0];
        // The dialogue goes to standard output, so empty output shows that the refusal came before
        // its first line.
        EXPECT_EQ(run.out, "") << c.args[0];
        EXPECT_EQ(run.err, c.err) << c.args[0];
    }
}

TEST(ReviewTest, RightTodayWaitsForALaterDay) {
    TempDir dir;
    const std::string path = dir.file("record.csv");
    const std::int64_t today = LocalDays().dayOf(NOON);
    // One record can be planned for different days: the answers stay dated from NOON while on
    // moves the day asked about. The first two cases share their answers and differ in that alone.
    struct Case {
        std::vector<Recorded> answers;
        std::int64_t on;                   // the day planned for, from today
        std::uint64_t due;                 // problems due that day
        std::optional<std::int64_t> next;  // from today, when none is due
    };
    // A missed problem is learnt once it was right at the first attempt on two days after the
    // miss. One such day makes it wait for the next; a second right answer on the same day adds
    // nothing, and one at attempt 2 doesn't count, so that the problem stays due today.
    const Case cases[] = {
        // Missed yesterday, right today: due from tomorrow, until right on a second day.
        {{{1, 0, "addition", 1, "8 + 8", "16", "15", 1},
          {0, 0, "addition", 1, "8 + 8", "16", "16", 1}},
         0,
         0,
         1},
        {{{1, 0, "addition", 1, "8 + 8", "16", "15", 1},
          {0, 0, "addition", 1, "8 + 8", "16", "16", 1}},
         1,
         1,
         std::nullopt},
        // Right twice today counts as one day.
        {{{1, 0, "addition", 1, "8 + 8", "16", "15", 1},
          {0, 0, "addition", 1, "8 + 8", "16", "16", 1},
          {0, 5, "addition", 1, "8 + 8", "16", "16", 1}},
         1,
         1,
         std::nullopt},
        // Right yesterday and today: learnt.
        {{{2, 0, "addition", 1, "8 + 8", "16", "15", 1},
          {1, 0, "addition", 1, "8 + 8", "16", "16", 1},
          {0, 0, "addition", 1, "8 + 8", "16", "16", 1}},
         0,
         0,
         std::nullopt},
        // Right today at the second attempt only: still due today.
        {{{1, 0, "addition", 1, "8 + 8", "16", "15", 1},
          {0, 0, "addition", 1, "8 + 8", "16", "16", 2}},
         0,
         1,
         std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        writeFile(path, recordOf(c.answers, NOON));
        const Expected<ReviewPlan> plan = planReview(path, today + c.on);
        ASSERT_TRUE(plan) << plan.reason();
        EXPECT_EQ(plan->dueCount(), c.due) << "case " << i;
        // The expected day is worked out only if the case has one, as an empty optional must not
        // be read. An empty one has to match an empty nextDue.
        EXPECT_EQ(plan->nextDue(), c.next ? std::optional(today + *c.next) : std::nullopt)
            << "case " << i;
    }
}

// Three runs on one record, each planning from what the runs before have added. The record is all
// that links them, so an outcome that wasn't written would bring its problem back.
TEST(ReviewTest, ASecondReviewTheSameDayPosesOnlyWhatIsStillDue) {
    TempDir dir;
    const std::string path = dir.file("record.csv");
    const std::int64_t now = std::time(nullptr);
    writeFile(path, recordOf(HISTORY, now - 60));
    // As the first review above: right, right, wrong then right, skip, right.
    ScratchFile first("85\n16 4\n17\n18\n-100000\n16\n");
    const UxaResult one = runUxa({"--review=" + path, "--hints=none", "--seed=1"}, first.path);
    // An ASSERT, because the runs below mean nothing unless the first review went through and
    // recorded its answers.
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_NE(one.out.find("No problems are still due: the review is over.\n"), std::string::npos)
        << one.out;

    // Only the skipped problem is due again today; answered right, it waits as well.
    ScratchFile second("13\n");
    const UxaResult two = runUxa({"--review=" + path, "--hints=none", "--seed=1"}, second.path);
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_NE(two.out.find("Review of problems you missed: 1 is due"), std::string::npos)
        << two.out;
    EXPECT_NE(two.out.find("# What is 20 - 3 - 4? : "), std::string::npos) << two.out;
    for (const char* answered : {"47 + 38", "100 / 3 / 2", "9 + 9", "8 + 8"}) {
        EXPECT_EQ(two.out.find(std::string("What is ") + answered), std::string::npos)
            << answered << "\n"
            << two.out;
    }

    // The same input is given again, but no question may be asked this time.
    const UxaResult three = runUxa({"--review=" + path, "--hints=none", "--seed=1"}, second.path);
    EXPECT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(three.out.find("What is"), std::string::npos) << three.out;
    // Not the message for an empty plan without prospects: problems answered or missed today are
    // still waiting for a later day, and the text gives the first such day.
    EXPECT_NE(three.out.find("Nothing to review today; the next problem falls due on "),
              std::string::npos)
        << three.out;
}

// ReviewMisses can keep its count up to date as lines are added or work out a whole plan from
// them. Both must agree after every single line, not only at the end.
TEST(ReviewTest, ACountOfDueProblemsKeptLineByLineIsThePlansOnTheDayAsked) {
    // The history's lines, then what the tests of right answers add, one by one.
    std::vector<Recorded> answers = HISTORY;
    // These move problems of the history between states: 8 + 8 is missed once more and then right,
    // 100 / 3 / 2 is right for the first time, 20 - 3 - 4 is right only at attempt 2, and 5 + 5 is
    // right on the very day it was missed.
    const std::vector<Recorded> more = {
        {1, 0, "addition", 1, "8 + 8", "16", "15", 1},
        {0, 40, "addition", 1, "8 + 8", "16", "16", 1},
        {0, 50, "division", 12, "100 / 3 / 2", "16 4", "16 4", 1},
        {0, 60, "subtraction", 2, "20 - 3 - 4", "13", "13", 2},
        {0, 70, "addition", 1, "5 + 5", "10", "10", 1},
    };
    // The lines of the whole record are not in order of time, since the history goes problem by
    // problem; only the lines of one problem are. The count has to hold for that too.
    answers.insert(answers.end(), more.begin(), more.end());
    std::istringstream text(recordOf(answers, NOON));
    std::vector<RecordLine> lines;
    for (std::string got; std::getline(text, got);) {
        RecordLine line;
        // The header is no answer and fails to parse, so it drops out here.
        if (parseRecordLine(got, line)) lines.push_back(line);
    }
    // Makes sure that nothing but the header was dropped, so that each answer takes part in the
    // comparison.
    ASSERT_EQ(lines.size(), answers.size());
    const std::int64_t today = LocalDays().dayOf(NOON);
    // The days asked reach from four days back, when many of the lines are still to come, to nine
    // days ahead, when nothing has to wait any more.
    for (const std::int64_t asked : {today - 4, today - 1, today, today + 1, today + 9}) {
        // A new count for each day asked, because it is kept for one day and must start before the
        // first line is added.
        ReviewMisses misses;
        LocalDays days;
        EXPECT_EQ(misses.dueCount(asked), 0u);  // counted now: every line after keeps it
        for (std::size_t i = 0; i < lines.size(); ++i) {
            misses.add(lines[i], days.dayOf(lines[i].time));
            // The left side is the count carried along from line to line, the right side is worked
            // out anew from all lines so far. The message names the day and the line after which
            // they part.
            EXPECT_EQ(misses.dueCount(asked), misses.plan(asked, 0).dueCount())
                << "day " << asked - today << " from today, after line " << i + 1;
        }
    }
}
