#ifndef UXA_TEACHER_H
#define UXA_TEACHER_H

#include <iostream>
#include <string>
#include <vector>

#include "Draws.h"

struct Problem;

// The teacher: instruction texts, drawing and wording of problems with their worked
// hints, praise and encouragement, and the end-of-round report. Only checkProgress
// and askIntQuestion's error message touch a stream; everything else returns text.
// Draws come from a generator of its own, as an unseeded rand() starts, or the one set.
class UxaIntArithTeach {
  public:
    // Every draw from now on comes from draws, which stays the caller's and must outlive
    // the teacher's use of it.
    void setDraws(Draws& draws) { draws_ = &draws; }

    std::string giveTeachsIntIntroduction();
    std::string giveTeachsIntInstructsLevel1();
    std::string giveTeachsIntInstructsLevel2();
    std::string giveTeachsIntInstructsType();
    std::string giveTeachsIntInstructsTerms();
    std::string giveTeachsIntInstructsHints();
    std::string giveTeachsIntInstructsFinal();

    // Worked hints. Each give operation replaces s with the complete hint for the
    // problem of terms operands in the array (hint mode 1 standard, 2 extra) and never
    // writes the array.
    void giveHintsForIntAddition(int* numbersIntQsAs, int hints, std::string& s, int terms = 2);
    // Composes one addition line from one split (rounded values, then rests).
    void printHintsForIntAddition(int* numbersIntQsAs, int r0w, int r1w, int r0r, int r1r,
                                  int hints, std::string& s, std::string& save);
    void giveHintsForIntSubtraction(int* numbersIntQsAs, int hints, std::string& s, int terms = 2);
    void printHintsForIntSubtraction(int* numbersIntQsAs, int r0w, int r1w, int r0r, int r1r,
                                     int hints, std::string& s, std::string& save);
    // Hint mode 0 returns at once and leaves s as it was; more than two terms give no hint.
    void giveHintsForIntMultiplication(int* numbersIntQsAs, int hints, std::string& s,
                                       int terms = 2);
    // sss is the label: exactly "hint: " gives the bracketed standard line, any other
    // label an extra line. With neither operand split, s and save are left untouched.
    void printHintsForIntMultiplication(int* numbersIntQsAs, int r0w, int r1w, int r0r, int r1r,
                                        std::string& s, std::string sss, std::string& save);
    void giveHintsForIntDivision(int* numbersIntQsAs, int hints, std::string& s, int terms = 2);
    // The whole hint that askIntQuestion shows for the problem of terms operands of type
    // arithType (1 to 4) in the array: "" in hint mode 0, for an unknown type, or when the
    // problem has none.
    std::string giveHintsForIntProblem(int* numbersIntQsAs, int arithType, int hints, int terms);
    // The same hint for a problem, as its lines without line ends, blank lines left out.
    std::vector<std::string> giveHintLines(const Problem& problem, int hints);

    // One draw each; the text is "\n", the message, "\n".
    std::string giveRandomCorrectResponse();
    std::string giveRandomIncorrectResponse();

    // The largest first operand and the largest of the others that a new problem of
    // arithType with terms operands draws at difficultyLevel: levelFactor x
    // difficultyLevel, at most 32768; with more than two terms, factors capped so the
    // product fits 32 bits and divisors so that their product stays within the level.
    void getIntOperandCaps(int difficultyLevel, int arithType, int terms, int& firstCap,
                           int& otherCap);
    // Draws terms operands within those caps into slots 0..terms-1 and computes the answer
    // slots; a problem whose answer is a special value is drawn again.
    void drawIntOperands(int* numbersIntQsAs, int difficultyLevel, int arithType, int terms);

    // Draws the operation (1 to 4) into arithType, then poses a new problem of it.
    std::string giveRandomIntQuestion(int* numbersIntQsAs, int difficultyLevel, int& arithType,
                                      int hints, int actFac, int terms);
    // Draws a new problem with drawIntOperands and returns askIntQuestion's text for it.
    std::string giveNewIntQuestion(int* numbersIntQsAs, int difficultyLevel, int arithType,
                                   int hints, int actFac, int terms);
    // Recomputes the answer slots from the terms operands in the array and returns the
    // stop (actFac 1) or skip (actFac 10) instruction, the question, its hint and the prompt.
    // An unknown type writes "Error in askQuestion!" to errorOut.
    std::string askIntQuestion(int* numbersIntQsAs, int arithType, int hints, int actFac, int terms,
                               std::ostream& errorOut = std::cout);

    // Writes the round's report and advice, then asks to continue (1) or quit
    // (-1000000) until one of them is read; other whole numbers ask again. Sets both
    // counters to 0, and quit to true on -1000000 or at the end of the input.
    void checkProgress(int& numberAnswered, int& numberCorrect, bool& quit,
                       std::istream& in = std::cin, std::ostream& out = std::cout);
    // checkProgress's prompt after the report: asks to continue (1) or quit (-1000000)
    // until one of them is read. Sets both counters to 0, and quit as checkProgress does.
    void continueOrQuit(int& numberAnswered, int& numberCorrect, bool& quit,
                        std::istream& in = std::cin, std::ostream& out = std::cout);

    void setNumberAnswered(int setter) { numberAnswered = setter; }
    void setTotalNumberAnswered(int setter) { totalNumberAnswered = setter; }
    void setNumberCorrect(int setter) { numberCorrect = setter; }
    void setTotalNumberCorrect(int setter) { totalNumberCorrect = setter; }
    void setPercentage(double setter) { percent = setter; }
    void setTotalPercentage(double setter) { totalPercent = setter; }
    int getNumberAnswered() const { return numberAnswered; }
    int getTotalNumberAnswered() const { return totalNumberAnswered; }
    int getNumberCorrect() const { return numberCorrect; }
    int getTotalNumberCorrect() const { return totalNumberCorrect; }
    double getPercentage() const { return percent; }
    double getTotalPercentage() const { return totalPercent; }

  private:
    Draws& draws() { return draws_ != nullptr ? *draws_ : ownDraws_; }

    Draws ownDraws_;
    Draws* draws_ = nullptr;
    int numberAnswered = 0;
    int totalNumberAnswered = 0;
    int numberCorrect = 0;
    int totalNumberCorrect = 0;
    double percent = 0.0;
    double totalPercent = 0.0;
};

#endif
