#ifndef UXA_ARITH_CLASSROOM_H
#define UXA_ARITH_CLASSROOM_H

#include <iostream>
#include <optional>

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

    // Seeds the generator with this value instead of the clock, so a run can be replayed.
    void setSeed(unsigned int seed) { seed_ = seed; }

private:
    // Reads the answer to the current question into answer (and answerRemainder for
    // a division), asking again after a token that is not a whole number. False at
    // end of input.
    bool readAnswer(bool division);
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
    int* numbersIntQsAsArray = nullptr;  // the problem data's array during runClassroom, not owned

    std::istream* in_;
    std::ostream* out_;
    std::optional<unsigned int> seed_;
};

#endif
