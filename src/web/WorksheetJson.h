#ifndef UXA_WORKSHEET_JSON_H
#define UXA_WORKSHEET_JSON_H

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Worksheet.h"

// A pupil's worksheet as the teacher's page prints it: the pupil's name, each problem's
// text, whether its answer takes a remainder, the key's answer and hint lines, and the
// seed that draws the same sheet again, for the key alone.
nlohmann::json worksheetJson(const std::string& name, unsigned int seed,
                             const std::vector<WorksheetProblem>& problems);

#endif
