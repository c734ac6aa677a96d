// The one check of a lesson's settings: which setting is at fault, why, and what it takes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "LessonChoices.h"

namespace {

// One call of checkLessonSettings and the answer it must give. Rows are filled by position, and
// level, type, terms and hints are all int, so swapping two of these fields here would still
// compile but change what every row tests.
struct Case {
    const char* what;
    LessonNumbers numbers;
    int level;
    int type;
    int terms;
    int hints;
    // Goes in as a separate argument, not as part of the settings. For whole numbers at level 1
    // the same settings pass when it is false and are refused when it is true.
    bool placesChosen;
    // Empty when the settings must be accepted.
    std::optional<SettingFault> fault;
};

constexpr auto OUT = SettingFault::Why::OutOfRange;
constexpr auto NONE_TO_SET = SettingFault::Why::NoPlaces;
// The second value is the number of decimal places, as the rows for thousandths (3) and
// ten-thousandths (4) show. Here the 1 is no fault as long as placesChosen is false.
const LessonNumbers WHOLE{NumberKind::Whole, 1};
const LessonNumbers FRACTIONS{NumberKind::Fraction, 1};

// Rows with NONE_TO_SET leave low and high at 0, which is harmless because the loop compares
// ranges for OUT alone.
std::optional<SettingFault> fault(LessonSetting setting, SettingFault::Why why, int low = 0,
                                  int high = 0) {
    return SettingFault{setting, why, {low, high}};
}

// A single fault comes back even when several settings are wrong, so the last rows fix which one
// wins. With fractions, level 1001 and 11 terms are both too high, and Terms is expected because
// the level is held against its kind after the plain ranges.
TEST(LessonChoicesTest, TheFirstFaultIsNamedWithWhatTheSettingTakes) {
    const Case cases[] = {
        {"the lowest of all", WHOLE, 1, 1, 2, 0, false, std::nullopt},
        {"the highest whole level", WHOLE, 1000000, 5, 10, 2, false, std::nullopt},
        {"past it", WHOLE, 1000001, 1, 2, 0, false, fault(LessonSetting::Level, OUT, 1, 1000000)},
        {"level 0", WHOLE, 0, 1, 2, 0, false, fault(LessonSetting::Level, OUT, 1, 1000000)},
        {"the highest fraction level", FRACTIONS, 1000, 1, 2, 0, false, std::nullopt},
        {"past it", FRACTIONS, 1001, 1, 2, 0, false, fault(LessonSetting::Level, OUT, 1, 1000)},
        {"thousandths", {NumberKind::Decimal, 3}, 1, 1, 2, 0, true, std::nullopt},
        {"ten-thousandths",
         {NumberKind::Decimal, 4},
         1,
         1,
         2,
         0,
         true,
         fault(LessonSetting::Places, OUT, 1, 3)},
        {"places chosen for whole numbers", WHOLE, 1, 1, 2, 0, true,
         fault(LessonSetting::Places, NONE_TO_SET)},
        {"places left alone for fractions", FRACTIONS, 1, 1, 2, 0, false, std::nullopt},
        {"type 0", WHOLE, 1, 0, 2, 0, false, fault(LessonSetting::Type, OUT, 1, 5)},
        {"type 6", WHOLE, 1, 6, 2, 0, false, fault(LessonSetting::Type, OUT, 1, 5)},
        {"one term", WHOLE, 1, 1, 1, 0, false, fault(LessonSetting::Terms, OUT, 2, 10)},
        {"eleven terms", WHOLE, 1, 1, 11, 0, false, fault(LessonSetting::Terms, OUT, 2, 10)},
        {"hints 3", WHOLE, 1, 1, 2, 3, false, fault(LessonSetting::Hints, OUT, 0, 2)},
        {"hints -1", WHOLE, 1, 1, 2, -1, false, fault(LessonSetting::Hints, OUT, 0, 2)},
        {"no kind",
         {static_cast<NumberKind>(0), 1},
         1,
         1,
         2,
         0,
         false,
         fault(LessonSetting::Numbers, OUT, 1, 3)},
        {"a fourth kind",
         {static_cast<NumberKind>(4), 1},
         1,
         1,
         2,
         0,
         false,
         fault(LessonSetting::Numbers, OUT, 1, 3)},
        // The order: ranges first, then places for a kind without them, then the level.
        {"places and a level past the kind's", WHOLE, 2000000, 1, 2, 0, true,
         fault(LessonSetting::Places, NONE_TO_SET)},
        {"terms and a level past the kind's", FRACTIONS, 1001, 1, 11, 0, false,
         fault(LessonSetting::Terms, OUT, 2, 10)},
        {"a kind that is none and places",
         {static_cast<NumberKind>(9), 9},
         0,
         0,
         0,
         9,
         true,
         fault(LessonSetting::Numbers, OUT, 1, 3)},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so no value carries over from the row before.
        LessonSettings settings;
        settings.numbers = c.numbers;
        settings.level = c.level;
        settings.type = c.type;
        settings.terms = c.terms;
        settings.hints = c.hints;
        const std::optional<SettingFault> found = checkLessonSettings(settings, c.placesChosen);
        // An ASSERT, because the lines below dereference both optionals. Once the two agree,
        // testing found alone is enough to know that c.fault holds a value too.
        ASSERT_EQ(found.has_value(), c.fault.has_value()) << c.what;
        if (!found) continue;
        EXPECT_EQ(found->setting, c.fault->setting) << c.what;
        EXPECT_EQ(found->why, c.fault->why) << c.what;
        // A NoPlaces fault has no range to offer, and the 0 to 0 in its row only fills the space.
        if (found->why != OUT) continue;
        EXPECT_EQ(found->range.low, c.fault->range.low) << c.what;
        EXPECT_EQ(found->range.high, c.fault->range.high) << c.what;
    }
}

// settingRange is asked twice for each row, with a kind and without. For Level, fractions end at
// 1000, but without a kind the answer is 1000000, the most that some kind takes.
TEST(LessonChoicesTest, ASettingOfSomeKindTakesWhatTheWidestKindTakes) {
    struct Row {
        LessonSetting setting;
        NumberKind kind;
        // The low end has one field for both calls, so a row also demands that the lowest value is
        // the same with and without a kind.
        int low, high;  // of the kind
        int anyHigh;    // of some kind
    };
    // Places for whole numbers still has the range 1 to 3 here. Refusing places for such a kind is
    // the work of checkLessonSettings, not of settingRange.
    const Row rows[] = {
        {LessonSetting::Level, NumberKind::Whole, 1, 1000000, 1000000},
        {LessonSetting::Level, NumberKind::Decimal, 1, 1000000, 1000000},
        {LessonSetting::Level, NumberKind::Fraction, 1, 1000, 1000000},
        {LessonSetting::Terms, NumberKind::Fraction, 2, 10, 10},
        {LessonSetting::Places, NumberKind::Whole, 1, 3, 3},
        {LessonSetting::Hints, NumberKind::Decimal, 0, 2, 2},
        {LessonSetting::Type, NumberKind::Whole, 1, 5, 5},
        {LessonSetting::Numbers, NumberKind::Whole, 1, 3, 3},
    };
    for (const Row& row : rows) {
        const SettingRange ofKind = settingRange(row.setting, row.kind);
        const SettingRange ofAny = settingRange(row.setting);
        // The row's index, found from its address. This needs row to be a reference into rows:
        // with a copy, the subtraction would mix two unrelated objects.
        const int at = static_cast<int>(&row - rows);
        EXPECT_EQ(ofKind.low, row.low) << at;
        EXPECT_EQ(ofKind.high, row.high) << at;
        EXPECT_EQ(ofAny.low, row.low) << at;
        EXPECT_EQ(ofAny.high, row.anyHigh) << at;
        // Both ends belong to the range: for fraction levels 1000 is held and 1001 is not, and on
        // the line below 1 is held and 0 is not.
        EXPECT_TRUE(ofKind.holds(row.high) && !ofKind.holds(row.high + 1)) << at;
        EXPECT_TRUE(ofKind.holds(row.low) && !ofKind.holds(row.low - 1)) << at;
    }
}

}  // namespace
