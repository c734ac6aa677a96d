#ifndef UXA_LESSON_RECORDER_H
#define UXA_LESSON_RECORDER_H

#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "LessonObserver.h"
#include "PracticeRecord.h"

// Keeps the practice record of a lesson: every judged answer, skip and stop becomes
// one line of the record, appended before the tutor's reply is printed. The first
// write that fails is handed to warn with its reason; the lesson goes on without it.
class LessonRecorder : public LessonObserver {
  public:
    using Warning = std::function<void(const std::string& reason)>;

    LessonRecorder(PracticeRecord& record, Warning warn)
        : record_(record), warn_(std::move(warn)) {}

    // Also hands each line made to listen, written or not.
    void setListener(std::function<void(const RecordLine&)> listen) { listen_ = std::move(listen); }

    void problemShown() override;
    void answerJudged(const JudgedAnswer& judged) override;

  private:
    PracticeRecord& record_;
    Warning warn_;
    std::function<void(const RecordLine&)> listen_;
    std::chrono::steady_clock::time_point shownAt_ = std::chrono::steady_clock::now();
    bool warned_ = false;
};

#endif
