/*
 * Runs a console lesson or review as a chain of rounds. setUpClassroom fills the limits and
 * counters, and has to come first because runClassroom copies them into the Lesson that the later
 * steps share. Each pass of the main loop settles the settings, plays a round and asks whether to
 * go on; a false result from the settings or the round ends the run. Round counts flow from the
 * round object into the fields here, and the running totals grow by the differences.
 */
#include "UxaArithClassroom.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "ConsoleDialogue.h"
#include "ConsoleInput.h"
#include "LessonRound.h"
#include "LessonTexts.h"
#include "Problem.h"
#include "ReviewRounds.h"
#include "UxaArithmeticTeachingData.h"
#include "UxaTeacher.h"
#include "UxaTeachingParameters.h"

namespace {

void printSeparator(std::ostream& out) { out << std::string(88, '+') << std::endl; }

}  // namespace

UxaIntArithClassroom::UxaIntArithClassroom(std::istream& in, std::ostream& out)
    : in_(&in), out_(&out) {}

// Leaves the seed, presets, number kind, observer and review alone, so their setters may be called
// before or after this.
void UxaIntArithClassroom::setUpClassroom() {
    const UxaArithTeachParams params;
    const UxaIntArithTeachData data;
    const UxaIntArithTeach teacher{};
    correct = params.getCorrect();
    incorrect = params.getIncorrect();
    roundsOfTenQuestions = 0;
    repeatQuestion = false;
    questionNumber = 0;
    hints = 0;
    answer = 0;
    answerRemainder = 0;
    arithTypeRandom = data.getArithTypeRandom();
    numberCorrect = teacher.getNumberCorrect();
    numberAnswered = teacher.getNumberAnswered();
    totalNumberCorrect = teacher.getTotalNumberCorrect();
    totalNumberAnswered = teacher.getTotalNumberAnswered();
    percentage = teacher.getPercentage();
    totalPercentage = teacher.getTotalPercentage();
    intTermsClassrm = data.getIntArithTerms();
    maxIntTermsClassrm = data.getMaxIntArithTerms();
    minIntTermsClassrm = data.getMinIntArithTerms();
    numberOfAsClassrm = data.getNumberOfAs();
    intNumbersClassrm = data.getNumbersIntQsAs();
    maxIntNumbersClassrm = data.getMaxNumbersIntQsAs();
    minIntNumbersClassrm = data.getMinNumbersIntQsAs();
    maxQuestionsClassrm = params.getMaxQuestions();
    levelClassrm = params.getMinLevel();
    minLevelClassrm = params.getMinLevel();
    maxIntLevelClassrm = params.getMaxIntLevel();
    minArithTypesClassrm = params.getMinArithTypes();
    maxArithTypesClassrm = params.getMaxArithTypes();
    stopProgramClassrm = params.getStopProgram();
    skipQuestionClassrm = params.getSkipQuestion();
}

// The prompt appears at least once, whatever value holds on entry, since terms arrives with a
// default that may already be in range. An entry outside the bounds, such as 11 for 2 to 10,
// simply asks again.
bool UxaIntArithClassroom::readSetting(const char* prompt, int low, int high, int& value) {
    std::ostream& out = *out_;
    do {
        out << prompt;
        if (!readWholeNumberOrEnd(*in_, out, prompt, value)) return false;
    } while (value < low || value > high);
    return true;
}

// What a run keeps from round to round: its working constants, the problem record,
// the teacher and the settings.
struct UxaIntArithClassroom::Lesson {
    // These constants are filled by position from the braces in runClassroom. All are ints, so
    // swapping two of them would still compile and silently exchange limits.
    const int CORRECT{};
    const int MAX_INT_TERMS{};
    const int MIN_INT_TERMS{};
    const int MAX_QUESTIONS{};
    const int MIN_LEVEL{};
    const int MIN_ARITHMETIC_TYPES{};
    const int MAX_ARITHMETIC_TYPES{};

    UxaIntArithTeachData data;
    UxaIntArithTeach arithTeach{};
    int terms{};
    int numbers{};
    // Left out of the braces and loaded from data before the first round. A review never asks for
    // them, so there they keep the zeros that the data constructor gives.
    int difficultyLevel = 0;
    int arithType = 0;
};

void UxaIntArithClassroom::runClassroom() {
    Lesson lesson{correct,
                  maxIntTermsClassrm,
                  minIntTermsClassrm,
                  maxQuestionsClassrm,
                  minLevelClassrm,
                  minArithTypesClassrm,
                  maxArithTypesClassrm,
                  {},
                  {},
                  intTermsClassrm,
                  intNumbersClassrm};
    std::ostream& out = *out_;
    const ProblemKind& kind = kindOf(numbers_.kind);

    // The test is whether a seed was set, not its value, so a seed of 0 also replays a run.
    // Seeding comes before the teacher and the rounds receive the draws.
    draws_ = Draws(seed_ ? *seed_ : static_cast<unsigned int>(std::time(nullptr)));
    lesson.arithTeach.setDraws(draws_);

    out << std::string(31, ' ') << "Uxalore (Uxa)" << std::endl;
    out << std::string(104, '=') << std::endl;
    out << kind.introductionText();

    lesson.difficultyLevel = lesson.data.getDifficultyLevel();
    lesson.arithType = lesson.data.getArithType();

    // A review's rounds pose its due problems and ask the hint mode alone; a lesson's
    // rounds ask every setting and draw their problems.
    std::optional<ReviewRounds> review;
    // Built once, outside the loop, so that it can carry its place among the due problems from one
    // round to the next.
    if (due_ != nullptr) review.emplace(*due_, lesson.MAX_QUESTIONS);
    for (;;) {
        if (review) {
            if (!review->startRound()) break;
            showStep({{ReviewRound::opening(*review)}, SessionStep::Waiting::Nothing}, out);
        }
        // False here means only that the input ended, as each failing path leads back to
        // readSetting.
        if (!(review ? settleHints(lesson) : settleSettings(lesson))) {
            out << std::endl;  // the input has ended: nobody is left to answer
            break;
        }
        // Counted after the settings are settled, so a round given up during the dialogue does not
        // take a number. The round receives this count when it is built.
        ++roundsStarted_;
        // Rebuilt each round because the level, type and terms may have changed. playRound uses it
        // only when there is no review.
        DrawnProblems drawn(draws_, numbers_, lesson.difficultyLevel, lesson.arithType,
                            lesson.terms, lesson.MAX_QUESTIONS);
        // The round's end shows its report, or a review's results; a review ends with the
        // last of its problems.
        if (!playRound(lesson, drawn, review ? &*review : nullptr)) break;
        // Raised only after a round is played through, so playRound sees 0 in the first round and
        // knows not to reset anything.
        ++roundsOfTenQuestions;
        bool quit = false;
        // Zeroes both round counts through its reference parameters; the totals are not passed and
        // survive.
        lesson.arithTeach.continueOrQuit(numberAnswered, numberCorrect, quit, *in_, out);
        if (quit) break;
    }
    out.flush();
}

// A preset skips the instructions, the prompt and the range check, so it has to lie within the
// bounds already.
bool UxaIntArithClassroom::settle(const std::optional<int>& preset, const std::string& instructions,
                                  const char* prompt, int low, int high, int& value) {
    if (preset) {
        value = *preset;
        return true;
    }
    *out_ << instructions;
    return readSetting(prompt, low, high, value);
}

// Each setting is echoed and copied into the lesson's data even when it was preset. The first one
// cut short by the end of input abandons the rest.
bool UxaIntArithClassroom::settleSettings(Lesson& lesson) {
    std::ostream& out = *out_;
    UxaIntArithTeach& teach = lesson.arithTeach;
    const std::string separator = std::string(88, '+') + "\n";
    const ProblemKind& kind = kindOf(numbers_.kind);

    // The upper bound comes from the kind of number being taught, so it can differ between kinds.
    if (!settle(presets_.level,
                teach.giveTeachsIntInstructsLevel1() + separator + separator +
                    kind.levelInstructionsText(),
                "Please enter the Difficulty Level: ", lesson.MIN_LEVEL, kind.highestLevel(),
                lesson.difficultyLevel)) {
        return false;
    }
    out << "You set the difficulty level to: " << lesson.difficultyLevel << std::endl;
    lesson.data.setDifficultyLevel(lesson.difficultyLevel);
    printSeparator(out);

    if (!settle(presets_.type, teach.giveTeachsIntInstructsType(),
                "Please enter the arithmetic problem type: ", lesson.MIN_ARITHMETIC_TYPES,
                lesson.MAX_ARITHMETIC_TYPES, lesson.arithType)) {
        return false;
    }
    const std::string* names = lesson.data.getArithTypesNames();
    const int last = lesson.MAX_ARITHMETIC_TYPES;
    // Types count from 1 and names from 0: type 4 reads names[3], and the last type, 5, reads
    // names[4], the mixed wording. A type below 1 would index before the array.
    const std::string& name = names[lesson.arithType < last ? lesson.arithType - 1 : last - 1];
    out << "You set the type of arithmetic problem to: "
        << " " << name << " " << std::endl;
    lesson.data.setArithType(lesson.arithType);
    printSeparator(out);

    if (!settle(presets_.terms, teach.giveTeachsIntInstructsTerms(),
                "Please enter the number of terms: ", lesson.MIN_INT_TERMS, lesson.MAX_INT_TERMS,
                lesson.terms)) {
        return false;
    }
    out << "You set the number of terms to: " << lesson.terms << std::endl;
    lesson.data.setIntArithTerms(lesson.terms);
    // The array holds the operands and then the answer slots. With 3 terms, a division puts its
    // quotient in slot 3 and its remainder in slot 4, so the count must cover both parts.
    lesson.numbers = numberOfAsClassrm + lesson.terms;
    lesson.data.setNumbersIntQsAs(lesson.numbers);
    printSeparator(out);

    return settleHints(lesson);
}

// Stands apart from the other settings because a review asks for this one alone. It comes last in
// a lesson, since it also prints the final instructions.
bool UxaIntArithClassroom::settleHints(Lesson& lesson) {
    std::ostream& out = *out_;
    UxaIntArithTeach& teach = lesson.arithTeach;
    if (!settle(presets_.hints, teach.giveTeachsIntInstructsHints(),
                "Please enter 2 for extra hints, 1 for standard hints, or 0 for no hints: ",
                MIN_HINTS, MAX_HINTS, hints)) {
        return false;
    }
    // "no hints.", "standard hints.", "extra hints."
    std::string_view hintName = HINT_NAMES[static_cast<std::size_t>(hints)];
    // The sentence needs "no hints." for the lowest mode, so the table's name is replaced.
    if (hints == MIN_HINTS) hintName = "no";
    out << "You set the type of hints to: " << hintName << " hints." << std::endl;
    printSeparator(out);
    printSeparator(out);
    out << teach.giveTeachsIntInstructsFinal();
    return true;
}

// Hands the totals so far to the teacher and clears the counts of the round just ended. Skipped in
// the first round, when setUpClassroom's values still stand.
void UxaIntArithClassroom::startRound(Lesson& lesson) {
    UxaIntArithTeach& arithTeach = lesson.arithTeach;
    // A review round may end with every problem skipped, nothing answered yet.
    if (totalNumberAnswered > 0) {
        // Starting with 100.0 keeps the sum in floating point: 7 right of 8 gives 700.0 / 8 =
        // 87.5, where 7 / 8 in ints would be 0.
        arithTeach.setTotalPercentage(100.0 * totalNumberCorrect / totalNumberAnswered);
    }
    arithTeach.setTotalNumberCorrect(totalNumberCorrect);
    arithTeach.setTotalNumberAnswered(totalNumberAnswered);
    correct = lesson.CORRECT;
    numberCorrect = 0;
    numberAnswered = 0;
    arithTeach.setNumberAnswered(0);
    arithTeach.setNumberCorrect(0);
    questionNumber = 0;
    repeatQuestion = false;
    // Only mixed lessons choose an operation per question, so any fixed type clears the record of
    // the last one.
    if (lesson.arithType != lesson.MAX_ARITHMETIC_TYPES) arithTypeRandom = 0;
}

bool UxaIntArithClassroom::playRound(Lesson& lesson, ProblemSource& source, ReviewRounds* review) {
    if (roundsOfTenQuestions > 0) startRound(lesson);
    std::optional<LessonRound> drawnRound;
    std::optional<ReviewRound> reviewRound;
    // Exactly one of the two optionals is filled, and round refers to the object inside it. Both
    // are declared at function level so that the object outlives the lambdas that use it.
    LessonRound& round = review != nullptr
                             ? static_cast<LessonRound&>(reviewRound.emplace(
                                   *review, draws_, hints, roundsStarted_, observer_))
                             : drawnRound.emplace(source, draws_, hints, roundsStarted_, observer_);
    // What the run keeps of the round as it goes: the problem on the board and its counts.
    const auto keep = [&](const SessionStep& step) {
        // In a mixed lesson the operation is known only once a question is posed, so it is read
        // from the board when the step's last event is a question. The empty test must come before
        // back().
        if (lesson.arithType == lesson.MAX_ARITHMETIC_TYPES && !step.events.empty() &&
            step.events.back().type == SessionEvent::Type::Question) {
            arithTypeRandom = round.board().problem.operation;
            lesson.data.setArithType(arithTypeRandom);
        }
        // Adds only what changed: going from 3 answered to 4 adds 1. The totals must be updated
        // before the round counts below, or the difference would be 0.
        totalNumberAnswered += round.answered() - numberAnswered;
        totalNumberCorrect += round.correct() - numberCorrect;
        numberAnswered = round.answered();
        numberCorrect = round.correct();
        return step;
    };
    // Whole numbers are read as numbers, as the lesson always has; other kinds as lines.
    const auto read = [&]() -> std::optional<ChildInput> {
        // Fetched anew at each reading, because the board moves on to other problems during the
        // round.
        const Problem& problem = round.board().problem;
        if (!problem.kind->answersWithRemainder()) return readAnswerInput(*in_, *out_);
        std::optional<ChildInput> input = readWholeInput(*in_, *out_, problem.isDivision());
        if (input) {
            answer = static_cast<int>(input->value);
            answerRemainder = static_cast<int>(input->remainder);
        }
        return input;
    };
    // The opening step passes through keep before the console loop begins, so the first problem is
    // recorded before any answer is read.
    const std::optional<SessionStep> last = playAtConsole(
        keep(round.start()), [&](const ChildInput& input) { return keep(round.next(input)); }, read,
        *out_);
    // The run goes on only if the loop returned a last step and that step does not end the
    // session.
    return last && !last->over();
}
