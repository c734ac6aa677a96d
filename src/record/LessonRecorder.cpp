#include "LessonRecorder.h"

#include <algorithm>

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
    if (warn_) warn_(appended.reason());
}
