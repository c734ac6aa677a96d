/*
 * Holds what the kinds of number share: writing numbers, reading typed lines, judging answers, and
 * turning a problem into text and back. A typed line goes through readTyped, which sorts out stop
 * and skip before the problem's kind reads it, and then to judge. A problem's text is its
 * operands, written by its kind, joined by a sign; readRecord splits the record form at that same
 * sign and ends with settle. The Problem methods that write or read text need kind to be set.
 */
#include "Problem.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <utility>

namespace {

// In the order of AnswerOutcome's values: outcomeName uses the value as an index and outcomeNamed
// casts the index back, so both must change together.
constexpr std::array<std::string_view, 4> OUTCOME_NAMES = {"right", "wrong", "skip", "stop"};

// The teaching parameter's special value as the student types it.
bool isValueText(std::string_view word, int value) {
    std::int64_t typed = 0;
    return readWholeText(word, value, value, typed);
}

}  // namespace

// The result is a view into text and lives no longer than it does. A text of blanks alone gives an
// empty view.
std::string_view trimmedLine(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

void appendWhole(std::string& text, std::int64_t value) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    static_cast<void>(error);  // 24 characters hold every 64-bit value
    text.append(digits, end);
}

// A piece that does not fit is cut at CAPACITY without notice. size_ never passes CAPACITY, which
// keeps the subtraction from wrapping.
void ShortText::put(std::string_view piece) {
    const std::size_t taken = std::min(piece.size(), CAPACITY - size_);
    piece.copy(text_ + size_, taken);
    size_ += taken;
}

// Unlike put, this writes the whole number or nothing: when the digits do not fit, size_ stays as
// it was.
void ShortText::putWhole(std::int64_t value) {
    const auto [end, error] = std::to_chars(text_ + size_, text_ + CAPACITY, value);
    if (error == std::errc()) size_ = static_cast<std::size_t>(end - text_);
}

// The unsigned form, needed by putUnits: the magnitude of the lowest 64-bit value is one more than
// a signed 64-bit number can hold.
void ShortText::putCount(std::uint64_t value) {
    const auto [end, error] = std::to_chars(text_ + size_, text_ + CAPACITY, value);
    if (error == std::errc()) size_ = static_cast<std::size_t>(end - text_);
}

void ShortText::putUnits(std::int64_t units, int places) {
    // The magnitude is taken in unsigned arithmetic because negating the lowest 64-bit value would
    // overflow.
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::uint64_t scale = 1;
    // places may be at most 18: from 19 on, scale plus the fraction below can pass 64 bits.
    for (int place = 0; place < places; ++place) scale *= 10;
    // The sign is written apart because the whole part may be 0: -5 units at 2 places has whole
    // part 0 and fraction 105 without its 1, giving "-0.05".
    if (units < 0) put('-');
    putCount(magnitude / scale);
    if (places == 0) return;
    // The digits of scale + fraction are the fraction's with its zeros, after a 1 that
    // becomes the point.
    ShortText fraction;
    fraction.putCount(scale + magnitude % scale);
    put('.');
    put(fraction.view().substr(1));
}

void appendUnits(std::string& text, std::int64_t units, int places) {
    ShortText written;
    written.putUnits(units, places);
    text += written.view();
}

bool isStopOrSkip(std::int64_t value) { return value == STOP_PROGRAM || value == SKIP_QUESTION; }

bool isStopText(std::string_view word) { return isValueText(word, STOP_PROGRAM); }

bool isSkipText(std::string_view word) { return isValueText(word, SKIP_QUESTION); }

int wrapToInt(std::int64_t value) {
    // Built from the unsigned bits by hand: converting an out-of-range value to int is
    // implementation-defined before C++20.
    const auto bits = static_cast<std::uint32_t>(value);
    if (bits <= static_cast<std::uint32_t>(INT32_MAX)) return static_cast<int>(bits);
    // For 2147483648, ~bits is 2147483647 and the result is -2147483648; for 4294967295, ~bits is
    // 0 and the result is -1.
    return -static_cast<int>(~bits) - 1;
}

// The largest r whose k-th power is at most limit, found by halving between a low that fits and a
// high that does not. limit and k must be at least 1, as the bit count of 0 is undefined. high
// starts at most one past 2^31, so the result never exceeds 2^31.
std::int64_t largestRoot(std::int64_t limit, int k) {
    const auto fits = [&](std::int64_t r) {
        std::int64_t power = 1;
        for (int i = 0; i < k; ++i) {
            // The overflow test comes first: a product past 64 bits is surely above limit, and
            // comparing its wrapped value could say otherwise.
            if (__builtin_mul_overflow(power, r, &power) || power > limit) return false;
        }
        return true;
    };
    std::int64_t low = 1;                                                          // fits
    std::int64_t high = std::min<std::int64_t>(limit, std::int64_t{1} << 31) + 1;  // does not
    if (k == 1) return high - 1;
    // Nor does 2^ceil(bits / k), as its k-th power is 2^bits or more: a record's reader
    // asks for roots on every line, and this keeps the search to a few steps.
    const int bits = 64 - __builtin_clzll(static_cast<unsigned long long>(limit));
    // Limit 1000 with k = 3 has 10 bits, so rootBits is 4 and high is 16. The search then tries 8,
    // 12, 10 and 11 and returns 10.
    const int rootBits = (bits + k - 1) / k;
    if (rootBits < 32) high = std::min(high, std::int64_t{1} << rootBits);
    while (high - low > 1) {
        const std::int64_t middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return low;
}

// The empty view for a number outside the four operations, the mixed type included, is what signOf
// and readRecord test before they index the sign table.
std::string_view operationName(int operation) {
    if (operation < ADDITION || operation > DIVISION) return {};
    return TYPE_NAMES[static_cast<std::size_t>(operation - 1)];
}

int operationNamed(std::string_view name) {
    // The names differ in their first letter: one comparison settles it.
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        const std::string_view candidate = TYPE_NAMES[operation - 1];
        // A name that shares a first letter with an operation but differs later gives 0 at once.
        // Two operations with the same first letter would break this, as the second could not be
        // found.
        if (!name.empty() && name[0] == candidate[0]) return name == candidate ? operation : 0;
    }
    return 0;
}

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
    // Over one denominator the numerators decide: the common case, without a division.
    if (a.denominator == b.denominator && a.denominator != 0) return a.numerator == b.numerator;
    // In lowest terms, with the sign on the numerator, equal values are written alike;
    // reducing first keeps every product out of the comparison.
    const auto reduced = [](const Number& n) {
        // 3/-6 has divisor 3 and sign -1 and becomes -1/2. 0/0 has divisor 0, which cannot be
        // divided by, and is taken as 0/1.
        const std::int64_t divisor = std::gcd(n.numerator, n.denominator);
        const std::int64_t sign = n.denominator < 0 ? -1 : 1;
        return divisor == 0 ? std::pair<std::int64_t, std::int64_t>{0, 1}
                            : std::pair<std::int64_t, std::int64_t>{
                                  sign * (n.numerator / divisor), sign * (n.denominator / divisor)};
    };
    return reduced(a) == reduced(b);
}

std::string_view ProblemKind::shownSign(int operation) const {
    // Only division looks different on the screen. The operation must be 1 to 4, since the index
    // is not checked.
    return operation == DIVISION ? DIVISION_SIGN : OPERATOR_TEXTS[operation - 1];
}

// The pieces are views into text, which must outlive them. Separators in a row, at the start or at
// the end give no empty pieces.
std::vector<std::string_view> splitNonEmpty(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find_first_of(separators, start), text.size());
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string ProblemKind::answerText(const Problem& problem, const Answer& given) const {
    ShortText text;
    writeAnswer(text, problem, given);
    return std::string(text.view());
}

// Compares in the fixed buffer without building a string. The match is by character, so an equal
// value written another way is not the answer's text.
bool ProblemKind::isAnswerText(const Problem& problem, std::string_view text) const {
    ShortText written;
    writeAnswer(written, problem, problem.answer);
    return written.view() == text;
}

std::string ProblemKind::shownAnswer(const Problem& problem) const {
    return answerText(problem, problem.answer);
}

std::optional<Problem> ProblemKind::factProblem(const Fact& /*fact*/) const { return std::nullopt; }

std::optional<bool> ProblemKind::givenIsRight(const Problem& problem, std::string_view text) const {
    const TypedAnswer typed = problem.readTyped(text);
    // No verdict, as opposed to wrong, for a stop, a skip, or a text that differs from what the
    // reader took as the answer, such as one with blanks around it.
    if (typed.status != TypedAnswer::Status::Answer || typed.text != text) return std::nullopt;
    FormNote note;
    return problem.judge(typed, note);
}

// Takes the numerators alone, narrowed to int, so it suits operands that are whole numbers within
// int.
std::vector<int> Problem::wholeOperands() const {
    std::vector<int> numbers(operands.size());
    std::transform(operands.begin(), operands.end(), numbers.begin(),
                   [](const Number& operand) { return static_cast<int>(operand.numerator); });
    return numbers;
}

namespace {

// The sign between a problem's operands, on the screen or in the record.
std::string_view signOf(const Problem& problem, bool screen) {
    if (operationName(problem.operation).empty()) return " ? ";
    if (screen) return problem.kind->shownSign(problem.operation);
    return OPERATOR_TEXTS[static_cast<std::size_t>(problem.operation - 1)];
}

void appendJoined(std::string& text, const Problem& problem, bool screen) {
    const std::string_view sign = signOf(problem, screen);
    for (std::size_t i = 0; i < problem.operands.size(); ++i) {
        if (i > 0) text += sign;
        problem.kind->appendOperand(text, problem.operands[i]);
    }
}

std::string joined(const Problem& problem, bool screen) {
    std::string text;
    text.reserve(16 * problem.operands.size());  // most problems without growing
    appendJoined(text, problem, screen);
    return text;
}

}  // namespace

std::string Problem::text() const { return joined(*this, true); }

void Problem::appendText(std::string& text) const { appendJoined(text, *this, true); }

std::vector<std::string> Problem::textPieces() const {
    const std::string_view sign = signOf(*this, true);
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        // Each piece after the first opens with its sign, so the pieces put together equal text()
        // and a line broken between them starts with a sign.
        std::string piece(i > 0 ? sign : std::string_view());
        kind->appendOperand(piece, operands[i]);
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::string Problem::recordText() const { return joined(*this, false); }

bool Problem::judge(const Answer& given) const {
    return sameValue(given.value, answer.value) &&
           (!hasRemainder() || given.remainder == answer.remainder);
}

bool Problem::judge(const TypedAnswer& typed, FormNote& note) const {
    note = {};
    if (typed.status != TypedAnswer::Status::Answer || typed.tooLarge) return false;
    if (!sameValue(typed.value, answer.value)) return false;
    if (hasRemainder() && typed.remainder != answer.remainder) return false;
    // Reached only when value and remainder are right, so a wrong answer never carries a form
    // fault. A right value in a faulty form returns false with the note set, which lets the caller
    // tell the two apart.
    note = typed.formFault;
    return note.fault == FormFault::None;
}

bool Problem::judge(const TypedAnswer& typed, std::string& note) const {
    FormNote fault;
    const bool right = judge(typed, fault);
    note = kind->formFaultText(fault);
    return right;
}

TypedAnswer Problem::readTyped(std::string_view line) const {
    const std::string_view word = trimmedLine(line);
    TypedAnswer typed;
    // Stop and skip are tested before the kind reads the word, or their numbers would be taken as
    // answers.
    if (isStopText(word)) {
        typed.status = TypedAnswer::Status::Stop;
    } else if (isSkipText(word)) {
        typed.status = TypedAnswer::Status::Skip;
    } else {
        typed = kind->readTyped(*this, word);
    }
    return typed;
}

namespace {

// Where sign first occurs in text, or text's size. By hand: a record's reader looks for
// a sign after every operand, and the operands are short.
std::size_t findSign(std::string_view text, std::string_view sign) {
    if (text.size() < sign.size()) return text.size();
    for (std::size_t at = 0; at + sign.size() <= text.size(); ++at) {
        std::size_t matched = 0;
        while (matched < sign.size() && text[at + matched] == sign[matched]) ++matched;
        if (matched == sign.size()) return at;
    }
    return text.size();
}

}  // namespace

bool Problem::readRecord(const ProblemKind& kind, std::string_view text, int operation,
                         Problem& problem) {
    // Must come before the sign is looked up: an operation outside 1 to 4 would index past the
    // table.
    if (operationName(operation).empty()) return false;
    const std::string_view sign = OPERATOR_TEXTS[static_cast<std::size_t>(operation - 1)];
    problem.kind = &kind;
    problem.operation = operation;
    // Clearing keeps the vector's room, so reading many lines into one problem seldom allocates.
    problem.operands.clear();
    for (;;) {
        // Tested before the next operand is read, so a text with more than MAX_TERMS operands is
        // refused.
        if (problem.operands.size() == MAX_TERMS) return false;
        const std::size_t end = findSign(text, sign);
        Number operand;
        if (!kind.readOperand(text.substr(0, end), operand)) return false;
        problem.operands.push_back(operand);
        // findSign gives the text's size when no sign is left, so this was the last operand. "9 -
        // 4 - 2" read as subtraction gives 9, 4 and then 2, where the loop ends.
        if (end == text.size()) break;
        text.remove_prefix(end + sign.size());
    }
    // Operands that each read well can still be refused here, so the result must be checked before
    // the problem is used.
    return problem.settle();
}
