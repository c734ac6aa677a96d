/*
 * Poses whole-number problems, works out and checks their answers, and words their questions. A
 * problem is born from random operands in draw or from given ones in wholeProblem, and both end in
 * settle, which computes the answer in ints. Text then comes back by two routes: typed replies
 * through readTyped, and recorded answers through readAnswer and isAnswerText, which accept the
 * form writeAnswer produces. Facts are ordinary two-term problems that factOf and factProblem
 * translate in both directions. The kind object holds no data, so one shared instance serves all
 * callers, and question texts are built from a temporary int array of the operands.
 */
#include "WholeProblems.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "LessonTexts.h"
#include "WholeArithmetic.h"
#include "WholeHints.h"

namespace {

// Held in 64 bits so that a wide product or a parsed number can be compared with the int range
// before it is narrowed.
constexpr std::int64_t INT_LOW = INT32_MIN;
constexpr std::int64_t INT_HIGH = INT32_MAX;

// Reads a whole-number answer as the record writes one: a value, and for a division a
// remainder after one blank. Nothing unless it is one, with a value that is not a stop or
// skip value (those end a question).
std::optional<Answer> readAnswer(const Problem& problem, std::string_view text) {
    Answer given;
    std::string_view value = text;
    if (problem.isDivision()) {
        const std::size_t blank = text.find(' ');
        // A recorded division needs both numbers, even when the remainder is 0: "7 0" can be read,
        // "7" cannot. The split is at the first blank.
        if (blank == std::string_view::npos ||
            !readWholeText(text.substr(blank + 1), INT_LOW, INT_HIGH, given.remainder)) {
            return std::nullopt;
        }
        value = text.substr(0, blank);
    }
    std::int64_t quotient = 0;
    // The stop and skip test applies to the value alone; a remainder may be any int.
    if (!readWholeText(value, INT_LOW, INT_HIGH, quotient) || isStopOrSkip(quotient)) {
        return std::nullopt;
    }
    given.value = Number::whole(quotient);
    return given;
}

// Reads a typed whole number as the lesson reads one at its prompt: an int with a minus
// or a plus, leading zeros allowed ("+9", "09"). False for anything else.
bool readTypedWhole(std::string_view word, std::int64_t& value) {
    // std::from_chars accepts a minus but no plus, so one plus is removed here. "+-9" keeps its
    // plus and so fails, and so does a lone "+", which the length test leaves in place.
    if (word.size() > 1 && word[0] == '+' && word[1] != '-') word.remove_prefix(1);
    int read = 0;
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(word.data(), last, read);
    // from_chars stops quietly at the first character it cannot use, so "12a" would pass as 12
    // without the end test. A number beyond int comes back as an error. value is left alone on
    // failure.
    if (error != std::errc() || end != last) return false;
    value = read;
    return true;
}

class WholeNumbers : public ProblemKind {
  public:
    NumberKind id() const override { return NumberKind::Whole; }
    std::string_view name() const override { return "whole"; }
    std::string_view groupPrefix() const override { return ""; }
    int highestLevel() const override { return MAX_INT_LEVEL; }
    bool hasFacts() const override { return true; }
    bool answersWithRemainder() const override { return true; }
    bool breaksProducts() const override { return false; }

    // terms must not exceed MAX_TERMS, because the board has room for that many operands and the
    // two answer slots. Those slots are used while drawing but not copied: settle works the answer
    // out again from the operands, the same way as for a problem built by wholeProblem.
    Problem draw(Draws& draws, int level, int /*places*/, int operation, int terms) const override {
        int board[WHOLE_BOARD_SIZE] = {};
        drawWholeOperands(draws, board, level, operation, terms);
        Problem problem;
        problem.kind = this;
        problem.operation = operation;
        problem.operands.reserve(static_cast<std::size_t>(std::max(terms, 0)));
        for (int i = 0; i < terms; ++i) problem.operands.push_back(Number::whole(board[i]));
        settle(problem);
        return problem;
    }

    // Checks that lessons could pose the problem and fills in its answer. A refusal leaves the old
    // answer in place, with one exception: when the result equals a stop or skip value, such as a
    // difference of -100000, the answer is written and false is still returned.
    bool settle(Problem& problem) const override {
        const std::vector<Number>& operands = problem.operands;
        const int count = problem.terms();
        const int operation = problem.operation;
        if (operation < ADDITION || operation > DIVISION || count < MIN_TERMS ||
            count > MAX_TERMS) {
            return false;
        }
        // The operands as lessons compute with them, in ints; no lesson poses others.
        int board[MAX_TERMS] = {};
        for (int i = 0; i < count; ++i) {
            const Number& operand = operands[static_cast<std::size_t>(i)];
            // The lower bound of 1 carries weight further down: no divisor can be 0, and a running
            // product cannot shrink, so once it passes the limit it stays past it.
            if (operand.denominator != 1 || operand.places != 0 || operand.numerator < 1 ||
                operand.numerator > MAX_WHOLE_OPERAND) {
                return false;
            }
            board[i] = static_cast<int>(operand.numerator);
        }
        // Lessons compute in ints: a product of factors or divisors past 32 bits would
        // wrap, so no lesson poses one.
        if (operation == MULTIPLICATION || operation == DIVISION) {
            std::int64_t product = 1;
            // A division starts at 1 because its dividend is no part of the divisors' product.
            // Testing after each factor keeps the 64-bit product from overflowing, as it is at
            // most INT_HIGH before the next int multiplies it. For example, 46341 x 46341 =
            // 2147488281 is just past 2147483647 and is refused.
            for (int i = operation == DIVISION ? 1 : 0; i < count; ++i) {
                product *= board[i];
                if (product > INT_HIGH) return false;
            }
        }
        const std::optional<WholeResult> result = wholeResult(board, operation, count);
        if (!result) return false;
        problem.answer = Answer{Number::whole(result->value), result->remainder};
        return !isStopOrSkip(result->value);
    }

    // Compares upper limits only; the lower limit of 1 is settle's concern. The problem must have
    // at least one operand. At level 1 a two-term subtraction has both caps at 10, so 10 - 9 could
    // be drawn and 11 - 2 could not.
    bool couldDraw(const Problem& problem, int level) const override {
        const WholeCaps caps = wholeOperandCaps(level, problem.operation, problem.terms());
        const std::vector<Number>& operands = problem.operands;
        return operands[0].numerator <= caps.first &&
               std::all_of(operands.begin() + 1, operands.end(),
                           [&caps](const Number& n) { return n.numerator <= caps.other; });
    }

    void appendOperand(std::string& text, const Number& operand) const override {
        appendWhole(text, operand.numerator);
    }
    // operation must be 1 to 4, since it indexes the table directly.
    std::string_view shownSign(int operation) const override {
        return OPERATOR_TEXTS[static_cast<std::size_t>(operation - 1)];
    }
    // Takes the same range, 1 to MAX_WHOLE_OPERAND, that settle demands, and leaves value alone on
    // failure.
    bool readOperand(std::string_view text, Number& value) const override {
        std::int64_t operand = 0;
        if (!readWholeText(text, 1, MAX_WHOLE_OPERAND, operand)) return false;
        value = Number::whole(operand);
        return true;
    }
    // readWholeText takes the digits appendWhole writes and nothing else, so reading the
    // cell compares it, without writing the answer.
    bool isAnswerText(const Problem& problem, std::string_view text) const override {
        std::string_view quotient = text;
        std::int64_t value = 0;
        // For a division the remainder is compared first, then value is reused for the quotient. A
        // cell without a blank is not the answer text, even when the remainder is 0.
        if (problem.isDivision()) {
            const std::size_t blank = text.find(' ');
            if (blank == std::string_view::npos ||
                !readWholeText(text.substr(blank + 1), INT64_MIN, INT64_MAX, value) ||
                value != problem.answer.remainder) {
                return false;
            }
            quotient = text.substr(0, blank);
        }
        return readWholeText(quotient, INT64_MIN, INT64_MAX, value) &&
               value == problem.answer.value.numerator;
    }
    // The remainder is written even when it is 0, because readAnswer and isAnswerText both insist
    // on finding one.
    void writeAnswer(ShortText& text, const Problem& problem, const Answer& given) const override {
        text.putWhole(given.value.numerator);
        if (problem.isDivision()) {
            text.put(' ');
            text.putWhole(given.remainder);
        }
    }

    // A lesson reads whole-number answers as numbers, not lines; practice reads lines.
    TypedAnswer readTyped(std::string_view /*word*/) const override { return {}; }
    // One whole number; a division's quotient may be followed by its remainder, with or
    // without an "r" between ("14 2", "14 r 2"), and is alone when that is 0 ("7").
    TypedAnswer readTyped(const Problem& problem, std::string_view word) const override {
        std::vector<std::string_view> numbers = splitNonEmpty(word, " \t");
        // Dropping the "r" turns "14 r 2" into the same two pieces as "14 2". "14r2" stays a
        // single piece and is refused as a number.
        if (numbers.size() == 3 && (numbers[1] == "r" || numbers[1] == "R")) {
            numbers.erase(numbers.begin() + 1);
        }
        TypedAnswer typed;
        std::int64_t quotient = 0;
        // The whole reply must be readable before the stop and skip values are looked at, so
        // "-100000 x" is not a skip. A quotient typed alone leaves the remainder at its starting
        // value.
        if (numbers.empty() || numbers.size() > (problem.isDivision() ? 2U : 1U) ||
            !readTypedWhole(numbers[0], quotient) ||
            (numbers.size() == 2 && !readTypedWhole(numbers[1], typed.remainder))) {
            return typed;
        }
        // The first number decides, as it does when a lesson reads numbers one by one.
        if (isStopOrSkip(quotient)) {
            typed.status =
                quotient == STOP_PROGRAM ? TypedAnswer::Status::Stop : TypedAnswer::Status::Skip;
            return typed;
        }
        typed.status = TypedAnswer::Status::Answer;
        typed.value = Number::whole(quotient);
        return typed;
    }
    std::string_view unreadableText() const override { return WHOLE_NUMBER_NEEDED; }
    // Keeps two failures apart: nothing means the text could not be read as an answer, false means
    // it was read and is wrong.
    std::optional<bool> givenIsRight(const Problem& problem, std::string_view text) const override {
        const std::optional<Answer> given = readAnswer(problem, text);
        if (!given) return std::nullopt;
        return problem.judge(*given);
    }

    // The form for people, unlike the recorded one: 100 / 6 shows as "16 r 4", and a remainder of
    // 0 is left out.
    std::string shownAnswer(const Problem& problem) const override {
        std::string shown;
        appendWhole(shown, problem.answer.value.numerator);
        if (problem.isDivision() && problem.answer.remainder != 0) {
            shown += " r ";
            appendWhole(shown, problem.answer.remainder);
        }
        return shown;
    }

    AnswerForm answerForm(const Problem& problem) const override {
        return {
            problem.isDivision() ? AnswerForm::Type::QuotientRemainder : AnswerForm::Type::Whole,
            0};
    }
    // A division fact comes out whole: its quotient alone is asked.
    AnswerForm practiceAnswerForm(const Problem& problem, bool fact) const override {
        return fact ? AnswerForm{AnswerForm::Type::Whole, 0} : answerForm(problem);
    }

    // A fact keeps the second operand as b, and as a the number that makes the problem with it.
    // For a subtraction or division that is the result: 15 - 8 and 56 / 8 both give a = 7, b = 8.
    // An inexact division such as 57 / 8 gets a = 0, which onSide rejects. A division's second
    // operand must not be 0, which holds for settled problems.
    std::optional<Fact> factOf(const Problem& problem) const override {
        if (problem.kind != this || problem.terms() != 2) return std::nullopt;
        const std::int64_t first = problem.operands[0].numerator;
        const std::int64_t second = problem.operands[1].numerator;
        std::int64_t a = first;
        if (problem.operation == SUBTRACTION) a = first - second;
        if (problem.operation == DIVISION) a = first % second == 0 ? first / second : 0;
        const auto onSide = [](std::int64_t n) { return n >= 1 && n <= FACT_SIDE; };
        if (!onSide(a) || !onSide(second)) return std::nullopt;
        return Fact{problem.operation, static_cast<int>(a), static_cast<int>(second)};
    }

    // The reverse of factOf: a = 7, b = 8 becomes 15 - 8 as a subtraction and 56 / 8 as a
    // division, so the result is a in both.
    std::optional<Problem> factProblem(const Fact& fact) const override {
        int first = fact.a;
        if (fact.operation == SUBTRACTION) first = fact.a + fact.b;
        if (fact.operation == DIVISION) first = fact.a * fact.b;
        return wholeProblem(fact.operation, {first, fact.b});
    }

    // Finds the lowest level whose caps admit all facts of an operation, by climbing one level at
    // a time. Caps do not fall as the level rises, so the first match is the lowest. 56 / 8, for
    // instance, needs level 6, where the cap is 60, because level 5 stops at 50. The search runs
    // once, on the first call, and its results are kept in a static array.
    int factLevel(int operation) const override {
        static const std::array<int, DIVISION> levels = [this] {
            std::array<int, DIVISION> lowest{};
            for (int op = ADDITION; op <= DIVISION; ++op) {
                int level = 1;
                while (level < highestLevel() && !couldDrawEveryFact(op, level)) ++level;
                lowest[static_cast<std::size_t>(op - 1)] = level;
            }
            return lowest;
        }();
        // 0 lies below MIN_LEVEL, so it cannot be mistaken for a real level; the test also guards
        // the index on the next line.
        if (operation < ADDITION || operation > DIVISION) return 0;
        return levels[static_cast<std::size_t>(operation - 1)];
    }

    Hint hint(const Problem& problem, int hints) const override {
        return wholeProblemHint(problem, hints);
    }
    // A fact that cannot be settled counts as one that cannot be drawn, and is tested first so
    // that an empty optional is not dereferenced.
    bool couldDrawEveryFact(int operation, int level) const {
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            const std::optional<Problem> fact = factProblem(Fact::at(operation, index));
            if (!fact || !couldDraw(*fact, level)) return false;
        }
        return true;
    }

    std::string introductionText() const override { return wholeIntroductionText(); }
    std::string levelInstructionsText() const override {
        // The leading :: is needed: the member of the same name hides the free function, and an
        // unqualified call would find only the member.
        return ::levelInstructionsText(MAX_INT_LEVEL);
    }
    std::string questionText(const Problem& problem, int hints, int actFac) const override {
        return wholeQuestionText(problem, hints, actFac);
    }
    std::string practiceQuestionText(const Problem& problem, int hints, int actFac,
                                     bool fact) const override {
        if (!fact || !problem.isDivision()) return questionText(problem, hints, actFac);
        // A division fact comes out whole: its quotient alone is the answer.
        return questionOpeningText(actFac) +
               "Type the division result, a whole number: 56 / 8 has the answer 7.\n" +
               wholeQuestionText(problem, hints, NO_INSTRUCTION);
    }

  private:
    // The question with its stop or skip line (actFac 1 or 10), or from its question line
    // on (NO_INSTRUCTION).
    static constexpr int NO_INSTRUCTION = 0;
    static std::string wholeQuestionText(const Problem& problem, int hints, int actFac) {
        int board[WHOLE_BOARD_SIZE] = {};
        const int terms = std::min(problem.terms(), MAX_TERMS);
        for (int i = 0; i < terms; ++i) {
            // Numerators are 64-bit and narrowed here; those of a settled problem are at most
            // MAX_WHOLE_OPERAND and fit.
            board[i] = static_cast<int>(problem.operands[static_cast<std::size_t>(i)].numerator);
        }
        if (actFac == NO_INSTRUCTION) {
            return wholeQuestionLines(board, problem.operation, hints, problem.terms());
        }
        return ::wholeQuestionText(board, problem.operation, hints, actFac, problem.terms());
    }
};

}  // namespace

const ProblemKind& wholeNumbers() {
    // Built on first use and alive until the program ends, so problems can keep a plain pointer to
    // it. There must be just one, because factOf recognises its own problems by that address.
    static const WholeNumbers kind;
    return kind;
}

// Gives nothing when settle refuses the problem, so callers must test the result before using it.
std::optional<Problem> wholeProblem(int operation, const std::vector<int>& operands) {
    Problem problem;
    problem.kind = &wholeNumbers();
    problem.operation = operation;
    for (const int operand : operands) problem.operands.push_back(Number::whole(operand));
    if (!problem.settle()) return std::nullopt;
    return problem;
}

std::string wholeIntroductionText() {
    return "\"You may use your computer to study arithmetic today by practicing\"\n"
           "\"either addition, subtraction, multiplication, or division.\"\n"
           "\"You may also select an option to be tested with a mix of all types of arithmetic "
           "problems.\"\n";
}

std::string wholeQuestionText(const int* numbersIntQsAs, int operation, int hints, int actFac,
                              int terms) {
    std::string text = questionOpeningText(actFac);
    if (operation == DIVISION) {
        text +=
            "You must give the whole number division result and the numerator of the remainder "
            "even if it is 0.\n"
            "For example: 1/2 has the answer 0 1 because 1/2 = (0) + (1)/2.\n"
            "For example: 3/2 has the answer 1 1 because 3/2 = (1) + (1)/2.\n"
            "For example: 2/2 has the answer 1 0 because 2/2 = (1) + (0)/2.\n";
        // Shown only for three or more numbers, where the remainder belongs to the product of the
        // divisors: 3 x 2 = 6, and 100 = 16 x 6 + 4.
        if (terms > 2) {
            text +=
                "For more numbers, divide the first by the product of the others: 100 / 3 / 2 "
                "has the answer 16 4 because 100/6 = (16) + (4)/6.\n";
        }
    }
    return text + wholeQuestionLines(numbersIntQsAs, operation, hints, terms);
}

std::string wholeQuestionLines(const int* numbersIntQsAs, int operation, int hints, int terms) {
    std::string text;
    // An empty name marks an unknown operation, which would index outside the table; its sign
    // stays empty instead.
    const std::string_view sign = operationName(operation).empty()
                                      ? std::string_view()
                                      : OPERATOR_TEXTS[static_cast<std::size_t>(operation - 1)];
    text += "# What is ";
    appendWhole(text, numbersIntQsAs[0]);
    // At least two operands are printed whatever terms says, so the array must hold two or more.
    for (int i = 1; i < std::max(terms, 2); ++i) {
        text += sign;
        appendWhole(text, numbersIntQsAs[i]);
    }
    text += "? : \n";
    // The hint brings its own line ends and is empty in hint mode 0, so the line break after it is
    // added in either case to set off the prompt.
    text += wholeHint(numbersIntQsAs, operation, hints, terms);
    text += "\n";
    text += ANSWER_PROMPT;
    return text;
}
