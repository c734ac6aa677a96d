#ifndef UXA_TESTS_PRAISE_WORDS_H
#define UXA_TESTS_PRAISE_WORDS_H

// What the tutor says after a right answer and after a wrong one, each on a line of its
// own, in the order its draw picks them (the draw modulo 4 is the index).

#include <array>

constexpr std::array<const char*, 4> PRAISE = {
    "Very Good! Wonderful!",
    "Excellent job!",
    "Very nice Work! Failure is impossible.",
    "Great job! Keep it up!",
};

constexpr std::array<const char*, 4> ENCOURAGEMENT = {
    "No. Again, please! Hang in there!",
    "Incorrect. Please try once more!",
    "Don't give up! You will succeed!",
    "No. Please keep trying.",
};

#endif
