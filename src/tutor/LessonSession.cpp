/*
 * Chains rounds into one session, for a lesson or a review. start() opens the first round, and
 * next() sends input to the current round or, between rounds, takes it as the choice to go on or
 * stop. The rounds share one Draws, so a later round carries on the sequence where the last one
 * left it.
 */
#include "LessonSession.h"

#include <utility>

#include "Problem.h"
#include "TeachingValues.h"

// A lesson's round whose end sums it up as practice does: the share right at the first
// attempt, then the advice that share earns.
class LessonSession::PagedRound : public LessonRound {
  public:
    using LessonRound::LessonRound;

  protected:
    // With 10 answered, 7 right at once and 2 on a repeat, the end is marked to be reported by the
    // 7, not the 9.
    SessionEvent endEvent() const override {
        SessionEvent end = countsEvent(answered());
        end.counted = Counting::FirstAttempt;
        return end;
    }
};

LessonSession::LessonSession(const LessonSettings& settings, LessonObserver* observer)
    : settings_(settings), observer_(observer), draws_(settings.seed) {}

LessonSession::LessonSession(DueProblems& due, int hints, unsigned int seed,
                             LessonObserver* observer)
    : observer_(observer), draws_(seed) {
    settings_.hints = hints;
    settings_.seed = seed;
    // Having review_ set is what makes openRound() take the review's path.
    review_.emplace(due, MAX_QUESTIONS);
}

LessonSession::~LessonSession() = default;

// A reference to a round's board lasts only until openRound() replaces that round; with no round,
// the static empty problem stands in.
const PosedProblem& LessonSession::board() const {
    static const PosedProblem none{};
    return round_ ? round_->board() : none;
}

SessionStep LessonSession::start() { return openRound(); }

SessionStep LessonSession::openRound() {
    betweenRounds_ = false;
    round_.reset();  // the round holds its source
    SessionStep step;
    if (review_) {
        // The review must start its round before the opening event and the ReviewRound read from
        // it.
        if (!review_->startRound()) {
            over_ = true;
            step.events.push_back(SessionEvent{});  // SessionEvent::Type::End
            return step;
        }
        SessionEvent opening = ReviewRound::opening(*review_);
        opening.round = ++rounds_;
        step.events.push_back(std::move(opening));
        round_ =
            std::make_unique<ReviewRound>(*review_, draws_, settings_.hints, rounds_, observer_);
    } else {
        drawn_ = std::make_unique<DrawnProblems>(draws_, settings_.numbers, settings_.level,
                                                 settings_.type, settings_.terms, MAX_QUESTIONS);
        round_ =
            std::make_unique<PagedRound>(*drawn_, draws_, settings_.hints, ++rounds_, observer_);
    }
    SessionStep first = round_->start();
    // The round's events follow the review's opening, so both reach the front end in one step.
    for (SessionEvent& event : first.events) step.events.push_back(std::move(event));
    step.waiting = first.waiting;
    return step;
}

SessionStep LessonSession::next(const ChildInput& input) {
    if (over_ || !round_) return {};
    if (betweenRounds_) {
        if (input.kind == ChildInput::Kind::Continue) return openRound();
        if (input.kind == ChildInput::Kind::Stop) {
            over_ = true;
            return {{SessionEvent{}}, SessionStep::Waiting::Nothing};
        }
        return {{}, SessionStep::Waiting::Continue};  // the round's end still stands
    }
    SessionStep step = round_->next(input);
    // From here input no longer reaches the finished round, until openRound() clears the flag.
    if (step.waiting == SessionStep::Waiting::Continue) betweenRounds_ = true;
    if (step.over()) {
        over_ = true;
        // A review's last round ends the session; its end says so.
        if (step.events.empty() || step.events.back().type != SessionEvent::Type::End) {
            step.events.push_back(SessionEvent{});
        }
    }
    return step;
}
