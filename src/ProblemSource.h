#ifndef UXA_PROBLEM_SOURCE_H
#define UXA_PROBLEM_SOURCE_H

#include <cstddef>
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

// Given problems in order, each with its own operation, terms and level; a round of them
// has one question for each, at most maxQuestions.
class QueuedProblems : public ProblemSource {
  public:
    QueuedProblems(const std::vector<PosedProblem>& queue, int maxQuestions)
        : queue_(queue), maxQuestions_(maxQuestions) {}
    int questions() const override;
    bool hasMore() const override { return next_ < queue_.size(); }
    PosedProblem next() override { return queue_[next_++]; }

  private:
    const std::vector<PosedProblem>& queue_;
    int maxQuestions_;
    std::size_t next_ = 0;
};

#endif
