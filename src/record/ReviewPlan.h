#ifndef UXA_REVIEW_PLAN_H
#define UXA_REVIEW_PLAN_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Expected.h"
#include "UxaArithClassroom.h"

// The problems of a practice record that are due for review, and when the next falls due.
struct ReviewPlan {
    std::vector<ReviewProblem> due;        // at most ten, most often missed first
    std::optional<std::int64_t> nextDue;   // the local day (days since 1970-01-01) the
                                           // next problem falls due, when none is due now
    std::uint64_t skipped = 0;             // lines of the record that did not read
};

// Reads the record at path. A problem (its operation and operands in order) falls due
// on the local day after it was answered wrong, and stays due until it has been
// answered right at the first attempt on two different days after that miss. Due
// problems are ordered by how often they were missed, then by the oldest last miss.
// The reason instead when the file can't be read or is not a record.
Expected<ReviewPlan> planReview(const std::string& path, std::int64_t today);

// The one line said when plan has nothing due: when the next problem falls due, if any.
std::string nothingDueText(const ReviewPlan& plan);

#endif
