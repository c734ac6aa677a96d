#ifndef UXA_TEACHING_PARAMETERS_H
#define UXA_TEACHING_PARAMETERS_H

// The tutor's fixed teaching parameters. Every operation that needs one makes its
// own default-valued instance; nothing changes a default, so they act as constants.
class UxaArithTeachParams {
  public:
    UxaArithTeachParams() = default;

    int getTen() const { return TEN; }
    int getOneHundred() const { return ONE_HUNDRED; }
    int getOneThousand() const { return ONE_THOUSAND; }
    int getTenThousand() const { return TEN_THOUSAND; }
    int getHundredThousand() const { return HUNDRED_THOUSAND; }
    int getOneHundredMillion() const { return ONE_HUNDRED_MILLION; }
    int getCont() const { return cont; }
    int getCorrect() const { return correct; }
    int getIncorrect() const { return incorrect; }
    int getStopProgram() const { return stopProgram; }
    int getSkipQuestion() const { return skipQuestion; }

    int getLevelFactor() const { return levelFactor; }
    void setLevelFactor(int setter) { levelFactor = setter; }
    int getMinLevel() const { return minLevel; }
    void setMinLevel(int setter) { minLevel = setter; }
    int getMaxIntLevel() const { return maxIntLevel; }
    void setMaxIntLevel(int setter) { maxIntLevel = setter; }
    int getMaxDecLevel() const { return maxDecLevel; }
    void setMaxDecLevel(int setter) { maxDecLevel = setter; }
    int getMaxFracLevel() const { return maxFracLevel; }
    void setMaxFracLevel(int setter) { maxFracLevel = setter; }
    double getGoBackLevel() const { return goBackToThePreviousLevel; }
    void setGoBackLevel(double setter) { goBackToThePreviousLevel = setter; }
    double getPassToNextLevel() const { return passToNextLevel; }
    void setPassToNextLevel(double setter) { passToNextLevel = setter; }
    double getPracticeBeforePass() const { return practiceBeforePassToNextLevel; }
    void setPracticeBeforePass(double setter) { practiceBeforePassToNextLevel = setter; }
    double getRequestTeachHelp() const { return requestStudentToAskTeachForHelp; }
    void setRequestTeachHelp(double setter) { requestStudentToAskTeachForHelp = setter; }
    int getMaxQuestions() const { return maxQuestions; }
    void setMaxQuestions(int setter) { maxQuestions = setter; }
    int getMaxCorrectResponses() const { return maxCorrectResponses; }
    void setMaxCorrectResponses(int setter) { maxCorrectResponses = setter; }
    int getMaxIncorrectResponses() const { return maxIncorrectResponses; }
    void setMaxIncorrectResponses(int setter) { maxIncorrectResponses = setter; }
    int getMinArithTypes() const { return minArithTypes; }
    void setMinArithTypes(int setter) { minArithTypes = setter; }
    int getMaxArithTypes() const { return maxArithTypes; }
    void setMaxArithTypes(int setter) { maxArithTypes = setter; }
    int getIntegersDecimalsFractions() const { return integersDecimalsFractions; }
    void setIntegersDecimalsFractions(int setter) { integersDecimalsFractions = setter; }

  private:
    const int TEN = 10;
    const int ONE_HUNDRED = 100;
    const int ONE_THOUSAND = 1000;
    const int TEN_THOUSAND = 10000;
    const int HUNDRED_THOUSAND = 100000;
    const int ONE_HUNDRED_MILLION = 100000000;
    const int cont = 1;
    const int correct = 1;
    const int incorrect = 0;
    const int stopProgram = -1000000;
    const int skipQuestion = -100000;
    int levelFactor = 10;
    int minLevel = 1;
    int maxIntLevel = 1000000;
    int maxDecLevel = 1000000;  // the highest level of decimal lessons
    int maxFracLevel = 1000;    // the highest level of fraction lessons
    double goBackToThePreviousLevel = 50.0;
    double passToNextLevel = 85.0;
    double practiceBeforePassToNextLevel = 70.0;
    double requestStudentToAskTeachForHelp = 70.0;
    int maxQuestions = 10;
    int maxCorrectResponses = 4;
    int maxIncorrectResponses = 4;
    int minArithTypes = 1;
    int maxArithTypes = 5;
    int integersDecimalsFractions = 1;  // 1 whole numbers, 2 decimals, 3 fractions: NumberKind
};

#endif
