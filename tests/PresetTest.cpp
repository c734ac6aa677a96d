// Settings given before the lesson, and the seed that replays one.
#include <gtest/gtest.h>

#include <string>

#include "SimulatedStudent.h"
#include "UxaTeacher.h"

namespace {

const std::string PLUSES = std::string(88, '+') + "\n";

}  // namespace

TEST(PresetTest, AllFourPresetGoStraightToTheFirstQuestion) {
    SimulatedStudent student;
    // The order is level, type, terms, hints, as the echoed lines below show: level 3, type 4 for
    // division, 3 terms, hints 1 for standard ones. No round settings are queued, since nothing
    // should be asked.
    student.presets = {3, 4, 3, 1};
    student.acts = {Act::Stop};
    const std::string text = student.play(11);
    UxaIntArithTeach t{};
    const std::string expected = std::string(31, ' ') + "Uxalore (Uxa)\n" + std::string(104, '=') +
                                 "\n" + t.giveTeachsIntIntroduction() +
                                 "You set the difficulty level to: 3\n" + PLUSES +
                                 "You set the type of arithmetic problem to:  division \n" +
                                 PLUSES + "You set the number of terms to: 3\n" + PLUSES +
                                 "You set the type of hints to: standard hints.\n" + PLUSES +
                                 PLUSES + t.giveTeachsIntInstructsFinal() + "\nQuestion #: 1\n";
    // Just the opening is compared, because the question that follows depends on the seed. substr
    // stops at the end of a shorter text, so a lesson that broke off early fails here instead of
    // throwing.
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    ASSERT_EQ(student.questions.size(), 1u);
    EXPECT_EQ(student.questions[0].op, '/');
    EXPECT_EQ(student.questions[0].operands.size(), 3u);
    EXPECT_TRUE(student.unexpected.empty());
}

TEST(PresetTest, OnlyTheSettingsNotPresetAreAskedInEveryRound) {
    struct Row {
        const char* name;
        LessonPresets presets;
        int levelPrompts, typePrompts, termsPrompts, hintPrompts;
    };
    // Two rounds are played, so a setting left open is asked for twice and a preset one not at
    // all. The last row, with nothing preset, shows that the zeros come from the presets.
    const Row rows[] = {
        {"level", {7, {}, {}, {}}, 0, 2, 2, 2},
        {"type by word", {{}, 3, {}, {}}, 2, 0, 2, 2},
        {"terms and hints", {{}, {}, 4, 2}, 2, 2, 0, 0},
        {"none", {}, 2, 2, 2, 2},
    };
    for (const Row& row : rows) {
        SimulatedStudent student;
        student.rounds = {Settings{2, 1, 2, 0}, Settings{2, 1, 2, 0}};
        student.presets = row.presets;
        // The reply 1 goes on to the second round and -1000000 ends the lesson after it, which
        // gives the two percentages counted below.
        student.continueReplies = {"1", "-1000000"};
        const std::string text = student.play(5);
        EXPECT_EQ(count(text, "Please enter the Difficulty Level: "), row.levelPrompts) << row.name;
        EXPECT_EQ(count(text, "Please enter the arithmetic problem type: "), row.typePrompts)
            << row.name;
        EXPECT_EQ(count(text, "Please enter the number of terms: "), row.termsPrompts) << row.name;
        EXPECT_EQ(count(text, "or 0 for no hints: "), row.hintPrompts) << row.name;
        EXPECT_EQ(count(text, "You set the difficulty level to: "), 2) << row.name;
        EXPECT_EQ(count(text, "percentage correct= "), 2) << row.name;
        EXPECT_TRUE(student.unexpected.empty()) << row.name;
        if (row.presets.level) {
            EXPECT_EQ(count(text, "You set the difficulty level to: 7\n"), 2) << row.name;
        }
        if (row.presets.terms) {
            for (const SeenQuestion& q : student.questions) {
                ASSERT_EQ(q.operands.size(), 4u) << row.name << ": " << q.line;
            }
        }
    }
}

TEST(PresetTest, TheSameSeedAndAnswersReplayTheSameLesson) {
    // Each call builds a new student, so no answers used up by one lesson affect the next and the
    // seed is the sole difference.
    const auto play = [](unsigned int seed) {
        SimulatedStudent student;
        student.rounds = {Settings{40, 5, 3, 2}};
        student.acts = {Act::Wrong, Act::Right, Act::Skip, Act::Wrong, Act::Wrong, Act::Right};
        return student.play(seed);
    };
    // This is the largest 32-bit unsigned value. A seed clamped to the signed range would make
    // both lessons alike and fail the last check.
    const std::string first = play(4294967295u);
    EXPECT_EQ(play(4294967295u), first);
    EXPECT_NE(play(4294967294u), first);
}
