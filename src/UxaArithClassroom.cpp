#include "UxaArithClassroom.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "AnswerReading.h"
#include "ConsoleInput.h"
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

bool UxaIntArithClassroom::readSetting(const char* prompt, int low, int high, int& value) {
    std::ostream& out = *out_;
    do {
        out << prompt;
        if (!readWholeNumberOrEnd(*in_, out, prompt, value)) return false;
    } while (value < low || value > high);
    return true;
}

bool UxaIntArithClassroom::readAnswer(bool division) {
    for (;;) {
        ReadResult first = readWholeNumber(*in_, *out_);
        if (first.status == ReadStatus::End) return false;
        if (first.status == ReadStatus::Number) {
            answer = first.value;
            if (!division || answer == skipQuestionClassrm || answer == stopProgramClassrm) {
                return true;
            }
            const ReadResult second = readWholeNumber(*in_, *out_);
            if (second.status == ReadStatus::End) return false;
            if (second.status == ReadStatus::Number) {
                answerRemainder = second.value;
                return true;
            }
        }
        // The whole answer is typed again, both numbers of a division included.
        *out_ << WHOLE_NUMBER_NEEDED << ANSWER_PROMPT;
    }
}

// What a run keeps from round to round: its working constants, the problem record,
// the teacher and the settings.
struct UxaIntArithClassroom::Lesson {
    const int CORRECT{};
    const int INCORRECT{};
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
    int difficultyLevel = 0;
    int arithType = 0;
    // The problem on the board and the level it belongs to.
    Problem board{};
    int shownLevel = 0;
};

void UxaIntArithClassroom::runClassroom() {
    Lesson lesson{correct,
                  incorrect,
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

    std::srand(seed_ ? *seed_ : static_cast<unsigned int>(std::time(nullptr)));

    out << std::string(31, ' ') << "Uxalore (Uxa)" << std::endl;
    out << std::string(104, '=') << std::endl;
    out << kind.introductionText();

    lesson.difficultyLevel = lesson.data.getDifficultyLevel();
    lesson.arithType = lesson.data.getArithType();

    // A review's rounds pose its due problems and ask the hint mode alone; a lesson's
    // rounds ask every setting and draw their problems.
    std::optional<ReviewRounds> review;
    if (due_ != nullptr) review.emplace(*due_, lesson.MAX_QUESTIONS);
    for (;;) {
        if (review) {
            if (!review->startRound()) break;
            out << review->openingText();
        }
        if (!(review ? settleHints(lesson) : settleSettings(lesson))) {
            out << std::endl;  // the input has ended: nobody is left to answer
            break;
        }
        ++roundsStarted_;
        DrawnProblems drawn(numbers_, lesson.difficultyLevel, lesson.arithType, lesson.terms,
                            lesson.MAX_QUESTIONS);
        if (!playRound(lesson, review ? static_cast<ProblemSource&>(*review) : drawn)) break;
        ++roundsOfTenQuestions;
        bool quit = false;
        if (!review) {
            lesson.arithTeach.checkProgress(numberAnswered, numberCorrect, quit, *in_, out);
        } else {
            // A review speaks of its problems, not of levels, and ends with the last of them.
            out << review->endText();
            if (!review->hasMoreRounds()) break;
            lesson.arithTeach.continueOrQuit(numberAnswered, numberCorrect, quit, *in_, out);
        }
        if (quit) break;
    }
    out.flush();
}

bool UxaIntArithClassroom::settle(const std::optional<int>& preset, const std::string& instructions,
                                  const char* prompt, int low, int high, int& value) {
    if (preset) {
        value = *preset;
        return true;
    }
    *out_ << instructions;
    return readSetting(prompt, low, high, value);
}

bool UxaIntArithClassroom::settleSettings(Lesson& lesson) {
    std::ostream& out = *out_;
    UxaIntArithTeach& teach = lesson.arithTeach;
    const std::string separator = std::string(88, '+') + "\n";
    const ProblemKind& kind = kindOf(numbers_.kind);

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
    lesson.numbers = numberOfAsClassrm + lesson.terms;
    lesson.data.setNumbersIntQsAs(lesson.numbers);
    printSeparator(out);

    return settleHints(lesson);
}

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
    if (hints == MIN_HINTS) hintName = "no";
    out << "You set the type of hints to: " << hintName << " hints." << std::endl;
    printSeparator(out);
    printSeparator(out);
    out << teach.giveTeachsIntInstructsFinal();
    return true;
}

void UxaIntArithClassroom::startRound(Lesson& lesson) {
    UxaIntArithTeach& arithTeach = lesson.arithTeach;
    // A review round may end with every problem skipped, nothing answered yet.
    if (totalNumberAnswered > 0) {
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
    if (lesson.arithType != lesson.MAX_ARITHMETIC_TYPES) arithTypeRandom = 0;
}

bool UxaIntArithClassroom::playRound(Lesson& lesson, ProblemSource& source) {
    std::ostream& out = *out_;
    UxaIntArithTeach& arithTeach = lesson.arithTeach;
    const int CORRECT = lesson.CORRECT;
    if (roundsOfTenQuestions > 0) startRound(lesson);

    const int roundQuestions = source.questions();
    while (numberAnswered < roundQuestions) {
        if (correct == CORRECT && !source.hasMore()) break;  // the rest were skipped
        if (correct == CORRECT) questionNumber = numberAnswered + 1;
        out << std::endl << "Question #: " << questionNumber << std::endl;
        const Problem& problem = lesson.board;
        if (correct == CORRECT) {
            PosedProblem posed = source.next();
            lesson.board = std::move(posed.problem);
            lesson.shownLevel = posed.level;
            if (lesson.arithType == lesson.MAX_ARITHMETIC_TYPES) {
                arithTypeRandom = problem.operation;
                lesson.data.setArithType(arithTypeRandom);
            }
            out << problem.kind->questionText(problem, hints, 1);
            attempt_ = 1;
        } else {
            repeatQuestion = true;
            out << problem.kind->questionText(problem, hints, 10);
            ++attempt_;
        }
        if (observer_ != nullptr) observer_->problemShown();

        AnswerOutcome outcome = AnswerOutcome::Skip;
        Answer given;
        TypedAnswer typed;
        std::string note;  // said of an answer before the reply to it
        if (problem.kind->answersWithRemainder()) {
            if (!readAnswer(problem.isDivision())) {
                out << std::endl;  // the input has ended: nobody is left to answer
                return false;
            }
            given = {Number::whole(answer), problem.isDivision() ? answerRemainder : 0};
            if (answer == stopProgramClassrm) {
                outcome = AnswerOutcome::Stop;
            } else if (answer != skipQuestionClassrm) {
                outcome = problem.judge(given) ? AnswerOutcome::Right : AnswerOutcome::Wrong;
            }
        } else {
            if (!readTypedAnswer(*in_, out, problem, typed)) {
                out << std::endl;
                return false;
            }
            given.value = typed.value;
            if (typed.status == TypedAnswer::Status::Stop) {
                outcome = AnswerOutcome::Stop;
            } else if (typed.status == TypedAnswer::Status::Answer) {
                outcome = problem.judge(typed, note) ? AnswerOutcome::Right : AnswerOutcome::Wrong;
            }
        }
        if (observer_ != nullptr) {
            observer_->answerJudged({roundsStarted_, questionNumber, attempt_, problem,
                                     lesson.shownLevel, hints, given, outcome, typed.text});
        }
        source.answered(attempt_, outcome);

        if (outcome == AnswerOutcome::Skip) {
            correct = CORRECT;
            repeatQuestion = false;
            continue;
        }
        if (outcome == AnswerOutcome::Stop) return false;
        if (!repeatQuestion) {
            ++numberAnswered;
            ++totalNumberAnswered;
        }
        if (outcome == AnswerOutcome::Right) {
            ++numberCorrect;
            ++totalNumberCorrect;
            correct = CORRECT;
            repeatQuestion = false;
            out << arithTeach.giveRandomCorrectResponse();
        } else {
            correct = lesson.INCORRECT;
            out << note << arithTeach.giveRandomIncorrectResponse();
        }
    }
    return true;
}
