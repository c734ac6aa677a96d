#ifndef UXA_ARITHMETIC_TEACHING_DATA_H
#define UXA_ARITHMETIC_TEACHING_DATA_H

#include <string>
#include <vector>

// The record of one whole-number problem: the problem array (operands, then the
// answer slots), the counts that size it, the lesson's settings and the type names.
// Owns its arrays through standard containers, so copies are independent.
class UxaIntArithTeachData {
  public:
    UxaIntArithTeachData();

    int getNumberOfAs() const { return numberOfAs; }
    int getNumbersIntQsAs() const { return numbersIntQsAs; }
    int getMaxNumbersIntQsAs() const { return maxNumbersIntQsAs; }
    int getMinNumbersIntQsAs() const { return minNumbersIntQsAs; }
    int getIntArithTerms() const { return intArithTerms; }
    int getMaxIntArithTerms() const { return maxIntArithTerms; }
    int getMinIntArithTerms() const { return minIntArithTerms; }
    int getArithType() const { return arithType; }
    int getArithTypeRandom() const { return arithTypeRandom; }
    int getDifficultyLevel() const { return difficultyLevel; }
    // The arrays themselves, not copies: valid while this object lives.
    int* getNumbersIntQsAsArray() { return numbersIntQsAsArray.data(); }
    std::string* getArithTypesNames() { return arithTypesNames.data(); }

    void setNumbersIntQsAs(int setter) { numbersIntQsAs = setter; }
    // Records the figure only; the array keeps the capacity it was built with.
    void setMaxNumbersIntQsAs(int setter) { maxNumbersIntQsAs = setter; }
    void setIntArithTerms(int setter) { intArithTerms = setter; }
    void setMaxIntArithTerms(int setter) { maxIntArithTerms = setter; }
    void setArithType(int setter) { arithType = setter; }
    void setArithTypeRandom(int setter) { arithTypeRandom = setter; }
    void setDifficultyLevel(int setter) { difficultyLevel = setter; }

    // Copies the first numbersIntQsAs ints of the given array into the problem array
    // (never more than its capacity). Given the object's own array it changes nothing.
    void setNumbersIntQsAsArray(int* numbersIntQsAsArrayTemp);

    // Writes the answer of the problem in slots 0..terms-1 of the given array:
    // type 1 the sum, 2 the first operand minus the others, 3 the product, each into
    // slot terms; type 4 the quotient of slot 0 by the product D of the other operands
    // into slot terms and the remainder into slot terms + 1. Any other type, a terms
    // outside 1..10, or D = 0 writes nothing. Results beyond 32 bits wrap (two's
    // complement) instead of overflowing.
    void doIntArithmetic(int* numbersIntQsAs, int arithType, int terms);

    // Splits each of slots 0 and 1 into the nearest multiple of X and a signed rest
    // (operand = rounded + rest; an exact half rounds down). Leaves a pair untouched
    // when its operand is not above X, is a multiple of X, or its lower multiple is
    // not below ONE_HUNDRED_MILLION. Writes nothing into the array.
    void getIntHintParamsX(int* numbersIntQsAs, int& r0w, int& r0r, int& r1w, int& r1r, int X);
    // The same rule for a single operand n, for problems of more than two terms.
    void getIntHintParamsX(int n, int& rw, int& rr, int X);

  private:
    std::vector<int> numbersIntQsAsArray;
    std::vector<std::string> arithTypesNames;
    int intArithTerms;
    const int minIntArithTerms;
    int maxIntArithTerms;
    const int numberOfAs;
    int numbersIntQsAs;
    const int minNumbersIntQsAs;
    int maxNumbersIntQsAs;
    int arithType;
    int arithTypeRandom;
    int difficultyLevel;
};

#endif
