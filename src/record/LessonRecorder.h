#ifndef UXA_LESSON_RECORDER_H
#define UXA_LESSON_RECORDER_H

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "LessonObserver.h"
#include "RecordSink.h"

// Keeps the practice record of a lesson: every judged answer, skip and stop becomes
// one line of the record, appended before the tutor's reply is printed. A line that
// can't be written is kept and written with a later one; the first time that happens,
// warn is handed the reason and that recording is behind. The lesson goes on.
class LessonRecorder : public LessonObserver {
  public:
    using Warning = std::function<void(const std::string& reason)>;

    LessonRecorder(RecordSink& record, Warning warn) : record_(record), warn_(std::move(warn)) {}

    // Also hands each line made to listen, written or not.
    void setListener(std::function<void(const RecordLine&)> listen) { listen_ = std::move(listen); }

    // At the end of the lesson: writes the lines still kept, if it now can. Done when
    // none is left, else how many could not be written.
    Status finish();

    void problemShown() override;
    void answerJudged(const JudgedAnswer& judged) override;

  private:
    RecordSink& record_;
    Warning warn_;
    std::function<void(const RecordLine&)> listen_;
    std::chrono::steady_clock::time_point shownAt_ = std::chrono::steady_clock::now();
    bool warned_ = false;
};

#endif
