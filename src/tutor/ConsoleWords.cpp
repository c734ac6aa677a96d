#include "ConsoleWords.h"

#include <array>
#include <charconv>

#include "LessonTexts.h"
#include "NumberKinds.h"
#include "Replies.h"

namespace {

// Lines longer than this are broken: practice's questions and Remember lines.
constexpr std::size_t WIDTH = 80;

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

// The problem an event poses, with the answer it carries.
Problem problemOf(const SessionEvent& event) {
    Problem problem;
    problem.kind = &kindOf(event.kind);
    problem.operation = event.operation;
    problem.operands = event.operands;
    problem.answer = event.answer;
    return problem;
}

// The advice's words, without a line end; "" for Nothing.
std::string adviceWords(RoundAdvice advice) {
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

std::string reportText(int answered, int correct, RoundAdvice advice) {
    // The share as the report has always printed it, a double with six decimals; the
    // advice, counted exactly, never disagrees with it for any round a lesson counts.
    const double percentage = static_cast<double>(correct) / static_cast<double>(answered) * 100.0;
    char figure[400];  // room for the widest fixed double, 309 digits and six decimals
    const std::to_chars_result written =
        std::to_chars(figure, figure + sizeof figure, percentage, std::chars_format::fixed, 6);
    std::string report = reportBanner();
    report += "\nYour results for this round are: \n\npercentage correct= \n\n";
    report.append(figure, written.ptr);
    report += ".\n\n";
    const std::string words = adviceWords(advice);
    if (!words.empty()) report += words + "\n\n";
    return report;
}

// "This round: 8 of 10 right at the first attempt.", and the advice where the round
// gives one, on a line of its own.
std::string roundEndLine(const SessionEvent& end) {
    std::string line = "This round: " + std::to_string(end.rightFirst) + " of " +
                       std::to_string(end.questions) + " right at the first attempt.";
    if (end.session == SessionEvent::Session::Lesson) {
        const std::string words = adviceWords(end.adviceFirst);
        if (!words.empty()) line += "\n" + words;
    }
    return line;
}

std::string reviewEndText(const SessionEvent& end) {
    const std::uint64_t left = end.due;
    std::string text = reportBanner() + "\nYour results for this review round are: \n\n" +
                       std::to_string(end.rightFirst) + " of " + std::to_string(end.questions) +
                       (end.questions == 1 ? " problem" : " problems") +
                       " right at the first attempt.\n";
    if (left == 0) return text + "No problems are still due: the review is over.\n\n";
    return text + std::to_string(left) + (left == 1 ? " problem is" : " problems are") +
           " still due.\n\n";
}

// "Review of problems you missed: 14 are due, 10 in this round.", or what practice
// practises: "Practice: multiplication facts, 3 of 100 fluent.", "Practice: fraction
// addition, level 2."
std::string openingLine(const SessionEvent& round) {
    if (round.session == SessionEvent::Session::Review) {
        std::string line = "Review of problems you missed: " + std::to_string(round.due) +
                           (round.due == 1 ? " is due" : " are due");
        if (round.due > static_cast<std::uint64_t>(round.questions)) {
            line += ", " + std::to_string(round.questions) + " in this round";
        }
        return line + ".";
    }
    const std::string name = round.group.name();
    if (round.practisesFacts) {
        return "Practice: " + name + " facts, " + std::to_string(round.fluent) + " of " +
               std::to_string(FACTS_PER_OPERATION) + " fluent, " +
               std::to_string(round.states.onTheirWay()) + " on their way.";
    }
    return "Practice: " + name + ", level " + std::to_string(round.level) + ".";
}

std::string questionText(const SessionEvent& question) {
    Problem problem = problemOf(question);
    problem.settle();
    // A first attempt offers to stop the session, a repeat to skip the problem.
    const int actFac = question.attempt == 1 ? 1 : 10;
    const ProblemKind& kind = *problem.kind;
    // Practice words its facts for what they take, and fits every line to the width.
    const std::string asked =
        question.practice ? wrappedLines(kind.practiceQuestionText(problem, question.hintMode,
                                                                   actFac, question.fact),
                                         WIDTH)
                          : kind.questionText(problem, question.hintMode, actFac);
    return "\nQuestion #: " + std::to_string(question.number) + "\n" + asked;
}

// "Remember: 7 X 8 = 56", wrapped before a sign when it would pass the width.
std::string rememberText(const SessionEvent& remember) {
    const Problem problem = problemOf(remember);
    std::vector<std::string> pieces = problem.textPieces();
    pieces.push_back(" = " + problem.shownAnswer());
    std::string text;
    appendWrapped(text, WIDTH, "Remember: ", pieces);
    return text + std::string(ANSWER_PROMPT);
}

// "Type the number you see: 47", a copy's line.
std::string copyLine(const SessionEvent& copy) {
    return "Type the number you see: " + std::to_string(copy.copy);
}

// "All the facts of your set are fluent: now the other multiplication facts."
std::string setFluentLine(const SessionEvent& done) {
    return "All the facts of your set are fluent: now the other " +
           PracticeGroup{done.group.kind, done.group.type, MIN_TERMS, 0}.name() + " facts.";
}

std::string roundEndText(const SessionEvent& end) {
    switch (end.session) {
        case SessionEvent::Session::Review:
            return reviewEndText(end);
        case SessionEvent::Session::Lesson:
            if (end.counted == Counting::AnyAttempt) {
                return reportText(end.questions, end.rightAny, end.adviceAny);
            }
            break;
        case SessionEvent::Session::Practice:
            break;
    }
    return "\n" + roundEndLine(end) + "\n";
}

}  // namespace

std::string consoleText(const SessionEvent& event) {
    switch (event.type) {
        case SessionEvent::Type::Round:
            // Practice's rounds follow one another, each after a blank line.
            return (event.session == SessionEvent::Session::Practice && event.round > 1 ? "\n"
                                                                                        : "") +
                   openingLine(event) + "\n";
        case SessionEvent::Type::Question:
            return questionText(event);
        case SessionEvent::Type::Note:
            return kindOf(event.kind).formFaultText(event.formFault);
        case SessionEvent::Type::Reply:
            return replyText(event.right, event.words);
        case SessionEvent::Type::Unreadable:
            return std::string(kindOf(event.kind).unreadableText());
        case SessionEvent::Type::Prompt:
            return std::string(ANSWER_PROMPT);
        case SessionEvent::Type::Remember:
            return rememberText(event);
        case SessionEvent::Type::RoundEnd:
            return roundEndText(event);
        case SessionEvent::Type::Copy:
            return copyLine(event) + "\n" + std::string(ANSWER_PROMPT);
        case SessionEvent::Type::SetFluent:
            return setFluentLine(event) + "\n";
        case SessionEvent::Type::End:
            break;
    }
    return "";
}

std::string consoleLine(const SessionEvent& event) {
    switch (event.type) {
        case SessionEvent::Type::Round:
            return openingLine(event);
        case SessionEvent::Type::Remember: {
            const Problem problem = problemOf(event);
            return "Remember: " + problem.text() + " = " + problem.shownAnswer();
        }
        case SessionEvent::Type::Copy:
            return copyLine(event);
        case SessionEvent::Type::SetFluent:
            return setFluentLine(event);
        case SessionEvent::Type::RoundEnd:
            if (event.session == SessionEvent::Session::Review ||
                (event.session == SessionEvent::Session::Lesson &&
                 event.counted == Counting::AnyAttempt)) {
                break;
            }
            return roundEndLine(event);
        default:
            break;
    }
    return consoleText(event);
}

std::string replyText(bool right, int words) {
    const std::array<const char*, 4>& messages = right ? PRAISE : ENCOURAGEMENT;
    const char* message =
        words >= 0 && words <= 2 ? messages[static_cast<std::size_t>(words)] : messages[3];
    return std::string("\n") + message + "\n";
}

std::string roundReportText(int answered, int correct) {
    return reportText(answered, correct, adviceFor(correct, answered));
}
