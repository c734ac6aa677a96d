// The real binary's worksheet seed when none is given: sheets made one after the
// other, within the same second, must not be the same sheet.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "RunUxa.h"

TEST(WorksheetSeedTest, RunsWithoutSeedDrawDifferentSeeds) {
    ScratchFile none("");
    std::set<std::string> seeds;
    for (int run = 0; run < 3; ++run) {
        const UxaResult sheet = runUxa({"--worksheet=1"}, none.path);
        ASSERT_EQ(sheet.status, 0) << sheet.err;
        const std::string title = sheet.out.substr(0, sheet.out.find('\n'));
        const std::size_t at = title.rfind(", seed ");
        ASSERT_NE(at, std::string::npos) << title;
        seeds.insert(title.substr(at + 7));
    }
    EXPECT_EQ(seeds.size(), 3u) << "three runs without --seed printed the same seed twice";
}
