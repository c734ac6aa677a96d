// Whole lessons of fractions and of decimals, as a student at the console meets them: the
// dialogue, answers typed as lines, the judging, the notes, the rounds, replay by seed,
// and the real tutor's record, report and review of such a lesson.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExactOracle.h"
#include "RunUxa.h"
#include "SimulatedStudent.h"
#include "TempDir.h"

namespace {

// The question "# What is A op B op C? : " last in text.
std::string lastQuestion(const std::string& text) {
    const std::size_t at = text.rfind("# What is ");
    return text.substr(at + 10, text.find("? : ", at) - at - 10);
}

// The right answer to the last question as the student types it: in lowest terms when
// the question has fractions, else the exact decimal with a decimal comma.
std::string rightAnswer(const std::string& text) {
    const std::string question = lastQuestion(text);
    const Exact right = exactValue(question);
    return question.find('/') != std::string::npos ? fractionText(right) : decimalText(right, ',');
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Plays one lesson of kind at the console: at each question first types what acts says
// (a line, or "" for the right answer), then quits at the report.
std::string play(const LessonNumbers& numbers, unsigned int seed, std::vector<std::string> acts,
                 std::string* typed = nullptr) {
    RecordingBuf outBuf;
    std::ostream out(&outBuf);
    std::size_t next = 0;
    int answers = 0;
    std::string all;
    ReplyingBuf inBuf([&]() -> std::optional<std::string> {
        const std::string& text = outBuf.text();
        std::string reply;
        if (endsWith(text, "Answer = : ")) {
            // A tutor that never takes the right answer would keep this student forever.
            if (++answers > 100) return std::nullopt;
            reply = next < acts.size() ? acts[next++] : "";
            if (reply.empty()) reply = rightAnswer(text);
        } else if (endsWith(text, "Please enter the Difficulty Level: ")) {
            reply = "3";
        } else if (endsWith(text, " to quit.\n")) {
            reply = "-1000000";
        } else {
            return std::nullopt;  // a prompt this student does not know
        }
        all += reply + "\n";
        return reply + "\n";
    });
    std::istream in(&inBuf);
    UxaIntArithClassroom classroom(in, out);
    classroom.setSeed(seed);
    classroom.setUpClassroom();
    LessonPresets presets;
    presets.type = 5;
    presets.terms = 2;
    presets.hints = 2;
    classroom.setPresets(presets);
    classroom.setNumbers(numbers);
    classroom.runClassroom();
    if (typed != nullptr) *typed = all;
    return outBuf.text();
}

}  // namespace

TEST(KindLessonTest, AFractionLessonJudgesLinesAndSaysWhenTermsAreNotLowest) {
    const LessonNumbers fractions{NumberKind::Fraction, 1};
    std::string typed;
    // Not a fraction, then the right amount in higher terms, then right from then on.
    const std::string text = play(fractions, 7, {"seven", "1 2", "", ""}, &typed);
    EXPECT_NE(text.find("study fractions today"), std::string::npos);
    EXPECT_NE(text.find("Enter an integer between 1 and 1000, where 1 is the easiest level ... "
                        "1000 is the hardest level"),
              std::string::npos);
    EXPECT_EQ(count(text,
                    "Please type a fraction such as 3/4 or 1 1/2, or a whole number.\n"
                    "Answer = : "),
              2);
    EXPECT_EQ(count(text, "percentage correct= \n\n100.000000."), 1) << text;
    EXPECT_EQ(text.find("remainder"), std::string::npos);
    EXPECT_EQ(count(text, "\nhint: "), 10) << text;

    // The same seed and the same lines replay the lesson byte for byte.
    EXPECT_EQ(play(fractions, 7, {"seven", "1 2", "", ""}), text);

    // A right amount not in lowest terms is said so, and the problem comes back.
    const std::size_t first = text.find("# What is ");
    ASSERT_NE(first, std::string::npos);
    const Exact right = exactValue(lastQuestion(text.substr(0, text.find("? : ", first) + 4)));
    ASSERT_TRUE(right.known) << text;
    const std::string doubled = std::to_string(2 * right.num) + "/" + std::to_string(2 * right.den);
    const std::string wrong = play(fractions, 7, {doubled, ""});
    EXPECT_NE(wrong.find("That is the right amount, but not in lowest terms.\n"), std::string::npos)
        << wrong;
    EXPECT_EQ(count(wrong, "Question #: 1\n"), 2) << wrong;
    EXPECT_EQ(count(wrong, " to skip question: "), 1);
}

TEST(KindLessonTest, AnEmptyLineGetsThePromptAgainAndNothingElse) {
    for (const LessonNumbers numbers :
         {LessonNumbers{NumberKind::Fraction, 1}, LessonNumbers{NumberKind::Decimal, 1}}) {
        // A line of blanks, then the right answer.
        const std::string text = play(numbers, 5, {" ", ""});
        EXPECT_EQ(count(text, "\nAnswer = : Answer = : "), 1) << text;
        EXPECT_EQ(text.find("Please type"), std::string::npos) << text;
        EXPECT_EQ(count(text, "Question #: 1\n"), 1) << text;
        EXPECT_EQ(count(text, "percentage correct= \n\n100.000000."), 1) << text;
    }
}

TEST(KindLessonTest, ADecimalLessonTakesADecimalCommaAndNeverARemainder) {
    const LessonNumbers decimals{NumberKind::Decimal, 2};
    const std::string text = play(decimals, 11, {"1e3", "", ""});
    EXPECT_NE(text.find("study decimal numbers today"), std::string::npos);
    EXPECT_EQ(count(text, "Please type a number such as 3.75.\nAnswer = : "), 1);
    EXPECT_EQ(count(text, "percentage correct= \n\n100.000000."), 1) << text;
    EXPECT_EQ(text.find("remainder of"), std::string::npos);
    // The second number of every question has two places (a dividend may have more).
    for (std::size_t at = text.find("# What is "); at != std::string::npos;
         at = text.find("# What is ", at + 1)) {
        const std::string question = text.substr(at + 10, text.find("? : ", at) - at - 10);
        const std::string second = question.substr(question.rfind(' ') + 1);
        EXPECT_EQ(second.size() - second.find('.'), 3u) << question;
    }
}

TEST(KindLessonTest, TheRealTutorRecordsReportsAndReviewsFractionsAndDecimals) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("mix.csv");
    // A fraction lesson answered wrong at once and then skipped, question after question,
    // then a decimal lesson of the same: every problem is missed, and the tenth wrong
    // answer ends the round.
    std::string answers;
    for (int i = 0; i < 10; ++i) answers += "-99999\n-100000\n";
    answers += "-1000000\n";
    ScratchFile input(answers);
    for (const char* kind : {"--numbers=fractions", "--numbers=decimals"}) {
        const UxaResult run = runUxa({kind, "--level=3", "--type=mixed", "--terms=2", "--hints=0",
                                      "--seed=3", "--record=" + path},
                                     input.path);
        EXPECT_EQ(run.status, 0) << kind << run.err;
        EXPECT_EQ(run.err, "") << kind;
    }
    const std::string record = readFile(path);
    EXPECT_EQ(count(record, ",wrong,"), 20) << record;
    EXPECT_EQ(count(record, ",skip,"), 18);

    ScratchFile none("");
    const UxaResult report = runUxa({"--report=" + path}, none.path);
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_NE(report.out.find("fraction "), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("decimal "), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("Questions:       20\n"), std::string::npos) << report.out;
    EXPECT_EQ(report.out.find("lines skipped"), std::string::npos) << report.out;

    // Nothing is due the same day; the review of a record made a day later poses both kinds.
    std::string older = record;
    for (std::size_t at = older.find("\n20"); at != std::string::npos;
         at = older.find("\n20", at + 1)) {
        older.replace(at + 1, 4, "2020");
    }
    writeFile(path, older);
    ScratchFile quit("-1000000\n");
    const UxaResult review = runUxa({"--review=" + path, "--hints=1"}, quit.path);
    EXPECT_EQ(review.status, 0) << review.err;
    // Some problems may have come twice; more than ten different ones are due all the same.
    const std::size_t opening = review.out.find("Review of problems you missed: ");
    ASSERT_NE(opening, std::string::npos) << review.out;
    EXPECT_NE(review.out.find(" are due, 10 in this round.\n", opening), std::string::npos);
    EXPECT_NE(review.out.find("# What is "), std::string::npos);
    EXPECT_NE(review.out.find("hint: "), std::string::npos);
}
