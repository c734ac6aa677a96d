#include "UxaArithmeticTeachingData.h"

#include <algorithm>
#include <optional>

#include "Problem.h"
#include "WholeArithmetic.h"

UxaIntArithTeachData::UxaIntArithTeachData()
    : intArithTerms(2),
      minIntArithTerms(MIN_TERMS),
      maxIntArithTerms(MAX_TERMS),
      numberOfAs(WHOLE_ANSWER_SLOTS),
      numbersIntQsAs(0),
      minNumbersIntQsAs(MIN_TERMS + WHOLE_ANSWER_SLOTS),
      maxNumbersIntQsAs(0),
      arithType(0),
      arithTypeRandom(0),
      difficultyLevel(0) {
    maxNumbersIntQsAs = maxIntArithTerms + numberOfAs;
    numbersIntQsAs = intArithTerms + numberOfAs;
    // Zeroed rather than left unset: reading a slot before a problem is posed is harmless.
    numbersIntQsAsArray.assign(static_cast<std::size_t>(maxNumbersIntQsAs), 0);
    arithTypesNames.resize(static_cast<std::size_t>(MAX_ARITH_TYPES));
    // Types 1 to 4 by their own names; the mixed type is worded for the dialogue.
    for (std::size_t i = 0; i < arithTypesNames.size(); ++i) {
        if (i >= TYPE_NAMES.size()) break;
        arithTypesNames[i] = static_cast<int>(i) + 1 == MAX_ARITH_TYPES
                                 ? "mixed: add, subtract, multiply, divide"
                                 : std::string(TYPE_NAMES[i]);
    }
}

// The pointer stays non-const: callers hand over the problem array under this signature.
// cppcheck-suppress constParameter
void UxaIntArithTeachData::setNumbersIntQsAsArray(int* numbersIntQsAsArrayTemp) {
    const int count = std::min(numbersIntQsAs, static_cast<int>(numbersIntQsAsArray.size()));
    if (numbersIntQsAsArrayTemp == numbersIntQsAsArray.data()) return;
    for (int i = 0; i < count; ++i) numbersIntQsAsArray[i] = numbersIntQsAsArrayTemp[i];
}

// The parameters are named apart from the members they would hide.
void UxaIntArithTeachData::doIntArithmetic(int* numbers, int type, int terms) {
    if (terms + numberOfAs > maxNumbersIntQsAs) return;
    const std::optional<WholeResult> result = wholeResult(numbers, type, terms);
    if (!result) return;
    numbers[terms] = result->value;
    if (type == DIVISION) numbers[terms + 1] = result->remainder;
}

void UxaIntArithTeachData::getIntHintParamsX(int n, int& rw, int& rr, int X) {
    const std::optional<WholeSplit> split = splitAtPlace(n, X);
    if (!split) return;
    rw = split->rounded;
    rr = split->rest;
}

void UxaIntArithTeachData::getIntHintParamsX(int* numbers, int& r0w, int& r0r, int& r1w, int& r1r,
                                             int X) {
    getIntHintParamsX(numbers[0], r0w, r0r, X);
    getIntHintParamsX(numbers[1], r1w, r1r, X);
}
