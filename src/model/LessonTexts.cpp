/*
 * Builds the texts of a lesson as strings for the caller to print. The first functions fill fixed
 * wording with the numbers and names that differ; appendWrapped and wrappedLines fit text to a
 * width, both measuring with columns so that a multi-byte sign counts once. appendWrapped breaks
 * between pieces it is given, while wrappedLines finds its own breaks in finished text.
 */
#include "LessonTexts.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "TeachingValues.h"

std::string reportBanner() { return std::string(85, '/'); }

std::string kindIntroductionText(std::string_view what) {
    const std::string kind(what);
    return "\"You may use your computer to study " + kind +
           " today by practicing\"\n"
           "\"either addition, subtraction, multiplication, or division of " +
           kind +
           ".\"\n"
           "\"You may also select an option to be tested with a mix of all types.\"\n";
}

std::string levelInstructionsText(int highest) {
    const std::string lowest = std::to_string(MIN_LEVEL);
    const std::string hardest = std::to_string(highest);
    return "\"Please set the difficulty level now from your keyboard: \"\n"
           "\"Enter an integer between " +
           lowest + " and " + hardest + ", where " + lowest + " is the easiest level ... " +
           hardest + " is the hardest level: \"\n";
}

std::string questionOpeningText(int actFac) {
    // The number shown is the stop value divided by actFac in whole numbers, so actFac must not be
    // 0.
    return "\nAnswer the following or enter " + std::to_string(STOP_PROGRAM / actFac) +
           (actFac == 1 ? " to quit: \n\n" : " to skip question: \n\n");
}

std::string questionLinesText(const std::string& shown, const std::vector<std::string>& hint) {
    const std::size_t size = std::accumulate(
        hint.begin(), hint.end(), shown.size() + 32,
        [](std::size_t sum, const std::string& line) { return sum + line.size() + 1; });
    std::string text;
    text.reserve(size);
    text += "# What is ";
    text += shown;
    text += "? : \n";
    for (const std::string& line : hint) {
        text += line;
        text += '\n';
    }
    text += '\n';
    text += ANSWER_PROMPT;
    return text;
}

std::size_t columns(std::string_view line) {
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
        // UTF-8 bytes after a character's first have the top bits 10 and are not counted: the two
        // bytes of the division sign make one column.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void appendWrapped(std::string& text, std::size_t width, const std::string& lead,
                   const std::vector<std::string>& pieces, std::optional<std::size_t> indent) {
    const std::size_t rest = indent.value_or(columns(lead));
    std::string line = lead;
    std::size_t used = columns(lead);
    bool empty = true;  // nothing but the lead yet
    for (const std::string& piece : pieces) {
        // The number of leading blanks, or the whole size when the piece has nothing else.
        const std::size_t word = std::min(piece.find_first_not_of(' '), piece.size());
        if (!empty && used + columns(piece) > width) {
            if (word == piece.size()) continue;  // blanks at the end of a full line
            text += line + "\n";
            line = std::string(rest, ' ');
            used = rest;
            empty = true;
        }
        const std::string_view shown = std::string_view(piece).substr(empty ? word : 0);
        line += shown;
        used += columns(shown);
        empty = false;
    }
    text += line + "\n";
}

std::string wrappedLines(std::string_view text, std::size_t width) {
    std::string wrapped;
    wrapped.reserve(text.size());
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        while (columns(line) > width) {
            // The last blank within the width, preferring one before a " = ".
            std::size_t cut = std::string_view::npos;
            std::size_t equals = std::string_view::npos;
            // Starting at 1 keeps the cut off the line's first character, so no empty line is made
            // and each cut shortens the line. A blank just past the width still counts: at width
            // 5, "12345 67" is cut at index 5.
            for (std::size_t i = 1; i < line.size() && columns(line.substr(0, i)) <= width; ++i) {
                if (line[i] != ' ') continue;
                cut = i;
                if (line.substr(i, 3) == " = ") equals = i;
            }
            // A " = " early in the line would leave it short: only past the middle.
            if (equals != std::string_view::npos && 2 * columns(line.substr(0, equals)) > width) {
                // At width 40, a " = " after 25 columns wins (50 > 40), but one after 15 does not
                // (30), and the last blank is used.
                cut = equals;
            }
            // With no blank to cut at, the line would never get shorter and the loop would not
            // end.
            if (cut == std::string_view::npos) break;
            wrapped.append(line.substr(0, cut));
            wrapped += '\n';
            line.remove_prefix(cut + 1);
        }
        wrapped.append(line);
        // No line end was found, so none is added; a text that ends in one keeps it.
        if (end == text.size()) break;
        wrapped += '\n';
        text.remove_prefix(end + 1);
    }
    return wrapped;
}
