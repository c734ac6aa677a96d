#include "UxaArithClassroom.h"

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

void UxaIntArithClassroom::runClassroom() {
    const int CORRECT = correct;
    const int INCORRECT = incorrect;
    const int MAX_INT_NUMBERS = maxIntNumbersClassrm;
    const int MAX_INT_TERMS = maxIntTermsClassrm;
    const int MIN_INT_TERMS = minIntTermsClassrm;
    const int MAX_QUESTIONS = maxQuestionsClassrm;
    const int MIN_LEVEL = minLevelClassrm;
    const int MAX_INT_LEVEL = maxIntLevelClassrm;
    const int MIN_ARITHMETIC_TYPES = minArithTypesClassrm;
    const int MAX_ARITHMETIC_TYPES = maxArithTypesClassrm;
    const int STOP_PROGRAM = stopProgramClassrm;
    const int SKIP_QUESTION = skipQuestionClassrm;
    const int DIVISION = MIN_ARITHMETIC_TYPES + 3;
    std::ostream& out = *out_;

    int terms = intTermsClassrm;
    int numbers = intNumbersClassrm;

    std::srand(seed_ ? *seed_ : static_cast<unsigned int>(std::time(nullptr)));
    UxaIntArithTeachData problemData;
    UxaIntArithTeachData* data = &problemData;
    UxaIntArithTeach arithTeach{};

    numbersIntQsAsArray = data->getNumbersIntQsAsArray();
    for (int i = 0; i < MAX_INT_NUMBERS; ++i) numbersIntQsAsArray[i] = 0;

    out << std::string(31, ' ') << "Uxalore (Uxa)" << std::endl;
    out << std::string(104, '=') << std::endl;
    out << arithTeach.giveTeachsIntIntroduction();

    int difficultyLevel = data->getDifficultyLevel();
    int arithType = data->getArithType();

    // Ends the run when the input does: nobody is left to answer.
    auto endOfInput = [&]() {
        out << std::endl;
        numbersIntQsAsArray = nullptr;
    };

    for (;;) {
        out << arithTeach.giveTeachsIntInstructsLevel1();
        printSeparator(out);
        printSeparator(out);
        out << arithTeach.giveTeachsIntInstructsLevel2();
        if (!readSetting("Please enter the Difficulty Level: ", MIN_LEVEL, MAX_INT_LEVEL,
                         difficultyLevel)) {
            return endOfInput();
        }
        out << "You set the difficulty level to: " << difficultyLevel << std::endl;
        data->setDifficultyLevel(difficultyLevel);
        printSeparator(out);

        out << arithTeach.giveTeachsIntInstructsType();
        if (!readSetting("Please enter the arithmetic problem type: ", MIN_ARITHMETIC_TYPES,
                         MAX_ARITHMETIC_TYPES, arithType)) {
            return endOfInput();
        }
        const std::string* names = data->getArithTypesNames();
        const std::string& name =
            names[arithType < MAX_ARITHMETIC_TYPES ? arithType - 1 : MAX_ARITHMETIC_TYPES - 1];
        out << "You set the type of arithmetic problem to: " << " " << name << " " << std::endl;
        data->setArithType(arithType);
        printSeparator(out);

        out << arithTeach.giveTeachsIntInstructsTerms();
        if (!readSetting("Please enter the number of terms: ", MIN_INT_TERMS, MAX_INT_TERMS,
                         terms)) {
            return endOfInput();
        }
        out << "You set the number of terms to: " << terms << std::endl;
        data->setIntArithTerms(terms);
        numbers = numberOfAsClassrm + terms;
        data->setNumbersIntQsAs(numbers);
        printSeparator(out);

        out << arithTeach.giveTeachsIntInstructsHints();
        if (!readSetting(
                "Please enter 2 for extra hints, 1 for standard hints, or 0 for no hints: ", 0,
                2, hints)) {
            return endOfInput();
        }
        const char* hintName =
            hints == 2 ? "extra hints." : (hints == 1 ? "standard hints." : "no hints.");
        out << "You set the type of hints to: " << hintName << std::endl;
        printSeparator(out);
        printSeparator(out);
        out << arithTeach.giveTeachsIntInstructsFinal();

        if (roundsOfTenQuestions > 0) {
            arithTeach.setTotalPercentage(100.0 * totalNumberCorrect / totalNumberAnswered);
            arithTeach.setTotalNumberCorrect(totalNumberCorrect);
            arithTeach.setTotalNumberAnswered(totalNumberAnswered);
            correct = CORRECT;
            numberCorrect = 0;
            numberAnswered = 0;
            arithTeach.setNumberAnswered(0);
            arithTeach.setNumberCorrect(0);
            questionNumber = 0;
            repeatQuestion = false;
            for (int i = 0; i < numbers; ++i) numbersIntQsAsArray[i] = 0;
            if (arithType != MAX_ARITHMETIC_TYPES) arithTypeRandom = 0;
        }

        while (numberAnswered < MAX_QUESTIONS) {
            if (correct == CORRECT) questionNumber = numberAnswered + 1;
            out << std::endl << "Question #: " << questionNumber << std::endl;
            const bool mixed = arithType == MAX_ARITHMETIC_TYPES;
            if (correct == CORRECT) {
                if (mixed) {
                    out << arithTeach.giveRandomIntQuestion(numbersIntQsAsArray, difficultyLevel,
                                                            arithTypeRandom, hints, 1, terms);
                    data->setArithType(arithTypeRandom);
                } else {
                    out << arithTeach.giveNewIntQuestion(numbersIntQsAsArray, difficultyLevel,
                                                         arithType, hints, 1, terms);
                }
                data->setNumbersIntQsAsArray(numbersIntQsAsArray);
            } else {
                repeatQuestion = true;
                out << arithTeach.askIntQuestion(numbersIntQsAsArray,
                                                 mixed ? arithTypeRandom : arithType, hints, 10,
                                                 terms);
            }

            const bool division = arithType == DIVISION || arithTypeRandom == DIVISION;
            if (!readAnswer(division)) return endOfInput();

            if (answer == SKIP_QUESTION) {
                correct = CORRECT;
                repeatQuestion = false;
                continue;
            }
            if (answer == STOP_PROGRAM) break;
            // The answer stands in the slot after the operands, a division's remainder after it.
            const bool right =
                answer == numbersIntQsAsArray[terms] &&
                (!division || answerRemainder == numbersIntQsAsArray[terms + 1]);
            if (!repeatQuestion) {
                ++numberAnswered;
                ++totalNumberAnswered;
            }
            if (right) {
                ++numberCorrect;
                ++totalNumberCorrect;
                correct = CORRECT;
                repeatQuestion = false;
                out << arithTeach.giveRandomCorrectResponse();
            } else {
                correct = INCORRECT;
                out << arithTeach.giveRandomIncorrectResponse();
            }
        }

        if (answer == STOP_PROGRAM) break;
        ++roundsOfTenQuestions;
        bool quit = false;
        arithTeach.checkProgress(numberAnswered, numberCorrect, quit, *in_, out);
        if (quit) break;
    }
    out.flush();
    numbersIntQsAsArray = nullptr;
}
