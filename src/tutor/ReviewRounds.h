#ifndef UXA_REVIEW_ROUNDS_H
#define UXA_REVIEW_ROUNDS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ProblemSource.h"

// A review: rounds of the next due problems, at most maxQuestions a round, one question
// each. A round opens with how many problems are due, and ends with how many of its
// problems were right at the first attempt and how many are still due.
class ReviewRounds : public ProblemSource {
  public:
    ReviewRounds(DueProblems& due, int maxQuestions) : due_(due), maxQuestions_(maxQuestions) {}
    // Takes the next round's problems, leaving out any a lesson could not have posed.
    // False when none are left.
    bool startRound();
    // How many problems were due when the round started, its own included.
    std::uint64_t dueAtStart() const { return dueAtStart_; }
    // How many are still due, the round's aside.
    std::uint64_t left() const { return due_.left(); }
    // Whether due problems are left for another round.
    bool hasMoreRounds() const { return due_.left() > 0; }

    int questions() const override { return static_cast<int>(round_.size()); }
    bool hasMore() const override { return next_ < round_.size(); }
    PosedProblem next() override { return round_[next_++]; }

  private:
    DueProblems& due_;
    int maxQuestions_;
    std::vector<PosedProblem> round_;
    std::size_t next_ = 0;
    std::uint64_t dueAtStart_ = 0;  // due when the round started, its own included
};

#endif
