#include "Problem.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

namespace {

constexpr std::array<std::string_view, 4> OUTCOME_NAMES = {"right", "wrong", "skip", "stop"};
constexpr std::int64_t INT_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t INT_HIGH = std::numeric_limits<std::int32_t>::max();

void appendNumber(std::string& text, std::int64_t value) {
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    static_cast<void>(error);  // 24 characters hold every 64-bit value
    text.append(digits, end);
}

// A whole number as the tutor writes one: no sign but a minus, no leading zero, no "-0".
bool readWhole(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& value) {
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits || text[digits] < '0' || text[digits] > '9') return false;
    if (text[digits] == '0' && text.size() > 1) return false;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    return error == std::errc() && end == last && value >= low && value <= high;
}

bool isSpecial(std::int64_t value) { return value == STOP_VALUE || value == SKIP_VALUE; }

}  // namespace

std::string_view operationName(int operation) {
    return operation >= ADDITION && operation <= DIVISION ? TYPE_NAMES[operation - 1] : "";
}

int operationNamed(std::string_view name) {
    // The names differ in their first letter: one comparison settles it.
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        const std::string_view candidate = TYPE_NAMES[operation - 1];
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

namespace {

// Checks problem's operation and operands as whole() does and computes its answer in place.
bool settleWhole(Problem& problem) {
    const std::vector<int>& operands = problem.operands;
    const auto count = static_cast<int>(operands.size());
    const int operation = problem.operation;
    if (operation < ADDITION || operation > DIVISION || count < MIN_TERMS || count > MAX_TERMS) {
        return false;
    }
    for (const int operand : operands) {
        if (operand < 1 || operand > MAX_WHOLE_OPERAND) return false;
    }
    // Operands are at most 32768 and each product is checked, so nothing passes 64 bits.
    std::int64_t value = operands[0];
    std::int64_t divisor = 1;
    for (int i = 1; i < count; ++i) {
        const std::int64_t operand = operands[static_cast<std::size_t>(i)];
        if (operation == ADDITION) value += operand;
        if (operation == SUBTRACTION) value -= operand;
        if (operation == MULTIPLICATION && (value *= operand) > INT_HIGH) return false;
        if (operation == DIVISION && (divisor *= operand) > INT_HIGH) return false;
    }
    problem.kind = NumberKind::Whole;
    problem.answer = operation == DIVISION ? Answer{value / divisor, value % divisor}
                                           : Answer{value, 0};
    return !isSpecial(problem.answer.value);
}

}  // namespace

std::optional<Problem> Problem::whole(int operation, std::vector<int> operands) {
    Problem problem;
    problem.operation = operation;
    problem.operands = std::move(operands);
    if (!settleWhole(problem)) return std::nullopt;
    return problem;
}

Problem Problem::posed(int operation, const int* numbers, int terms) {
    Problem problem;
    problem.operation = operation;
    problem.operands.assign(numbers, numbers + terms);
    problem.answer.value = numbers[terms];
    if (operation == DIVISION) problem.answer.remainder = numbers[terms + 1];
    return problem;
}

std::string Problem::text() const { return recordText(); }

std::string Problem::recordText() const {
    std::string text;
    const std::string_view sign = operationName(operation).empty()
                                      ? std::string_view(" ? ")
                                      : OPERATOR_TEXTS[static_cast<std::size_t>(operation - 1)];
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (i > 0) text += sign;
        appendNumber(text, operands[i]);
    }
    return text;
}

std::string Problem::answerText() const { return answerText(answer); }

std::string Problem::answerText(const Answer& given) const {
    std::string text;
    appendNumber(text, given.value);
    if (isDivision()) {
        text += ' ';
        appendNumber(text, given.remainder);
    }
    return text;
}

bool Problem::judge(const Answer& given) const {
    return given.value == answer.value && (!isDivision() || given.remainder == answer.remainder);
}

bool Problem::readRecord(std::string_view text, int operation, Problem& problem) {
    if (operationName(operation).empty()) return false;
    const std::string_view sign = OPERATOR_TEXTS[static_cast<std::size_t>(operation - 1)];
    problem.operands.clear();
    const char* at = text.data();
    const char* const end = at + text.size();
    for (;;) {
        // Operands are at least 1, so a leading zero is never written.
        int operand = 0;
        if (at == end || *at < '1' || *at > '9' || problem.operands.size() == MAX_TERMS) {
            return false;
        }
        const auto [last, error] = std::from_chars(at, end, operand);
        if (error != std::errc() || operand > MAX_WHOLE_OPERAND) return false;
        problem.operands.push_back(operand);
        if (last == end) break;
        if (static_cast<std::size_t>(end - last) < sign.size() ||
            std::string_view(last, sign.size()) != sign) {
            return false;
        }
        at = last + sign.size();
    }
    problem.operation = operation;
    return settleWhole(problem);
}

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
    if (!readWhole(value, INT_LOW, INT_HIGH, given.value) || isSpecial(given.value)) {
        return std::nullopt;
    }
    return given;
}
