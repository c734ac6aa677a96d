#include "Replies.h"

#include "LessonTexts.h"
#include "Problem.h"

namespace {

// The words for a draw of 1 to 3, the last ones for any other draw.
int wordsFor(int draw) { return draw >= 1 && draw <= 3 ? draw - 1 : 3; }

}  // namespace

int drawPraise(Draws& draws) { return wordsFor(draws.from(MAX_CORRECT_RESPONSES)); }

int drawEncouragement(Draws& draws) { return wordsFor(draws.from(MAX_INCORRECT_RESPONSES)); }

RoundAdvice roundAdvice(const std::function<bool(int percent)>& atLeast) {
    // Practise more from the practise threshold up, and between going back and asking
    // for help: the two advice rules that share one message.
    if (atLeast(PASS_TO_NEXT_LEVEL_PERCENT)) return RoundAdvice::NextLevel;
    if (atLeast(PRACTICE_BEFORE_PASS_PERCENT) ||
        (atLeast(GO_BACK_LEVEL_PERCENT) && !atLeast(REQUEST_TEACH_HELP_PERCENT))) {
        return RoundAdvice::PractiseMore;
    }
    if (!atLeast(GO_BACK_LEVEL_PERCENT)) return RoundAdvice::PreviousLevel;
    return RoundAdvice::Nothing;
}

RoundAdvice adviceFor(int right, int questions) {
    // In whole hundredths of a question, in 64 bits so that no count overflows.
    return roundAdvice([right, questions](int percent) {
        return questions > 0 &&
               static_cast<long long>(right) * 100 >= static_cast<long long>(percent) * questions;
    });
}

std::string continuePromptText() {
    return reportBanner() + "\nPlease enter \n" + std::to_string(CONTINUE_LESSON) +
           " to continue: or " + std::to_string(STOP_PROGRAM) + " to quit.\n";
}
