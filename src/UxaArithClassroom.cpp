#include "UxaArithClassroom.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "ConsoleInput.h"
#include "Problem.h"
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

void UxaIntArithClassroom::setReviewProblems(std::vector<ReviewProblem> problems,
                                             std::string opening) {
    const UxaArithTeachParams params;
    const auto unfit = [&](const ReviewProblem& review) {
        const Problem& problem = review.problem;
        return review.level < params.getMinLevel() || review.level > params.getMaxIntLevel() ||
               !Problem(problem).settle();
    };
    problems.erase(std::remove_if(problems.begin(), problems.end(), unfit), problems.end());
    review_ = std::move(problems);
    reviewOpening_ = std::move(opening);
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

bool UxaIntArithClassroom::readTypedAnswer(const Problem& problem, TypedAnswer& typed) {
    std::string line;
    for (;;) {
        if (!readAnswerLine(*in_, *out_, line)) return false;
        typed = problem.readTyped(line);
        if (typed.status != TypedAnswer::Status::Unreadable) return true;
        *out_ << problem.unreadableText() << ANSWER_PROMPT;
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

// Where a round's new problems come from.
class UxaIntArithClassroom::ProblemSource {
  public:
    ProblemSource() = default;
    ProblemSource(const ProblemSource&) = delete;
    ProblemSource& operator=(const ProblemSource&) = delete;
    ProblemSource(ProblemSource&&) = delete;
    ProblemSource& operator=(ProblemSource&&) = delete;
    virtual ~ProblemSource() = default;

    // How many questions the round counts.
    virtual int questions() const = 0;
    // Whether a new problem can still be posed.
    virtual bool hasMore() const = 0;
    // Puts a new problem on the array, sets the lesson's board and level, and returns
    // the question text.
    virtual std::string pose(Lesson& lesson, int* numbers, int hints) = 0;
};

// Problems drawn at the round's settings, as many as the round has questions.
class UxaIntArithClassroom::DrawnProblems : public ProblemSource {
  public:
    DrawnProblems(int questions, int& arithTypeRandom, const LessonNumbers& numbers)
        : questions_(questions), arithTypeRandom_(arithTypeRandom), numbers_(numbers) {}
    int questions() const override { return questions_; }
    bool hasMore() const override { return true; }
    std::string pose(Lesson& lesson, int* numbers, int hints) override {
        if (numbers_.kind != NumberKind::Whole) return poseOfKind(lesson, hints);
        UxaIntArithTeach& teach = lesson.arithTeach;
        std::string text;
        int operation = lesson.arithType;
        if (lesson.arithType == lesson.MAX_ARITHMETIC_TYPES) {
            text = teach.giveRandomIntQuestion(numbers, lesson.difficultyLevel, arithTypeRandom_,
                                               hints, 1, lesson.terms);
            lesson.data.setArithType(arithTypeRandom_);
            operation = arithTypeRandom_;
        } else {
            text = teach.giveNewIntQuestion(numbers, lesson.difficultyLevel, lesson.arithType,
                                            hints, 1, lesson.terms);
        }
        lesson.board = Problem::posed(operation, numbers, lesson.terms);
        lesson.shownLevel = lesson.difficultyLevel;
        return text;
    }

  private:
    // A fraction or decimal problem: the operation drawn as a mixed whole-number lesson
    // draws it, the rest by the kind's own rules.
    std::string poseOfKind(Lesson& lesson, int hints) {
        int operation = lesson.arithType;
        if (lesson.arithType == lesson.MAX_ARITHMETIC_TYPES) {
            operation = arithTypeRandom_ = drawFrom(lesson.MAX_ARITHMETIC_TYPES - 1);
            lesson.data.setArithType(operation);
        }
        lesson.board = drawProblem(numbers_, lesson.difficultyLevel, operation, lesson.terms);
        lesson.shownLevel = lesson.difficultyLevel;
        return questionText(lesson.board, hints, 1);
    }

    int questions_;
    int& arithTypeRandom_;
    const LessonNumbers& numbers_;
};

// Given problems in order, each posed with its own operation, terms and level; the
// round has one question for each, at most a round's worth.
class UxaIntArithClassroom::QueuedProblems : public ProblemSource {
  public:
    QueuedProblems(const std::vector<ReviewProblem>& queue, int maxQuestions, int numberOfAs)
        : queue_(queue), maxQuestions_(maxQuestions), numberOfAs_(numberOfAs) {}
    int questions() const override {
        return static_cast<int>(std::min(queue_.size(), static_cast<std::size_t>(maxQuestions_)));
    }
    bool hasMore() const override { return next_ < queue_.size(); }
    std::string pose(Lesson& lesson, int* numbers, int hints) override {
        const ReviewProblem& review = queue_[next_++];
        const Problem& problem = review.problem;
        if (problem.kind != NumberKind::Whole) {
            lesson.board = problem;
            lesson.shownLevel = review.level;
            return questionText(problem, hints, 1);
        }
        const int terms = problem.terms();
        const std::vector<int> operands = problem.wholeOperands();
        std::copy(operands.begin(), operands.end(), numbers);
        lesson.data.setIntArithTerms(terms);
        lesson.data.setNumbersIntQsAs(numberOfAs_ + terms);
        lesson.data.setDifficultyLevel(review.level);
        lesson.data.setArithType(problem.operation);
        std::string text =
            lesson.arithTeach.askIntQuestion(numbers, problem.operation, hints, 1, terms);
        lesson.board = Problem::posed(problem.operation, numbers, terms);
        lesson.shownLevel = review.level;
        return text;
    }

  private:
    const std::vector<ReviewProblem>& queue_;
    int maxQuestions_;
    int numberOfAs_;
    std::size_t next_ = 0;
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
    out << (numbers_.kind == NumberKind::Whole ? lesson.arithTeach.giveTeachsIntIntroduction()
                                               : introductionText(numbers_.kind));

    lesson.difficultyLevel = lesson.data.getDifficultyLevel();
    lesson.arithType = lesson.data.getArithType();

    for (;;) {
        // A review of given problems asks the hint mode alone; every other round asks all.
        const bool review = !review_.empty();
        if (review) out << reviewOpening_;
        if (!(review ? settleHints(lesson) : settleSettings(lesson))) {
            out << std::endl;  // the input has ended: nobody is left to answer
            break;
        }
        ++roundsStarted_;
        DrawnProblems drawn(lesson.MAX_QUESTIONS, arithTypeRandom, numbers_);
        QueuedProblems queued(review_, lesson.MAX_QUESTIONS, numberOfAsClassrm);
        const bool played = review ? playRound(lesson, queued) : playRound(lesson, drawn);
        review_.clear();
        if (!played) break;
        if (numberAnswered == 0) continue;  // a review whose every problem was skipped
        ++roundsOfTenQuestions;
        bool quit = false;
        lesson.arithTeach.checkProgress(numberAnswered, numberCorrect, quit, *in_, out);
        if (quit) break;
    }
    out.flush();
    numbersIntQsAsArray = nullptr;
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

    const bool whole = numbers_.kind == NumberKind::Whole;
    if (!settle(presets_.level,
                teach.giveTeachsIntInstructsLevel1() + separator + separator +
                    (whole ? teach.giveTeachsIntInstructsLevel2()
                           : levelInstructionsText(numbers_.kind)),
                "Please enter the Difficulty Level: ", lesson.MIN_LEVEL,
                whole ? lesson.MAX_INT_LEVEL : maxLevelOf(numbers_.kind), lesson.difficultyLevel)) {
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
            out << source.pose(lesson, numbersIntQsAsArray, hints);
            attempt_ = 1;
            lesson.data.setNumbersIntQsAsArray(numbersIntQsAsArray);
        } else if (problem.kind == NumberKind::Whole) {
            repeatQuestion = true;
            out << arithTeach.askIntQuestion(numbersIntQsAsArray, problem.operation, hints, 10,
                                             problem.terms());
            ++attempt_;
        } else {
            repeatQuestion = true;
            out << questionText(problem, hints, 10);
            ++attempt_;
        }
        if (observer_ != nullptr) observer_->problemShown();

        AnswerOutcome outcome = AnswerOutcome::Skip;
        Answer given;
        TypedAnswer typed;
        std::string note;  // said of an answer before the reply to it
        if (problem.kind == NumberKind::Whole) {
            if (!readAnswer(problem.isDivision())) {
                out << std::endl;  // the input has ended: nobody is left to answer
                return false;
            }
            given = {Number::whole(answer), problem.isDivision() ? answerRemainder : 0};
            if (answer == lesson.STOP_PROGRAM) {
                outcome = AnswerOutcome::Stop;
            } else if (answer != lesson.SKIP_QUESTION) {
                outcome = problem.judge(given) ? AnswerOutcome::Right : AnswerOutcome::Wrong;
            }
        } else {
            if (!readTypedAnswer(problem, typed)) {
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
