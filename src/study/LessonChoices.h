#ifndef UXA_LESSON_CHOICES_H
#define UXA_LESSON_CHOICES_H

#include <optional>

#include "LessonSession.h"
#include "NumberKinds.h"

// The bounds of a lesson's settings and the one check of them that the command line, the
// API and worksheets share; each front end words a fault in its own way.

// A setting of a lesson, as a fault names it.
enum class LessonSetting { Numbers, Level, Type, Terms, Hints, Places };

// The whole numbers a setting takes, low to high.
struct SettingRange {
    int low = 0;
    int high = 0;
    bool holds(int value) const { return value >= low && value <= high; }
};

// What setting takes with numbers of kind, one of numberKinds(): a level depends on it,
// the others do not; the numbers are those kinds' numbers.
SettingRange settingRange(LessonSetting setting, NumberKind kind);
// What setting takes with some kind of number: a level of the kind that goes highest.
SettingRange settingRange(LessonSetting setting);

// Why settings make no lesson: a setting outside its range, or places chosen for a kind of
// number that has none.
struct SettingFault {
    enum class Why { OutOfRange, NoPlaces };
    LessonSetting setting = LessonSetting::Level;
    Why why = Why::OutOfRange;
    SettingRange range;  // OutOfRange: what the setting takes
};

// The first fault of settings, whose places were chosen when placesChosen: the kind of
// number, the type, terms, hints and places by their ranges, then places for a kind
// without them, then the level by the kind's levels. None when they make a lesson.
std::optional<SettingFault> checkLessonSettings(const LessonSettings& settings, bool placesChosen);

#endif
