/*
 * Bundles the tutor's named values into an object whose fields start from the constants in
 * TeachingValues.h. The first group is const and can only be read, while the rest can be replaced
 * through setters. A setter affects that one instance: code that reads the constants directly, as
 * the teacher's methods do, does not see the change.
 */
#ifndef UXA_TEACHING_PARAMETERS_H
#define UXA_TEACHING_PARAMETERS_H

#include "TeachingValues.h"

// The tutor's fixed teaching parameters. Every operation that needs one makes its
// own default-valued instance; nothing changes a default, so they act as constants.
class UxaArithTeachParams {
  public:
    // Each field has its own initializer, so a new instance is complete without arguments. A field
    // added later needs an initializer too.
    UxaArithTeachParams() = default;

    // These getters have no setters because their fields are const. The const fields also rule out
    // assigning one instance to another, though copy construction still works.
    int getTen() const { return ten; }
    int getOneHundred() const { return oneHundred; }
    int getOneThousand() const { return oneThousand; }
    int getTenThousand() const { return tenThousand; }
    int getHundredThousand() const { return hundredThousand; }
    int getOneHundredMillion() const { return oneHundredMillion; }
    int getCont() const { return cont; }
    int getCorrect() const { return correct; }
    int getIncorrect() const { return incorrect; }
    int getStopProgram() const { return stopProgram; }
    int getSkipQuestion() const { return skipQuestion; }

    int getLevelFactor() const { return levelFactor; }
    // Setters store what they are given without a check, so keeping a minimum at or below its
    // maximum is up to the caller. This factor is not passed on when the teacher asks for operand
    // caps.
    void setLevelFactor(int setter) { levelFactor = setter; }
    int getMinLevel() const { return minLevel; }
    void setMinLevel(int setter) { minLevel = setter; }
    int getMaxIntLevel() const { return maxIntLevel; }
    // The teacher's level instructions quote MAX_INT_LEVEL itself, so a value set here does not
    // alter that text.
    void setMaxIntLevel(int setter) { maxIntLevel = setter; }
    int getMaxDecLevel() const { return maxDecLevel; }
    void setMaxDecLevel(int setter) { maxDecLevel = setter; }
    int getMaxFracLevel() const { return maxFracLevel; }
    void setMaxFracLevel(int setter) { maxFracLevel = setter; }
    double getGoBackLevel() const { return goBackToThePreviousLevel; }
    // Thresholds are set on the percent scale: 75.0 means three quarters, while 0.75 would mean
    // less than one percent.
    void setGoBackLevel(double setter) { goBackToThePreviousLevel = setter; }
    double getPassToNextLevel() const { return passToNextLevel; }
    void setPassToNextLevel(double setter) { passToNextLevel = setter; }
    double getPracticeBeforePass() const { return practiceBeforePassToNextLevel; }
    void setPracticeBeforePass(double setter) { practiceBeforePassToNextLevel = setter; }
    double getRequestTeachHelp() const { return requestStudentToAskTeachForHelp; }
    void setRequestTeachHelp(double setter) { requestStudentToAskTeachForHelp = setter; }
    int getMaxQuestions() const { return maxQuestions; }
    // The final instructions name MAX_QUESTIONS, not this field, so the two can differ after a
    // call.
    void setMaxQuestions(int setter) { maxQuestions = setter; }
    int getMaxCorrectResponses() const { return maxCorrectResponses; }
    void setMaxCorrectResponses(int setter) { maxCorrectResponses = setter; }
    int getMaxIncorrectResponses() const { return maxIncorrectResponses; }
    void setMaxIncorrectResponses(int setter) { maxIncorrectResponses = setter; }
    int getMinArithTypes() const { return minArithTypes; }
    void setMinArithTypes(int setter) { minArithTypes = setter; }
    // The count includes the mixed type, so a draw of a single operation has to stop one short of
    // it.
    int getMaxArithTypes() const { return maxArithTypes; }
    void setMaxArithTypes(int setter) { maxArithTypes = setter; }
    int getIntegersDecimalsFractions() const { return integersDecimalsFractions; }
    void setIntegersDecimalsFractions(int setter) { integersDecimalsFractions = setter; }

  private:
    // Named apart from the teaching values they start from.
    const int ten = TEN;
    const int oneHundred = ONE_HUNDRED;
    const int oneThousand = ONE_THOUSAND;
    const int tenThousand = TEN_THOUSAND;
    const int hundredThousand = HUNDRED_THOUSAND;
    const int oneHundredMillion = ONE_HUNDRED_MILLION;
    const int cont = CONTINUE_LESSON;
    const int correct = ANSWER_CORRECT;
    const int incorrect = ANSWER_INCORRECT;
    const int stopProgram = STOP_PROGRAM;
    const int skipQuestion = SKIP_QUESTION;
    // From here on the fields are not const, and the constants are only starting values.
    int levelFactor = LEVEL_FACTOR;
    int minLevel = MIN_LEVEL;
    int maxIntLevel = MAX_INT_LEVEL;
    int maxDecLevel = MAX_DEC_LEVEL;    // the highest level of decimal lessons
    int maxFracLevel = MAX_FRAC_LEVEL;  // the highest level of fraction lessons
    // The thresholds in percent, as doubles here; the values are whole percent.
    double goBackToThePreviousLevel = GO_BACK_LEVEL_PERCENT;
    double passToNextLevel = PASS_TO_NEXT_LEVEL_PERCENT;
    double practiceBeforePassToNextLevel = PRACTICE_BEFORE_PASS_PERCENT;
    double requestStudentToAskTeachForHelp = REQUEST_TEACH_HELP_PERCENT;
    int maxQuestions = MAX_QUESTIONS;
    int maxCorrectResponses = MAX_CORRECT_RESPONSES;
    int maxIncorrectResponses = MAX_INCORRECT_RESPONSES;
    int minArithTypes = MIN_ARITH_TYPES;
    int maxArithTypes = MAX_ARITH_TYPES;
    // 1 whole numbers, 2 decimals, 3 fractions: NumberKind
    int integersDecimalsFractions = DEFAULT_NUMBER_KIND;
};

#endif
