// The wrong PINs counted per pupil and per client: who is locked out, for how long, what
// another client may do meanwhile, and how much is kept of a flood of clients.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PinLockout.h"

namespace {

using Why = PinLockout::Wait::Why;

// One step of a run: after seconds more, client asks to try a PIN for pupil and is told
// to wait (or not); a try let through is then right or wrong.
struct Try {
    std::int64_t after;
    const char* client;
    const char* pupil;
    Why why;
    std::int64_t seconds;  // of the wait
    bool right;            // when let through
};

struct TryRun {
    const char* what;
    std::vector<Try> tries;
};

TEST(PinLockoutTest, EachRunOfTriesIsLetThroughOrToldToWaitAsItsRowsSay) {
    constexpr Why none = Why::None;
    constexpr Why locked = Why::Locked;
    constexpr Why soon = Why::TooSoon;
    const TryRun runs[] = {
        {"five wrong PINs lock their client out of the pupil for a minute, the right PIN too",
         {{0, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", locked, 59, true},
          {58, "a", "ada", locked, 1, true},
          {1, "a", "ada", none, 0, true}}},
        {"a locked client is locked out of that pupil alone, and no other client is",
         {{0, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", locked, 59, true},
          {0, "b", "ada", none, 0, true},
          {0, "a", "bo", none, 0, true}}},
        {"within the second of a wrong PIN every client waits a second, the right PIN too",
         {{0, "a", "ada", none, 0, false},
          {0, "b", "ada", soon, 1, true},
          {0, "a", "ada", soon, 1, false},
          {0, "c", "bo", none, 0, false},
          {1, "b", "ada", none, 0, true}}},
        {"tries told to wait are not counted",
         {{0, "a", "ada", none, 0, false},
          {0, "a", "ada", soon, 1, false},
          {0, "a", "ada", soon, 1, false},
          {0, "a", "ada", soon, 1, false},
          {0, "a", "ada", soon, 1, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", locked, 59, false}}},
        {"a right PIN starts the client's count again",
         {{0, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, true},
          {0, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, true}}},
        {"another client's right PIN leaves a client's count as it was",
         {{0, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "b", "ada", none, 0, true},
          {0, "a", "ada", none, 0, false},
          {1, "a", "ada", locked, 59, true}}},
        {"the wrong PINs of a client are forgotten an hour after the last",
         {{0, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {PinLockout::FORGET_SECONDS, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", none, 0, false},
          {1, "a", "ada", locked, 59, false}}},
    };
    for (const TryRun& run : runs) {
        PinLockout lockout;
        std::int64_t now = 1000;
        int step = 0;
        for (const Try& attempt : run.tries) {
            ++step;
            now += attempt.after;
            const PinLockout::Wait wait = lockout.wait(attempt.pupil, attempt.client, now);
            EXPECT_EQ(wait.why, attempt.why) << run.what << ", try " << step;
            EXPECT_EQ(wait.seconds, attempt.seconds) << run.what << ", try " << step;
            if (wait) continue;
            if (attempt.right) {
                lockout.right(attempt.pupil, attempt.client);
            } else {
                lockout.wrong(attempt.pupil, attempt.client, now);
            }
        }
    }
}

TEST(PinLockoutTest, EachLockOfAClientLastsTwiceTheOneBeforeUpToFifteenMinutes) {
    PinLockout lockout;
    std::int64_t now = 1000;
    for (const std::int64_t lasts : {60, 120, 240, 480, 900, 900, 900}) {
        for (int i = 0; i < PinLockout::WRONG_PINS; ++i) {
            ++now;
            ASSERT_FALSE(lockout.wait("ada", "a", now)) << lasts;
            lockout.wrong("ada", "a", now);
        }
        const PinLockout::Wait wait = lockout.wait("ada", "a", now);
        EXPECT_EQ(wait.why, Why::Locked) << lasts;
        EXPECT_EQ(wait.seconds, lasts);
        now += lasts;
    }
    // Once the right PIN is given, a lock lasts a minute again.
    lockout.right("ada", "a");
    for (int i = 0; i < PinLockout::WRONG_PINS; ++i) lockout.wrong("ada", "a", ++now);
    EXPECT_EQ(lockout.wait("ada", "a", now).seconds, PinLockout::LOCKOUT_SECONDS);
}

TEST(PinLockoutTest, AFloodOfClientsNeitherGrowsTheTablePastItsCapNorUnlocksALockedOne) {
    PinLockout lockout;
    std::int64_t now = 1000;
    for (int i = 0; i < PinLockout::WRONG_PINS; ++i) lockout.wrong("ada", "locked", ++now);
    ASSERT_EQ(lockout.wait("ada", "locked", now).why, Why::Locked);
    // Each client one wrong PIN, for 200 pupils a second in turn, all let through within
    // the locked client's minute.
    const int flood = static_cast<int>(PinLockout::MOST_KEPT) * 2;
    constexpr int pupils = 200;
    for (int i = 0; i < flood; ++i) {
        if (i % pupils == 0) ++now;
        const std::string client = "client-" + std::to_string(i);
        const std::string pupil = "pupil-" + std::to_string(i % pupils);
        ASSERT_FALSE(lockout.wait(pupil, client, now)) << i;
        lockout.wrong(pupil, client, now);
        ASSERT_LE(lockout.kept(), PinLockout::MOST_KEPT) << i;
    }
    EXPECT_EQ(lockout.kept(), PinLockout::MOST_KEPT);
    EXPECT_EQ(lockout.wait("ada", "locked", now).why, Why::Locked);
    // What has run out is forgotten at the next wrong PIN.
    now += PinLockout::LONGEST_LOCKOUT + PinLockout::FORGET_SECONDS;
    lockout.wrong("bo", "late", now);
    EXPECT_EQ(lockout.kept(), 1u);
}

TEST(PinLockoutTest, AClientIsItsIpv4AddressOrTheSlash64OfItsIpv6One) {
    struct Case {
        const char* address;
        const char* client;
    };
    const Case cases[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"::FFFF:192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::9", "2001:db8:1:2::/64"},
        {"2001:DB8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::9", "2001:db8:1:3::/64"},
        {"fe80::1%eth0", "fe80::/64"},
        {"::1", "::/64"},
        {"::", "::/64"},
        {"", ""},
        {"not an address", "not an address"},
    };
    for (const Case& c : cases) EXPECT_EQ(pinClient(c.address), c.client) << c.address;
}

}  // namespace
