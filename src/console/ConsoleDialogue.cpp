/*
 * Plays a session over text streams: a step's events are printed, an answer is read as a
 * ChildInput, and the step it leads to is shown in turn. The loop reaches the session and the
 * reader only through callbacks, and nothing is kept here between calls.
 */
#include "ConsoleDialogue.h"

#include <ostream>
#include <string>
#include <utility>

#include "ConsoleInput.h"
#include "ConsoleWords.h"
#include "LessonTexts.h"
#include "TeachingValues.h"

void showStep(const SessionStep& step, std::ostream& out) {
    for (const SessionEvent& event : step.events) out << consoleText(event);
}

std::optional<ChildInput> readAnswerInput(std::istream& in, std::ostream& out) {
    std::string line;
    switch (readAnswerLine(in, out, line)) {
        case LineRead::End:
            return std::nullopt;
        case LineRead::TooLong:
            return ChildInput::of(ChildInput::Kind::TooLong);
        // A blank line is passed on as typed, so the session decides what it means.
        case LineRead::Line:
        case LineRead::Blank:
            break;
    }
    return ChildInput::line(std::move(line));
}

std::optional<ChildInput> readWholeInput(std::istream& in, std::ostream& out, bool division) {
    for (;;) {
        const ReadResult first = readWholeNumber(in, out);
        if (first.status == ReadStatus::End) return std::nullopt;
        if (first.status == ReadStatus::Number) {
            // A stop or skip value is the whole answer, so no remainder is waited for.
            if (!division || first.value == SKIP_QUESTION || first.value == STOP_PROGRAM) {
                return ChildInput::whole(first.value);
            }
            // Reads on where the first number ended: "3 2", on one line or two, gives whole(3, 2),
            // while "3 x" drops the 3 and starts over.
            const ReadResult second = readWholeNumber(in, out);
            if (second.status == ReadStatus::End) return std::nullopt;
            if (second.status == ReadStatus::Number) {
                return ChildInput::whole(first.value, second.value);
            }
        }
        // The whole answer is typed again, both numbers of a division included.
        out << WHOLE_NUMBER_NEEDED << ANSWER_PROMPT;
    }
}

std::optional<SessionStep> playAtConsole(SessionStep step,
                                         const std::function<SessionStep(const ChildInput&)>& next,
                                         const std::function<std::optional<ChildInput>()>& read,
                                         std::ostream& out) {
    for (;;) {
        // Shown before the test below, so the closing step's text is printed too.
        showStep(step, out);
        if (step.waiting != SessionStep::Waiting::Answer) return step;
        const std::optional<ChildInput> input = read();
        if (!input) {
            out << std::endl;  // the input has ended: nobody is left to answer
            return std::nullopt;
        }
        step = next(*input);
    }
}
