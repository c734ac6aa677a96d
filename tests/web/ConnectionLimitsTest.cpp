#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ConnectionLimits.h"

namespace {

TEST(ConnectionLimitsTest, EachCapRefusesOnlyWhatIsPastIt) {
    // Caps of 4 in all and 2 from one address, then each step in turn.
    struct Step {
        bool admit;  // else release
        const char* address;
        bool admitted;  // what admit says
        std::size_t open;
        std::size_t openFromAddress;
    };
    const Step steps[] = {
        {true, "10.0.0.1", true, 1, 1},  {true, "10.0.0.1", true, 2, 2},
        {true, "10.0.0.1", false, 2, 2},  // one address's cap
        {true, "10.0.0.2", true, 3, 1},  {true, "10.0.0.3", true, 4, 1},
        {true, "10.0.0.4", false, 4, 0},  // the cap in all, for an address never seen
        {true, "10.0.0.2", false, 4, 1},  // and for one under its own cap
        {false, "10.0.0.1", true, 3, 1}, {true, "10.0.0.4", true, 4, 1},
        {false, "10.0.0.9", true, 4, 0},  // never admitted: nothing to forget
        {false, "10.0.0.4", true, 3, 0}, {false, "10.0.0.4", true, 3, 0},
        {true, "10.0.0.1", true, 4, 2},
    };
    ConnectionLimits limits(4, 2);
    int index = 0;
    for (const Step& step : steps) {
        if (step.admit) {
            EXPECT_EQ(limits.admit(step.address), step.admitted) << "step " << index;
        } else {
            limits.release(step.address);
        }
        EXPECT_EQ(limits.open(), step.open) << "step " << index;
        EXPECT_EQ(limits.openFrom(step.address), step.openFromAddress) << "step " << index;
        ++index;
    }
}

TEST(ConnectionLimitsTest, ThreadsAtOnceNeverPassTheCaps) {
    constexpr std::size_t TOTAL = 100;
    constexpr std::size_t PER_ADDRESS = 30;
    ConnectionLimits limits(TOTAL, PER_ADDRESS);
    std::vector<int> admitted(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < admitted.size(); ++t) {
        threads.emplace_back([&limits, &admitted, t] {
            const std::string address = "10.0.0." + std::to_string(t % 4);
            for (int i = 0; i < 1000; ++i) {
                if (limits.admit(address)) ++admitted[t];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Four addresses of 30 each would be 120: the cap in all holds them at 100.
    EXPECT_EQ(limits.open(), TOTAL);
    int sum = 0;
    for (std::size_t t = 0; t < admitted.size(); ++t) sum += admitted[t];
    EXPECT_EQ(static_cast<std::size_t>(sum), TOTAL);
    for (int address = 0; address < 4; ++address) {
        EXPECT_LE(limits.openFrom("10.0.0." + std::to_string(address)), PER_ADDRESS) << address;
    }
}

}  // namespace
