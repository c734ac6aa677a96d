#include "UxaArithmeticTeachingData.h"

#include <algorithm>
#include <cstdint>

#include "Problem.h"
#include "UxaTeachingParameters.h"

UxaIntArithTeachData::UxaIntArithTeachData()
    : intArithTerms(2),
      minIntArithTerms(MIN_TERMS),
      maxIntArithTerms(MAX_TERMS),
      numberOfAs(2),
      numbersIntQsAs(0),
      minNumbersIntQsAs(4),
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
    int* a = numbers;
    if (terms < 1 || terms + numberOfAs > maxNumbersIntQsAs) return;
    switch (type) {
        case 1: {
            std::int64_t sum = 0;
            for (int i = 0; i < terms; ++i) sum = wrapToInt(sum + a[i]);
            a[terms] = static_cast<int>(sum);
            break;
        }
        case 2: {
            std::int64_t difference = a[0];
            for (int i = 1; i < terms; ++i) difference = wrapToInt(difference - a[i]);
            a[terms] = static_cast<int>(difference);
            break;
        }
        case 3: {
            std::int64_t product = a[0];
            for (int i = 1; i < terms; ++i) product = wrapToInt(product * a[i]);
            a[terms] = static_cast<int>(product);
            break;
        }
        case 4: {
            // Dividing by several numbers is dividing by their product, so the
            // remainder is the one the student writes over that product.
            std::int64_t divisor = 1;
            for (int i = 1; i < terms; ++i) divisor = wrapToInt(divisor * a[i]);
            if (divisor == 0) return;
            const std::int64_t dividend = a[0];
            a[terms] = wrapToInt(dividend / divisor);
            a[terms + 1] = static_cast<int>(dividend % divisor);
            break;
        }
        default:
            break;
    }
}

void UxaIntArithTeachData::getIntHintParamsX(int n, int& rw, int& rr, int X) {
    // Only the lower neighbour of n can be the split point, so test it directly
    // instead of walking every multiple of X up to the bound.
    if (X <= 0 || n <= X || n % X == 0) return;
    const int lower = (n / X) * X;
    if (lower >= ONE_HUNDRED_MILLION) return;
    const int upper = lower + X;  // below 2 * ONE_HUNDRED_MILLION, since X <= lower
    const int down = n - lower;
    const int up = upper - n;
    if (down <= up) {
        rw = lower;
        rr = down;
    } else {
        rw = upper;
        rr = -up;
    }
}

void UxaIntArithTeachData::getIntHintParamsX(int* numbers, int& r0w, int& r0r, int& r1w, int& r1r,
                                             int X) {
    getIntHintParamsX(numbers[0], r0w, r0r, X);
    getIntHintParamsX(numbers[1], r1w, r1r, X);
}
