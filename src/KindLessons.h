#ifndef UXA_KIND_LESSONS_H
#define UXA_KIND_LESSONS_H

#include <string>

#include "Problem.h"

// What a lesson of fractions or decimals says where a whole-number lesson's words would
// mislead, and how it poses its problems. Whole-number lessons keep the teacher's texts.

// The kind of number and, for decimals, the places (1 to 3) a lesson teaches.
struct LessonNumbers {
    NumberKind kind = NumberKind::Whole;
    int places = MIN_PLACES;
};

// The highest level of the kind, from the teaching parameters.
int maxLevelOf(NumberKind kind);

// The introduction that opens a lesson of fractions or decimals.
std::string introductionText(NumberKind kind);
// The instruction line of the level, with the kind's range, as the whole-number one reads.
std::string levelInstructionsText(NumberKind kind);

// Draws a new problem of the lesson's kind at level for operation (1 to 4) and terms,
// through the shared generator.
Problem drawProblem(const LessonNumbers& numbers, int level, int operation, int terms);

// The question of a fraction or decimal problem as the tutor prints it: the stop (actFac
// 1) or skip (actFac 10) instruction, the answer's form, the question line, the hint of
// hint mode hints and the answer prompt.
std::string questionText(const Problem& problem, int hints, int actFac);

// The hint lines of a problem of any kind, without line ends.
std::vector<std::string> hintLinesOf(const Problem& problem, int hints);

#endif
