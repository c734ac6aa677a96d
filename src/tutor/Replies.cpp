#include "Replies.h"

#include <array>
#include <charconv>

#include "LessonTexts.h"
#include "Problem.h"

namespace {

// The message for a draw of 1 to 3, the last one for any other draw, on a line of its own.
std::string responseFor(int draw, const std::array<const char*, 4>& messages) {
    const char* message = draw >= 1 && draw <= 3 ? messages[draw - 1] : messages[3];
    return std::string("\n") + message + "\n";
}

}  // namespace

std::string praiseText(Draws& draws) {
    return responseFor(draws.from(MAX_CORRECT_RESPONSES),
                       {"Very Good! Wonderful!", "Excellent job!",
                        "Very nice Work! Failure is impossible.", "Great job! Keep it up!"});
}

std::string encouragementText(Draws& draws) {
    return responseFor(draws.from(MAX_INCORRECT_RESPONSES),
                       {"No. Again, please! Hang in there!", "Incorrect. Please try once more!",
                        "Don't give up! You will succeed!", "No. Please keep trying."});
}

std::string roundReportText(int answered, int correct) {
    // The share as the report has always printed it, a double with six decimals; the
    // advice compares that same figure, so that the words never disagree with it.
    const double percentage = static_cast<double>(correct) / static_cast<double>(answered) * 100.0;
    char figure[400];  // room for the widest fixed double, 309 digits and six decimals
    const std::to_chars_result written =
        std::to_chars(figure, figure + sizeof figure, percentage, std::chars_format::fixed, 6);
    std::string report = reportBanner();
    report += "\nYour results for this round are: \n\npercentage correct= \n\n";
    report.append(figure, written.ptr);
    report += ".\n\n";
    const std::string words =
        roundAdviceWords(roundAdvice([percentage](int percent) { return percentage >= percent; }));
    if (!words.empty()) report += words + "\n\n";
    return report;
}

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

std::string roundAdviceWords(RoundAdvice advice) {
    switch (advice) {
        case RoundAdvice::NextLevel:
            return "Congratulations, you are ready to go to the next level!";
        case RoundAdvice::PractiseMore:
            return "You should practice more at your current level before moving to the next "
                   "level!";
        case RoundAdvice::PreviousLevel:
            return "Please return to the previous level.";
        case RoundAdvice::Nothing:
            break;
    }
    return "";
}

std::string roundEndLine(int rightFirst, int questions) {
    return "This round: " + std::to_string(rightFirst) + " of " + std::to_string(questions) +
           " right at the first attempt.";
}

std::string continuePromptText() {
    return reportBanner() + "\nPlease enter \n" + std::to_string(CONTINUE_LESSON) +
           " to continue: or " + std::to_string(STOP_PROGRAM) + " to quit.\n";
}
