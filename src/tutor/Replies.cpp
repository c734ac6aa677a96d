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

std::string praiseText() {
    return responseFor(drawFrom(MAX_CORRECT_RESPONSES),
                       {"Very Good! Wonderful!", "Excellent job!",
                        "Very nice Work! Failure is impossible.", "Great job! Keep it up!"});
}

std::string encouragementText() {
    return responseFor(drawFrom(MAX_INCORRECT_RESPONSES),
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
    // Practise more from the practise threshold up, and between going back and asking
    // for help: the two advice rules that share one message.
    const bool practiceMore =
        percentage >= PRACTICE_BEFORE_PASS_PERCENT ||
        (percentage >= GO_BACK_LEVEL_PERCENT && percentage < REQUEST_TEACH_HELP_PERCENT);
    if (percentage >= PASS_TO_NEXT_LEVEL_PERCENT) {
        report += "Congratulations, you are ready to go to the next level!\n\n";
    } else if (practiceMore) {
        report +=
            "You should practice more at your current level before moving to the next "
            "level!\n\n";
    } else if (percentage < GO_BACK_LEVEL_PERCENT) {
        report += "Please return to the previous level.\n\n";
    }
    return report;
}

std::string continuePromptText() {
    return reportBanner() + "\nPlease enter \n" + std::to_string(CONTINUE_LESSON) +
           " to continue: or " + std::to_string(STOP_PROGRAM) + " to quit.\n";
}
