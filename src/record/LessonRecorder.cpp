#include "LessonRecorder.h"

#include <algorithm>

namespace {

constexpr const char* OPERATORS[] = {" + ", " - ", " X ", " / "};

}  // namespace

void LessonRecorder::problemShown() { shownAt_ = std::chrono::steady_clock::now(); }

void LessonRecorder::answerJudged(const JudgedAnswer& judged) {
    using namespace std::chrono;
    const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - shownAt_).count();
    const std::int64_t now = record_.now();
    // Tenths, rounded to the nearest; a day's wait is as good as any longer one.
    const int tenths = static_cast<int>(std::min<long long>((elapsed + 50) / 100, 864000));
    if (record_.append(lineFor(judged, now, tenths)) || reported_) return;
    reported_ = true;
    err_ << "uxa: " << path_ << ": " << record_.failure() << std::endl;
}

RecordLine LessonRecorder::lineFor(const JudgedAnswer& judged, std::int64_t time, int tenths) {
    const int index = std::clamp(judged.operation, 1, 4) - 1;
    const bool division = judged.operation == 4;
    const int* numbers = judged.numbers;
    RecordLine line;
    line.time = time;
    line.round = judged.round;
    line.question = judged.question;
    line.attempt = judged.attempt;
    line.operation = OPERATION_NAMES[index];
    line.terms = judged.terms;
    line.level = judged.level;
    line.hints = judged.hints;
    line.problem = std::to_string(numbers[0]);
    for (int i = 1; i < judged.terms; ++i) line.problem += OPERATORS[index] + std::to_string(numbers[i]);
    line.answer = std::to_string(numbers[judged.terms]);
    if (division) line.answer += " " + std::to_string(numbers[judged.terms + 1]);
    switch (judged.outcome) {
        case AnswerOutcome::Right:
        case AnswerOutcome::Wrong:
            line.given = std::to_string(judged.given);
            if (division) line.given += " " + std::to_string(judged.givenRemainder);
            line.result = judged.outcome == AnswerOutcome::Right ? "right" : "wrong";
            break;
        case AnswerOutcome::Skip:
            line.result = "skip";
            break;
        case AnswerOutcome::Stop:
            line.result = "stop";
            break;
    }
    line.tenths = tenths;
    return line;
}
