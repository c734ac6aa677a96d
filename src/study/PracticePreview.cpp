/*
 * Shows what practice would ask next by building a real PracticeSession on the record's history
 * and asking it for a preview. The session is given no recorder, so nothing is written to the
 * record.
 */
#include "PracticePreview.h"

#include <utility>

#include "ConsoleWords.h"
#include "PupilRecord.h"
#include "RecordHistory.h"

Expected<PracticePreview> previewPractice(const Env& env, const PracticeSettings& settings,
                                          const std::string& path, int count) {
    // The facts are read by the same fluentSeconds that the session's settings carry, so both
    // judge speed alike.
    Expected<PracticeHistory> history =
        readPracticeHistory(*env.files, path, settings.fluentSeconds);
    if (!history) return history.failure();
    return previewPractice(*history, settings, todayOf(env), count);
}

PracticePreview previewPractice(PracticeHistory history, const PracticeSettings& settings,
                                std::int64_t today, int count) {
    PracticeSession session(history, settings, today);
    PracticePreview preview{consoleLine(session.openingEvent()), {}};
    for (PreviewedProblem& posed : session.preview(count)) {
        preview.problems.push_back({std::move(posed.problem), posed.form});
    }
    return preview;
}

std::string practiceWorksheetTitle(const PracticePreview& preview, unsigned int seed) {
    return "Uxa practice worksheet, seed " + std::to_string(seed) + "\n" + preview.opening + "\n";
}
