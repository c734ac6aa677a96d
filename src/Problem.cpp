/*
 * Poses, solves, writes and judges arithmetic problems on whole numbers, fractions and decimals.
 * settle() checks the operands and fills in the answer, here for whole numbers and in the fraction
 * or decimal code for the rest. A typed line becomes a TypedAnswer in readTyped() and is then
 * compared by judge(). readRecord() rebuilds a problem from its recorded text and settles it
 * again, so that givenIsRight() can judge a recorded answer by the rules used for a typed one. The
 * answer must be in place, through settle(), readRecord() or posed(), before anything is judged.
 */
#include "Problem.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <utility>

#include "ConsoleInput.h"
#include "DecimalProblems.h"
#include "FractionProblems.h"

namespace {

// In the order of the AnswerOutcome values: outcomeName() uses the value as an index and
// outcomeNamed() casts the index back, so a change to one order needs the same change to the
// other.
constexpr std::array<std::string_view, 4> OUTCOME_NAMES = {"right", "wrong", "skip", "stop"};
constexpr std::int64_t INT_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t INT_HIGH = std::numeric_limits<std::int32_t>::max();
constexpr int DRAW_RANGE = MAX_WHOLE_OPERAND;  // rand() gives at least 15 bits

void appendNumber(std::string& text, std::int64_t value) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    static_cast<void>(error);  // 24 characters hold every 64-bit value
    text.append(digits, end);
}

// A whole number as the tutor writes one: no sign but a minus, no leading zero, no "-0".
bool readWhole(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value) {
    // The index of the first digit: 1 after a minus, otherwise 0.
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits || text[digits] < '0' || text[digits] > '9') return false;
    // A leading 0 is accepted only when it is the whole text, which refuses "007" and "-0" alike.
    if (text[digits] == '0' && text.size() > 1) return false;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // from_chars stops at the first character that is no digit, so the end must be compared as
    // well: "12x" would otherwise pass as 12. The value may already be overwritten when this
    // returns false, so callers must not use it then.
    return error == std::errc() && end == last && value >= low && value <= high;
}

bool isSpecial(std::int64_t value) { return value == STOP_VALUE || value == SKIP_VALUE; }

// Checks a whole-number problem as whole() does and computes its answer in place.
bool settleWhole(Problem& problem) {
    const std::vector<Number>& operands = problem.operands;
    const auto count = static_cast<int>(operands.size());
    const int operation = problem.operation;
    if (operation < ADDITION || operation > DIVISION || count < MIN_TERMS || count > MAX_TERMS) {
        return false;
    }
    const auto notWhole = [](const Number& operand) {
        return operand.denominator != 1 || operand.places != 0 || operand.numerator < 1 ||
               operand.numerator > MAX_WHOLE_OPERAND;
    };
    // The count was checked first, so operands[0] exists below.
    if (std::any_of(operands.begin(), operands.end(), notWhole)) return false;
    // Operands are at most 32768 and each product is checked, so nothing passes 64 bits.
    std::int64_t value = operands[0].numerator;
    std::int64_t divisor = 1;
    for (int i = 1; i < count; ++i) {
        const std::int64_t operand = operands[static_cast<std::size_t>(i)].numerator;
        if (operation == ADDITION) value += operand;
        if (operation == SUBTRACTION) value -= operand;
        // The bound is tested after every factor: 32768 X 32768 gives 1073741824 and passes, but a
        // further X 2 gives 2147483648, one more than INT_HIGH.
        if (operation == MULTIPLICATION && (value *= operand) > INT_HIGH) return false;
        if (operation == DIVISION && (divisor *= operand) > INT_HIGH) return false;
    }
    // A chain of divisions is one division by the product of the divisors, which leaves a single
    // remainder: 100 / 7 / 2 is 100 divided by 14, quotient 7 and remainder 2.
    problem.answer = operation == DIVISION ? Answer{Number::whole(value / divisor), value % divisor}
                                           : Answer{Number::whole(value), 0};
    // An answer equal to the stop or skip value is refused, because a learner who typed it would
    // be taken to give that command. The answer field has been written by then, so only the result
    // tells whether the problem stands.
    return !isSpecial(problem.answer.value.numerator);
}

// The kind of a problem as the record writes it, from its first operand: a fraction has a
// slash within it, a decimal a point; whole numbers have digits alone.
NumberKind kindOfRecord(std::string_view text) {
    for (const char c : text) {
        if (c == '/') return NumberKind::Fraction;
        if (c == '.') return NumberKind::Decimal;
        // The blank before an operator ends the search, so the slash of "12 / 4" is never reached
        // and the problem is whole, while "1/2 / 3/4" meets a slash inside its first operand.
        if (c < '0' || c > '9') break;
    }
    return NumberKind::Whole;
}

}  // namespace

// The result is a view into the caller's text and is valid only as long as that text is.
std::string_view trimmedLine(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::string_view operationName(int operation) {
    // The empty name doubles as the test for a valid operation in signOf() and readRecord(), which
    // both go on to index a table with operation - 1.
    if (operation < ADDITION || operation > DIVISION) return {};
    return TYPE_NAMES[static_cast<std::size_t>(operation - 1)];
}

int operationNamed(std::string_view name) {
    // The names differ in their first letter: one comparison settles it.
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        const std::string_view candidate = TYPE_NAMES[operation - 1];
        if (!name.empty() && name[0] == candidate[0]) return name == candidate ? operation : 0;
    }
    return 0;
}

std::string groupName(NumberKind kind, int operation) {
    std::string name(operationName(operation));
    switch (kind) {
        case NumberKind::Fraction:
            return "fraction " + name;
        case NumberKind::Decimal:
            return "decimal " + name;
        case NumberKind::Whole:
            break;
    }
    return name;
}

// Gives 1 to n for an n of at least 1; 0 would divide by zero. With a range of 32768, a rand() of
// 32780 is first cut to 12, and for n = 10 that gives 2 + 1 = 3. An n above the range would never
// be reached.
int drawFrom(int n) { return (std::rand() % DRAW_RANGE) % n + 1; }

std::string_view outcomeName(AnswerOutcome outcome) {
    return OUTCOME_NAMES[static_cast<std::size_t>(outcome)];
}

std::optional<AnswerOutcome> outcomeNamed(std::string_view name) {
    for (std::size_t i = 0; i < OUTCOME_NAMES.size(); ++i) {
        if (name == OUTCOME_NAMES[i]) return static_cast<AnswerOutcome>(i);
    }
    return std::nullopt;
}

bool sameValue(const Number& a, const Number& b) {
    // In lowest terms, with the sign on the numerator, equal values are written alike;
    // reducing first keeps every product out of the comparison.
    const auto reduced = [](const Number& n) {
        // For 6/-8 the divisor is 2 and the sign -1, giving -3/4. Zero over any other number
        // becomes 0/1, and the divisor is 0 only for 0/0, which is taken as 0/1 too. The places
        // are left out, so 1.5 and 1.50 are equal.
        const std::int64_t divisor = std::gcd(n.numerator, n.denominator);
        const std::int64_t sign = n.denominator < 0 ? -1 : 1;
        return divisor == 0 ? std::pair<std::int64_t, std::int64_t>{0, 1}
                            : std::pair<std::int64_t, std::int64_t>{
                                  sign * (n.numerator / divisor), sign * (n.denominator / divisor)};
    };
    return reduced(a) == reduced(b);
}

std::optional<Problem> Problem::whole(int operation, const std::vector<int>& operands) {
    Problem problem;
    problem.operation = operation;
    for (const int operand : operands) problem.operands.push_back(Number::whole(operand));
    if (!settleWhole(problem)) return std::nullopt;
    return problem;
}

// Takes over numbers whose answer is already worked out, without checking them. The array holds
// the operands, then the answer and, for a division, the remainder: 17 / 5 with two terms is {17,
// 5, 3, 2}. It must therefore have terms + 1 entries, or terms + 2 for a division.
Problem Problem::posed(int operation, const int* numbers, int terms) {
    Problem problem;
    problem.operation = operation;
    for (int i = 0; i < terms; ++i) problem.operands.push_back(Number::whole(numbers[i]));
    problem.answer.value = Number::whole(numbers[terms]);
    if (operation == DIVISION) problem.answer.remainder = numbers[terms + 1];
    return problem;
}

bool Problem::settle() {
    switch (kind) {
        case NumberKind::Fraction:
            return settleFraction(*this);
        case NumberKind::Decimal:
            return settleDecimal(*this);
        case NumberKind::Whole:
            break;
    }
    return settleWhole(*this);
}

// Keeps the numerators alone, so the result stands for the operands only in a whole-number
// problem. The cast loses nothing once settle() has accepted them, as they are then at most
// MAX_WHOLE_OPERAND.
std::vector<int> Problem::wholeOperands() const {
    std::vector<int> numbers(operands.size());
    std::transform(operands.begin(), operands.end(), numbers.begin(),
                   [](const Number& operand) { return static_cast<int>(operand.numerator); });
    return numbers;
}

namespace {

// The sign between a problem's operands, on the screen or in the record.
std::string_view signOf(const Problem& problem, bool screen) {
    // This must come before the table lookup, which an operation outside 1 to 4 would index out of
    // bounds.
    if (operationName(problem.operation).empty()) return " ? ";
    // Only the screen gets the separate division sign. The record keeps the one in OPERATOR_TEXTS,
    // which readRecord() looks for when it splits the operands.
    if (screen && problem.isDivision() && problem.kind != NumberKind::Whole) return DIVISION_SIGN;
    return OPERATOR_TEXTS[static_cast<std::size_t>(problem.operation - 1)];
}

// Appends one operand written by its kind's own rule.
void appendOperand(std::string& text, NumberKind kind, const Number& operand) {
    switch (kind) {
        case NumberKind::Fraction:
            text += fractionText(operand);
            break;
        case NumberKind::Decimal:
            text += decimalText(operand);
            break;
        case NumberKind::Whole:
            appendNumber(text, operand.numerator);
            break;
    }
}

std::string joined(const Problem& problem, bool screen) {
    const std::string_view sign = signOf(problem, screen);
    std::string text;
    for (std::size_t i = 0; i < problem.operands.size(); ++i) {
        if (i > 0) text += sign;
        appendOperand(text, problem.kind, problem.operands[i]);
    }
    return text;
}

}  // namespace

std::string Problem::text() const { return joined(*this, true); }

// Each piece after the first begins with its sign, so the pieces joined in order give exactly
// text(), and a caller can break a line between them without parting a sign from its operand.
std::vector<std::string> Problem::textPieces() const {
    const std::string_view sign = signOf(*this, true);
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        std::string piece(i > 0 ? sign : std::string_view());
        appendOperand(piece, kind, operands[i]);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::string Problem::recordText() const { return joined(*this, false); }

std::string Problem::answerText() const { return answerText(answer); }

std::string Problem::answerText(const Answer& given) const {
    switch (kind) {
        case NumberKind::Fraction:
            return fractionText(given.value);
        case NumberKind::Decimal:
            return decimalValueText(given.value);
        case NumberKind::Whole:
            break;
    }
    std::string written;
    appendNumber(written, given.value.numerator);
    // Quotient and remainder are parted by one blank, as in "7 2", which is the form readAnswer()
    // takes apart.
    if (isDivision()) {
        written += ' ';
        appendNumber(written, given.remainder);
    }
    return written;
}

bool Problem::judge(const Answer& given) const {
    // Compared by value, so the way the number is written does not count here; the overload for
    // typed answers is the one that asks for lowest terms.
    if (kind != NumberKind::Whole) return sameValue(given.value, answer.value);
    return given.value.numerator == answer.value.numerator &&
           (!isDivision() || given.remainder == answer.remainder);
}

bool Problem::judge(const TypedAnswer& typed, std::string& note) const {
    // Cleared first, so that a note from an earlier answer is not shown again with this one.
    note.clear();
    if (typed.status != TypedAnswer::Status::Answer) return false;
    if (!sameValue(typed.value, answer.value)) return false;
    // Reached only when the amount is right: 6/8 for 3/4 is judged wrong but gets the note, while
    // 5/8 is wrong without one.
    if (kind == NumberKind::Fraction && !typed.lowestTerms) {
        note = "That is the right amount, but not in lowest terms.\n";
        return false;
    }
    return true;
}

TypedAnswer Problem::readTyped(std::string_view line) const {
    const std::string_view word = trimmedLine(line);
    TypedAnswer typed;
    // Stop and skip are matched as text before the kind's own reader sees the line, so they work
    // alike for every kind. Only this exact spelling counts, apart from blanks around it.
    if (word == "-1000000") {
        typed.status = TypedAnswer::Status::Stop;
        return typed;
    }
    if (word == "-100000") {
        typed.status = TypedAnswer::Status::Skip;
        return typed;
    }
    if (kind == NumberKind::Fraction) return readTypedFraction(word);
    if (kind == NumberKind::Decimal) return readTypedDecimal(word);
    // Whole-number lessons read their answers as numbers, not lines.
    return typed;
}

std::string Problem::unreadableText() const {
    if (kind == NumberKind::Fraction) {
        return "Please type a fraction such as 3/4 or 1 1/2, or a whole number.\n";
    }
    if (kind == NumberKind::Decimal) return "Please type a number such as 3.75.\n";
    return WHOLE_NUMBER_NEEDED;
}

namespace {

// The whole operands of a record's problem, read number by number: the common kind of
// line in a record, so it is read without searching for the signs first.
bool readWholeOperands(std::string_view text, std::string_view sign, Problem& problem) {
    const char* at = text.data();
    const char* const end = at + text.size();
    for (;;) {
        // Operands are at least 1, so a leading zero is never written.
        int operand = 0;
        // Reaching the end here means that the text is empty or breaks off after a sign. The count
        // is tested before the operand is added, so the list never grows past MAX_TERMS.
        if (at == end || *at < '1' || *at > '9' || problem.operands.size() == MAX_TERMS) {
            return false;
        }
        const auto [last, error] = std::from_chars(at, end, operand);
        if (error != std::errc() || operand > MAX_WHOLE_OPERAND) return false;
        problem.operands.push_back(Number::whole(operand));
        if (last == end) return true;
        if (static_cast<std::size_t>(end - last) < sign.size() ||
            std::string_view(last, sign.size()) != sign) {
            return false;
        }
        at = last + sign.size();
    }
}

}  // namespace

// The problem passed in can be reused from line to line: its kind, operation and operands are
// replaced. After false it may be left half filled and must not be used.
bool Problem::readRecord(std::string_view text, int operation, Problem& problem) {
    if (operationName(operation).empty()) return false;
    const std::string_view sign = OPERATOR_TEXTS[static_cast<std::size_t>(operation - 1)];
    problem.kind = kindOfRecord(text);
    problem.operation = operation;
    problem.operands.clear();
    if (problem.kind == NumberKind::Whole) {
        // Too few operands are noticed only in settleWhole(), since the reader accepts a single
        // number.
        return readWholeOperands(text, sign, problem) && settleWhole(problem);
    }
    for (;;) {
        if (problem.operands.size() == MAX_TERMS) return false;
        // After the last sign find() gives npos, which min() turns into the rest of the text; end
        // then equals the size, and that ends the loop.
        const std::size_t end = std::min(text.find(sign), text.size());
        const std::string_view cell = text.substr(0, end);
        Number operand;
        const bool read = problem.kind == NumberKind::Fraction ? readFraction(cell, operand)
                                                               : readDecimal(cell, operand);
        if (!read) return false;
        problem.operands.push_back(operand);
        if (end == text.size()) break;
        text.remove_prefix(end + sign.size());
    }
    return problem.settle();
}

// Reads whole-number answers only. For a division "7 2" is quotient 7 and remainder 2; "7" has no
// remainder and "7 2 1" leaves "2 1" as one, so both give nothing.
std::optional<Answer> Problem::readAnswer(std::string_view text) const {
    Answer given;
    std::string_view value = text;
    if (isDivision()) {
        const std::size_t blank = text.find(' ');
        if (blank == std::string_view::npos ||
            !readWhole(text.substr(blank + 1), INT_LOW, INT_HIGH, given.remainder)) {
            return std::nullopt;
        }
        value = text.substr(0, blank);
    }
    std::int64_t quotient = 0;
    // A quotient equal to the stop or skip value is no answer, in line with settleWhole(), which
    // accepts no problem that has one.
    if (!readWhole(value, INT_LOW, INT_HIGH, quotient) || isSpecial(quotient)) {
        return std::nullopt;
    }
    given.value = Number::whole(quotient);
    return given;
}

// Nothing is returned for a text the tutor would not have recorded as an answer, which keeps a
// damaged record apart from a wrong answer.
std::optional<bool> Problem::givenIsRight(std::string_view text) const {
    if (kind == NumberKind::Whole) {
        const std::optional<Answer> given = readAnswer(text);
        if (!given) return std::nullopt;
        return judge(*given);
    }
    // What the tutor records is the typed line as TypedAnswer keeps it, nothing else.
    const TypedAnswer typed = readTyped(text);
    // Comparing the kept text with the recorded one also refuses lines that can be read but are
    // written differently from what would have been recorded.
    if (typed.status != TypedAnswer::Status::Answer || typed.text != text) return std::nullopt;
    std::string note;
    // The note is dropped, but its rule still holds: a recorded 6/8 for 3/4 is wrong, as it was
    // when typed.
    return judge(typed, note);
}
