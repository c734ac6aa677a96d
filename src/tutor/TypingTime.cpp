/*
 * Picks the numbers a child copies, judges what was typed for each, and turns the times of the
 * right copies into one typing time.
 */
#include "TypingTime.h"

#include <algorithm>
#include <random>
#include <string>

#include "TeachingValues.h"

std::vector<int> copyNumbers(unsigned int seed) {
    // Its own stream of the seed: the session's draws and the fact order stay as they were.
    std::mt19937 generator(seed ^ 0x5bd1e995u);
    std::vector<int> numbers;
    constexpr unsigned int SPAN = HIGHEST_COPY - LOWEST_COPY + 1;
    // A draw modulo 90 gives 0 to 89, so a number from 10 to 99: a draw of 185 gives 5, hence 15.
    // One already taken is dropped and drawn again.
    while (numbers.size() < static_cast<std::size_t>(COPIES_A_DAY)) {
        const int number = LOWEST_COPY + static_cast<int>(generator() % SPAN);
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

CopyJudgement judgeCopy(int number, const ChildInput& input) {
    switch (input.kind) {
        case ChildInput::Kind::Skip:
            return CopyJudgement::Skip;
        case ChildInput::Kind::Stop:
            return CopyJudgement::Stop;
        case ChildInput::Kind::Whole:
            if (input.value == STOP_PROGRAM) return CopyJudgement::Stop;
            if (input.value == SKIP_QUESTION) return CopyJudgement::Skip;
            return input.value == number ? CopyJudgement::Right : CopyJudgement::Wrong;
        case ChildInput::Kind::Line: {
            const std::string_view typed = trimmedLine(input.text);
            if (typed.empty()) return CopyJudgement::Blank;
            if (isStopText(typed)) return CopyJudgement::Stop;
            if (isSkipText(typed)) return CopyJudgement::Skip;
            // Compared as text, not as a number: for 42, a typed 042 is wrong.
            return typed == std::to_string(number) ? CopyJudgement::Right : CopyJudgement::Wrong;
        }
        case ChildInput::Kind::TooLong:
            return CopyJudgement::Wrong;
        case ChildInput::Kind::Continue:
            break;
    }
    return CopyJudgement::Blank;  // nothing typed: the copy stands
}

int typingTenthsOf(std::vector<int> copyTenths) {
    if (copyTenths.empty()) return 0;
    std::sort(copyTenths.begin(), copyTenths.end());
    // Of 12, 15, 20 and 40 the index is (4 - 1) / 2 = 1, so 15; of three times it is the middle
    // one.
    const int median = copyTenths[(copyTenths.size() - 1) / 2];
    return std::clamp(median, 0, MOST_TYPING_TENTHS);
}
