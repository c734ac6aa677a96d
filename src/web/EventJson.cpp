/*
 * Turns one session step into a JSON object with two keys: the step's events, in their order, and
 * what the session is waiting for. Each event sent becomes an object whose "type" tells the reader
 * which other keys to expect. Text passes through a trimming helper first, so line breaks meant
 * for layout do not reach the reader.
 */
#include "EventJson.h"

#include <string>

namespace {

// The words of an event without the blank lines and the prompt that lay them out.
std::string words(const SessionEvent& event) {
    // The line wins when there is one; the full text is only the fallback.
    const std::string& text = event.line.empty() ? event.text : event.line;
    const std::size_t first = text.find_first_not_of('\n');
    // Empty or all newlines: substr would throw on npos. Otherwise "\n\nRight!\n" gives first 2
    // and last 7, so 6 characters, "Right!"; newlines inside the text stay.
    if (first == std::string::npos) return "";
    const std::size_t last = text.find_last_not_of('\n');
    return text.substr(first, last - first + 1);
}

const char* waitingName(SessionStep::Waiting waiting) {
    switch (waiting) {
        case SessionStep::Waiting::Answer:
            return "answer";
        case SessionStep::Waiting::Continue:
            return "continue";
        case SessionStep::Waiting::Nothing:
            break;
    }
    return "nothing";
}

}  // namespace

nlohmann::json stepJson(const SessionStep& step) {
    nlohmann::json events = nlohmann::json::array();
    for (const SessionEvent& event : step.events) {
        nlohmann::json shown;
        switch (event.type) {
            case SessionEvent::Type::Round:
                shown = {{"type", "round"}, {"text", words(event)}};
                // Zero is a real count and is sent; a negative one leaves out both keys, so
                // "facts" never comes without "fluent".
                if (event.fluent >= 0) {
                    shown["fluent"] = event.fluent;
                    shown["facts"] = FACTS_PER_OPERATION;
                }
                break;
            case SessionEvent::Type::Question:
                shown = {{"type", "question"},
                         {"number", event.number},
                         {"attempt", event.attempt},
                         {"problem", event.problem},
                         {"hints", event.hints}};
                break;
            case SessionEvent::Type::Reply:
                shown = {{"type", "reply"}, {"text", words(event)}, {"right", event.right}};
                break;
            case SessionEvent::Type::Note:
            case SessionEvent::Type::Unreadable:
                shown = {{"type", "note"}, {"text", words(event)}};
                break;
            case SessionEvent::Type::Prompt:
                // Goes on to the next event of the loop, skipping the push_back below, which would
                // otherwise add a null.
                continue;
            case SessionEvent::Type::Remember:
                shown = {{"type", "remember"}, {"text", words(event)}, {"problem", event.problem}};
                break;
            case SessionEvent::Type::RoundEnd:
                shown = {{"type", "roundEnd"},
                         {"text", words(event)},
                         {"rightFirst", event.rightFirst},
                         {"questions", event.questions}};
                break;
            case SessionEvent::Type::End:
                shown = {{"type", "end"}};
                break;
        }
        events.push_back(std::move(shown));
    }
    return {{"events", std::move(events)}, {"waiting", waitingName(step.waiting)}};
}
