#ifndef UXA_REVIEW_PLAN_H
#define UXA_REVIEW_PLAN_H

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Expected.h"
#include "ProblemSource.h"
#include "RecordFiles.h"
#include "RecordLine.h"

// What the record says of one problem that has been missed.
struct MissedProblem {
    int operation = 0;
    int level = 0;
    std::uint64_t misses = 0;
    std::int64_t lastMissTime = 0;
    std::int64_t lastMissDay = 0;
    std::optional<std::int64_t> firstRightDay;  // a later day answered right at once
    bool learnt = false;                        // right at once on two later days
};

class ReviewPlan;

// The problems a record's lines have missed, taken line by line, as planReview follows
// them; from them, the plan of any day.
class ReviewMisses {
  public:
    // Takes the next line of the record, written on the local day given.
    void add(const RecordLine& line, std::int64_t day);
    // How many problems are due on the local day today. Counted afresh for a day other than
    // the last one asked, else kept up to date line by line.
    std::uint64_t dueCount(std::int64_t today);
    // The plan of the problems due on today, of a record of which skipped lines did not read.
    ReviewPlan plan(std::int64_t today, std::uint64_t skipped) const;

  private:
    // By the problem as the record writes it.
    std::unordered_map<std::string, MissedProblem> missed_;
    std::uint64_t missesLeftOut_ = 0;
    std::optional<std::pair<std::int64_t, std::uint64_t>> due_;  // a day asked, and its count
};

// The problems of a practice record that are due for review, most often missed first,
// then the longest ago, taken one by one; and when the next falls due when none is due.
class ReviewPlan : public DueProblems {
  public:
    ReviewPlan() = default;
    // Moved, never copied: the due problems point into the missed ones.
    ReviewPlan(const ReviewPlan&) = delete;
    ReviewPlan& operator=(const ReviewPlan&) = delete;
    ReviewPlan(ReviewPlan&&) = default;
    ReviewPlan& operator=(ReviewPlan&&) = default;
    ~ReviewPlan() override = default;

    std::uint64_t left() const override { return due_.size() - taken_; }
    std::optional<PosedProblem> take() override;

    // The problems due in all, taken or not.
    std::uint64_t dueCount() const { return due_.size(); }
    // The local day (days since 1970-01-01) the next problem falls due, when none is due.
    std::optional<std::int64_t> nextDue() const { return nextDue_; }
    // Lines of the record that did not read.
    std::uint64_t skipped() const { return skipped_; }
    // Wrong answers to problems past the bound, not followed.
    std::uint64_t missesLeftOut() const { return missesLeftOut_; }

  private:
    friend class ReviewMisses;

    // The due problems by the problem as the record writes it, for due_ to point into.
    std::unordered_map<std::string, MissedProblem> missed_;
    std::vector<const std::pair<const std::string, MissedProblem>*> due_;  // in order
    std::size_t taken_ = 0;
    std::optional<std::int64_t> nextDue_;
    std::uint64_t skipped_ = 0;
    std::uint64_t missesLeftOut_ = 0;
};

// Reads the record at path. A problem (its operation and operands in order) falls due
// on the local day after it was answered wrong, and stays due until it has been
// answered right at the first attempt on two different days after that miss; on a day
// it was answered right it is not due again until the next. Due
// problems are ordered by how often they were missed, then by the oldest last miss.
// The reason instead when the record can't be read or is not one. Read in files, or
// without them in the system's.
Expected<ReviewPlan> planReview(const RecordFiles& files, const std::string& path,
                                std::int64_t today);
Expected<ReviewPlan> planReview(const std::string& path, std::int64_t today);

// The one line said when plan has nothing due: when the next problem falls due, if any.
std::string nothingDueText(const ReviewPlan& plan);

// One line saying how many misses the plan left out to bound its memory; "" for none.
std::string leftOutText(const ReviewPlan& plan);

#endif
