// The tutor's sessions driven as a front end drives them, without any stream: what the
// child does, and the events each step gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ConsoleWords.h"
#include "HintText.h"
#include "LessonRound.h"
#include "LessonSession.h"
#include "NumberKinds.h"
#include "PracticeSession.h"
#include "ReviewRounds.h"

namespace {

using Type = SessionEvent::Type;
using Waiting = SessionStep::Waiting;

// Settles the problem before handing it out, since the tests read its answer back as
// problem.answer. A failed settle() is reported against the running test, but the problem is
// returned all the same, because EXPECT does not stop the test.
Problem wholeProblem(int operation, int a, int b) {
    Problem problem;
    problem.kind = &kindOf(NumberKind::Whole);
    problem.operation = operation;
    problem.operands = {Number::whole(a), Number::whole(b)};
    EXPECT_TRUE(problem.settle());
    return problem;
}

// Problems in a fixed order, so that a table can say what comes next.
class FixedProblems : public ProblemSource {
  public:
    // The list and the question count are separate because a round can use up more problems than
    // it has questions: a skip at the first attempt takes a new problem under the same number. The
    // first test gives five problems for four questions for that reason.
    FixedProblems(std::vector<Problem> problems, int questions)
        : problems_(std::move(problems)), questions_(questions) {}
    int questions() const override { return questions_; }
    bool hasMore() const override { return next_ < problems_.size(); }
    // Does not check the end of the list, so hasMore() must have been true before the call. Each
    // problem is handed out once, in the order given.
    PosedProblem next() override { return {problems_[next_++], 1}; }

  private:
    std::vector<Problem> problems_;
    std::size_t next_ = 0;
    int questions_;
};

// Hands out a fixed list of due problems in order, each once. Taking one lowers left(), which is
// how a review's count of what is still due goes down, so two sessions that should see the same
// list need a DueList each.
class DueList : public DueProblems {
  public:
    explicit DueList(std::vector<PosedProblem> due) : due_(std::move(due)) {}
    std::uint64_t left() const override { return due_.size() - taken_; }
    std::optional<PosedProblem> take() override {
        // An empty or used up list gives nothing and leaves the count as it is, so asking again is
        // harmless and left() stays at 0 without wrapping below it.
        if (taken_ == due_.size()) return std::nullopt;
        return due_[taken_++];
    }

  private:
    std::vector<PosedProblem> due_;
    std::size_t taken_ = 0;
};

// Keeps what it is told, as a record would.
class Notebook : public LessonObserver {
  public:
    // Counts showings, not problems: a problem that comes back after a miss is counted again.
    void problemShown() override { ++shown; }
    void answerJudged(const JudgedAnswer& judged) override { answers.push_back(judged); }
    int shown = 0;
    std::vector<JudgedAnswer> answers;
};

// One step of a table: what the child does, the events' types and what they must say.
struct Row {
    ChildInput input;
    std::vector<Type> types;
    Waiting waiting;
    std::string says;  // a piece of the step's console text; "" for none
};

// Keeps the order of the events, so comparing the result with a row checks their number, their
// types and their order at once.
std::vector<Type> typesOf(const SessionStep& step) {
    std::vector<Type> types;
    for (const SessionEvent& event : step.events) types.push_back(event.type);
    return types;
}

// Joins the console text of the whole step, so a row's text is found whichever of the step's
// events prints it.
std::string textOf(const SessionStep& step) {
    std::string text;
    for (const SessionEvent& event : step.events) text += consoleText(event);
    return text;
}

// Plays a session against a table. Row 0 describes the step passed in as first, so its input is
// not sent; each later row sends its input and describes the step that comes back. The checks are
// EXPECTs, so one wrong row does not hide the rows after it, though a session that has gone astray
// will often fail those too.
template <typename Session>
void play(Session& session, SessionStep first, const std::vector<Row>& rows) {
    SessionStep step = std::move(first);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) step = session.next(rows[i].input);
        EXPECT_EQ(typesOf(step), rows[i].types) << "row " << i << ": " << textOf(step);
        EXPECT_EQ(step.waiting, rows[i].waiting) << "row " << i;
        // An empty text is found at position 0 of any string, so a row with "" checks the types
        // and the waiting alone.
        EXPECT_NE(textOf(step).find(rows[i].says), std::string::npos)
            << "row " << i << " lacks \"" << rows[i].says << "\" in: " << textOf(step);
    }
}

// Fills the input column of a table's first row, which play() does not send.
const ChildInput NOTHING = ChildInput::of(ChildInput::Kind::Continue);

// Four questions are settled like this: 3 + 4 right at once, 5 + 9 wrong and then right, 8 + 1
// skipped and replaced by 2 + 6 under number 3, which is right, and 7 / 2 wrong. The miss at the
// fourth question ends the round instead of bringing the problem back. Three of four came right in
// the end, which is the 75 percent in the last row.
TEST(LessonRoundSteps, RightWrongSkipAndTheRoundsEnd) {
    Draws draws(1);
    FixedProblems source(
        {wholeProblem(ADDITION, 3, 4), wholeProblem(ADDITION, 5, 9), wholeProblem(ADDITION, 8, 1),
         wholeProblem(ADDITION, 2, 6), wholeProblem(DIVISION, 7, 2)},
        4);
    Notebook notebook;
    LessonRound round(source, draws, 0, 1, &notebook);
    play(round, round.start(),
         {
             {NOTHING, {Type::Question}, Waiting::Answer, "\nQuestion #: 1\n"},
             {ChildInput::whole(7), {Type::Reply, Type::Question}, Waiting::Answer, "5 + 9"},
             // A miss brings the problem back with its number, offering to skip it.
             {ChildInput::whole(13),
              {Type::Reply, Type::Question},
              Waiting::Answer,
              "Question #: 2\n"},
             {ChildInput::line("maybe"), {Type::Unreadable, Type::Prompt}, Waiting::Answer, ""},
             {ChildInput::line("  "), {Type::Prompt}, Waiting::Answer, "Answer = : "},
             {ChildInput::whole(14), {Type::Reply, Type::Question}, Waiting::Answer, "8 + 1"},
             // A skip poses a new problem under the same number, counting nothing.
             {ChildInput::of(ChildInput::Kind::Skip),
              {Type::Question},
              Waiting::Answer,
              "Question #: 3\n"},
             {ChildInput::line("8"), {Type::Reply, Type::Question}, Waiting::Answer, "7 / 2"},
             {ChildInput::whole(3, 0),
              {Type::Reply, Type::RoundEnd},
              Waiting::Continue,
              "percentage correct= \n\n75.000000.\n"},
         });
    // The skipped 8 + 1 is not among these four, as its number passed on to 2 + 6.
    EXPECT_EQ(round.answered(), 4);
    EXPECT_EQ(round.correct(), 3);
    // These two are 3 + 4 and 2 + 6. The second question came right too, but at its second
    // attempt, so it counts in correct() and not here.
    EXPECT_EQ(round.rightFirst(), 2);
    // Every answer but the unreadable ones, each after its problem was shown.
    ASSERT_EQ(notebook.answers.size(), 6u);
    // The entries run 7, 13, 14, the skip, 8 and 3 with remainder 0. Index 2 is thus the 14 that
    // put the missed 5 + 9 right, index 3 the skip and index 4 the 8 given to 2 + 6. The lines
    // "maybe" and the blank one left no entry.
    EXPECT_EQ(notebook.answers[2].attempt, 2);
    EXPECT_EQ(notebook.answers[2].outcome, AnswerOutcome::Right);
    EXPECT_EQ(notebook.answers[3].outcome, AnswerOutcome::Skip);
    EXPECT_EQ(notebook.answers[4].given.value.numerator, 8);
    // Five problems make six showings, since 5 + 9 was shown again after its miss. The prompts
    // repeated after "maybe" and the blank line add none.
    EXPECT_EQ(notebook.shown, 6);
}

// The child can stop in three ways: by the input kind a page would send, by the number -1000000,
// and by that number typed as text. All three must end in the same single End event, with no
// round's end before it.
TEST(LessonRoundSteps, StopEndsTheSessionAtOnce) {
    for (const ChildInput& stop : {ChildInput::of(ChildInput::Kind::Stop),
                                   ChildInput::whole(-1000000), ChildInput::line("-1000000")}) {
        FixedProblems source({wholeProblem(ADDITION, 47, 38)}, 10);
        Draws draws;
        LessonRound round(source, draws, 1, 1, nullptr);
        const SessionStep first = round.start();
        ASSERT_EQ(first.events.size(), 1u);
        EXPECT_EQ(first.events[0].problem, "47 + 38");
        // This round is made with 1 as its third argument, where the other rounds here pass 0, and
        // its question has to carry hint steps.
        EXPECT_FALSE(first.events[0].hint.steps.empty());
        const SessionStep last = round.next(stop);
        EXPECT_EQ(typesOf(last), std::vector<Type>{Type::End});
        EXPECT_TRUE(last.over());
        EXPECT_TRUE(round.stopped());
        // Once over, a session gives no events for further input, so a late answer from a front
        // end changes nothing that is shown.
        EXPECT_TRUE(round.next(ChildInput::whole(56)).events.empty());
    }
}

// Questions up to c.right are answered 4 and the later ones 5, followed by a skip. With 8, for
// example, question 9 is missed and then skipped, which settles it as not right, and the miss at
// question 10 ends the round by itself.
TEST(LessonRoundSteps, AdviceFollowsTheShareRight) {
    struct Case {
        int right;
        const char* advice;
    };
    const Case cases[] = {
        {10, "Congratulations, you are ready to go to the next level!"},
        {8, "You should practice more at your current level"},
        {3, "Please return to the previous level."},
    };
    for (const Case& c : cases) {
        std::vector<Problem> problems(10, wholeProblem(ADDITION, 2, 2));
        FixedProblems source(problems, 10);
        Draws draws;
        LessonRound round(source, draws, 0, 1, nullptr);
        SessionStep step = round.start();
        // The last questions are answered wrong, then skipped: counted, and never right.
        while (step.waiting == Waiting::Answer) {
            // This refers into step's own events, so it must not be used once step is assigned
            // below. The new input is worked out before the assignment takes place, which is why
            // number and attempt can still be read there.
            const SessionEvent& question = step.events.back();
            const bool miss = question.number > c.right;
            step = round.next(!miss                   ? ChildInput::whole(4)
                              : question.attempt == 1 ? ChildInput::whole(5)
                                                      : ChildInput::of(ChildInput::Kind::Skip));
        }
        ASSERT_EQ(step.events.back().type, Type::RoundEnd) << c.right;
        EXPECT_NE(consoleText(step.events.back()).find(c.advice), std::string::npos) << c.right;
        // A question missed first does not count here whatever follows, so the count equals the
        // number of questions answered 4.
        EXPECT_EQ(step.events.back().rightFirst, c.right);
    }
}

// The last event of a round played from step on, each question met as pattern says: r
// right at once, w wrong then right, s wrong then skipped.
template <typename Round>
SessionEvent answeredAs(Round& round, SessionStep step, const std::string& pattern) {
    // Goes on while the round wants an answer, and so stops at the round's end, where it waits for
    // something else or for nothing. The pattern is indexed by the question's number and not by
    // the step, so a second attempt reads the same letter again. It needs one letter for each
    // question of the round.
    while (step.waiting == Waiting::Answer) {
        const SessionEvent& asked = step.events.back();
        const char how = pattern[static_cast<std::size_t>(asked.number - 1)];
        // Read from the board at each step, so the same pattern can be played on problems drawn at
        // random. The numerator alone is sent as the answer, which suits rounds with whole
        // answers.
        const std::int64_t right = round.board().problem.answer.value.numerator;
        if (how == 'r' || (how == 'w' && asked.attempt > 1)) {
            step = round.next(ChildInput::whole(right));
        } else if (how == 's' && asked.attempt > 1) {
            step = round.next(ChildInput::of(ChildInput::Kind::Skip));
        } else {
            // The first attempt of both w and s comes here; one more than the right answer is
            // wrong for any problem.
            step = round.next(ChildInput::whole(right + 1));
        }
    }
    return step.events.back();
}

// In these rows 9 or 10 right of ten gives the next level, 5 to 8 more practice, and 4 or fewer
// the previous level, applied to each count by itself. In "rrrrsswwww" the four r give 4 right at
// first, and three of the four w bring the other count to 7, as the tenth question's miss ends the
// round. The same miss is why "rrrsssssss" has 6 skips and not 7.
TEST(LessonRoundSteps, TheRoundsEndGivesBothCountsAndTheAdviceOfEach) {
    struct Case {
        const char* pattern;
        int rightFirst, rightAny, skips;
        RoundAdvice first, any;
    };
    // A miss at the tenth question ends the round: it is counted, and comes back no more.
    const Case cases[] = {
        {"wwwwwwwwww", 0, 9, 0, RoundAdvice::PreviousLevel, RoundAdvice::NextLevel},
        {"rrrrrrrrrr", 10, 10, 0, RoundAdvice::NextLevel, RoundAdvice::NextLevel},
        {"rrrrrwwwww", 5, 9, 0, RoundAdvice::PractiseMore, RoundAdvice::NextLevel},
        {"rrrrrrrrrw", 9, 9, 0, RoundAdvice::NextLevel, RoundAdvice::NextLevel},
        {"rrrrrrwwsr", 7, 9, 1, RoundAdvice::PractiseMore, RoundAdvice::NextLevel},
        {"rrrrrrrssr", 8, 8, 2, RoundAdvice::PractiseMore, RoundAdvice::PractiseMore},
        {"rrrrsssssr", 5, 5, 5, RoundAdvice::PractiseMore, RoundAdvice::PractiseMore},
        {"rrrsssssss", 3, 3, 6, RoundAdvice::PreviousLevel, RoundAdvice::PreviousLevel},
        {"rrrrsswwww", 4, 7, 2, RoundAdvice::PreviousLevel, RoundAdvice::PractiseMore},
    };
    // Gives the sentence that the console text must contain for an advice. No row expects Nothing,
    // so the "?" is not looked for.
    const auto words = [](RoundAdvice advice) {
        switch (advice) {
            case RoundAdvice::NextLevel:
                return "Congratulations, you are ready to go to the next level!";
            case RoundAdvice::PractiseMore:
                return "You should practice more at your current level";
            case RoundAdvice::PreviousLevel:
                return "Please return to the previous level.";
            case RoundAdvice::Nothing:
                break;
        }
        return "?";
    };
    for (const Case& c : cases) {
        // The console's lesson round and a page's lesson, on the same answers: both counts
        // and both advices in each, the console's words giving any attempt's, the page's
        // the first attempt's.
        FixedProblems source(std::vector<Problem>(20, wholeProblem(ADDITION, 2, 3)), 10);
        Draws draws(5);
        LessonRound console(source, draws, 0, 1, nullptr);
        LessonSettings settings;
        // The page draws its own problems from this level and seed, unlike the console round with
        // its fixed list. The counts still agree, because answeredAs() takes the right answer from
        // the board.
        settings.level = 3;
        settings.seed = 5;
        LessonSession page(settings, nullptr);
        // One finished round with what sets it apart: which count its words follow, and the advice
        // those words must give. The counts and both advices are expected to be the same in the
        // two places.
        struct Shown {
            const char* where;
            SessionEvent end;
            Counting counted;
            RoundAdvice worded;
        };
        const Shown shown[] = {
            {"console", answeredAs(console, console.start(), c.pattern), Counting::AnyAttempt,
             c.any},
            {"page", answeredAs(page, page.start(), c.pattern), Counting::FirstAttempt, c.first},
        };
        for (const Shown& s : shown) {
            const SessionEvent& end = s.end;
            const std::string row = std::string(c.pattern) + " at the " + s.where;
            ASSERT_EQ(end.type, Type::RoundEnd) << row;
            EXPECT_EQ(end.questions, 10) << row;
            EXPECT_EQ(end.rightFirst, c.rightFirst) << row;
            EXPECT_EQ(end.rightAny, c.rightAny) << row;
            EXPECT_EQ(end.skips, c.skips) << row;
            EXPECT_EQ(end.adviceFirst, c.first) << row;
            EXPECT_EQ(end.adviceAny, c.any) << row;
            EXPECT_EQ(end.counted, s.counted) << row;
            // In "wwwwwwwwww" the console must say the next level, from 9 right at any attempt,
            // while the page must say the previous one, from 0 right at the first.
            EXPECT_NE(consoleText(end).find(words(s.worded)), std::string::npos)
                << row << ": " << consoleText(end);
        }
    }
}

// Three problems are due and a round holds two. In the first round 3 + 4 is missed and then right
// and 9 - 5 is right at once, so one of two was right at the first attempt and one problem is
// left. The second round has that one alone.
TEST(ReviewRoundSteps, OpensWithTheDueAndEndsWithWhatIsLeft) {
    DueList due({{wholeProblem(ADDITION, 3, 4), 1},
                 {wholeProblem(SUBTRACTION, 9, 5), 1},
                 {wholeProblem(MULTIPLICATION, 6, 7), 1}});
    ReviewRounds rounds(due, 2);
    // startRound() has to come before the opening text and the ReviewRound: it picks the problems
    // that both of them speak of. It is asserted because without a round there would be nothing to
    // play.
    ASSERT_TRUE(rounds.startRound());
    EXPECT_EQ(consoleText(ReviewRound::opening(rounds)),
              "Review of problems you missed: 3 are due, 2 in this round.\n");
    Draws draws;
    ReviewRound first(rounds, draws, 0, 1, nullptr);
    play(first, first.start(),
         {
             {NOTHING, {Type::Question}, Waiting::Answer, "3 + 4"},
             {ChildInput::whole(6), {Type::Reply, Type::Question}, Waiting::Answer, "3 + 4"},
             {ChildInput::whole(7), {Type::Reply, Type::Question}, Waiting::Answer, "9 - 5"},
             {ChildInput::whole(4),
              {Type::Reply, Type::RoundEnd},
              Waiting::Continue,
              "1 of 2 problems right at the first attempt.\n1 problem is still due."},
         });
    // The first round is played out before this call, so the round made here opens with the third
    // problem, 6 X 7. The same draws serve both rounds.
    ASSERT_TRUE(rounds.startRound());
    ReviewRound last(rounds, draws, 0, 2, nullptr);
    play(last, last.start(),
         {
             {NOTHING, {Type::Question}, Waiting::Answer, "6 X 7"},
             // The last round ends the review: nothing to continue to.
             {ChildInput::whole(42),
              {Type::Reply, Type::RoundEnd},
              Waiting::Nothing,
              "the review is over"},
         });
}

// A practice session whose history learns each answer, as the record's would.
class Practice : public LessonObserver {
  public:
    // The session is given history and this object while the object is still being built. History
    // is declared before session, so it is already constructed by then, and that order must stay.
    // The session is told where its observer lives, so a Practice has to remain at the address
    // where it was made.
    explicit Practice(PracticeSettings settings) : session(history, settings, 0, this) {}
    void problemShown() override {}
    // Puts each judged answer into the history in the form of a record's line. The fact states,
    // the fluent count and the levels seen in the tests below rest on this, so an observer that
    // dropped the answers would break them.
    void answerJudged(const JudgedAnswer& judged) override {
        history.add(answerLineOf(judged, 0, 0), 0);
    }
    // Speaks of the problem on the board at the moment of the call, so it has to be asked again
    // after each step.
    std::string right() const { return session.board().problem.answerText(); }

    PracticeHistory history;
    PracticeSession session;
};

// With the facts a miss brings the answer at once, where other practice gives a second try, and
// the child has to type that answer before the round goes on. The missed fact is question 1, so
// with two others between it returns as question 4.
TEST(PracticeSteps, AMissedFactIsShownWithItsAnswerAndComesBackAfterTwoOthers) {
    PracticeSettings settings;
    settings.type = MULTIPLICATION;
    settings.seed = 7;
    Practice practice(settings);
    PracticeSession& session = practice.session;
    SessionStep step = session.start();
    EXPECT_EQ(typesOf(step), (std::vector<Type>{Type::Round, Type::Question}));
    EXPECT_EQ(consoleText(step.events[0]),
              "Practice: multiplication facts, 0 of 100 fluent, 0 on their way.\n");
    // Copied out, because step and its events are replaced by the next input and the text is
    // compared to the end of the test.
    const std::string missed = step.events[1].problem;

    step = session.next(ChildInput::line("0"));
    EXPECT_EQ(typesOf(step), (std::vector<Type>{Type::Reply, Type::Remember}));
    EXPECT_EQ(consoleLine(step.events[1]), "Remember: " + missed + " = " + practice.right());
    EXPECT_EQ(consoleText(step.events[1]), consoleLine(step.events[1]) + "\nAnswer = : ");
    // Typed wrong again, it is shown again; typed right, the round goes on.
    step = session.next(ChildInput::line("0"));
    EXPECT_EQ(typesOf(step), (std::vector<Type>{Type::Reply, Type::Remember}));
    step = session.next(ChildInput::line(practice.right()));
    EXPECT_EQ(typesOf(step), (std::vector<Type>{Type::Reply, Type::Question}));
    EXPECT_EQ(step.events[1].number, 2);
    std::vector<std::string> posed;
    for (int question = 2; question <= 4; ++question) {
        // Taken before the answer is sent, so the three entries are the problems of questions 2, 3
        // and 4.
        posed.push_back(step.events.back().problem);
        step = session.next(ChildInput::line(practice.right()));
    }
    EXPECT_NE(posed[0], missed);
    EXPECT_NE(posed[1], missed);
    EXPECT_EQ(posed[2], missed) << "the comeback, after two others";
}

// Ten answers right at the first attempt take fraction addition from level 1 to level 2, without
// the child having to ask for another round.
TEST(PracticeSteps, RoundsFollowOneAnotherAndAWholeRoundRightStepsUp) {
    PracticeSettings settings;
    settings.numbers.kind = NumberKind::Fraction;
    settings.type = ADDITION;
    settings.seed = 3;
    Practice practice(settings);
    PracticeSession& session = practice.session;
    SessionStep step = session.start();
    EXPECT_EQ(consoleLine(step.events[0]), "Practice: fraction addition, level 1.");
    for (int question = 1; question < 10; ++question) {
        step = session.next(ChildInput::line(practice.right()));
    }
    // The tenth answer stands outside the loop because its step holds more than the others: the
    // reply, the round's end, the next round's opening and its first question, in that order. The
    // session therefore waits for an answer and not for a Continue.
    step = session.next(ChildInput::line(practice.right()));
    ASSERT_EQ(typesOf(step),
              (std::vector<Type>{Type::Reply, Type::RoundEnd, Type::Round, Type::Question}));
    EXPECT_EQ(consoleText(step.events[1]), "\nThis round: 10 of 10 right at the first attempt.\n");
    EXPECT_EQ(consoleText(step.events[2]), "\nPractice: fraction addition, level 2.\n");
    EXPECT_EQ(step.waiting, Waiting::Answer);
}

// A fact's state as a letter: n new, l learning, f fast once, F fluent.
char letterOf(FactState state) {
    switch (state) {
        case FactState::New:
            return 'n';
        case FactState::Learning:
            return 'l';
        case FactState::FastOnce:
            return 'f';
        case FactState::Fluent:
            return 'F';
    }
    return '?';
}

// Unlike in a lesson round, a skip at the first attempt settles the question: "rrrrrrrrrs" ends
// with 9 right and 1 skip out of 10. That row still earns level 2, while "rrrrrrwwrr", with 8
// right at first, stays at level 1. In the last row the six m and the s leave 3 right by either
// count.
TEST(PracticeSteps, TheRoundsEndGivesItsFactsWithTheirStateAndTheLevelEarned) {
    struct Case {
        const char* name;
        NumberKind kind;
        int type;
        const char* pattern;  // r right at once, w wrong then right, s skipped, m missed twice
        int rightFirst, rightAny, skips;
        int level, levelEarned;
        const char* states;  // of the facts posed, in the order first posed
    };
    const Case cases[] = {
        {"facts all right", NumberKind::Whole, MULTIPLICATION, "rrrrrrrrrr", 10, 10, 0, 1, 2,
         "ffffffffff"},
        {"the last fact skipped: never right, it is new", NumberKind::Whole, ADDITION, "rrrrrrrrrs",
         9, 9, 1, 1, 2, "fffffffffn"},
        {"by levels", NumberKind::Fraction, ADDITION, "rrrrrrwwrr", 8, 10, 0, 1, 1, ""},
        {"missed twice, skipped", NumberKind::Fraction, ADDITION, "mmmmmmsrrr", 3, 3, 1, 1, 1, ""},
    };
    for (const Case& c : cases) {
        PracticeSettings settings;
        settings.numbers.kind = c.kind;
        settings.type = c.type;
        settings.seed = 9;
        Practice practice(settings);
        PracticeSession& session = practice.session;
        SessionStep step = session.start();
        std::optional<SessionEvent> end;
        // Ends at the first round's end, so the pattern's ten letters are enough. The index stays
        // within them because the loop is left before a question of the second round is looked up.
        while (!end) {
            const SessionEvent& last = step.events.back();
            const char how = c.pattern[static_cast<std::size_t>(last.number - 1)];
            // Tells a question from the answer being shown to be copied. When the last event is
            // not a question, the right answer is typed whatever the letter says, as otherwise the
            // round would not go on.
            const bool asked = last.type == Type::Question;
            if (how == 's' && asked && last.attempt == 1) {
                step = session.next(ChildInput::of(ChildInput::Kind::Skip));
            } else if ((how == 'w' || how == 'm') && asked && last.attempt == 1) {
                // For w this is the one wrong answer, and its second attempt falls through to the
                // right one below. For m the second attempt is answered wrong as well.
                step = session.next(ChildInput::line("1000"));
            } else if (how == 'm' && asked) {
                step = session.next(ChildInput::line("1000"));
            } else {
                step = session.next(ChildInput::line(practice.right()));
            }
            // The next round opens in the same step.
            for (const SessionEvent& event : step.events) {
                // The event is copied, since the step that holds it is replaced. It has to be
                // searched for because the next round's opening and first question follow it in
                // the same step.
                if (event.type == Type::RoundEnd) end = event;
            }
        }
        EXPECT_EQ(end->session, SessionEvent::Session::Practice) << c.name;
        EXPECT_EQ(end->questions, 10) << c.name;
        EXPECT_EQ(end->rightFirst, c.rightFirst) << c.name;
        EXPECT_EQ(end->rightAny, c.rightAny) << c.name;
        EXPECT_EQ(end->skips, c.skips) << c.name;
        EXPECT_EQ(end->counted, Counting::FirstAttempt) << c.name;
        EXPECT_EQ(end->adviceFirst, RoundAdvice::Nothing) << c.name;
        EXPECT_EQ(end->level, c.level) << c.name;
        EXPECT_EQ(end->levelEarned, c.levelEarned) << c.name;
        std::string states;
        for (const RoundFact& fact : end->facts) {
            states += letterOf(fact.state);
            EXPECT_EQ(fact.fact.operation, c.type) << c.name;
        }
        // The rows practised by levels expect an empty string, which means that their round's end
        // must list no facts.
        EXPECT_EQ(states, c.states) << c.name;
    }
}

// A session given its questions ends once the last of them is settled: the round under way
// ends there, a whole round earning its level and a round cut short none, as the record
// reads the rounds back; then the session, with nothing more to answer.
TEST(PracticeSteps, ASessionGivenItsQuestionsEndsAtThemWithTheRoundUnderWay) {
    struct Case {
        const char* name;
        NumberKind kind;
        int type;
        int questions;
        char last;  // how the last question goes: r right at once, m missed twice, s skipped
        std::vector<int> rounds;  // the questions of each round's end
        int lastLevel, lastEarned;
    };
    const Case cases[] = {
        {"one whole round, fractions", NumberKind::Fraction, ADDITION, 10, 'r', {10}, 1, 2},
        {"a round and a half, fractions", NumberKind::Fraction, ADDITION, 15, 'r', {10, 5}, 2, 2},
        {"facts, the last missed twice", NumberKind::Whole, MULTIPLICATION, 12, 'm', {10, 2}, 1, 1},
        {"facts, the last skipped", NumberKind::Whole, ADDITION, 20, 's', {10, 10}, 1, 2},
    };
    for (const Case& c : cases) {
        PracticeSettings settings;
        settings.numbers.kind = c.kind;
        settings.type = c.type;
        settings.seed = 5;
        settings.questions = c.questions;
        Practice practice(settings);
        PracticeSession& session = practice.session;
        SessionStep step = session.start();
        std::vector<int> rounds;
        std::optional<SessionEvent> lastEnd;
        int asked = 0;
        while (!step.over()) {
            // Bounds the loop, so a session that went on posing questions without ending would
            // fail the test instead of hanging it.
            ASSERT_LT(asked, 1000) << c.name;
            const SessionEvent& shown = step.events.back();
            // A second attempt shows its question again but is not a new one, so first attempts
            // alone are counted. The count reaches c.questions when the last question is first
            // shown and stays there until the session is over.
            if (shown.type == Type::Question && shown.attempt == 1) ++asked;
            const bool last = asked == c.questions;
            // The last question alone is treated differently. Once its answer is being shown, the
            // event is no longer a question and the right answer is typed, so the session can
            // settle it and end.
            if (last && c.last == 's' && shown.type == Type::Question) {
                step = session.next(ChildInput::of(ChildInput::Kind::Skip));
            } else if (last && c.last == 'm' && shown.type == Type::Question) {
                step = session.next(ChildInput::line("1000"));
            } else {
                step = session.next(ChildInput::line(practice.right()));
            }
            for (const SessionEvent& event : step.events) {
                if (event.type == Type::RoundEnd) {
                    rounds.push_back(event.questions);
                    lastEnd = event;
                }
            }
        }
        EXPECT_EQ(asked, c.questions) << c.name;
        EXPECT_EQ(rounds, c.rounds) << c.name;
        ASSERT_TRUE(lastEnd) << c.name;
        EXPECT_EQ(lastEnd->level, c.lastLevel) << c.name;
        EXPECT_EQ(lastEnd->levelEarned, c.lastEarned) << c.name;
        // Guards the index below: the size is unsigned, so taking 2 from a shorter list would wrap
        // to a huge number.
        ASSERT_GE(step.events.size(), 2U) << c.name;
        // The round under way must be closed in the very step that ends the session, with its end
        // just before the session's.
        EXPECT_EQ(step.events[step.events.size() - 2].type, Type::RoundEnd) << c.name;
        EXPECT_EQ(step.events.back().type, Type::End) << c.name;
        EXPECT_EQ(step.events.back().questions, c.questions) << c.name;
        // What the record reads of the rounds is what the session earned.
        practice.history.endOfRecord();
        const PracticeGroup group{c.kind, c.type, MIN_TERMS, 0};
        if (c.kind == NumberKind::Fraction) {
            EXPECT_EQ(practice.history.startLevel(group), c.lastEarned) << c.name;
        }
        // The last question is still on the board, so its answer can be sent once more, and it
        // must change nothing.
        EXPECT_TRUE(session.next(ChildInput::line(practice.right())).events.empty()) << c.name;
    }

    // Stopped by the child, a session given its questions ends as any other.
    PracticeSettings settings;
    settings.questions = 10;
    settings.type = ADDITION;
    Practice practice(settings);
    practice.session.start();
    const SessionStep stopped = practice.session.next(ChildInput::of(ChildInput::Kind::Stop));
    ASSERT_EQ(typesOf(stopped), std::vector<Type>{Type::End});
    // Stopped before an answer, the session gives its End alone, without a round's end, and counts
    // no question although one was on show.
    EXPECT_EQ(stopped.events[0].questions, 0);
}

// After the first miss the same question returns as attempt 2 with the offer to skip. Skipping
// then does not lead straight to the next question: the answer is shown first, to be copied. Stop
// has to work at that point too, while the session waits for the copy.
TEST(PracticeSteps, OutsideTheFactsAMissGetsASecondTryThenTheAnswer) {
    PracticeSettings settings;
    settings.numbers.kind = NumberKind::Fraction;
    settings.type = ADDITION;
    Practice practice(settings);
    PracticeSession& session = practice.session;
    session.start();
    SessionStep step = session.next(ChildInput::line("1000/7"));
    ASSERT_EQ(typesOf(step), (std::vector<Type>{Type::Reply, Type::Question}));
    EXPECT_EQ(step.events[1].attempt, 2);
    EXPECT_NE(consoleText(step.events[1]).find("-100000"), std::string::npos) << "offers to skip";
    step = session.next(ChildInput::of(ChildInput::Kind::Skip));
    EXPECT_EQ(typesOf(step), std::vector<Type>{Type::Remember});
    step = session.next(ChildInput::of(ChildInput::Kind::Stop));
    EXPECT_TRUE(step.over());
    EXPECT_TRUE(session.next(ChildInput::line("1")).events.empty());
}

// A worksheet of practice shows what the session poses when every answer is right at the
// first attempt: the praise after each answer draws from the same generator as the
// problems, and a round all right moves the next one up.
TEST(PracticeSteps, ThePreviewPosesWhatTheSessionPosesWhenEveryAnswerIsRight) {
    struct Case {
        const char* name;
        NumberKind kind;
        std::optional<int> type;
        int terms;
    };
    const Case cases[] = {
        {"whole facts", NumberKind::Whole, std::nullopt, 2},
        {"whole division facts", NumberKind::Whole, DIVISION, 2},
        {"whole levels, three terms", NumberKind::Whole, std::nullopt, 3},
        {"fractions", NumberKind::Fraction, std::nullopt, 2},
        {"decimals", NumberKind::Decimal, MULTIPLICATION, 2},
    };
    // With ten questions to a round, 25 problems fill two rounds and reach the fifth question of a
    // third, so the preview has to follow two changes of round.
    constexpr int COUNT = 25;  // into a third round
    for (const Case& c : cases) {
        PracticeSettings settings;
        settings.numbers.kind = c.kind;
        settings.type = c.type;
        settings.terms = c.terms;
        settings.seed = 11;
        // The preview gets a history of its own with no answers in it, the same start as the
        // session played below. Sharing one history would let the one see what the other had
        // learnt.
        PracticeHistory fresh;
        const std::vector<PreviewedProblem> preview =
            PracticeSession(fresh, settings, 0).preview(COUNT);
        ASSERT_EQ(preview.size(), static_cast<std::size_t>(COUNT)) << c.name;

        Practice practice(settings);
        PracticeSession& session = practice.session;
        SessionStep step = session.start();
        for (int n = 0; n < COUNT; ++n) {
            ASSERT_EQ(step.events.back().type, Type::Question) << c.name << ", problem " << n;
            // The number starts again with each round: n = 9 is question 10, n = 10 is question 1
            // and n = 24 is question 5.
            EXPECT_EQ(step.events.back().number, n % 10 + 1) << c.name << ", problem " << n;
            // Compared before the answer is sent, while the problem is still on the board.
            EXPECT_EQ(preview[n].problem.text(), session.board().problem.text())
                << c.name << ", problem " << n;
            EXPECT_EQ(preview[n].level, session.board().level) << c.name << ", problem " << n;
            EXPECT_TRUE(preview[n].form == step.events.back().form) << c.name << ", problem " << n;
            step = session.next(ChildInput::line(practice.right()));
            // The comparison holds for right answers alone. After a miss the session would go its
            // own way, so the test stops here instead of reporting every later problem.
            ASSERT_TRUE(step.events.front().right) << c.name << ", problem " << n;
        }
    }
}

// Every field of an event written out, so that two event lists compare whole.
std::string written(const SessionEvent& event) {
    // The type's number and a bar come first, and "right" or "not" stands between bars further on.
    // sawRoundEndAndReplies() looks for just these marks, so a change to the layout here has to be
    // made there too.
    std::string text = std::to_string(static_cast<int>(event.type)) + "|" + consoleText(event) +
                       "|" + std::to_string(event.number) + "|" + std::to_string(event.attempt) +
                       "|" + event.problem + "|";
    for (const std::string& hint : hintLines(event.hint, event.problem)) text += hint + "\n";
    return text + "|" + consoleLine(event) + "|" + (event.right ? "right" : "not") + "|" +
           std::to_string(event.words) + "|" + std::to_string(event.rightFirst) + "|" +
           std::to_string(event.rightAny) + "|" + std::to_string(event.skips) + "|" +
           std::to_string(event.questions) + "|" + std::to_string(event.fluent) + "|" +
           std::to_string(event.levelEarned);
}

// A child at one session: answers right, now and then wrong or by a skip, continues at
// each round's end and stops after INPUTS inputs. What it does follows only from what
// the session showed, so two sessions that show the same get the same.
template <typename Session>
class Child {
  public:
    // Long enough for the child to reach a round's end in the sessions below, which both
    // side-by-side tests insist on.
    static constexpr int INPUTS = 70;

    explicit Child(Session& session) : session_(session) {}

    // The start, then one input to the step before; false once the session is over.
    bool step() {
        if (over_) return false;
        // The count starts at -1, so the first call starts the session and sends nothing. The
        // inputs then see counts 0 to 69, which are the 70 answers, skips and continues, and at 70
        // the child stops, unless the session was over sooner.
        const SessionStep step = inputs_ < 0 ? session_.start() : session_.next(input());
        ++inputs_;
        for (const SessionEvent& event : step.events) seen.push_back(written(event));
        seen.push_back("waiting " + std::to_string(static_cast<int>(step.waiting)));
        // Kept for the next call, where it decides between continuing and answering.
        waiting_ = step.waiting;
        over_ = step.over();
        return !over_;
    }

    std::vector<std::string> seen;  // every event and wait, in order

  private:
    // The order of the tests matters. Stop goes before everything else, and a round's end gets its
    // Continue before an answer is thought of. Counts 5, 14 and 23 skip, and 2, 6 and 10 answer
    // wrong; 14 fits both rules and skips.
    ChildInput input() const {
        if (inputs_ >= INPUTS) return ChildInput::of(ChildInput::Kind::Stop);
        if (waiting_ == Waiting::Continue) return ChildInput::of(ChildInput::Kind::Continue);
        const std::string right = session_.board().problem.answerText();
        if (inputs_ % 9 == 5) return ChildInput::of(ChildInput::Kind::Skip);
        // A digit put at the end makes the answer wrong: 12 becomes 121.
        if (inputs_ % 4 == 2) return ChildInput::line(right + "1");
        return ChildInput::line(right);
    }

    Session& session_;
    int inputs_ = -1;
    Waiting waiting_ = Waiting::Nothing;
    bool over_ = false;
};

// What one session shows played alone, beside what two sessions made alike show when
// their steps take turns, with a session of another seed between them.
struct SideBySide {
    std::vector<std::string> alone, first, second;
};

// The maker may return a unique_ptr or a plain pointer, as both are only dereferenced; with a
// plain pointer the caller has to keep the session alive. The session type must be named in the
// call, since it cannot be deduced from the maker.
template <typename Session, typename Make>
SideBySide playSideBySide(const Make& make, unsigned int seed) {
    SideBySide seen;
    {
        auto session = make(seed);
        Child<Session> child(*session);
        while (child.step()) {
        }
        seen.alone = std::move(child.seen);
    }
    auto first = make(seed);
    // The stranger's seed makes it draw differently between the steps of the two that are
    // compared. If sessions shared a generator or other state, its steps would show up in what
    // they print. Its own events are not kept.
    auto stranger = make(seed + 1);
    auto second = make(seed);
    Child<Session> a(*first);
    Child<Session> b(*stranger);
    Child<Session> c(*second);
    for (bool more = true; more;) {
        more = a.step();
        // The step stands to the left of the || so that it is taken whatever more holds. The other
        // way round, this child would stand still as long as the one before it had more to do. A
        // child that is done returns false without touching its session, so the three may end at
        // different times.
        more = b.step() || more;
        more = c.step() || more;
    }
    seen.first = std::move(a.seen);
    seen.second = std::move(c.seen);
    return seen;
}

// Whether what a session showed took in a round's end and both kinds of reply.
bool sawRoundEndAndReplies(const std::vector<std::string>& seen) {
    const auto starts = [&seen](const std::string& lead) {
        // Searching backwards from position 0 can match at the very start alone, so this tests for
        // a prefix. The bar after the number keeps type 1 from matching a type such as 12.
        return std::any_of(seen.begin(), seen.end(),
                           [&lead](const std::string& line) { return line.rfind(lead, 0) == 0; });
    };
    const std::string reply = std::to_string(static_cast<int>(Type::Reply)) + "|";
    return starts(std::to_string(static_cast<int>(Type::RoundEnd)) + "|") &&
           std::any_of(seen.begin(), seen.end(),
                       [&reply](const std::string& line) {
                           return line.rfind(reply, 0) == 0 &&
                                  line.find("|right|") != std::string::npos;
                       }) &&
           std::any_of(seen.begin(), seen.end(), [&reply](const std::string& line) {
               return line.rfind(reply, 0) == 0 && line.find("|not|") != std::string::npos;
           });
}

TEST(SessionsSideBySide, LessonsAndReviewsWithOneSeedStepAsEachAlone) {
    struct Case {
        const char* name;
        NumberKind kind;
        int places, level, type, terms, hints;
        bool review;
    };
    const Case cases[] = {
        {"whole mixed", NumberKind::Whole, 1, 50, MIXED_TYPE, 2, 2, false},
        {"whole division of three", NumberKind::Whole, 1, 1000, DIVISION, 3, 1, false},
        {"fractions mixed", NumberKind::Fraction, 1, 9, MIXED_TYPE, 3, 2, false},
        {"decimals multiplication", NumberKind::Decimal, 2, 100, MULTIPLICATION, 2, 2, false},
        {"a review", NumberKind::Whole, 1, 1, ADDITION, 2, 1, true},
    };
    for (const Case& c : cases) {
        // Owns the lists that the review sessions are made from, outside the maker so that they
        // outlive the sessions. Each is held by its own pointer, so its address stays the same
        // when the vector grows.
        std::vector<std::unique_ptr<DueList>> dues;
        const auto make = [&](unsigned int seed) {
            if (c.review) {
                std::vector<PosedProblem> due;
                // Odd i gives an addition and even i a multiplication: 1 + 7, 2 X 7, 3 + 7 and so
                // on to 25 + 7. Being the same for every seed, the list leaves the seed to affect
                // whatever else the session draws.
                for (int i = 1; i <= 25; ++i) {
                    due.push_back({wholeProblem(i % 2 ? ADDITION : MULTIPLICATION, i, 7), 1});
                }
                // A new list for each session, because taking a problem uses it up. With one list
                // between them, the sessions would take each other's problems.
                dues.push_back(std::make_unique<DueList>(std::move(due)));
                return std::make_unique<LessonSession>(*dues.back(), c.hints, seed, nullptr);
            }
            LessonSettings settings;
            settings.numbers = {c.kind, c.places};
            settings.level = c.level;
            settings.type = c.type;
            settings.terms = c.terms;
            settings.hints = c.hints;
            settings.seed = seed;
            return std::make_unique<LessonSession>(settings, nullptr);
        };
        // The last seed is above 2147483647, the largest signed 32-bit number, so it has to stay
        // unsigned all the way to the generator.
        for (const unsigned int seed : {1u, 77u, 4000000000u}) {
            const SideBySide seen = playSideBySide<LessonSession>(make, seed);
            // Asserted before the comparisons, as they say little about a run that lacked a
            // round's end or one of the replies. The other two runs need no such check, since they
            // must equal this one.
            ASSERT_TRUE(sawRoundEndAndReplies(seen.alone)) << c.name << " seed " << seed;
            EXPECT_EQ(seen.first, seen.alone) << c.name << " seed " << seed;
            EXPECT_EQ(seen.second, seen.alone) << c.name << " seed " << seed;
        }
    }
}

TEST(SessionsSideBySide, PracticeWithOneSeedStepsAsEachAlone) {
    struct Case {
        const char* name;
        NumberKind kind;
        int places;
        std::optional<int> type;
        int terms;
    };
    const Case cases[] = {
        {"whole facts", NumberKind::Whole, 1, std::nullopt, 2},
        {"whole levels, three terms", NumberKind::Whole, 1, MIXED_TYPE, 3},
        {"fractions", NumberKind::Fraction, 1, std::nullopt, 2},
        {"decimals", NumberKind::Decimal, 3, SUBTRACTION, 2},
    };
    for (const Case& c : cases) {
        // Keeps each Practice alive after the maker returns, since the caller gets a bare pointer
        // to the session inside it. The unique_ptr also keeps it in place as the vector grows,
        // which the session's link to its observer depends on.
        std::vector<std::unique_ptr<Practice>> practices;
        const auto make = [&](unsigned int seed) {
            PracticeSettings settings;
            settings.numbers = {c.kind, c.places};
            settings.type = c.type;
            settings.terms = c.terms;
            settings.hints = 2;
            settings.seed = seed;
            // Each session comes with a new history, so that what one child gets right or wrong
            // cannot change the problems or levels of another.
            practices.push_back(std::make_unique<Practice>(settings));
            return &practices.back()->session;
        };
        for (const unsigned int seed : {1u, 77u, 4000000000u}) {
            const SideBySide seen = playSideBySide<PracticeSession>(make, seed);
            ASSERT_TRUE(sawRoundEndAndReplies(seen.alone)) << c.name << " seed " << seed;
            EXPECT_EQ(seen.first, seen.alone) << c.name << " seed " << seed;
            EXPECT_EQ(seen.second, seen.alone) << c.name << " seed " << seed;
        }
    }
}

}  // namespace
