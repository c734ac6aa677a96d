#include "UxaArithClassroom.h"

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <string>

#include "ConsoleInput.h"
#include "UxaArithmeticTeachingData.h"
#include "UxaTeacher.h"
#include "UxaTeachingParameters.h"

namespace {

constexpr const char* ANSWER_PROMPT = "Answer = : ";

void printSeparator(std::ostream& out) { out << std::string(88, '+') << std::endl; }

}  // namespace

UxaIntArithClassroom::UxaIntArithClassroom(std::istream& in, std::ostream& out)
    : numbersIntQsAsArray(nullptr), in_(&in), out_(&out) {}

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

void UxaIntArithClassroom::setReviewProblems(std::vector<ReviewProblem> problems) {
    const UxaIntArithTeachData data;
    const auto unfit = [&](const ReviewProblem& problem) {
        const auto terms = static_cast<int>(problem.operands.size());
        return problem.operation < 1 || problem.operation > 4 ||
               terms < data.getMinIntArithTerms() || terms > data.getMaxIntArithTerms() ||
               std::any_of(problem.operands.begin(), problem.operands.end(),
                           [](int operand) { return operand < 1 || operand > 32768; });
    };
    problems.erase(std::remove_if(problems.begin(), problems.end(), unfit), problems.end());
    review_ = std::move(problems);
    nextReview_ = 0;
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
    const int MAX_INT_NUMBERS{};
    const int MAX_INT_TERMS{};
    const int MIN_INT_TERMS{};
    const int MAX_QUESTIONS{};
    const int MIN_LEVEL{};
    const int MAX_INT_LEVEL{};
    const int MIN_ARITHMETIC_TYPES{};
    const int MAX_ARITHMETIC_TYPES{};
    const int STOP_PROGRAM{};
    const int SKIP_QUESTION{};
    const int DIVISION{};

    UxaIntArithTeachData data;
    UxaIntArithTeach arithTeach{};
    int terms{};
    int numbers{};
    int difficultyLevel = 0;
    int arithType = 0;
    // The problem on the board: its operation (1 to 4), number of terms and level.
    int operation = 0;
    int shownTerms = 0;
    int shownLevel = 0;
};

void UxaIntArithClassroom::runClassroom() {
    Lesson lesson{correct,
                  incorrect,
                  maxIntNumbersClassrm,
                  maxIntTermsClassrm,
                  minIntTermsClassrm,
                  maxQuestionsClassrm,
                  minLevelClassrm,
                  maxIntLevelClassrm,
                  minArithTypesClassrm,
                  maxArithTypesClassrm,
                  stopProgramClassrm,
                  skipQuestionClassrm,
                  minArithTypesClassrm + 3,
                  {},
                  {},
                  intTermsClassrm,
                  intNumbersClassrm};
    std::ostream& out = *out_;

    std::srand(seed_ ? *seed_ : static_cast<unsigned int>(std::time(nullptr)));
    numbersIntQsAsArray = lesson.data.getNumbersIntQsAsArray();
    for (int i = 0; i < lesson.MAX_INT_NUMBERS; ++i) numbersIntQsAsArray[i] = 0;

    out << std::string(31, ' ') << "Uxalore (Uxa)" << std::endl;
    out << std::string(104, '=') << std::endl;
    out << lesson.arithTeach.giveTeachsIntIntroduction();

    lesson.difficultyLevel = lesson.data.getDifficultyLevel();
    lesson.arithType = lesson.data.getArithType();

    for (;;) {
        const bool reviewing = nextReview_ < review_.size();
        if (!(reviewing ? settleHints(lesson) : settleSettings(lesson))) {
            out << std::endl;  // the input has ended: nobody is left to answer
            break;
        }
        ++roundsStarted_;
        if (!playRound(lesson)) break;
        if (numberAnswered == 0) continue;  // a review whose every problem was skipped
        ++roundsOfTenQuestions;
        bool quit = false;
        lesson.arithTeach.checkProgress(numberAnswered, numberCorrect, quit, *in_, out);
        if (quit) break;
    }
    out.flush();
    numbersIntQsAsArray = nullptr;
}

bool UxaIntArithClassroom::settle(const std::optional<int>& preset,
                                  const std::string& instructions, const char* prompt, int low,
                                  int high, int& value) {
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

    if (!settle(presets_.level,
                teach.giveTeachsIntInstructsLevel1() + separator + separator +
                    teach.giveTeachsIntInstructsLevel2(),
                "Please enter the Difficulty Level: ", lesson.MIN_LEVEL, lesson.MAX_INT_LEVEL,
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
    out << "You set the type of arithmetic problem to: " << " " << name << " " << std::endl;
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
                "Please enter 2 for extra hints, 1 for standard hints, or 0 for no hints: ", 0, 2,
                hints)) {
        return false;
    }
    const char* hintName =
        hints == 2 ? "extra hints." : (hints == 1 ? "standard hints." : "no hints.");
    out << "You set the type of hints to: " << hintName << std::endl;
    printSeparator(out);
    printSeparator(out);
    out << teach.giveTeachsIntInstructsFinal();
    return true;
}

void UxaIntArithClassroom::startRound(Lesson& lesson) {
    UxaIntArithTeach& arithTeach = lesson.arithTeach;
    arithTeach.setTotalPercentage(100.0 * totalNumberCorrect / totalNumberAnswered);
    arithTeach.setTotalNumberCorrect(totalNumberCorrect);
    arithTeach.setTotalNumberAnswered(totalNumberAnswered);
    correct = lesson.CORRECT;
    numberCorrect = 0;
    numberAnswered = 0;
    arithTeach.setNumberAnswered(0);
    arithTeach.setNumberCorrect(0);
    questionNumber = 0;
    repeatQuestion = false;
    for (int i = 0; i < lesson.numbers; ++i) numbersIntQsAsArray[i] = 0;
    if (lesson.arithType != lesson.MAX_ARITHMETIC_TYPES) arithTypeRandom = 0;
}

std::string UxaIntArithClassroom::poseNewProblem(Lesson& lesson, bool reviewing) {
    UxaIntArithTeach& arithTeach = lesson.arithTeach;
    std::string text;
    attempt_ = 1;
    if (reviewing) {
        const ReviewProblem& problem = review_[nextReview_++];
        lesson.operation = problem.operation;
        lesson.shownTerms = static_cast<int>(problem.operands.size());
        lesson.shownLevel = problem.level;
        std::copy(problem.operands.begin(), problem.operands.end(), numbersIntQsAsArray);
        lesson.data.setIntArithTerms(lesson.shownTerms);
        lesson.data.setNumbersIntQsAs(numberOfAsClassrm + lesson.shownTerms);
        lesson.data.setDifficultyLevel(lesson.shownLevel);
        lesson.data.setArithType(lesson.operation);
        text = arithTeach.askIntQuestion(numbersIntQsAsArray, lesson.operation, hints, 1,
                                         lesson.shownTerms);
    } else {
        lesson.shownTerms = lesson.terms;
        lesson.shownLevel = lesson.difficultyLevel;
        if (lesson.arithType == lesson.MAX_ARITHMETIC_TYPES) {
            text = arithTeach.giveRandomIntQuestion(numbersIntQsAsArray, lesson.difficultyLevel,
                                                    arithTypeRandom, hints, 1, lesson.terms);
            lesson.data.setArithType(arithTypeRandom);
            lesson.operation = arithTypeRandom;
        } else {
            text = arithTeach.giveNewIntQuestion(numbersIntQsAsArray, lesson.difficultyLevel,
                                                 lesson.arithType, hints, 1, lesson.terms);
            lesson.operation = lesson.arithType;
        }
    }
    lesson.data.setNumbersIntQsAsArray(numbersIntQsAsArray);
    return text;
}

bool UxaIntArithClassroom::playRound(Lesson& lesson) {
    std::ostream& out = *out_;
    UxaIntArithTeach& arithTeach = lesson.arithTeach;
    const int CORRECT = lesson.CORRECT;
    if (roundsOfTenQuestions > 0) startRound(lesson);

    // A review round has as many questions as it has problems, ten at most.
    const bool reviewing = nextReview_ < review_.size();
    const int roundQuestions = reviewing ? static_cast<int>(std::min<std::size_t>(
                                               static_cast<std::size_t>(lesson.MAX_QUESTIONS),
                                               review_.size() - nextReview_))
                                         : lesson.MAX_QUESTIONS;

    while (numberAnswered < roundQuestions) {
        if (correct == CORRECT && reviewing && nextReview_ == review_.size()) break;  // all skipped
        if (correct == CORRECT) questionNumber = numberAnswered + 1;
        out << std::endl << "Question #: " << questionNumber << std::endl;
        if (correct == CORRECT) {
            out << poseNewProblem(lesson, reviewing);
        } else {
            repeatQuestion = true;
            out << arithTeach.askIntQuestion(numbersIntQsAsArray, lesson.operation, hints, 10,
                                             lesson.shownTerms);
            ++attempt_;
        }
        if (observer_ != nullptr) observer_->problemShown();

        const int terms = lesson.shownTerms;
        const bool division = lesson.operation == lesson.DIVISION;
        if (!readAnswer(division)) {
            out << std::endl;  // the input has ended: nobody is left to answer
            return false;
        }

        AnswerOutcome outcome = AnswerOutcome::Skip;
        if (answer == lesson.STOP_PROGRAM) {
            outcome = AnswerOutcome::Stop;
        } else if (answer != lesson.SKIP_QUESTION) {
            // The answer stands in the slot after the operands, a division's remainder after it.
            const bool right = answer == numbersIntQsAsArray[terms] &&
                               (!division || answerRemainder == numbersIntQsAsArray[terms + 1]);
            outcome = right ? AnswerOutcome::Right : AnswerOutcome::Wrong;
        }
        if (observer_ != nullptr) {
            observer_->answerJudged({roundsStarted_, questionNumber, attempt_, lesson.operation,
                                     terms, lesson.shownLevel, hints, numbersIntQsAsArray, answer,
                                     division ? answerRemainder : 0, outcome});
        }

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
            out << arithTeach.giveRandomIncorrectResponse();
        }
    }
    if (reviewing) review_.clear();
    return true;
}
