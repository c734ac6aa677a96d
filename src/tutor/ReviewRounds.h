#ifndef UXA_REVIEW_ROUNDS_H
#define UXA_REVIEW_ROUNDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ProblemSource.h"

// A review: rounds of the next due problems, at most maxQuestions a round, one question
// each. A round opens by saying how many problems are due, and ends by saying how many
// of its problems were right at the first attempt and how many are still due.
class ReviewRounds : public ProblemSource {
  public:
    ReviewRounds(DueProblems& due, int maxQuestions) : due_(due), maxQuestions_(maxQuestions) {}
    // Takes the next round's problems, leaving out any a lesson could not have posed.
    // False when none are left.
    bool startRound();
    // "Review of problems you missed: 14 are due, 10 in this round."
    std::string openingText() const;
    // The round's results, framed as a lesson's report is: right at the first attempt, and
    // still due (or none, and the review is over).
    std::string endText() const;
    // Whether due problems are left for another round.
    bool hasMoreRounds() const { return due_.left() > 0; }

    int questions() const override { return static_cast<int>(round_.size()); }
    bool hasMore() const override { return next_ < round_.size(); }
    PosedProblem next() override { return round_[next_++]; }
    void answered(int attempt, AnswerOutcome outcome) override;

  private:
    DueProblems& due_;
    int maxQuestions_;
    std::vector<PosedProblem> round_;
    std::size_t next_ = 0;
    std::uint64_t dueAtStart_ = 0;  // due when the round started, its own included
    int rightFirst_ = 0;
};

#endif
