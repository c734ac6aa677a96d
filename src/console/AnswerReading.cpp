/*
 * Repeats read, judge and prompt until problem.readTyped gets an answer from the line or the input
 * ends.
 */
#include "AnswerReading.h"

#include <string>

#include "ConsoleInput.h"
#include "LessonTexts.h"

bool readTypedAnswer(std::istream& in, std::ostream& out, const Problem& problem,
                     TypedAnswer& typed) {
    std::string line;
    for (;;) {
        const LineRead read = readAnswerLine(in, out, line);
        if (read == LineRead::End) return false;
        // Only a Line reaches readTyped; blank and overlong input gets a default TypedAnswer
        // instead.
        typed = read == LineRead::Line ? problem.readTyped(line) : TypedAnswer{};
        if (typed.status != TypedAnswer::Status::Unreadable) return true;
        if (read != LineRead::Blank) out << problem.unreadableText();
        out << ANSWER_PROMPT;
    }
}
