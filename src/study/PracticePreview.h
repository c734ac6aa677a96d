#ifndef UXA_PRACTICE_PREVIEW_H
#define UXA_PRACTICE_PREVIEW_H

#include <cstdint>
#include <string>
#include <vector>

#include "Env.h"
#include "Expected.h"
#include "PracticeHistory.h"
#include "PracticeSession.h"
#include "Problem.h"
#include "Worksheet.h"

// What a practice session would pose next: its first round's opening line (without the
// line end) and its next problems, each as practice asks it.
struct PracticePreview {
    std::string opening;
    std::vector<AskedProblem> problems;
};

// The next count problems a session on the record at path would pose today, read through
// env without changing the record (a missing one is a new record). The reason instead
// when it can't be read or is not a record.
Expected<PracticePreview> previewPractice(const Env& env, const PracticeSettings& settings,
                                          const std::string& path, int count);

// The next count problems a session on history, read of a record to its end, would pose on
// the local day today.
PracticePreview previewPractice(PracticeHistory history, const PracticeSettings& settings,
                                std::int64_t today, int count);

// The title of a worksheet of preview drawn after seed: the seed, which makes the same
// sheet again, and the first round's opening line, each on a line of its own.
std::string practiceWorksheetTitle(const PracticePreview& preview, unsigned int seed);

#endif
