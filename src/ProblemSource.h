#ifndef UXA_PROBLEM_SOURCE_H
#define UXA_PROBLEM_SOURCE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "NumberKinds.h"
#include "Problem.h"

// A problem to pose, with the level it belongs to.
struct PosedProblem {
    Problem problem;
    int level = 0;  // 1 to the kind's highest level
};

// Where the problems of a round or of a worksheet come from.
class ProblemSource {
  public:
    ProblemSource() = default;
    ProblemSource(const ProblemSource&) = delete;
    ProblemSource& operator=(const ProblemSource&) = delete;
    ProblemSource(ProblemSource&&) = delete;
    ProblemSource& operator=(ProblemSource&&) = delete;
    virtual ~ProblemSource() = default;

    // How many questions a round of them counts.
    virtual int questions() const = 0;
    // Whether a new problem can still be given.
    virtual bool hasMore() const = 0;
    // The next problem; only while hasMore().
    virtual PosedProblem next() = 0;
    // Told how each posing of its problems was answered: 1 for the first attempt, then
    // 2, 3, ... for its repeats.
    virtual void answered(int /*attempt*/, AnswerOutcome /*outcome*/) {}
};

// Problems drawn at a lesson's settings through the shared generator: for the mixed type
// (the teaching parameters' highest) the operation of each first, then the problem by
// its kind's rules.
class DrawnProblems : public ProblemSource {
  public:
    DrawnProblems(const LessonNumbers& numbers, int level, int type, int terms, int questions);
    int questions() const override { return questions_; }
    bool hasMore() const override { return true; }
    PosedProblem next() override;

  private:
    const ProblemKind& kind_;
    int places_;
    int level_;
    int type_;
    int terms_;
    int questions_;
};

// The problems due for review, most urgent first, each with its own operation, terms
// and level, as a review takes them.
class DueProblems {
  public:
    DueProblems() = default;
    DueProblems(const DueProblems&) = default;
    DueProblems& operator=(const DueProblems&) = default;
    DueProblems(DueProblems&&) = default;
    DueProblems& operator=(DueProblems&&) = default;
    virtual ~DueProblems() = default;

    // How many are left to take.
    virtual std::uint64_t left() const = 0;
    // The next one, or nothing when none is left.
    virtual std::optional<PosedProblem> take() = 0;
};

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
