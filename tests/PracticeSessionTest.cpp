/*
 * Plays whole practice sessions against a record file in a temporary directory and checks the
 * screen, the record and what the next session makes of it. A simulated child is a function from
 * the prompt on the screen to a typed line; small wrappers add stopping and note-taking to it. The
 * fixture's practise() sets the fake clock to a day, feeds the child the text printed since its
 * last answer and returns the screen cut into copies and the rest. Sessions of one test share one
 * record, so their order and their days are part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CivilDate.h"
#include "ExactOracle.h"
#include "LessonTexts.h"
#include "PracticeRun.h"
#include "RecordLines.h"
#include "SimulatedStudent.h"
#include "SplitText.h"
#include "TempDir.h"
#include "TypingTime.h"
#include "WholeProblems.h"

namespace {

// The record's clock: noon of a day, so that the local day is that day in any zone
// within eleven hours of UTC.
std::int64_t fakeNow = 0;
// The clock stands still during a session: every line a session writes bears the same second,
// which lets two records be compared byte for byte.
std::int64_t fakeClock() { return fakeNow; }
// Day 0 is 2027-01-04; negative days serve for records written as if practised before the first
// session.
std::int64_t noonOf(int day) { return (daysFromCivil(2027, 1, 4) + day) * 86400 + 12 * 3600; }

// What the child sees at one answer prompt.
struct Prompt {
    // Carried over from the prompt before when the screen shows no new header.
    int number = 0;          // from "Question #: "
    std::string problem;     // "7 X 8" after a question line, "" after a Remember line
    std::string remembered;  // the answer a Remember line shows, "" after a question line
};

using Student = std::function<std::optional<std::string>(const Prompt&)>;

// Reads the text printed since the last answer, not the whole screen. A Remember line wins over a
// question line, so an old one left in the text would hide the question that follows it.
Prompt promptIn(const std::string& screen, int lastNumber) {
    Prompt prompt;
    prompt.number = lastNumber;
    const std::size_t header = screen.rfind("Question #: ");
    // The header's text is 12 characters long; stoi stops at the line's end.
    if (header != std::string::npos) prompt.number = std::stoi(screen.substr(header + 12));
    const std::size_t remember = screen.rfind("Remember: ");
    if (remember != std::string::npos) {
        const std::size_t end = screen.find('\n', remember);
        // The last " = " of the line is sought backwards from its end, so that in "Remember: 7 X 8
        // = 56" the three characters are skipped and 56 is left.
        const std::size_t equals = screen.rfind(" = ", end);
        prompt.remembered = screen.substr(equals + 3, end - equals - 3);
        return prompt;
    }
    const std::size_t at = screen.rfind("# What is ");
    if (at != std::string::npos) {
        // The 10 is the length of "# What is "; the problem runs from there up to the "? : " that
        // closes the question.
        prompt.problem = screen.substr(at + 10, screen.find("? : ", at) - at - 10);
    }
    return prompt;
}

// The right answer to a whole-number problem as a child types it.
std::string rightAnswer(const std::string& problem) {
    const WholeAnswer right = wholeAnswerOf(problem);
    std::string typed = std::to_string(right.answer);
    // Division is typed as quotient and remainder, the remainder even when it is nought: 56 / 8
    // gives "7 0".
    if (problem.find(" / ") != std::string::npos) typed += " " + std::to_string(right.remainder);
    return typed;
}

// Answers every question right, and a Remember prompt with what it showed.
std::optional<std::string> knowsAll(const Prompt& prompt) {
    return prompt.problem.empty() ? prompt.remembered : rightAnswer(prompt.problem);
}

// Stops once it has seen this many question lines.
Student stoppingAfter(int questions, Student student) {
    // The count is shared because std::function copies the student it holds; all copies must count
    // together.
    auto seen = std::make_shared<int>(0);
    return [=](const Prompt& prompt) -> std::optional<std::string> {
        // Question lines are counted, the repeats of a missed problem among them, and Remember
        // prompts are not. With 12, twelve are answered and the thirteenth gets -1000000, which
        // stops the session. The stop comes before student is called, so a noting() inside never
        // sees that last question; the record does get a line for it.
        if (!prompt.problem.empty() && ++*seen > questions) return std::string("-1000000");
        return student(prompt);
    };
}

// Notes each problem asked at a question line, then answers as student does.
Student noting(std::vector<std::string>& asked, Student student = knowsAll) {
    // Holds asked by reference, so the vector must outlive the student. The problem is noted
    // before student is called, so a student that looks at asked finds the present question
    // already in it.
    return [&asked, student](const Prompt& prompt) {
        if (!prompt.problem.empty()) asked.push_back(prompt.problem);
        return student(prompt);
    };
}

struct Session {
    std::string copies;  // what the day's first session opens with: the copies
    std::string out;     // the rest of the screen
    // Stays -1 until runPractice has returned its own status.
    int status = -1;
    // One line for each complaint, as "thing: reason".
    std::string complaints;
};

constexpr std::string_view COPY_LINE = "Type the number you see: ";

// The copy prompt the screen ends with, if any: the number to type.
std::optional<std::string> copyAsked(const std::string& screen) {
    // The copy line is sought first: once it is found, the text is long enough for the subtraction
    // in the next test not to wrap below nought.
    const std::size_t at = screen.rfind(COPY_LINE);
    if (at == std::string::npos ||
        screen.compare(screen.size() - ANSWER_PROMPT.size(), ANSWER_PROMPT.size(), ANSWER_PROMPT) !=
            0 ||
        screen.find("Question #: ", at) != std::string::npos) {
        return std::nullopt;
    }
    // The number is what stands between the copy line's text and the end of that line.
    return screen.substr(at + COPY_LINE.size(), screen.find('\n', at) - at - COPY_LINE.size());
}

// The copies at the start of screen, each its line and the prompt.
std::size_t copiesEnd(const std::string& screen) {
    // Moves past one copy line and its prompt at a time, as long as the next text is again a copy
    // line. A screen without copies gives 0, which leaves Session::copies empty.
    std::size_t end = 0;
    while (screen.compare(end, COPY_LINE.size(), COPY_LINE) == 0) {
        end = screen.find(ANSWER_PROMPT, end) + ANSWER_PROMPT.size();
    }
    return end;
}

class PracticeSessionTest : public ::testing::Test {
  protected:
    // One session on the record on the given day, the child answering as student does
    // once the copies are typed, each right at once.
    Session practise(const Student& student, PracticeSettings settings, int day = 0) {
        // Set before the run, as fakeClock reads it whenever the session asks for the time.
        fakeNow = noonOf(day);
        RecordingBuf screen;
        std::size_t read = 0;
        int number = 0;
        // Called when the session wants a line. The mark read moves to the end of the screen each
        // time, so each call sees just what was printed since the last one.
        ReplyingBuf typed([&]() -> std::optional<std::string> {
            const std::string since = screen.text().substr(read);
            read = screen.text().size();
            // Copies are typed here and never reach the student, whose counts of questions
            // therefore begin with the first real one.
            if (const std::optional<std::string> copy = copyAsked(since)) return *copy + "\n";
            const Prompt prompt = promptIn(since, number);
            number = prompt.number;
            std::optional<std::string> line = student(prompt);
            // No line means the end of the input, as when a child closes the program.
            if (!line) return std::nullopt;
            return *line + "\n";
        });
        std::istream in(&typed);
        std::ostream out(&screen);
        Session session;
        session.status = runPractice(
            settings, path, in, out,
            [&session](const std::string& thing, const std::string& reason) {
                session.complaints += thing + ": " + reason + "\n";
            },
            fakeClock);
        // Split after the run, so that the tests can look for a round's opening at position 0 of
        // out, with or without copies before it.
        const std::size_t copies = copiesEnd(screen.text());
        session.copies = screen.text().substr(0, copies);
        session.out = screen.text().substr(copies);
        return session;
    }

    static PracticeSettings multiplication(unsigned int seed = 7) {
        PracticeSettings settings;
        settings.type = MULTIPLICATION;
        settings.seed = seed;
        return settings;
    }

    // Must stay above path, whose initializer uses it: members are made in the order they are
    // declared. GoogleTest makes a fixture for each test, so each test starts without a record.
    TempDir dir;
    const std::string path = dir.file("anna.csv");
};

}  // namespace

TEST_F(PracticeSessionTest, AMissedFactIsShownWithItsAnswerAndTypedAgain) {
    int questions = 0;
    const Session session = practise(
        [&](const Prompt& prompt) -> std::optional<std::string> {
            // The third question stops, the first is missed, the second skipped. Remember prompts
            // do not move the count, so they fall through to the answer shown.
            if (!prompt.problem.empty() && ++questions == 3) return std::string("-1000000");
            if (!prompt.problem.empty()) return questions == 1 ? "0" : "-100000";  // miss, skip
            return prompt.remembered;
        },
        multiplication());
    EXPECT_EQ(session.status, 0) << session.complaints;
    const std::vector<std::string> lines = splitOn(session.out, "\n");
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[0], "Practice: multiplication facts, 0 of 100 fluent, 0 on their way.");

    // The miss: a word of encouragement, the fact with its answer, then the prompt alone.
    const std::vector<RecordLine> record = linesOf(path);
    // Two lines each for the miss and the skip, as the retyped answer is recorded too, and one for
    // the stop. So record[2] is the second question's first line.
    ASSERT_EQ(record.size(), 5U);
    const std::string first = record[0].problem.text() + " = " + record[0].problem.answerText();
    const std::size_t miss = session.out.find("Remember: " + first + "\nAnswer = : ");
    ASSERT_NE(miss, std::string::npos) << session.out;
    const std::size_t question = session.out.find("# What is");
    EXPECT_EQ(session.out.find("# What is", question + 1),
              session.out.find("# What is " + record[2].problem.text()))
        << "no question line between the miss and the next question";
    // The skip: the same, without a word of encouragement before it.
    const std::string second = record[2].problem.text() + " = " + record[2].problem.answerText();
    // Typed text is not echoed to this screen, so after a skip the Remember line follows the
    // question's prompt directly.
    EXPECT_NE(session.out.find("? : \n\nAnswer = : Remember: " + second + "\nAnswer = : "),
              std::string::npos)
        << session.out;

    struct Expected {
        int question, attempt;
        AnswerOutcome result;
    };
    const Expected expected[] = {{1, 1, AnswerOutcome::Wrong},
                                 {1, 2, AnswerOutcome::Right},
                                 {2, 1, AnswerOutcome::Skip},
                                 {2, 2, AnswerOutcome::Right},
                                 {3, 1, AnswerOutcome::Stop}};
    for (std::size_t i = 0; i < record.size(); ++i) {
        EXPECT_EQ(record[i].question, expected[i].question) << i;
        EXPECT_EQ(record[i].attempt, expected[i].attempt) << i;
        EXPECT_EQ(record[i].result, expected[i].result) << i;
        EXPECT_EQ(record[i].level, 1) << "multiplication facts are recorded at level 1";
    }
}

TEST_F(PracticeSessionTest, AMissedFactComesBackAfterTwoOtherQuestions) {
    std::string missed;
    std::vector<std::string> asked;
    const Session session =
        practise(stoppingAfter(12, noting(asked,
                                          [&](const Prompt& prompt) {
                                              // The list has one entry at the first question and
                                              // still has one at the Remember prompt after it. The
                                              // test for an empty missed keeps the second from
                                              // being answered with 1 as well.
                                              if (asked.size() == 1 && missed.empty()) {
                                                  missed = prompt.problem;
                                                  return std::optional<std::string>("1");
                                              }
                                              return knowsAll(prompt);
                                          })),
                 multiplication());
    ASSERT_GE(asked.size(), 6U) << session.out;
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        if (asked[i] == missed) at.push_back(i);
    }
    ASSERT_EQ(at.size(), 2U) << "asked once more, once answered right";
    // Counted from 0: the miss is at 0, two other problems at 1 and 2, and the fact again at 3.
    EXPECT_EQ(at[1], 3U) << "after exactly two others";
}

TEST_F(PracticeSessionTest, RoundsOpenAndEndWithTheirOwnLines) {
    const Session session = practise(stoppingAfter(12, knowsAll), multiplication());
    // Found with its leading line break, so end is one character before the line itself.
    const std::size_t end =
        session.out.find("\nThis round: 10 of 10 right at the first attempt.\n");
    ASSERT_NE(end, std::string::npos) << session.out;
    EXPECT_EQ(session.out.find("Question #: 11"), std::string::npos) << "rounds count ten";
    // Ten right at once on one day: none is fluent yet, so the next round still says 0.
    const std::string next =
        "\nPractice: multiplication facts, 0 of 100 fluent, 10 on their way.\n\nQuestion #: 1\n";
    // The first break after end + 1 closes the round's line; the next round's opening must start
    // right behind it, with nothing printed between.
    EXPECT_EQ(session.out.find(next), session.out.find('\n', end + 1) + 1) << session.out;
    EXPECT_EQ(session.out.find("Practice:"), 0U);
}

TEST_F(PracticeSessionTest, FactsRightInTimeOnTwoDaysCountAsFluent) {
    std::vector<std::string> first;
    practise(stoppingAfter(10, noting(first)), multiplication(), 0);
    ASSERT_EQ(first.size(), 10U);
    // Right in time once, they wait while new facts come, until the child might lose
    // them: then they come back before new ones, to be confirmed.
    std::vector<std::string> second;
    // The day after, none of the ten may come: twenty other facts are asked instead.
    practise(stoppingAfter(20, noting(second)), multiplication(), 1);
    for (const std::string& fact : first) {
        EXPECT_EQ(std::find(second.begin(), second.end(), fact), second.end()) << fact;
    }
    std::vector<std::string> third;
    practise(stoppingAfter(20, noting(third)), multiplication(), FactSchedule::FLUENT_KEPT_DAYS);
    // std::includes needs both lists sorted, which loses the order in which they were asked;
    // nothing below needs it.
    std::sort(first.begin(), first.end());
    std::sort(third.begin(), third.end());
    EXPECT_TRUE(std::includes(third.begin(), third.end(), first.begin(), first.end()));
    // Stops at the first question, to read the opening alone. Forty different facts have been
    // asked by now: ten on two days, so fluent, twenty on day 1 and ten new ones among the third
    // session's twenty, which makes the 30 on their way.
    const Session fourth =
        practise(stoppingAfter(0, knowsAll), multiplication(), FactSchedule::FLUENT_KEPT_DAYS + 1);
    EXPECT_EQ(
        fourth.out.find("Practice: multiplication facts, 10 of 100 fluent, 30 on their way.\n"), 0U)
        << fourth.out;
}

TEST_F(PracticeSessionTest, TheSameSeedRecordAndAnswersReplayTheSession) {
    // Makes a new student at each call. One student used twice would go on counting from the first
    // session and miss other questions.
    const auto missEveryThird = [] {
        auto count = std::make_shared<int>(0);
        return stoppingAfter(25, [count](const Prompt& prompt) -> std::optional<std::string> {
            if (!prompt.problem.empty() && ++*count % 3 == 0) return std::string("0");
            return knowsAll(prompt);
        });
    };
    const Session first = practise(missEveryThird(), multiplication(11));
    const std::string record = readFile(path);
    // What is asked depends on the record as well as on the seed, so a replay has to start without
    // one.
    std::remove(path.c_str());
    const Session again = practise(missEveryThird(), multiplication(11));
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(readFile(path), record);
    std::remove(path.c_str());
    const Session other = practise(missEveryThird(), multiplication(12));
    EXPECT_NE(other.out, first.out) << "another seed, other facts";
}

TEST_F(PracticeSessionTest, ADivisionFactTakesItsQuotientAlone) {
    PracticeSettings settings;
    settings.type = DIVISION;
    int count = 0;
    const Session session =
        practise(stoppingAfter(2,
                               [&](const Prompt& prompt) -> std::optional<std::string> {
                                   const WholeAnswer right = wholeAnswerOf(prompt.problem);
                                   // The first answer is the quotient alone and the second adds a
                                   // remainder of 0; both must be right and be recorded in the
                                   // same form, "7 0" for a quotient of 7.
                                   return std::to_string(right.answer) + (++count == 1 ? "" : " 0");
                               }),
                 settings);
    EXPECT_NE(session.out.find("Practice: division facts, 0 of 100 fluent, 0 on their way."),
              std::string::npos);
    const std::vector<RecordLine> record = linesOf(path);
    // Two answers and the stop; the loop leaves the stop out.
    ASSERT_EQ(record.size(), 3U);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(record[i].result, AnswerOutcome::Right) << record[i].given;
        EXPECT_EQ(record[i].level, 10);
        EXPECT_EQ(record[i].given, record[i].problem.answerText());  // "7 0"
    }
}

TEST_F(PracticeSessionTest, ASignOrLeadingZerosReadAsTheLessonReadsThem) {
    struct Case {
        int type;
        const char* before;  // typed before the answer's quotient
        const char* after;   // typed after it
    };
    // With a quotient of 7 the child types "+7", "07", " +007 ", "07 r 00" and "+7 +0".
    const Case cases[] = {
        {ADDITION, "+", ""},      {ADDITION, "0", ""},    {MULTIPLICATION, " +00", " "},
        {DIVISION, "0", " r 00"}, {DIVISION, "+", " +0"},
    };
    for (const Case& c : cases) {
        PracticeSettings settings;
        settings.type = c.type;
        const Session session =
            practise(stoppingAfter(2,
                                   [&](const Prompt& prompt) -> std::optional<std::string> {
                                       const WholeAnswer right = wholeAnswerOf(prompt.problem);
                                       return c.before + std::to_string(right.answer) + c.after;
                                   }),
                     settings);
        EXPECT_EQ(session.status, 0) << session.complaints;
        // A Remember line straight after the prompt is what a skip looks like, so this would show
        // an answer that was not taken for a number.
        EXPECT_EQ(session.out.find("Answer = : Remember: "), std::string::npos) << session.out;
        const std::vector<RecordLine> record = linesOf(path);
        ASSERT_EQ(record.size(), 3U) << c.before << "N" << c.after;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(record[i].result, AnswerOutcome::Right) << c.before << "N" << c.after;
            // The record writes the number as it writes any: no sign, no leading zero.
            EXPECT_EQ(record[i].given, record[i].problem.answerText()) << record[i].given;
        }
        // The cases share one path; without this, the next would find the record of the one before
        // and count its lines too.
        std::remove(path.c_str());
    }
}

TEST_F(PracticeSessionTest, EveryLineFitsEightyColumnsAndDivisionFactsAskForTheQuotient) {
    struct Case {
        const char* name;
        NumberKind kind;
        std::optional<int> type;
        int terms;
    };
    const Case cases[] = {
        {"division facts", NumberKind::Whole, DIVISION, 2},
        {"whole division levels", NumberKind::Whole, DIVISION, 3},
        {"whole levels, three terms", NumberKind::Whole, MIXED_TYPE, 3},
        {"whole levels, ten terms", NumberKind::Whole, MIXED_TYPE, 10},
        {"fractions, three terms", NumberKind::Fraction, MIXED_TYPE, 3},
        {"decimals, three terms", NumberKind::Decimal, MIXED_TYPE, 3},
        {"decimal division", NumberKind::Decimal, DIVISION, 4},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that no setting of the case before stays behind.
        PracticeSettings settings;
        settings.numbers.kind = c.kind;
        settings.type = c.type;
        settings.terms = c.terms;
        settings.hints = MAX_HINTS;
        int questions = 0;
        std::string missed;
        // Right at once but for every seventh problem, missed until its answer is shown,
        // so that rounds climb the levels and every kind of question is printed.
        const Student student = [&](const Prompt& prompt) -> std::optional<std::string> {
            if (prompt.problem.empty()) return prompt.remembered;
            // The comparison comes first, so a repeat of the missed problem is answered wrong
            // again without moving the count of seven.
            if (prompt.problem == missed || ++questions % 7 == 0) {
                missed = prompt.problem;
                return std::string("0");
            }
            if (c.kind == NumberKind::Whole) return rightAnswer(prompt.problem);
            // Fractions and decimals have no whole answer: the value is worked out exactly from
            // the problem's text and then written in the form the kind asks for.
            const Exact value = exactValue(prompt.problem);
            return c.kind == NumberKind::Fraction ? fractionText(value) : decimalText(value);
        };
        const Session session = practise(stoppingAfter(60, student), settings);
        EXPECT_EQ(session.status, 0) << c.name << ": " << session.complaints;
        // Shows that at least one whole round was printed, so that the widths below are not
        // measured on a session that ended early.
        EXPECT_NE(session.out.find("Question #: 10"), std::string::npos) << c.name;
        for (const std::string& line : splitOn(session.out, "\n")) {
            EXPECT_LE(columns(line), 80U) << c.name << ": " << line;
        }
        // Of these cases just the first is one of facts: whole numbers with two terms.
        const bool facts = c.kind == NumberKind::Whole && c.terms == 2;
        if (c.type == DIVISION && c.kind == NumberKind::Whole) {
            // Both ways at once: division facts must not speak of a remainder, and the whole
            // division levels must.
            EXPECT_EQ(session.out.find("remainder") == std::string::npos, facts) << c.name;
        }
        // The instruction with its example belongs to division facts; any other case that prints
        // it fails.
        EXPECT_EQ(session.out.find("Type the division result, a whole number: 56 / 8 has the "
                                   "answer 7.\n") != std::string::npos,
                  facts)
            << c.name;
        std::remove(path.c_str());
    }
}

TEST_F(PracticeSessionTest, LevelsMoveByTheRoundsShareAndAreRemembered) {
    PracticeSettings settings;
    settings.type = ADDITION;
    settings.terms = 3;
    settings.seed = 5;
    // Two whole rounds right: up from 1 to 2 to 5; the third is cut short at once.
    const Session up = practise(stoppingAfter(20, knowsAll), settings);
    for (const char* opening :
         {"Practice: addition, level 1.\n", "\nPractice: addition, level 2.\n",
          "\nPractice: addition, level 5.\n"}) {
        EXPECT_NE(up.out.find(opening), std::string::npos) << opening << up.out;
    }

    // The next session starts at the level of the round cut short. Every answer wrong,
    // twice, then typed from the Remember line: no question right, so down a step.
    std::vector<std::string> asked;
    // Each problem takes two question lines, so ten problems make twenty and the twenty-first is
    // the first line of the next round.
    const Session down =
        practise(stoppingAfter(21, noting(asked,
                                          [](const Prompt& prompt) {
                                              // The lambda's return type is deduced, so both
                                              // returns must be the same optional of a string.
                                              if (prompt.problem.empty()) {
                                                  return std::optional(prompt.remembered);
                                              }
                                              return std::optional<std::string>("0");
                                          })),
                 settings, 1);
    EXPECT_EQ(down.out.find("Practice: addition, level 5.\n"), 0U) << down.out;
    EXPECT_NE(down.out.find("\nThis round: 0 of 10 right at the first attempt.\n\n"
                            "Practice: addition, level 2.\n"),
              std::string::npos);
    // Missed twice: asked again as in a lesson, then shown, then back in the next round.
    ASSERT_EQ(asked.size(), 21U);
    EXPECT_EQ(asked[1], asked[0]);
    EXPECT_NE(down.out.find("Remember: " + asked[0] + " = " + rightAnswer(asked[0]) + "\n"),
              std::string::npos);
    EXPECT_EQ(asked[20], asked[0]) << "the first problem missed opens the next round";

    // The round at level 2 was stopped at its second try, but the step down made before it holds.
    const Session after = practise(stoppingAfter(0, knowsAll), settings, 2);
    EXPECT_EQ(after.out.find("Practice: addition, level 2.\n"), 0U) << after.out;
    settings.terms = 4;
    // With four terms the same operation starts at level 1 again: the levels reached with three
    // terms do not count for it.
    const Session other = practise(stoppingAfter(0, knowsAll), settings, 2);
    EXPECT_EQ(other.out.find("Practice: addition, level 1.\n"), 0U) << "a group of its own";
}

TEST_F(PracticeSessionTest, FluentFactsGiveWayToTheNextOperationThenToLevels) {
    // The record is written by hand, as if every addition fact had been answered in one second on
    // each of the two days before.
    std::string record = std::string(RECORD_HEADER) + "\n";
    for (int day = -2; day <= -1; ++day) {
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            RecordLine line;
            line.time = noonOf(day);
            // Ten questions a round: index 37 becomes question 8 of round 4.
            line.round = index / 10 + 1;
            line.question = index % 10 + 1;
            line.attempt = 1;
            line.level = 1;
            line.problem = *wholeNumbers().factProblem(Fact::at(ADDITION, index));
            line.given = line.problem.answerText();
            line.tenths = 10;
            record += formatRecordLine(line);
        }
    }
    writeFile(path, record);
    PracticeSettings settings;
    // No operation is chosen here, so the session goes on to the first one whose facts are not yet
    // fluent.
    EXPECT_EQ(practise(stoppingAfter(0, knowsAll), settings)
                  .out.find("Practice: subtraction facts, 0 of 100 fluent, 0 on their way.\n"),
              0U);
    settings.type = ADDITION;  // ten rounds of ten right: the level is 2
    EXPECT_EQ(
        practise(stoppingAfter(0, knowsAll), settings).out.find("Practice: addition, level 2.\n"),
        0U);
}

TEST_F(PracticeSessionTest, AWorksheetShowsTheNextProblemsAndLeavesTheRecordAsItWas) {
    // Leaves five facts on their way, so that the preview has a record to start from and not an
    // empty one.
    practise(stoppingAfter(5, knowsAll), multiplication(3));
    const std::string before = readFile(path);
    // Set by hand because previewPractice is called directly; practise() would have done it. It is
    // the same day as the session compared below, as what is due depends on the day.
    fakeNow = noonOf(1);
    const Expected<PracticePreview> preview =
        previewPractice(multiplication(3), path, 20, fakeClock);
    ASSERT_TRUE(preview) << preview.reason();
    EXPECT_EQ(preview->opening, "Practice: multiplication facts, 0 of 100 fluent, 5 on their way.");
    ASSERT_EQ(preview->problems.size(), 20U);
    EXPECT_EQ(readFile(path), before);

    // Answered right at once, the session poses the same problems in the same order.
    std::vector<std::string> asked;
    // Comes after the check that the record is unchanged, since this session does write to it. The
    // same seed, day and record are what make the order the same.
    practise(stoppingAfter(10, noting(asked)), multiplication(3), 1);
    ASSERT_EQ(asked.size(), 10U);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(asked[i], preview->problems[i].problem.text()) << i;

    // A missing record is a new one, and stays missing.
    const std::string fresh = dir.file("new.csv");
    EXPECT_TRUE(previewPractice(multiplication(3), fresh, 5, fakeClock));
    // Opening the file to read does not create it, so this tells whether the preview did.
    EXPECT_FALSE(std::ifstream(fresh).good());
}

TEST_F(PracticeSessionTest, ARecordThatIsNoRecordIsRefused) {
    writeFile(path, "name,score\n");
    // The student here never stops by itself: the run ends because the record is refused before
    // the first prompt.
    const Session session = practise(knowsAll, multiplication());
    EXPECT_EQ(session.status, 2);
    EXPECT_EQ(session.complaints, path + ": not a practice record\n");
    EXPECT_EQ(session.out, "");
    // The file may be someone's other data, so a refusal must leave it as it was.
    EXPECT_EQ(readFile(path), "name,score\n");
}

TEST_F(PracticeSessionTest, SlipsLeftBehindOpenTheNextOperationsRoundsUntilFluent) {
    // Every addition fact in time on days -3 and -2; on day -1 the first five are missed,
    // once (slips) or twice (a gap).
    const auto writeRecord = [this](int missesEach) {
        std::string record = std::string(RECORD_HEADER) + "\n";
        const auto add = [&record](int day, int index, bool right) {
            RecordLine line;
            line.time = noonOf(day);
            line.round = 1;
            line.question = 1;
            line.attempt = 1;
            line.level = 1;
            line.problem = *wholeNumbers().factProblem(Fact::at(ADDITION, index));
            line.given = right ? line.problem.answerText() : "0";
            line.result = right ? AnswerOutcome::Right : AnswerOutcome::Wrong;
            line.tenths = 10;
            record += formatRecordLine(line);
        };
        for (int day = -3; day <= -2; ++day) {
            for (int index = 0; index < FACTS_PER_OPERATION; ++index) add(day, index, true);
        }
        // The misses come after both good days, so they fall on facts that were fluent by then.
        for (int miss = 0; miss < missesEach; ++miss) {
            for (int index = 0; index < 5; ++index) add(-1, index, false);
        }
        writeFile(path, record);
    };
    std::vector<std::string> slipped;
    // Kept in the order of their index, which is the order the sessions below are expected to ask
    // them in.
    for (int index = 0; index < 5; ++index) {
        slipped.push_back(wholeNumbers().factProblem(Fact::at(ADDITION, index))->text());
    }

    writeRecord(2);
    // No operation is chosen: the five gaps keep the session on addition.
    PracticeSettings settings;
    EXPECT_EQ(practise(stoppingAfter(0, knowsAll), settings)
                  .out.find("Practice: addition facts, 95 of 100 fluent, 5 on their way.\n"),
              0U)
        << "a gap holds the child back";

    // Missed once each, the same five facts no longer hold the child back: subtraction opens, with
    // the slips in front.
    writeRecord(1);
    for (int day = 0; day <= 1; ++day) {
        std::vector<std::string> asked;
        const Session session = practise(stoppingAfter(25, noting(asked)), settings, day);
        // The subtraction facts of the day before are on their way.
        const std::string opening = "Practice: subtraction facts, 0 of 100 fluent, " +
                                    std::string(day == 0 ? "0" : "20") + " on their way.\n";
        EXPECT_EQ(session.out.find(opening), 0U) << session.out;
        ASSERT_EQ(asked.size(), 25U);
        // They open the first round; right, they wait for another day.
        EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 5), slipped) << day;
        // The rest of the day's questions, through the second round and into the third, must be
        // free of the slips.
        for (std::size_t i = 5; i < asked.size(); ++i) {
            EXPECT_EQ(std::find(slipped.begin(), slipped.end(), asked[i]), slipped.end())
                << asked[i] << " again on day " << day;
        }
    }
    // In time on two days, they are fluent again and come no more.
    std::vector<std::string> asked;
    practise(stoppingAfter(10, noting(asked)), settings, 2);
    ASSERT_EQ(asked.size(), 10U);
    for (const std::string& fact : slipped) {
        EXPECT_EQ(std::find(asked.begin(), asked.end(), fact), asked.end()) << fact;
    }

    // Practising addition alone, the slips open its rounds of levels.
    writeRecord(1);
    settings.type = ADDITION;
    asked.clear();
    const Session levels = practise(stoppingAfter(5, noting(asked)), settings, 0);
    EXPECT_EQ(levels.out.find("Practice: addition, level "), 0U) << levels.out;
    // The five questions answered are exactly the slips, in order, though the round is one of
    // levels and not of facts.
    EXPECT_EQ(asked, slipped);
}

namespace {

TEST_F(PracticeSessionTest, TheDaysFirstSessionOpensWithThreeCopiesThatTheRecordKeeps) {
    // As the command line asks for them.
    const auto copying = [](unsigned int seed) {
        PracticeSettings settings = multiplication(seed);
        settings.copies = true;
        return settings;
    };
    const Session first = practise(stoppingAfter(3, knowsAll), copying(4), 0);
    EXPECT_EQ(first.status, 0) << first.complaints;
    std::string expected;
    // The numbers follow from the seed, so the test works them out by the same call instead of
    // writing them down.
    for (const int copy : copyNumbers(4)) {
        expected += "Type the number you see: " + std::to_string(copy) + "\nAnswer = : ";
    }
    EXPECT_EQ(first.copies, expected);
    EXPECT_EQ(first.out.find("Practice: multiplication facts, 0 of 100 fluent"), 0U) << first.out;
    // The copy lines under the header, then the answers; the reader takes these alone.
    const std::vector<std::string> lines = splitOn(readFile(path), "\n");
    ASSERT_GE(lines.size(), 5U);
    for (std::size_t i = 1; i <= 3; ++i) {
        CopyLine copy;
        EXPECT_TRUE(parseCopyLine(lines[i], copy)) << lines[i];
        EXPECT_EQ(copy.number, static_cast<int>(i));
        EXPECT_EQ(copy.copied, copyNumbers(4)[i - 1]);
    }
    std::uint64_t skipped = 0;
    // The copy lines are neither returned as answers nor counted as skipped, so a reader of
    // answers does not take them for damaged lines.
    EXPECT_EQ(linesOf(path, &skipped).size(), 4U) << "three answers and the stop";
    EXPECT_EQ(skipped, 0U);

    // Later the same day: none; the next day: the copies again.
    EXPECT_EQ(practise(stoppingAfter(1, knowsAll), copying(5), 0).copies, "");
    EXPECT_NE(practise(stoppingAfter(1, knowsAll), copying(5), 1).copies, "");
}

TEST_F(PracticeSessionTest, AChosenSetIsPractisedAloneUntilFluentThenTheOthersFollow) {
    PracticeSettings settings = multiplication(6);
    // One bit for each number, its place being the number itself: bit 2 chooses the facts with a
    // 2.
    settings.facts.numbers = 1u << 2;
    settings.copies = true;
    // 2 X b and a X 2: nineteen facts.
    const auto ofTwo = [](const std::string& problem) {
        const std::string times = " X 2";
        return problem.rfind("2 X ", 0) == 0 ||
               (problem.size() >= times.size() &&
                problem.compare(problem.size() - times.size(), times.size(), times) == 0);
    };
    std::vector<std::string> first;
    // Thirty questions are more than the nineteen facts, so some must repeat: the set is asked
    // again rather than filled up with other facts on the first day.
    const Session day = practise(stoppingAfter(30, noting(first)), settings, 0);
    ASSERT_EQ(first.size(), 30U);
    for (const std::string& problem : first) EXPECT_TRUE(ofTwo(problem)) << problem;
    EXPECT_EQ(day.out.find("All the facts of your set are fluent"), std::string::npos);

    // Right in time on a second day, the set is fluent: the other facts follow (the rest of
    // the round's one already), and the next round says so, once.
    std::vector<std::string> second;
    const Session next = practise(stoppingAfter(40, noting(second)), settings, 1);
    ASSERT_EQ(second.size(), 40U);
    // On the second day each fact of the set is due once; right again, it is fluent and does not
    // return.
    for (std::size_t i = 0; i < 19; ++i) EXPECT_TRUE(ofTwo(second[i])) << i << ": " << second[i];
    // Rounds have ten questions, so the set ends at question 19 and question 20, still in the
    // second round, is another fact. The third round's opening therefore counts 19 fluent and 1 on
    // its way.
    const std::string done =
        "All the facts of your set are fluent: now the other multiplication facts.\n"
        "\nPractice: multiplication facts, 19 of 100 fluent, 1 on their way.\n";
    const std::size_t said = next.out.find(done);
    ASSERT_NE(said, std::string::npos) << next.out;
    EXPECT_EQ(next.out.find("All the facts", said + 1), std::string::npos) << "said once";
    for (std::size_t i = 19; i < second.size(); ++i) {
        EXPECT_FALSE(ofTwo(second[i])) << i << ": " << second[i];
    }
}

}  // namespace
