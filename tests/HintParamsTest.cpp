/*
 * Checks how the teaching data splits an operand n at a place value x into a multiple of x and a
 * signed remainder that add back to n. A fixed table pins the edge cases through the two-operand
 * form, and a slow search over the multiples serves as the reference for many more operands
 * through both forms. Both tests fill the outputs beforehand, since an operand that gets no split
 * must leave its own pair of outputs as they were.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "UxaArithmeticTeachingData.h"
#include "UxaTeachingParameters.h"

namespace {

// Limits the lower multiple of a split, not the upper: BOUND - 1 at 10 still rounds up to BOUND,
// while BOUND + 1 gets no split.
const int BOUND = UxaArithTeachParams().getOneHundredMillion();

TEST(HintParamsTest, SplitsEachOperandAtItsNearestMultiple) {
    // preset: the value all four outputs hold before the call.
    struct Case {
        int a, b, x, preset, r0w, r0r, r1w, r1r;
    };
    const Case cases[] = {
        {47, 38, 10, 0, 50, -3, 40, -2},
        {45, 15, 10, 0, 40, 5, 10, 5},  // exact halves round down
        {350, 40, 100, 0, 300, 50, 0, 0},
        {16, 7, 10, 0, 20, -4, 0, 0},
        {10, 40, 10, 0, 0, 0, 0, 0},
        {7, 38, 10, 0, 0, 0, 40, -2},
        {47, 40, 10, 0, 50, -3, 0, 0},
        {0, -47, 10, 0, 0, 0, 0, 0},
        {BOUND - 1, BOUND + 1, 10, 0, BOUND, -1, 0, 0},
        {BOUND - 1, 47, BOUND, 0, 0, 0, 0, 0},
        {INT_MAX, 2 * BOUND + 1, INT_MAX - 1, 0, 0, 0, 0, 0},
        {7, 38, 10, 99, 99, 99, 40, -2},
        {47, -3, 10, -5, 50, -3, -5, -5},
    };
    UxaIntArithTeachData data;
    for (const Case& c : cases) {
        int array[] = {c.a, c.b, 0, 0};
        int r0w = c.preset, r0r = c.preset, r1w = c.preset, r1r = c.preset;
        data.getIntHintParamsX(array, r0w, r0r, r1w, r1r, c.x);
        const std::vector<int> got{r0w, r0r, r1w, r1r};
        EXPECT_EQ(got, (std::vector<int>{c.r0w, c.r0r, c.r1w, c.r1r}))
            << c.a << ", " << c.b << " at " << c.x << " preset " << c.preset;
        EXPECT_EQ(array[0], c.a);
        EXPECT_EQ(array[1], c.b);
    }
}

// The four-test search over the multiples of x. Once start passes n, n / start is 0
// and the first test can never hold again, so stopping there changes no outcome.
bool stepwiseSplit(int n, int x, int& rw, int& rr) {
    for (std::int64_t start = x; start < BOUND && start <= n; start += x) {
        const std::int64_t next = start + x;
        // Holds only where n lies strictly between start and next. For 47 at 10 it holds at start
        // 40, giving down 7 and up 3, so 50 and -3. An exact multiple such as 40 fails at start 40
        // because up is 10, not below x, and gets no split.
        if (n / start == 1 && n % start < x && n / next == 0 && next - n % next < x) {
            const std::int64_t down = n % start;
            const std::int64_t up = next - n % next;
            rw = static_cast<int>(down <= up ? start : next);
            rr = static_cast<int>(down <= up ? down : -up);
            return true;
        }
    }
    return false;
}

TEST(HintParamsTest, DirectRuleMatchesTheStepwiseSearch) {
    std::vector<int> operands;
    for (int n = -20; n <= 2100; ++n) operands.push_back(n);
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> wide(1, 300000);
    for (int i = 0; i < 600; ++i) operands.push_back(wide(rng));
    const std::vector<int> placeValues{10, 100, 1000, 10000, 1000000};
    // Near the bound only coarse place values keep the stepwise search short.
    std::vector<int> nearBound;
    for (int d = -2500; d <= 2500; d += 7) nearBound.push_back(BOUND + d);
    const std::vector<int> coarse{1000000, 10000000, 30000000, BOUND, BOUND + 1, INT_MAX};

    UxaIntArithTeachData data;
    auto check = [&](int n, int x) {
        const int sentinel = -12345;
        int wantW = sentinel, wantR = sentinel;
        // The return value is not needed: a split always writes a positive multiple to rw, so a
        // sentinel still there means none was made.
        stepwiseSplit(n, x, wantW, wantR);
        int w = sentinel, r = sentinel;
        data.getIntHintParamsX(n, w, r, x);
        EXPECT_EQ(w, wantW) << n << " at " << x;
        EXPECT_EQ(r, wantR) << n << " at " << x;
        int pair[] = {n, n};
        int w0 = sentinel, r0 = sentinel, w1 = 0, r1 = 0;
        data.getIntHintParamsX(pair, w0, r0, w1, r1, x);
        EXPECT_EQ(w0, wantW) << n << " at " << x << " (pair)";
        EXPECT_EQ(r0, wantR) << n << " at " << x << " (pair)";
    };
    for (int x : placeValues) {
        for (int n : operands) check(n, x);
    }
    for (int x : coarse) {
        for (int n : nearBound) check(n, x);
    }
}

}  // namespace
