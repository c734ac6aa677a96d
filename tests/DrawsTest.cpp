// The generator each session owns against the C library's srand and rand: the same
// sequence for every seed, wherever and however many run at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "Draws.h"

namespace {

constexpr int DRAWS_PER_SEED = 3000;

// The seeds at the edges of what the seeding arithmetic does (0 taken as 1, the largest
// signed and unsigned values, the seeding generator's own constants), then a few hundred
// spread over the whole unsigned range.
std::vector<unsigned int> seeds() {
    std::vector<unsigned int> all = {
        0u,     1u,      2u,           3u,       16807u,        127773u,
        2836u,  INT_MAX, INT_MAX + 1u, UINT_MAX, UINT_MAX - 1u, 1700000000u,
        12345u, 2024u,   4000000000u};
    unsigned int spread = 7;
    for (int i = 0; i < 300; ++i) {
        spread = spread * 2654435761u + 12345u;  // a walk over all 32 bits
        all.push_back(spread);
    }
    return all;
}

// What rand() gives after srand(seed), draw by draw. The C library's generator is one for
// the whole process, so this runs before any thread starts.
std::vector<std::vector<int>> expectedSequences(const std::vector<unsigned int>& all) {
    std::vector<std::vector<int>> expected;
    for (const unsigned int seed : all) {
        std::srand(seed);
        std::vector<int> sequence(DRAWS_PER_SEED);
        for (int& draw : sequence) draw = std::rand();
        expected.push_back(std::move(sequence));
    }
    return expected;
}

// The same from a Draws of each seed, the seeds taken in order or backwards.
std::vector<std::vector<int>> drawnSequences(const std::vector<unsigned int>& all, bool backwards) {
    std::vector<std::vector<int>> drawn(all.size());
    for (std::size_t n = 0; n < all.size(); ++n) {
        const std::size_t i = backwards ? all.size() - 1 - n : n;
        Draws draws(all[i]);
        std::vector<int>& sequence = drawn[i];
        sequence.resize(DRAWS_PER_SEED);
        for (int& draw : sequence) draw = draws.next();
    }
    return drawn;
}

// The first draw at which two sequences part, or -1.
int firstDifference(const std::vector<int>& a, const std::vector<int>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) return static_cast<int>(i);
    }
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

TEST(DrawsTest, EverySeedGivesTheCLibrarysSequenceOnTwoThreadsAtOnce) {
    const std::vector<unsigned int> all = seeds();
    const std::vector<std::vector<int>> expected = expectedSequences(all);
    std::vector<std::vector<int>> forwards;
    std::vector<std::vector<int>> backwards;
    std::thread one([&] { forwards = drawnSequences(all, false); });
    std::thread two([&] { backwards = drawnSequences(all, true); });
    one.join();
    two.join();
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(firstDifference(forwards[i], expected[i]), -1) << "seed " << all[i];
        EXPECT_EQ(firstDifference(backwards[i], expected[i]), -1) << "seed " << all[i] << " (2)";
    }
}

TEST(DrawsTest, FromReducesEachDrawAsLessonsAlwaysHave) {
    const int bounds[] = {1, 2, 3, 4, 7, 10, 100, 1000, 32767, 32768};
    for (const unsigned int seed : {1u, 5u, 99u, 3000000000u}) {
        for (const int n : bounds) {
            std::srand(seed);
            Draws draws(seed);
            for (int i = 0; i < 500; ++i) {
                const int expected = (std::rand() % 32768) % n + 1;
                const int drawn = draws.from(n);
                ASSERT_EQ(drawn, expected) << "seed " << seed << " n " << n << " draw " << i;
                ASSERT_GE(drawn, 1);
                ASSERT_LE(drawn, n);
            }
        }
    }
}

TEST(DrawsTest, AnUnseededGeneratorStartsAsSeedOneAndSeedZeroDoes) {
    Draws unseeded;
    Draws one(1);
    Draws zero(0);
    for (int i = 0; i < 1000; ++i) {
        const int first = one.next();
        ASSERT_EQ(unseeded.next(), first) << "draw " << i;
        ASSERT_EQ(zero.next(), first) << "draw " << i;
    }
}

TEST(DrawsTest, ACopyGoesOnFromWhereTheOriginalStoodAndAloneAfterThat) {
    Draws original(2024);
    for (int i = 0; i < 40; ++i) original.next();
    Draws copy = original;
    std::vector<int> fromOriginal;
    for (int i = 0; i < 100; ++i) fromOriginal.push_back(original.next());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(copy.next(), fromOriginal[static_cast<std::size_t>(i)]);
    // The C library's sequence from the same seed, forty draws in.
    std::srand(2024);
    for (int i = 0; i < 40; ++i) std::rand();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(std::rand(), fromOriginal[static_cast<std::size_t>(i)]);
}

}  // namespace
