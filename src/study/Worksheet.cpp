#include "Worksheet.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HintText.h"
#include "LessonChoices.h"
#include "LessonTexts.h"
#include "NumberKinds.h"
#include "Problem.h"
#include "ProblemSource.h"

namespace {

constexpr std::size_t PAGE_WIDTH = 80;
constexpr std::size_t PROBLEM_CONTINUATION = 4;  // beyond the number column
constexpr std::size_t HINT_INDENT = 4;
constexpr std::size_t HINT_CONTINUATION = 6;
constexpr int MAX_DRAWS = 1000;  // for one problem that differs from those before it
bool withinRange(const WorksheetSettings& settings) {
    LessonSettings lesson;
    lesson.numbers = settings.numbers;
    lesson.level = settings.level;
    lesson.type = settings.type;
    lesson.terms = settings.terms;
    lesson.hints = settings.hints;
    return settings.count >= 1 && settings.count <= MAX_WORKSHEET_PROBLEMS &&
           !checkLessonSettings(lesson, false);
}

// Draws the problems as a lesson at these settings draws and asks them.
std::vector<AskedProblem> drawProblems(const WorksheetSettings& settings) {
    Draws draws(settings.seed);
    DrawnProblems source(draws, settings.numbers, settings.level, settings.type, settings.terms,
                         settings.count);
    std::vector<AskedProblem> problems;
    std::set<std::string> drawnBefore;
    for (int n = 0; n < settings.count; ++n) {
        Problem drawn;
        // A problem already on the sheet is drawn again, a bounded number of times:
        // some settings have fewer different problems than a sheet can ask for.
        for (int draw = 0; draw < MAX_DRAWS; ++draw) {
            drawn = source.next().problem;
            if (drawnBefore.count(drawn.recordText()) == 0) break;
        }
        drawnBefore.insert(drawn.recordText());
        const AnswerForm form = drawn.kind->answerForm(drawn);
        problems.push_back({std::move(drawn), form});
    }
    return problems;
}

// Lays the pieces out on lines of at most PAGE_WIDTH columns, the first after lead, the
// others after indent blanks, as the lesson wraps its own lines.
std::string fill(const std::vector<std::string>& pieces, const std::string& lead,
                 std::size_t indent) {
    std::string text;
    appendWrapped(text, PAGE_WIDTH, lead, pieces, indent);
    return text;
}

// Cuts a hint line into pieces, each starting at the run of blanks before a "+",
// "-", "=" or ";", so joining them gives the line back exactly and a break never
// parts a sign from its number nor the factors of a product.
std::vector<std::string> beforeOperators(const std::string& line, bool products) {
    static const std::array<const char*, 6> breakBefore = {"+", "-", "=", ";", "X", "\xC3\xB7"};
    // Whole-number hints keep the factors of a product together; a long product of
    // fractions or decimals may break before its signs too.
    const auto last = breakBefore.begin() + (products ? 6 : 4);
    std::vector<std::string> pieces{std::string()};
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t word = std::min(line.find_first_not_of(' ', start), line.size());
        const std::size_t end = std::min(line.find(' ', word), line.size());
        const std::string text = line.substr(word, end - word);
        const bool isOperator = std::find(breakBefore.begin(), last, text) != last;
        if (isOperator && !pieces.back().empty()) pieces.emplace_back();
        pieces.back() += line.substr(start, end - start);
        start = end;
    }
    return pieces;
}

bool asksRemainder(const AskedProblem& asked) {
    return asked.form.type == AnswerForm::Type::QuotientRemainder;
}

// The space for the answer the page leaves after a problem.
std::string answerSpace(bool remainder) {
    return remainder ? " = ______ remainder ______" : " = ______";
}

std::string answerText(const AskedProblem& asked) {
    const Problem& problem = asked.problem;
    if (!problem.hasRemainder()) return problem.answerText();
    std::string text;
    appendWhole(text, problem.answer.value.numerator);
    if (asksRemainder(asked)) {
        text += " remainder ";
        appendWhole(text, problem.answer.remainder);
    }
    return text;
}

// "1. " .. "N. ", right-aligned to the widest number.
std::string numberLabel(int number, int count) {
    const std::string text = std::to_string(number);
    const std::size_t width = std::to_string(count).size();
    return std::string(width - text.size(), ' ') + text + ". ";
}

// Every setting and the seed, so the sheet can be made again. The hint mode is given
// as its number: in words the widest title would pass 80 columns.
std::string title(const WorksheetSettings& settings) {
    // Fractions and decimals say so on a line of their own: the widest title already
    // takes 80 columns.
    std::string numbers = kindOf(settings.numbers.kind).numbersTitle(settings.numbers.places);
    if (!numbers.empty()) numbers += "\n";
    return "Uxa worksheet: level " + std::to_string(settings.level) + ", " +
           std::string(TYPE_NAMES[static_cast<std::size_t>(settings.type - 1)]) + ", " +
           std::to_string(settings.terms) + " terms, hints " + std::to_string(settings.hints) +
           ", seed " + std::to_string(settings.seed) + "\n" + numbers;
}

}  // namespace

std::vector<WorksheetProblem> worksheetProblems(const std::vector<AskedProblem>& problems,
                                                int hints) {
    std::vector<WorksheetProblem> shown;
    for (const AskedProblem& asked : problems) {
        const Problem& problem = asked.problem;
        WorksheetProblem item{problem.textPieces(), asksRemainder(asked), answerText(asked), {}};
        for (const std::string& line : hintLines(problem, hints)) {
            item.hints.push_back(beforeOperators(line, problem.kind->breaksProducts()));
        }
        shown.push_back(std::move(item));
    }
    return shown;
}

std::string joinedPieces(const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    return text;
}

std::string worksheetText(const std::string& title, const std::vector<WorksheetProblem>& problems) {
    const int count = static_cast<int>(problems.size());
    std::string sheet = title;
    sheet += "Name: ____________   Date: ____________\n\n";
    for (int n = 1; n <= count; ++n) {
        const WorksheetProblem& problem = problems[static_cast<std::size_t>(n - 1)];
        const std::string label = numberLabel(n, count);
        // The space for the answer stays whole.
        std::vector<std::string> pieces = problem.pieces;
        pieces.push_back(answerSpace(problem.remainder));
        sheet += fill(pieces, label, label.size() + PROBLEM_CONTINUATION);
    }
    sheet += "\fAnswers\n\n";
    const std::string hintLead(HINT_INDENT, ' ');
    for (int n = 1; n <= count; ++n) {
        const WorksheetProblem& problem = problems[static_cast<std::size_t>(n - 1)];
        sheet += numberLabel(n, count) + problem.answer + "\n";
        for (const std::vector<std::string>& line : problem.hints) {
            sheet += fill(line, hintLead, HINT_CONTINUATION);
        }
    }
    return sheet;
}

std::string worksheetOf(const std::string& title, const std::vector<AskedProblem>& problems,
                        int hints) {
    return worksheetText(title, worksheetProblems(problems, hints));
}

Expected<std::string> worksheet(const WorksheetSettings& settings) {
    if (!withinRange(settings)) {
        return Failure{"a worksheet setting is out of its range", ErrorCode::Invalid};
    }
    return worksheetOf(title(settings), drawProblems(settings), settings.hints);
}
