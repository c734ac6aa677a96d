#ifndef UXA_LESSON_RECORDER_H
#define UXA_LESSON_RECORDER_H

#include <chrono>
#include <ostream>
#include <string>

#include "PracticeRecord.h"
#include "UxaArithClassroom.h"

// Keeps the practice record of a lesson: every judged answer, skip and stop becomes
// one line of the record, appended before the tutor's reply is printed. A failed write
// is reported once on err ("uxa: FILE: reason") and the lesson goes on without it.
class LessonRecorder : public LessonObserver {
public:
    LessonRecorder(PracticeRecord& record, std::string path, std::ostream& err)
        : record_(record), path_(std::move(path)), err_(err) {}

    void problemShown() override;
    void answerJudged(const JudgedAnswer& judged) override;

    // The line a judged answer makes, at the given time and after the given tenths.
    static RecordLine lineFor(const JudgedAnswer& judged, std::int64_t time, int tenths);

private:
    PracticeRecord& record_;
    std::string path_;
    std::ostream& err_;
    std::chrono::steady_clock::time_point shownAt_ = std::chrono::steady_clock::now();
    bool reported_ = false;
};

#endif
