#ifndef UXA_WORKSHEET_H
#define UXA_WORKSHEET_H

#include <string>
#include <vector>

#include "Expected.h"
#include "NumberKinds.h"
#include "Problem.h"

// The most problems one worksheet holds; the command line accepts 1 to this many.
constexpr int MAX_WORKSHEET_PROBLEMS = 100;

// What a worksheet is made of: count problems (1 to MAX_WORKSHEET_PROBLEMS) of the
// kind of number at the tutor's level, type (1 to 4, 5 mixed) and terms; hints 0 gives
// answers only, 1 standard hints, 2 extra hints. The same settings and seed give the
// same sheet.
struct WorksheetSettings {
    int count = 0;
    int level = 1;
    int type = 5;
    int terms = 2;
    int hints = 2;
    unsigned int seed = 0;
    LessonNumbers numbers = {};
};

// A problem as a sheet asks it: in form, the form of its answer. A whole-number division
// asks its quotient and remainder, or its quotient alone where form is a whole number.
struct AskedProblem {
    Problem problem;
    AnswerForm form;
};

// A printable page of count problems, drawn as a lesson seeded with seed draws them,
// from draws of the sheet's own, then a form feed and the answer key with the tutor's
// hints. Every line fits 80 columns. The reason instead when a setting is out of its range.
Expected<std::string> worksheet(const WorksheetSettings& settings);

// The same page and key of the problems given, in order, under title (lines within 80
// columns, each ending in a line end), hints as in WorksheetSettings.
std::string worksheetOf(const std::string& title, const std::vector<AskedProblem>& problems,
                        int hints);

#endif
