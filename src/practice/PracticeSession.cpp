/*
 * Chooses what to practise round by round, puts the questions and reacts to the answers. choose
 * picks a facts group or a level group, nextProblem supplies its problems, and ask takes each
 * through its attempts, with answer reading and judging and remember closing a miss. A finished
 * round feeds the next through levels_ and comingBack_, while fluency is read from the history,
 * which the observer is expected to update. A stop or the end of input travels up as a false
 * return and ends run.
 */
#include "PracticeSession.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "AnswerReading.h"
#include "LessonTexts.h"
#include "LevelSteps.h"
#include "UxaTeacher.h"
#include "UxaTeachingParameters.h"

namespace {

constexpr std::size_t WIDTH = 80;

int mixedType() { return UxaArithTeachParams().getMaxArithTypes(); }
int roundQuestions() { return UxaArithTeachParams().getMaxQuestions(); }

// "multiplication", "fraction addition", "decimal mixed operations".
std::string groupName(const PracticeGroup& group) {
    const std::string_view operation = operationName(group.type);
    return std::string(kindOf(group.kind).groupPrefix()) +
           (operation.empty() ? std::string("mixed operations") : std::string(operation));
}

// "Remember: 7 X 8 = 56", wrapped before a sign when it would pass the width.
std::string rememberText(const Problem& problem) {
    std::vector<std::string> pieces = problem.textPieces();
    pieces.push_back(" = " + problem.shownAnswer());
    std::string text;
    appendWrapped(text, WIDTH, "Remember: ", pieces);
    return text;
}

}  // namespace

// What one session's questions share: where they are read and written, who is told,
// and the teacher's words of praise and encouragement.
struct PracticeSession::Asking {
    std::istream& in;
    std::ostream& out;
    LessonObserver* observer;
    UxaIntArithTeach teacher{};
    bool facts = false;  // the round practises facts
    std::string note;    // said of the last answer before the reply to it
};

PracticeSession::PracticeSession(PracticeHistory& history, const PracticeSettings& settings,
                                 std::int64_t today)
    : history_(history), settings_(settings), today_(today) {}

FactSchedule& PracticeSession::scheduleFor(int operation) {
    // One schedule a session and operation: its order and returns carry over rounds.
    if (!schedule_ || schedule_->operation() != operation) {
        // Going to another operation replaces the schedule, and the old one's order and pending
        // returns go with it.
        schedule_.emplace(history_.facts(), operation, today_, settings_.seed);
    }
    return *schedule_;
}

PracticeSession::Choice PracticeSession::choose() {
    const ProblemKind& kind = kindOf(settings_.numbers.kind);
    const int places = kind.hasPlaces() ? settings_.numbers.places : 0;
    const int terms = settings_.terms;
    Choice choice;
    const auto facts = [&](int operation) {
        choice.facts = true;
        choice.group = {kind.id(), operation, terms, places};
        choice.level = kind.factLevel(operation);
        return choice;
    };
    // An unset type differs from every number, so it passes this test too; an outright request for
    // the mixed type does not.
    if (kind.hasFacts() && terms == MIN_TERMS && settings_.type != mixedType()) {
        const FactFluency& fluency = history_.facts();
        if (settings_.type) {
            if (fluency.fluentCount(*settings_.type) < FACTS_PER_OPERATION) {
                return facts(*settings_.type);
            }
        } else {
            // The first operation with a fact not yet fluent wins: with addition complete and
            // subtraction one short, the round is subtraction facts, however the later operations
            // stand.
            for (int operation = ADDITION; operation <= DIVISION; ++operation) {
                if (fluency.fluentCount(operation) < FACTS_PER_OPERATION) return facts(operation);
            }
        }
    }
    choice.group = {kind.id(), settings_.type.value_or(mixedType()), terms, places};
    // This session's own level goes first because the history closes a round only once a line
    // beyond it or the end of the record arrives. Straight after a round it would still give the
    // level from before.
    const auto earned = levels_.find(choice.group);
    choice.level = earned != levels_.end() ? earned->second : history_.startLevel(choice.group);
    choice.level = std::min(choice.level, kind.highestLevel());
    return choice;
}

std::string PracticeSession::openingText(const Choice& choice) const {
    const std::string name = groupName(choice.group);
    if (choice.facts) {
        return "Practice: " + name + " facts, " +
               std::to_string(history_.facts().fluentCount(choice.group.type)) + " of " +
               std::to_string(FACTS_PER_OPERATION) + " fluent.";
    }
    return "Practice: " + name + ", level " + std::to_string(choice.level) + ".";
}

std::string PracticeSession::openingLine() { return openingText(choose()); }

PosedProblem PracticeSession::nextProblem(const Choice& choice) {
    if (choice.facts) {
        const Fact fact = scheduleFor(choice.group.type).next();
        return {*kindOf(choice.group.kind).factProblem(fact), choice.level};
    }
    // Missed problems take the first places of a round and keep the level they were posed at. With
    // two waiting, a round of ten has eight new ones.
    if (!comingBack_.empty()) {
        PosedProblem back = std::move(comingBack_.front());
        comingBack_.erase(comingBack_.begin());
        return back;
    }
    DrawnProblems drawn(settings_.numbers, choice.level, choice.group.type, choice.group.terms,
                        roundQuestions());
    return drawn.next();
}

std::vector<PosedProblem> PracticeSession::preview(int count) {
    std::srand(settings_.seed);
    std::vector<PosedProblem> problems;
    while (static_cast<int>(problems.size()) < count) {
        const Choice choice = choose();
        if (choice.facts) scheduleFor(choice.group.type).startRound();
        // A count of 25 gives two rounds of ten and one of five. Nothing is answered, so no level
        // is earned in between and no problem is put by to come back.
        for (int n = 0; n < roundQuestions() && static_cast<int>(problems.size()) < count; ++n) {
            problems.push_back(nextProblem(choice));
        }
    }
    return problems;
}

void PracticeSession::run(std::istream& in, std::ostream& out, LessonObserver* observer) {
    std::srand(settings_.seed);
    Asking asking{in, out, observer, {}, false, {}};
    const int questions = roundQuestions();
    for (;;) {
        const Choice choice = choose();
        ++round_;
        asking.facts = choice.facts;
        if (choice.facts) scheduleFor(choice.group.type).startRound();
        out << (round_ > 1 ? "\n" : "") << openingText(choice) << "\n";
        int right = 0;
        for (int question = 1; question <= questions; ++question) {
            bool rightFirst = false;
            // Leaving in mid-round skips the tally below, so an unfinished round earns no level.
            if (!ask(asking, nextProblem(choice), question, rightFirst)) {
                out.flush();
                return;
            }
            if (rightFirst) ++right;
        }
        out << "\nThis round: " << right << " of " << questions << " right at the first attempt.\n";
        const int highest = kindOf(choice.group.kind).highestLevel();
        // A facts round stores its level under the same group as a level round of that operation.
        // If the settings name the operation, its levels therefore go on from here once its facts
        // are all fluent.
        levels_[choice.group] = earnedLevel(choice.level, right, questions, highest);
        // Handing the list over only now keeps a problem missed in this round from returning
        // within it. The clear is needed because a moved-from vector has no guaranteed content.
        comingBack_ = std::move(comingBackLater_);
        comingBackLater_.clear();
    }
}

// This only ever sets rightFirst to true, so the caller must pass it in as false. A skip at the
// first attempt goes past the second try, straight to the shown answer.
bool PracticeSession::ask(Asking& asking, const PosedProblem& posed, int question,
                          bool& rightFirst) {
    const Problem& problem = posed.problem;
    std::ostream& out = asking.out;
    out << "\nQuestion #: " << question << "\n"
        << problem.kind->questionText(problem, settings_.hints, 1);
    int attempt = 1;
    std::optional<AnswerOutcome> outcome = answer(asking, posed, question, attempt);
    if (!outcome || *outcome == AnswerOutcome::Stop) return false;
    if (*outcome == AnswerOutcome::Right) {
        rightFirst = true;
        out << asking.teacher.giveRandomCorrectResponse();
        return true;
    }
    if (*outcome == AnswerOutcome::Wrong) {
        out << asking.note << asking.teacher.giveRandomIncorrectResponse();
    }
    if (asking.facts) {
        scheduleFor(posed.problem.operation).missed(*problem.fact());
        return remember(asking, posed, question, attempt);
    }
    // Outside the facts a miss gets a second try, as in a lesson, before the answer.
    if (*outcome == AnswerOutcome::Wrong) {
        out << "\nQuestion #: " << question << "\n"
            << problem.kind->questionText(problem, settings_.hints, 10);
        outcome = answer(asking, posed, question, ++attempt);
        if (!outcome || *outcome == AnswerOutcome::Stop) return false;
        // Right at the second try ends the question, but it doesn't count towards the round's
        // score, and the problem doesn't come back.
        if (*outcome == AnswerOutcome::Right) {
            out << asking.teacher.giveRandomCorrectResponse();
            return true;
        }
        if (*outcome == AnswerOutcome::Wrong) {
            out << asking.note << asking.teacher.giveRandomIncorrectResponse();
        }
    }
    // A fourth miss in the round finds the list full and isn't kept, but its answer is still shown
    // and asked for.
    if (comingBackLater_.size() < MOST_COMING_BACK) comingBackLater_.push_back(posed);
    return remember(asking, posed, question, attempt);
}

bool PracticeSession::remember(Asking& asking, const PosedProblem& posed, int question,
                               int& attempt) {
    std::ostream& out = asking.out;
    for (;;) {
        out << rememberText(posed.problem) << ANSWER_PROMPT;
        // Attempts count on from those in ask: the first typing is attempt 2 after a missed fact
        // and 3 after two wrong tries. None is attempt 1, so the history leaves them out of the
        // round's share of right answers.
        const std::optional<AnswerOutcome> outcome = answer(asking, posed, question, ++attempt);
        if (!outcome || *outcome == AnswerOutcome::Stop) return false;
        if (*outcome == AnswerOutcome::Skip) return true;
        if (*outcome == AnswerOutcome::Right) {
            out << asking.teacher.giveRandomCorrectResponse();
            return true;
        }
        out << asking.note << asking.teacher.giveRandomIncorrectResponse();
    }
}

std::optional<AnswerOutcome> PracticeSession::answer(Asking& asking, const PosedProblem& posed,
                                                     int question, int attempt) {
    const Problem& problem = posed.problem;
    if (asking.observer != nullptr) asking.observer->problemShown();
    TypedAnswer typed;
    if (!readTypedAnswer(asking.in, asking.out, problem, typed)) {
        asking.out << "\n";  // the input has ended: nobody is left to answer
        return std::nullopt;
    }
    // Cleared for each answer, so a remark on an earlier one can't be printed with this reply.
    asking.note.clear();
    AnswerOutcome outcome = AnswerOutcome::Skip;
    if (typed.status == TypedAnswer::Status::Stop) {
        outcome = AnswerOutcome::Stop;
    } else if (typed.status == TypedAnswer::Status::Answer) {
        outcome = problem.judge(typed, asking.note) ? AnswerOutcome::Right : AnswerOutcome::Wrong;
    }
    if (asking.observer != nullptr) {
        const Answer given{typed.value, typed.remainder};
        // The level is the problem's own, not the round's. A problem back from level 3 in a level
        // 4 round is reported at 3; the history keeps the level of the last first attempt, which
        // is 4 if a new problem ends the round.
        asking.observer->answerJudged({round_, question, attempt, problem, posed.level,
                                       settings_.hints, given, outcome, typed.text});
    }
    return outcome;
}
