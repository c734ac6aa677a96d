/*
 * A pasted or uploaded list is read line by line into a name, a PIN and, where the line can't be
 * taken, a reason. readRoster splits the text and refusal judges each line against the names taken
 * so far, which begin with the class's and grow with each accepted line. The order of lines
 * therefore matters: of two names alike, the first acceptable one wins.
 */
#include "Roster.h"

#include <algorithm>

#include "ClassList.h"
#include "PupilNames.h"

namespace {

std::string_view trimmed(std::string_view text) {
    // '\r' is among the blanks so that lines ending in CRLF read like the others.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Code points of UTF-8 text: the bytes that start one.
std::size_t characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Continuation bytes have the form 10xxxxxx: "é" is C3 A9, where C3 counts and A9 doesn't,
        // so one character.
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

bool sameOrAlike(const std::string& a, const std::string& b) {
    // Both tests are needed: folding finds names that differ in case, which looksAlike doesn't
    // count as alike.
    return foldedName(a) == foldedName(b) || looksAlike(a, b);
}

// Why line is refused, "" if not; a name taken is added to the names taken, the class's
// first.
std::string refusal(const RosterLine& line, std::vector<std::string>& taken,
                    std::size_t classSize) {
    const std::string name = nfcName(line.name);
    // validPupilName checks the length as well, but testing it first lets the reason give the
    // count.
    if (characters(name) > NAME_MAX_CHARACTERS) {
        return "the name has " + std::to_string(characters(name)) + " characters: " + NAME_RULE;
    }
    if (!validPupilName(line.name)) return NAME_RULE;
    if (!validPin(line.pin)) return PIN_RULE;
    const auto same = std::find_if(taken.begin(), taken.end(), [&name](const std::string& other) {
        return sameOrAlike(name, other);
    });
    if (same == taken.end()) {
        // Reached only when name and PIN are good, so a refused line doesn't block a later one
        // with the same name.
        taken.push_back(name);
        return "";
    }
    // The class's names fill the first classSize places: with 2 in the class, a match at index 2
    // is from the list.
    const bool inTheClass = static_cast<std::size_t>(same - taken.begin()) < classSize;
    return "like " + *same + (inTheClass ? ", already in the class" : ", earlier in the list");
}

}  // namespace

std::vector<RosterLine> readRoster(std::string_view text, const std::vector<std::string>& inClass) {
    std::vector<RosterLine> lines;
    std::vector<std::string> taken = inClass;
    int number = 0;
    while (!text.empty()) {
        // With no newline left, find gives npos and min makes it the text's end, so a last line
        // without one is read too.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Counted before blank lines are skipped, so that the number matches the line in the text
        // given.
        ++number;
        if (trimmed(raw).empty()) continue;
        RosterLine line;
        line.line = number;
        const std::size_t comma = raw.find(',');
        line.name = std::string(trimmed(raw.substr(0, comma)));
        if (comma != std::string_view::npos) {
            const std::string_view rest = raw.substr(comma + 1);
            line.pin = std::string(trimmed(rest.substr(0, rest.find(','))));
            if (rest.find(',') != std::string_view::npos)
                line.refused = "more than a name and a PIN";
        }
        // A line with too many fields keeps its reason and never reaches refusal, so its name
        // isn't taken.
        if (line.refused.empty()) line.refused = refusal(line, taken, inClass.size());
        lines.push_back(std::move(line));
    }
    return lines;
}
