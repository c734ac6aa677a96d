#ifndef UXA_PROBLEM_SOURCE_H
#define UXA_PROBLEM_SOURCE_H

#include <cstdint>
#include <optional>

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

// Problems drawn at a lesson's settings from draws, which the caller owns and which
// outlives the source: for the mixed type (the teaching parameters' highest) the
// operation of each first, then the problem by its kind's rules.
class DrawnProblems : public ProblemSource {
  public:
    DrawnProblems(Draws& draws, const LessonNumbers& numbers, int level, int type, int terms,
                  int questions);
    int questions() const override { return questions_; }
    bool hasMore() const override { return true; }
    PosedProblem next() override;

  private:
    Draws& draws_;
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

#endif
