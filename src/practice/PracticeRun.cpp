/*
 * Plays a practice session at the console while keeping its record, or previews the problems such
 * a session would pose. Both read the history from the record's path first and build a
 * PracticeSession on it. In a played session each judged answer goes through the recorder to the
 * record and then back into that same history, so later choices see it. A preview hands its
 * session no recorder.
 */
#include "PracticeRun.h"

#include <utility>

#include "CivilDate.h"
#include "ConsoleDialogue.h"
#include "ConsoleWords.h"
#include "LessonRecorder.h"
#include "PracticeRecord.h"
#include "RecordHistory.h"

int runPractice(const PracticeSettings& settings, const std::string& path, std::istream& in,
                std::ostream& out, const Complaint& complain, SecondsClock clock) {
    PracticeRecord record;
    record.setClock(clock);
    if (const Status opened = record.open(path); !opened) {
        complain(path, opened.reason());
        // 2 means that no question was asked; 1, at the end, means that the session ran but lines
        // stayed unwritten.
        return 2;
    }
    Expected<PracticeHistory> history = readPracticeHistory(path, settings.fluentSeconds);
    if (!history) {
        complain(path, history.reason());
        // An absent record is no failure here: it reads as an empty history.
        return 2;
    }
    LocalDays days;
    // Told once, at the first write that fails; later lines catch up when they can.
    LessonRecorder recorder(
        record, [&path, &complain](const std::string& reason) { complain(path, reason); });
    // The session chooses by every answer so far, this session's included.
    recorder.setListener(
        [&history, &days](const RecordLine& line) { history->add(line, days.dayOf(line.time)); });
    // The session's day is fixed here, while the listener dates each line by its own time, so
    // answers after midnight count for the new day.
    PracticeSession session(*history, settings, days.dayOf(record.now()), &recorder);
    playAtConsole(
        session.start(), [&session](const ChildInput& input) { return session.next(input); },
        [&in, &out] { return readAnswerInput(in, out); }, out);
    out.flush();
    // The last chance to write lines kept back by earlier failures.
    if (const Status finished = recorder.finish(); !finished) {
        complain(path, finished.reason());
        return 1;
    }
    return 0;
}

Expected<PracticePreview> previewPractice(const PracticeSettings& settings, const std::string& path,
                                          int count, SecondsClock clock) {
    Expected<PracticeHistory> history = readPracticeHistory(path, settings.fluentSeconds);
    if (!history) return Failure{history.reason()};
    PracticeSession session(*history, settings, LocalDays().dayOf(clock()));
    PracticePreview preview{consoleLine(session.openingEvent()), {}};
    for (PosedProblem& posed : session.preview(count)) {
        preview.problems.push_back(std::move(posed.problem));
    }
    return preview;
}

std::string practiceWorksheetTitle(const PracticePreview& preview, unsigned int seed) {
    return "Uxa practice worksheet, seed " + std::to_string(seed) + "\n" + preview.opening + "\n";
}
