/*
 * Turns one worksheet into a JSON object, each problem's pieces and each hint's joined into text.
 */
#include "WorksheetJson.h"

#include "EventJson.h"

using nlohmann::json;

json worksheetJson(const std::string& name, unsigned int seed,
                   const std::vector<WorksheetProblem>& problems) {
    // Each inner list is a pair led by a string, so the library builds an object, not an array.
    return {{"name", name},
            {"seed", seed},
            {"problems", jsonArray(problems, [](const WorksheetProblem& problem) {
                 return json{{"problem", joinedPieces(problem.pieces)},
                             {"remainder", problem.remainder},
                             {"answer", problem.answer},
                             {"hints", jsonArray(problem.hints, joinedPieces)}};
             })}};
}
