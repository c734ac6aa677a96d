/*
 * Builds the texts that lessons of different kinds have in common, leaving the caller to supply
 * what differs: the name of the numbers, the highest level, the shown problem and its hint lines.
 * A full question is questionOpeningText() followed by questionLinesText(), with room between them
 * for a note on the answer's form.
 */
#include "LessonTexts.h"

#include "UxaTeachingParameters.h"

std::string reportBanner() { return std::string(85, '/'); }

std::string kindIntroductionText(std::string_view what) {
    // Copied into a string because operator+ does not join a string and a string_view.
    const std::string kind(what);
    return "\"You may use your computer to study " + kind +
           " today by practicing\"\n"
           "\"either addition, subtraction, multiplication, or division of " +
           kind +
           ".\"\n"
           "\"You may also select an option to be tested with a mix of all types of "
           "problems.\"\n";
}

std::string levelInstructionsText(int highest) {
    const UxaArithTeachParams params;
    const std::string MIN_LEVEL = std::to_string(params.getMinLevel());
    const std::string MAX_LEVEL = std::to_string(highest);
    return "\"Please set the difficulty level now from your keyboard: \"\n"
           "\"Enter an integer between " +
           MIN_LEVEL + " and " + MAX_LEVEL + ", where " + MIN_LEVEL + " is the easiest level ... " +
           MAX_LEVEL + " is the hardest level: \"\n";
}

std::string questionOpeningText(int actFac) {
    const UxaArithTeachParams params;
    // actFac is a divisor and must not be 0; any value but 1 gets the skip wording.
    return "\nAnswer the following or enter " + std::to_string(params.getStopProgram() / actFac) +
           (actFac == 1 ? " to quit: \n\n" : " to skip question: \n\n");
}

std::string questionLinesText(const std::string& shown, const std::vector<std::string>& hint) {
    std::string text = "# What is " + shown + "? : \n";
    for (const std::string& line : hint) text += line + "\n";
    text += "\n";
    text += ANSWER_PROMPT;
    return text;
}
