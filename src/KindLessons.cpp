/*
 * Fits the level range, the wording, the drawing and the hints of a lesson to the kind of number
 * it teaches. Fractions and decimals are sent to their own code by a switch on the kind, while
 * whole numbers leave the switch and take the path after it. The level instruction gets its upper
 * bound from maxLevelOf(), and a question gets its last lines from hintLinesOf(), so each of these
 * rules is kept in one place. Nothing is remembered between calls.
 */
#include "KindLessons.h"

#include "DecimalProblems.h"
#include "FractionProblems.h"
#include "UxaTeacher.h"
#include "UxaTeachingParameters.h"

int maxLevelOf(NumberKind kind) {
    const UxaArithTeachParams params;
    switch (kind) {
        case NumberKind::Fraction:
            return params.getMaxFracLevel();
        case NumberKind::Decimal:
            return params.getMaxDecLevel();
        case NumberKind::Whole:
            break;
    }
    return params.getMaxIntLevel();
}

std::string introductionText(NumberKind kind) {
    // Every kind but Fraction is worded as decimal numbers, so a whole-number lesson must not ask
    // for this text.
    const std::string what = kind == NumberKind::Fraction ? "fractions" : "decimal numbers";
    return "\"You may use your computer to study " + what +
           " today by practicing\"\n"
           "\"either addition, subtraction, multiplication, or division of " +
           what +
           ".\"\n"
           "\"You may also select an option to be tested with a mix of all types of "
           "problems.\"\n";
}

std::string levelInstructionsText(NumberKind kind) {
    const UxaArithTeachParams params;
    const std::string MIN_LEVEL = std::to_string(params.getMinLevel());
    const std::string MAX_LEVEL = std::to_string(maxLevelOf(kind));
    return "\"Please set the difficulty level now from your keyboard: \"\n"
           "\"Enter an integer between " +
           MIN_LEVEL + " and " + MAX_LEVEL + ", where " + MIN_LEVEL + " is the easiest level ... " +
           MAX_LEVEL + " is the hardest level: \"\n";
}

Problem drawProblem(const LessonNumbers& numbers, int level, int operation, int terms) {
    switch (numbers.kind) {
        case NumberKind::Fraction:
            return drawFractionProblem(level, operation, terms);
        case NumberKind::Decimal:
            // Only decimals need the places; a fraction is drawn without them.
            return drawDecimalProblem(level, numbers.places, operation, terms);
        case NumberKind::Whole:
            break;
    }
    return {};  // whole-number problems are drawn by the teacher
}

std::vector<std::string> hintLinesOf(const Problem& problem, int hints) {
    switch (problem.kind) {
        case NumberKind::Fraction:
            return fractionHintLines(problem, hints);
        case NumberKind::Decimal:
            return decimalHintLines(problem, hints);
        case NumberKind::Whole:
            break;
    }
    UxaIntArithTeach teacher{};
    return teacher.giveHintLines(problem, hints);
}

std::string questionText(const Problem& problem, int hints, int actFac) {
    const UxaArithTeachParams params;
    // An actFac of 1 shows the stop number itself and 10 shows a tenth of it, the same ratio as
    // between the -1000000 and -100000 that Problem::readTyped() takes as stop and skip. It must
    // not be 0, as it is a divisor.
    std::string text = "\nAnswer the following or enter " +
                       std::to_string(params.getStopProgram() / actFac) +
                       (actFac == 1 ? " to quit: \n\n" : " to skip question: \n\n");
    if (problem.kind == NumberKind::Fraction) {
        text +=
            "Give the answer as a fraction in lowest terms, such as 5/12, 7/4 or 1 3/4, "
            "or as a whole number.\n";
    } else if (problem.isDivision()) {
        // A whole-number division would land here too, though its answer has a remainder, so only
        // fraction and decimal problems may be passed in.
        text +=
            "The answer of a division is exact: give it as a decimal number, such as 30 "
            "or 0.375, with no remainder.\n";
    }
    text += "# What is " + problem.text() + "? : \n";
    for (const std::string& line : hintLinesOf(problem, hints)) text += line + "\n";
    text += "\nAnswer = : ";
    return text;
}
