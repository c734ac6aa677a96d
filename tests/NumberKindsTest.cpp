/*
 * Checks that kindOf turns values 1 to KIND_COUNT into the table's own rows, by address, and
 * throws for values outside that range.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "NumberKinds.h"

TEST(NumberKindsTest, KindOfGivesTheTableRowAndRefusesAValueOutsideIt) {
    for (std::size_t i = 0; i < KIND_COUNT; ++i) {
        EXPECT_EQ(&kindOf(static_cast<NumberKind>(i + 1)), numberKinds()[i]) << i + 1;
    }
    for (const int outside : {0, static_cast<int>(KIND_COUNT) + 1, -1}) {
        EXPECT_THROW(kindOf(static_cast<NumberKind>(outside)), std::out_of_range) << outside;
    }
}
