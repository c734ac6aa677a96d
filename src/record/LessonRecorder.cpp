/*
 * Turns judged answers and typed copies into record lines, each with the clock's time and the
 * tenths since problemShown last ran. Copies also update a typing time, which later answers carry.
 * Failed appends are warned of once, and finish tries again to write what is left.
 */
#include "LessonRecorder.h"

#include <algorithm>
#include <string>

#include "TypingTime.h"

namespace {

// Tenths since shown, rounded to the nearest; a day's wait is as good as any longer one.
int tenthsSince(std::chrono::steady_clock::time_point shown) {
    using namespace std::chrono;
    const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - shown).count();
    // Adding 50 before the division rounds: 1249 ms gives 12, 1250 ms gives 13. The cap of 864000
    // tenths, 24 hours, applies before the cast, so the value fits an int.
    return static_cast<int>(std::min<long long>((elapsed + 50) / 100, 864000));
}

}  // namespace

void LessonRecorder::problemShown() { shownAt_ = std::chrono::steady_clock::now(); }

void LessonRecorder::setTyping(std::int64_t day, int tenths) {
    typingDay_ = day;
    typing_ = tenths;
}

void LessonRecorder::answerJudged(const JudgedAnswer& judged) {
    const std::int64_t now = record_.now();
    RecordLine line = answerLineOf(judged, now, tenthsSince(shownAt_));
    // A typing time counts only on the local day it was set for; otherwise the line carries 0.
    line.typingTenths = typing_ > 0 && days_.dayOf(now) == typingDay_ ? typing_ : 0;
    tell(record_.append(line));
    if (listen_) listen_(line);
}

void LessonRecorder::copied(const JudgedCopy& copy) {
    const std::int64_t now = record_.now();
    const CopyLine line{now, copy.number, copy.attempt, copy.copied, tenthsSince(shownAt_)};
    copies_.push_back(line.tenths);
    setTyping(days_.dayOf(now), typingTenthsOf(copies_));
    tell(record_.append(line));
}

void LessonRecorder::tell(const Status& appended) {
    if (appended || warned_) return;
    warned_ = true;
    if (warn_) warn_(appended.reason() + "; recording is behind");
}

Status LessonRecorder::finish() {
    if (record_.unwritten() == 0) return Done{};
    (void)record_.flush();  // what is left is told by the count
    const std::size_t left = record_.unwritten();
    if (left == 0) return Done{};
    return Failure{std::to_string(left) + (left == 1 ? " line" : " lines") +
                   " could not be written"};
}
