/*
 * Gives the range each lesson setting may take and finds the first setting that breaks its own.
 * checkLessonSettings gets its ranges from settingRange by kind, so a limit changed there holds
 * for the check as well.
 */
#include "LessonChoices.h"

#include <algorithm>
#include <utility>

#include "TeachingValues.h"

// Of these ranges the level's alone depends on kind, which must be a valid one there because
// kindOf looks it up. Places leaves the switch for the return at the end.
SettingRange settingRange(LessonSetting setting, NumberKind kind) {
    switch (setting) {
        case LessonSetting::Numbers:
            return {1, static_cast<int>(KIND_COUNT)};
        case LessonSetting::Level:
            return {MIN_LEVEL, kindOf(kind).highestLevel()};
        case LessonSetting::Type:
            return {MIN_ARITH_TYPES, MAX_ARITH_TYPES};
        case LessonSetting::Terms:
            return {MIN_TERMS, MAX_TERMS};
        case LessonSetting::Hints:
            return {MIN_HINTS, MAX_HINTS};
        case LessonSetting::Places:
            break;
    }
    return {MIN_PLACES, MAX_PLACES};
}

// Only the high end is widened, as the low end is the same for every kind. If two kinds went up to
// levels 5 and 8, the result would end at 8.
SettingRange settingRange(LessonSetting setting) {
    SettingRange widest = settingRange(setting, NumberKind::Whole);
    for (const ProblemKind* kind : numberKinds()) {
        widest.high = std::max(widest.high, settingRange(setting, kind->id()).high);
    }
    return widest;
}

std::optional<SettingFault> checkLessonSettings(const LessonSettings& settings, bool placesChosen) {
    const NumberKind kind = settings.numbers.kind;
    const SettingRange kinds = settingRange(LessonSetting::Numbers);
    // Checked first because the later steps look the kind up.
    if (!kinds.holds(static_cast<int>(kind))) {
        return SettingFault{LessonSetting::Numbers, SettingFault::Why::OutOfRange, kinds};
    }
    const std::pair<LessonSetting, int> chosen[] = {
        {LessonSetting::Type, settings.type},
        {LessonSetting::Terms, settings.terms},
        {LessonSetting::Hints, settings.hints},
        {LessonSetting::Places, settings.numbers.places},
    };
    // The order here decides which fault is told when several settings are wrong: with terms and
    // level both out of range, terms is reported.
    for (const auto& [setting, value] : chosen) {
        const SettingRange range = settingRange(setting, kind);
        if (!range.holds(value)) return SettingFault{setting, SettingFault::Why::OutOfRange, range};
    }
    // Places must be in range even for a kind without them; choosing them for such a kind is a
    // separate fault, with an empty range.
    if (placesChosen && !kindOf(kind).hasPlaces()) {
        return SettingFault{LessonSetting::Places, SettingFault::Why::NoPlaces, {}};
    }
    const SettingRange levels = settingRange(LessonSetting::Level, kind);
    if (!levels.holds(settings.level)) {
        return SettingFault{LessonSetting::Level, SettingFault::Why::OutOfRange, levels};
    }
    return std::nullopt;
}
