#include "PracticeRun.h"

#include <memory>

#include "ConsoleDialogue.h"
#include "RecordedSession.h"

int runPractice(const PracticeSettings& settings, const std::string& path, std::istream& in,
                std::ostream& out, const Complaint& complain, SecondsClock clock) {
    return runPractice(settings, path, in, out, complain, systemEnv(clock));
}

int runPractice(const PracticeSettings& settings, const std::string& path, std::istream& in,
                std::ostream& out, const Complaint& complain, const Env& env) {
    // Told once, at the first write that fails; later lines catch up when they can.
    Expected<std::unique_ptr<RecordedSession>> session = RecordedSession::practice(
        env, path, settings,
        [&path, &complain](const std::string& reason) { complain(path, reason); });
    if (!session) {
        complain(path, session.reason());
        return 2;
    }
    RecordedSession& practice = **session;
    // With a warning to tell, a failed write never ends the session: every step is there.
    playAtConsole(
        *practice.start(), [&practice](const ChildInput& input) { return *practice.next(input); },
        [&in, &out] { return readAnswerInput(in, out); }, out);
    out.flush();
    if (const Status finished = practice.finish(); !finished) {
        complain(path, finished.reason());
        return 1;
    }
    return 0;
}

Expected<PracticePreview> previewPractice(const PracticeSettings& settings, const std::string& path,
                                          int count, SecondsClock clock) {
    return previewPractice(systemEnv(clock), settings, path, count);
}
