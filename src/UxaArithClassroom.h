#ifndef UXA_ARITH_CLASSROOM_H
#define UXA_ARITH_CLASSROOM_H

#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Draws.h"
#include "LessonObserver.h"
#include "Problem.h"
#include "ProblemSource.h"
#include "ReviewRounds.h"

// Settings fixed before the lesson starts; a setting given here is not asked, though
// its confirmation line is still printed. Values must lie within the dialogue's bounds.
struct LessonPresets {
    std::optional<int> level;  // 1 to 1000000
    std::optional<int> type;   // 1 addition ... 5 mixed
    std::optional<int> terms;  // 2 to 10
    std::optional<int> hints;  // 0 none, 1 standard, 2 extra
};

// A problem to pose again, with the level it was first posed at.
using ReviewProblem = PosedProblem;

// One lesson at the console, from the banner to the student's decision to stop:
// the settings dialogue, the question loop with its judging, and the rounds.
// Reads whole numbers from in and writes all text to out.
class UxaIntArithClassroom {
  public:
    explicit UxaIntArithClassroom(std::istream& in = std::cin, std::ostream& out = std::cout);

    // Fills every field from fresh parameters, problem data and teacher. Call first.
    void setUpClassroom();
    // Runs rounds until the student types the stop value, chooses to quit after a
    // report, or the input ends.
    void runClassroom();

    // Seeds the run's draws with this value instead of the clock, so a run can be replayed.
    void setSeed(unsigned int seed) { seed_ = seed; }
    // Settings that every round uses instead of asking for them.
    void setPresets(const LessonPresets& presets) { presets_ = presets; }
    // The kind of number the lesson teaches (whole numbers unless set), and the places of
    // its decimals. A preset level must lie within the kind's levels.
    void setNumbers(const LessonNumbers& numbers) { numbers_ = numbers; }
    // Tells observer of every problem posed and answer judged; null for none. Not owned.
    void setObserver(LessonObserver* observer) { observer_ = observer; }
    // Makes the run a review of these due problems, in order, ten at most a round: each
    // round says how many are due and asks only the hint mode; its end says how many were
    // right at the first attempt and how many are still due, and continuing takes the
    // next. The run ends when none are left. A problem that the tutor could not have
    // posed is left out. Null for a lesson. Not owned.
    void setReview(DueProblems* due) { due_ = due; }

  private:
    struct Lesson;
    // The four settings of a round, asked or taken from the presets. False at end of input.
    bool settleSettings(Lesson& lesson);
    // The hint mode alone, then the final instructions. False at end of input.
    bool settleHints(Lesson& lesson);
    // Asks one setting unless it is preset: instructions, then the prompt until the
    // value lies within low..high. False at end of input.
    bool settle(const std::optional<int>& preset, const std::string& instructions,
                const char* prompt, int low, int high, int& value);
    // Sets the counters of a round after the first to their start.
    void startRound(Lesson& lesson);
    // Plays one round at the console: problems from source, or a review's round when
    // review is set, until the round's questions are counted or the source runs dry, then
    // its report. False when the run ends in it: the stop value or the end of input.
    bool playRound(Lesson& lesson, ProblemSource& source, ReviewRounds* review);
    // Prints prompt and reads into value until it lies within low..high. False at end of input.
    bool readSetting(const char* prompt, int low, int high, int& value);

    int correct{};
    int incorrect{};
    int roundsOfTenQuestions{};
    bool repeatQuestion{};
    int questionNumber{};
    int hints{};
    int answer{};
    int answerRemainder{};
    int arithTypeRandom{};
    int numberCorrect{};
    int numberAnswered{};
    int totalNumberCorrect{};
    int totalNumberAnswered{};
    double percentage{};
    double totalPercentage{};
    int numberOfAsClassrm{};
    int intNumbersClassrm{};
    int maxIntNumbersClassrm{};
    int minIntNumbersClassrm{};
    int intTermsClassrm{};
    int maxIntTermsClassrm{};
    int minIntTermsClassrm{};
    int maxQuestionsClassrm{};
    int levelClassrm{};
    int minLevelClassrm{};
    int maxIntLevelClassrm{};
    int minArithTypesClassrm{};
    int maxArithTypesClassrm{};
    int stopProgramClassrm{};
    int skipQuestionClassrm{};

    std::istream* in_;
    std::ostream* out_;
    std::optional<unsigned int> seed_;
    Draws draws_;  // the run's, seeded once as it starts
    LessonPresets presets_;
    LessonNumbers numbers_;
    LessonObserver* observer_ = nullptr;
    int roundsStarted_ = 0;       // rounds of this run that reached their first question
    DueProblems* due_ = nullptr;  // the problems of a review
};

#endif
