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

// One problem of a worksheet as its page and its key show it, whatever lays them out: the
// problem as the student sees it in pieces, each after the last but the first starting at a
// run of blanks before an operator, so that joined they give the problem's text; whether
// the page asks a remainder (and leaves two spaces); the answer as the key writes it; and
// each line of the key's hints in pieces cut where a line may break.
struct WorksheetProblem {
    std::vector<std::string> pieces;
    bool remainder = false;
    std::string answer;
    std::vector<std::vector<std::string>> hints;
};

// The problems given, in order, as a worksheet asks them, hints as in WorksheetSettings.
std::vector<WorksheetProblem> worksheetProblems(const std::vector<AskedProblem>& problems,
                                                int hints);

// A piece list's text: its pieces one after another.
std::string joinedPieces(const std::vector<std::string>& pieces);

// The page of the problems, in order, under title (lines within 80 columns, each ending in
// a line end), then a form feed and their key.
std::string worksheetText(const std::string& title, const std::vector<WorksheetProblem>& problems);

// worksheetText of the problems given, hints as in WorksheetSettings.
std::string worksheetOf(const std::string& title, const std::vector<AskedProblem>& problems,
                        int hints);

#endif
