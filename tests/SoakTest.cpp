// A long run: a simulated student plays a thousand rounds with random settings and
// random behaviour, and the rules of the rounds must hold throughout.
#include <gtest/gtest.h>

#include <random>

#include "RunInvariants.h"
#include "SimulatedStudent.h"

// Draws all settings, continue replies and acts from one fixed-seed generator before play starts,
// then plays them as a single run. The transcript is judged afterwards, and its verdicts must
// match the student's own list in order.
TEST(SoakTest, AThousandRandomRoundsKeepTheRules) {
    std::mt19937 random(2026);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    SimulatedStudent student;
    student.rounds.clear();
    const int ROUNDS = 1000;
    const int levels[] = {1, 2, 5, 10, 100, 3277, 1000000};
    for (int i = 0; i < ROUNDS; ++i) {
        student.rounds.push_back({levels[pick(0, 6)], pick(1, 5), pick(2, 10), pick(0, 2)});
        // The last round gets no reply, so the student falls back to quitting. A 7 neither
        // continues nor quits, so a 1 has to follow it.
        if (i + 1 < ROUNDS) student.continueReplies.push_back(pick(0, 4) == 0 ? "7" : "1");
        if (student.continueReplies.back() == "7") student.continueReplies.push_back("1");
    }
    // Repeats act as weights: Right fills 4 of the 11 places. End is left out because closing the
    // input would cut the run short.
    const Act behaviour[] = {Act::Right,      Act::Right,         Act::Right,          Act::Right,
                             Act::Wrong,      Act::Wrong,         Act::WrongRemainder, Act::Skip,
                             Act::NotANumber, Act::RightTwoLines, Act::HalfThenJunk};
    for (int i = 0; i < ROUNDS * 40; ++i) {
        student.acts.push_back(behaviour[pick(0, static_cast<int>(std::size(behaviour)) - 1)]);
    }

    const std::string text = student.play(77);
    EXPECT_TRUE(student.unexpected.empty());
    const TranscriptVerdict verdict = checkTranscript(text);
    EXPECT_EQ(verdict.fault, "");
    EXPECT_EQ(verdict.reports, ROUNDS);
    EXPECT_EQ(verdict.judgements, student.expected);
}
