#include "LessonRecorder.h"

#include <algorithm>
#include <string>

void LessonRecorder::problemShown() { shownAt_ = std::chrono::steady_clock::now(); }

void LessonRecorder::answerJudged(const JudgedAnswer& judged) {
    using namespace std::chrono;
    const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - shownAt_).count();
    const std::int64_t now = record_.now();
    // Tenths, rounded to the nearest; a day's wait is as good as any longer one.
    const int tenths = static_cast<int>(std::min<long long>((elapsed + 50) / 100, 864000));
    const RecordLine line = answerLineOf(judged, now, tenths);
    const Status appended = record_.append(line);
    if (listen_) listen_(line);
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
