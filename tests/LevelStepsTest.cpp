// The steps practice moves through (1, 2, 5, 10, 20, 50, ...) and the step a round earns.
#include <gtest/gtest.h>

#include "LevelSteps.h"

namespace {

constexpr int TOP = 1000000;  // the highest whole-number level

TEST(LevelStepsTest, StepAtOrBelow) {
    struct Case {
        int level;
        int step;
    };
    const Case cases[] = {{1, 1},   {2, 2},     {3, 2},       {4, 2},           {5, 5},
                          {7, 5},   {9, 5},     {10, 10},     {19, 10},         {20, 20},
                          {49, 20}, {999, 500}, {1000, 1000}, {999999, 500000}, {TOP, TOP}};
    for (const Case& c : cases) EXPECT_EQ(stepAtOrBelow(c.level), c.step) << c.level;
}

TEST(LevelStepsTest, StepUpAndDown) {
    struct Case {
        int level;
        int highest;
        int up;
        int down;
    };
    const Case cases[] = {
        {1, TOP, 2, 1},
        {2, TOP, 5, 1},
        {5, TOP, 10, 2},
        {10, TOP, 20, 5},
        {50, TOP, 100, 20},
        {100, TOP, 200, 50},
        {37, 1000, 50, 10},  // between steps: from the step below, 20
        {500, 1000, 1000, 200},
        {1000, 1000, 1000, 500},  // at the top it stays
        {700, 1000, 1000, 200},
        {TOP, TOP, TOP, 500000},
        {200000, TOP, 500000, 100000},
        {500000, TOP, TOP, 200000},
        {5, 7, 5, 2},  // no step up within highest: the step below it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stepUp(c.level, c.highest), c.up) << c.level << " up to " << c.highest;
        EXPECT_EQ(stepDown(c.level), c.down) << c.level;
    }
}

TEST(LevelStepsTest, ARoundOfTenEarnsAStepByItsShareRight) {
    struct Case {
        int level;
        int right;
        int earned;
    };
    const Case cases[] = {
        {5, 10, 10}, {5, 9, 10},  // 85 % or more: up
        {5, 8, 5},   {5, 5, 5},   // from 50 % to below 85 %: the same step
        {5, 4, 2},   {5, 0, 2},   // below 50 %: down
        {7, 7, 5},                // the same step: the one at or below the level
        {1, 0, 1},                // no step below 1
        {1, 9, 2},   {TOP, 10, TOP},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(earnedLevel(c.level, c.right, 10, TOP), c.earned)
            << c.right << " of 10 at level " << c.level;
    }
}

TEST(LevelStepsTest, TheThresholdsAreSharesOfAnyNumberOfQuestions) {
    struct Case {
        int right;
        int questions;
        int earned;
    };
    const Case cases[] = {
        {17, 20, 10},  // exactly 85 %
        {16, 20, 5},   // 80 %
        {10, 20, 5},   // exactly 50 %
        {9, 20, 2},    // 45 %
    };
    for (const Case& c : cases) {
        EXPECT_EQ(earnedLevel(5, c.right, c.questions, TOP), c.earned)
            << c.right << " of " << c.questions;
    }
}

}  // namespace
