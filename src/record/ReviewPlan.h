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
    std::vector<ReviewProblem> due;       // at most ten, most often missed first
    std::optional<std::int64_t> nextDue;  // the local day (days since 1970-01-01) the
                                          // next problem falls due, when none is due now
    std::uint64_t dueCount = 0;           // problems due in all, of which due holds ten
    std::uint64_t skipped = 0;            // lines of the record that did not read
    std::uint64_t missesLeftOut = 0;      // wrong answers to problems past the bound
};

// Reads the record at path. A problem (its operation and operands in order) falls due
// on the local day after it was answered wrong, and stays due until it has been
// answered right at the first attempt on two different days after that miss. Due
// problems are ordered by how often they were missed, then by the oldest last miss.
// The reason instead when the file can't be read or is not a record.
Expected<ReviewPlan> planReview(const std::string& path, std::int64_t today);

// The one line said when plan has nothing due: when the next problem falls due, if any.
std::string nothingDueText(const ReviewPlan& plan);

// The line that opens a review round: how many problems are due, and how many of them
// the round poses when that is fewer.
std::string openingText(const ReviewPlan& plan);

// One line saying how many misses the plan left out to bound its memory; "" for none.
std::string leftOutText(const ReviewPlan& plan);

#endif
