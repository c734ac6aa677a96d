/*
 * Runs practice as a chain of steps. start() and next() return the events to show, and next()
 * takes the problem on the board from its first try, through a second try or its shown answer,
 * until it is settled. nextQuestion() then poses another problem, or closes the round and opens a
 * new one within the same step. A round's content is chosen from history_, which this code adds no
 * answers to: the observer is expected to, so it must hear of an answer before the next choice.
 * Copies come first, while round_ is still 0.
 */
#include "PracticeSession.h"

#include <algorithm>
#include <utility>

#include "AnswerInput.h"
#include "AnswerLine.h"
#include "LevelSteps.h"
#include "TeachingValues.h"
#include "TypingTime.h"

PracticeSession::PracticeSession(PracticeHistory& history, const PracticeSettings& settings,
                                 std::int64_t today, LessonObserver* observer)
    : history_(history),
      settings_(settings),
      today_(today),
      observer_(observer),
      draws_(settings.seed) {
    // The copies are drawn from the seed and not from draws_, so opening with them leaves the
    // problems' draws where they were. The history is asked once, here: lines it learns later do
    // not cancel them.
    if (settings.copies && !history.answeredOn(today)) copies_ = copyNumbers(settings.seed);
}

FactSchedule& PracticeSession::scheduleFor(int operation) {
    // One schedule a session and operation: its order and returns carry over rounds.
    if (!schedule_ || schedule_->operation() != operation) {
        // Another operation replaces the schedule, and the old one's order and returns go with it.
        schedule_.emplace(history_.facts(), operation, today_, settings_.seed, settings_.facts);
    }
    return *schedule_;
}

// Changes nothing, so openingEvent() may call it ahead of the round. Facts win over levels: with
// no type set, the first operation that may not be moved on from is chosen, so with addition done
// and subtraction not, the round is subtraction facts. Once all four are done, the mixed type
// follows.
PracticeSession::Choice PracticeSession::choose() {
    const ProblemKind& kind = kindOf(settings_.numbers.kind);
    // The group is a map key, so a kind without places must give the same 0 whatever the settings
    // hold.
    const int places = kind.hasPlaces() ? settings_.numbers.places : 0;
    const int terms = settings_.terms;
    Choice choice;
    const auto facts = [&](int operation) {
        choice.facts = true;
        choice.group = {kind.id(), operation, terms, places};
        choice.level = kind.factLevel(operation);
        return choice;
    };
    if (kind.hasFacts() && terms == MIN_TERMS && settings_.type != MIXED_TYPE) {
        const FactFluency& fluency = history_.facts();
        if (settings_.type) {
            if (!fluency.mayMoveOn(*settings_.type)) return facts(*settings_.type);
        } else {
            for (int operation = ADDITION; operation <= DIVISION; ++operation) {
                if (!fluency.mayMoveOn(operation)) return facts(operation);
            }
        }
    }
    choice.group = {kind.id(), settings_.type.value_or(MIXED_TYPE), terms, places};
    const auto earned = levels_.find(choice.group);
    // This session's own level has to come first. The history works out a round's level only when
    // the next round's first line arrives, so at this point it would still give the level from
    // before the round just ended. Facts rounds store a level under their operation too, and a set
    // type starts its levels from there.
    choice.level = earned != levels_.end() ? earned->second : history_.startLevel(choice.group);
    choice.level = std::min(choice.level, kind.highestLevel());
    return choice;
}

SessionEvent PracticeSession::opening(const Choice& choice, int round) const {
    SessionEvent opening;
    opening.type = SessionEvent::Type::Round;
    opening.session = SessionEvent::Session::Practice;
    opening.round = round;
    opening.group = choice.group;
    opening.practisesFacts = choice.facts;
    opening.level = choice.level;
    if (choice.facts) {
        opening.states = history_.facts().states(choice.group.type);
        opening.fluent = opening.states.fluent;
    }
    return opening;
}

SessionEvent PracticeSession::openingEvent() { return opening(choose(), 1); }

// Must follow choose(), since the operation of a facts round is left out here: its schedule
// already brings those facts. Operations are gone through in order, so addition's facts can take
// all the places before subtraction is looked at.
void PracticeSession::queueLeftBehind(const Choice& choice) {
    leftBehind_.clear();
    const ProblemKind& kind = kindOf(settings_.numbers.kind);
    if (!kind.hasFacts() || settings_.terms != MIN_TERMS) return;
    const FactFluency& fluency = history_.facts();
    const bool one = settings_.type && *settings_.type != MIXED_TYPE;
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        if ((one && operation != *settings_.type) ||
            (choice.facts && operation == choice.group.type) || !fluency.mayMoveOn(operation)) {
            continue;
        }
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            if (leftBehind_.size() == MOST_LEFT_BEHIND) return;
            const Fact fact = Fact::at(operation, index);
            if (fluency.isFluent(fact)) continue;
            const FactHistory& seen = fluency.history(fact);
            const bool recordedToday = seen.attempts > 0 && seen.last.day >= today_;
            int& posed = leftPosed_[{operation, index}];
            // The same posing may be counted both by this session and in the record, so the larger
            // count is taken and not the sum: 2 posed here and 2 recorded today make 2, not 4.
            const int today = std::max(posed, recordedToday ? seen.onLastDay : 0);
            // Right today, it waits for another day; missed, it comes back in later rounds.
            if ((recordedToday && seen.last.result == AnswerOutcome::Right) ||
                today >= FactSchedule::MOST_A_DAY) {
                continue;
            }
            // Counted when queued, not when shown.
            ++posed;
            leftBehind_.push_back({kind.factProblem(fact).value(), kind.factLevel(operation)});
        }
    }
}

// The order matters to the level. At most 5 facts left behind and 3 missed problems open a round
// of ten, so at least the last two are the round's own, and the history takes a round's level from
// its last first attempt.
PosedProblem PracticeSession::nextProblem(const Choice& choice) {
    // Set before the queue is shortened, so that its last problem is still marked as left behind.
    boardLeftBehind_ = !leftBehind_.empty();
    if (boardLeftBehind_) {
        PosedProblem back = std::move(leftBehind_.front());
        leftBehind_.erase(leftBehind_.begin());
        return back;
    }
    if (choice.facts) {
        const Fact fact = scheduleFor(choice.group.type).next();
        // A kind with facts has a problem for each of them.
        return {kindOf(choice.group.kind).factProblem(fact).value(), choice.level};
    }
    if (!comingBack_.empty()) {
        PosedProblem back = std::move(comingBack_.front());
        comingBack_.erase(comingBack_.begin());
        return back;
    }
    DrawnProblems drawn(draws_, settings_.numbers, choice.level, choice.group.type,
                        choice.group.terms, MAX_QUESTIONS);
    return drawn.next();
}

namespace {

// Teaches a copy of the history each answer of a session, as the record's reader would.
class Rehearsal : public LessonObserver {
  public:
    Rehearsal(PracticeHistory& history, std::int64_t today) : history_(history), today_(today) {}
    void problemShown() override {}
    // Runs inside next(), before the following problem is chosen, so the rehearsed session sees
    // each fact's progress at once.
    void answerJudged(const JudgedAnswer& judged) override {
        history_.add(answerLineOf(judged, 0, 0), today_);
    }

  private:
    PracticeHistory& history_;
    std::int64_t today_;
};

}  // namespace

std::vector<PreviewedProblem> PracticeSession::preview(int count) {
    // A session played on a copy of the history, each answer typed right at once: its
    // problems are what the session poses then, whatever it learns on the way.
    PracticeHistory history = history_;
    Rehearsal rehearsal(history, today_);
    PracticeSettings rehearsed = settings_;
    // With copies on, start() would show a copy and leave no problem on the board to read.
    rehearsed.copies = false;  // a preview shows problems alone
    // A session that reached its length would stop and keep its last problem on the board, and the
    // loop below would repeat it up to count.
    rehearsed.questions = 0;   // and as many as asked for
    PracticeSession session(history, rehearsed, today_, &rehearsal);
    std::vector<PreviewedProblem> problems;
    session.start();
    while (static_cast<int>(problems.size()) < count) {
        problems.push_back({session.board(), session.question().form});
        // A right first attempt settles the problem, so one call brings the next.
        session.next(ChildInput::line(session.board().problem.answerText()));
    }
    return problems;
}

SessionStep PracticeSession::start() {
    SessionStep step;
    if (!copies_.empty()) {
        phase_ = Phase::Copy;
        attempt_ = 1;
        showCopy(step);
        return step;
    }
    startRound(step);
    return step;
}

// After the last copy the round opens in the same step, so the child gets its first question
// without another input.
void PracticeSession::showCopy(SessionStep& step) {
    if (copyAt_ == copies_.size()) {
        startRound(step);
        return;
    }
    SessionEvent copy;
    copy.type = SessionEvent::Type::Copy;
    copy.number = static_cast<int>(copyAt_) + 1;
    copy.attempt = attempt_;
    copy.copy = copies_[copyAt_];
    pose(step, std::move(copy));
}

SessionStep PracticeSession::copyNext(const ChildInput& input) {
    SessionStep step;
    const CopyJudgement judged = judgeCopy(copies_[copyAt_], input);
    switch (judged) {
        case CopyJudgement::Stop:
            phase_ = Phase::Stopped;
            step.events.push_back(SessionEvent{});  // SessionEvent::Type::End
            return step;
        case CopyJudgement::Blank: {
            SessionEvent prompt;
            prompt.type = SessionEvent::Type::Prompt;
            prompt.note = AnswerNote::Blank;
            step.events.push_back(std::move(prompt));
            // Set here because pose() is not used: the copy was not shown again, so the observer
            // is not told that it was, and the attempt stays the same.
            step.waiting = SessionStep::Waiting::Answer;
            return step;
        }
        case CopyJudgement::Wrong:
            ++attempt_;
            showCopy(step);
            return step;
        case CopyJudgement::Right:
            // A skipped copy moves on as well, but the observer does not hear of it.
            if (observer_ != nullptr) {
                observer_->copied({static_cast<int>(copyAt_) + 1, attempt_, copies_[copyAt_]});
            }
            break;
        case CopyJudgement::Skip:
            break;
    }
    ++copyAt_;
    attempt_ = 1;
    showCopy(step);
    return step;
}

void PracticeSession::startRound(SessionStep& step) {
    choice_ = choose();
    ++round_;
    queueLeftBehind(choice_);
    if (choice_.facts && !setFluentTold_ && scheduleFor(choice_.group.type).focusFluent()) {
        // Once a session: the set is done, and the rest of the operation follows.
        setFluentTold_ = true;
        SessionEvent done;
        done.type = SessionEvent::Type::SetFluent;
        done.session = SessionEvent::Session::Practice;
        done.group = choice_.group;
        done.chosen = settings_.facts;
        step.events.push_back(std::move(done));
    }
    step.events.push_back(opening(choice_, round_));
    // The count must be back at 0 before nextQuestion(), which would otherwise find the round full
    // and open another without end.
    question_ = 0;
    rightFirst_ = 0;
    rightAny_ = 0;
    skips_ = 0;
    roundFacts_.clear();
    nextQuestion(step);
}

// With 25 questions asked for, the third round closes after 5 and keeps its level; with 20, the
// second is whole, so it earns its level and the session ends too.
void PracticeSession::nextQuestion(SessionStep& step) {
    const bool allAsked = settings_.questions > 0 && asked_ >= settings_.questions;
    if (question_ == MAX_QUESTIONS || allAsked) {
        const int highest = kindOf(choice_.group.kind).highestLevel();
        // A round cut short earns nothing, as the record reads it: its level stays.
        levels_[choice_.group] =
            question_ == MAX_QUESTIONS
                ? earnedLevel(choice_.level, rightFirst_, MAX_QUESTIONS, highest)
                : choice_.level;
        step.events.push_back(roundEnd());
        // Replaces the old list, so a missed problem waits for one round only.
        comingBack_ = std::move(comingBackLater_);
        comingBackLater_.clear();
        if (allAsked) {
            phase_ = Phase::Stopped;
            SessionEvent end;  // SessionEvent::Type::End
            end.questions = asked_;
            step.events.push_back(std::move(end));
            return;
        }
        // Rounds follow one another without a question.
        startRound(step);
        return;
    }
    ++question_;
    // Second tries and shown answers do not pass here, so they use up neither the round nor the
    // session's length.
    ++asked_;
    board_ = nextProblem(choice_);
    phase_ = Phase::First;
    attempt_ = 1;
    boardSkipped_ = false;
    boardHelped_ = false;
    const std::optional<Fact> fact = board_.problem.fact();
    // A fact posed twice in a round is listed once, and one that happens to be drawn in a round of
    // levels is not listed.
    if (fact && (choice_.facts || boardLeftBehind_) &&
        std::find(roundFacts_.begin(), roundFacts_.end(), *fact) == roundFacts_.end()) {
        roundFacts_.push_back(*fact);
    }
    pose(step, question());
}

SessionEvent PracticeSession::roundEnd() const {
    SessionEvent end;
    end.type = SessionEvent::Type::RoundEnd;
    end.session = SessionEvent::Session::Practice;
    end.round = round_;
    end.questions = question_;
    end.rightFirst = rightFirst_;
    end.rightAny = rightAny_;
    end.skips = skips_;
    end.counted = Counting::FirstAttempt;
    end.group = choice_.group;
    end.practisesFacts = choice_.facts;
    end.level = choice_.level;
    end.levelEarned = levels_.at(choice_.group);
    // Read at the end, so the states include what the history learned from this round's answers.
    for (const Fact& fact : roundFacts_) end.facts.push_back({fact, history_.facts().state(fact)});
    return end;
}

SessionEvent PracticeSession::question() const {
    return practiceQuestionEvent(board_.problem, question_, attempt_, settings_.hints,
                                 choice_.facts);
}

// Second tries and shown answers come through here too, so the observer is told of a new showing
// for them as well.
void PracticeSession::pose(SessionStep& step, SessionEvent event) {
    step.events.push_back(std::move(event));
    step.waiting = SessionStep::Waiting::Answer;
    if (observer_ != nullptr) observer_->problemShown();
}

void PracticeSession::askAgain(SessionStep& step) {
    phase_ = Phase::Again;
    ++attempt_;
    pose(step, question());
}

// The attempt goes on counting: 2 after a missed fact, 3 after a problem missed twice. The history
// counts only attempt 1 towards the level, so typing the shown answer earns nothing.
void PracticeSession::remember(SessionStep& step) {
    phase_ = Phase::Remember;
    ++attempt_;
    const Problem& problem = board_.problem;
    SessionEvent event;
    event.type = SessionEvent::Type::Remember;
    event.number = question_;
    event.attempt = attempt_;
    event.problem = problem.text();
    event.kind = problem.kind->id();
    event.operation = problem.operation;
    event.operands = problem.operands;
    event.form = problem.kind->practiceAnswerForm(problem, choice_.facts);
    event.answer = problem.answer;
    pose(step, std::move(event));
}

// Called on the way to remember(), so at most once for a problem however often its answer is then
// mistyped. Misses beyond the limit are dropped.
void PracticeSession::missed() {
    // A fact comes back as its schedule or the facts left behind bring it.
    if (choice_.facts || boardLeftBehind_) return;
    if (comingBackLater_.size() < MOST_COMING_BACK) {
        comingBackLater_.push_back(board_);
    }
}

SessionStep PracticeSession::next(const ChildInput& input) {
    if (phase_ == Phase::Copy && round_ == 0 && copyAt_ < copies_.size()) return copyNext(input);
    SessionStep step;
    if (phase_ == Phase::Stopped || round_ == 0) return step;
    // Has to come before the switch below, where the next problem may be chosen from what the
    // observer passed on. Without a judgement the phase and attempt stay as they were.
    const std::optional<InputJudgement> judged =
        takeAnswer({board_, round_, question_, attempt_, settings_.hints, boardHelped_}, input,
                   observer_, step);
    if (!judged) return step;
    if (judged->outcome == AnswerOutcome::Stop) {
        phase_ = Phase::Stopped;
        step.events.push_back(SessionEvent{});  // SessionEvent::Type::End
        return step;
    }
    // Replies share draws_ with the problems, so a draw added or removed here changes the problems
    // that follow for the same seed.
    appendReply(draws_, board_.problem, *judged, step.events);
    const bool right = judged->outcome == AnswerOutcome::Right;
    if (right && phase_ != Phase::Remember) ++rightAny_;
    // A problem skipped at its question and again at its shown answer counts as one skip.
    if (judged->outcome == AnswerOutcome::Skip && !boardSkipped_) {
        boardSkipped_ = true;
        ++skips_;
    }
    switch (phase_) {
        case Phase::First:
            if (right) {
                ++rightFirst_;
                nextQuestion(step);
            } else if (!choice_.facts && !boardLeftBehind_ &&
                       judged->outcome == AnswerOutcome::Wrong) {
                // Outside the facts a miss gets a second try, as in a lesson, before the answer.
                askAgain(step);
            } else {
                // Reached by a skip, or by a miss at a fact, which goes straight to the answer.
                missed();
                remember(step);
            }
            break;
        case Phase::Again:
            if (right) {
                nextQuestion(step);
            } else {
                missed();
                remember(step);
            }
            break;
        case Phase::Remember:
            // There is no limit on tries here: a wrong answer shows the problem again until it is
            // typed right or skipped.
            if (right || judged->outcome == AnswerOutcome::Skip) {
                nextQuestion(step);
            } else {
                remember(step);
            }
            break;
        case Phase::Copy:
        case Phase::Stopped:
            break;
    }
    return step;
}
