// Reads the expressions of fraction and decimal hint lines apart from the units that
// write them: their exact value, and whether one is the answer by itself (a lone number,
// a number padded with X 1 or + 0, or a whole number plus a part below 1).
#ifndef UXA_TESTS_HINT_EXPRESSION_H
#define UXA_TESTS_HINT_EXPRESSION_H

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ExactOracle.h"
#include "HintText.h"
#include "Problem.h"

namespace hint_expression {

// One expression as a tree: a number, or an operation on two.
struct Node {
    char op = 0;  // 0 for a number; '+', '-', 'X', ':' (÷) or '/' (a fraction bar)
    Exact value;
    bool whole = false;  // a number written without a point or a bar
    std::unique_ptr<Node> left, right;
};

class Parser {
  public:
    explicit Parser(std::string_view text) : rest_(text) {}

    // The tree of the whole text; nothing unless all of it is one expression.
    std::unique_ptr<Node> parse() {
        std::unique_ptr<Node> node = sum();
        if (!ok_ || !rest_.empty()) return nullptr;
        return node;
    }

  private:
    static std::unique_ptr<Node> join(char op, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
        auto node = std::make_unique<Node>();
        node->op = op;
        const Exact x = a->value;
        const Exact y = b->value;
        // The values are the shared oracle's: an overflow leaves them unknown, never wrong.
        switch (op) {
            case '+':
                node->value = x + y;
                break;
            case '-':
                node->value = x - y;
                break;
            case 'X':
                node->value = x * y;
                break;
            default:
                node->value = x / y;
                break;
        }
        node->left = std::move(a);
        node->right = std::move(b);
        return node;
    }
    bool take(std::string_view token) {
        if (rest_.substr(0, token.size()) != token) return false;
        rest_.remove_prefix(token.size());
        return true;
    }
    bool digitAt(std::size_t at) const {
        return rest_.size() > at && rest_[at] >= '0' && rest_[at] <= '9';
    }
    std::unique_ptr<Node> number() {
        auto node = std::make_unique<Node>();
        std::int64_t units = 0;
        std::int64_t scale = 1;
        bool point = false;
        std::size_t digits = 0;
        while (!rest_.empty() && (digitAt(0) || rest_[0] == '.')) {
            if (rest_[0] == '.') {
                if (point) ok_ = false;
                point = true;
            } else {
                if (__builtin_mul_overflow(units, 10, &units) ||
                    __builtin_add_overflow(units, rest_[0] - '0', &units) ||
                    (point && __builtin_mul_overflow(scale, 10, &scale))) {
                    ok_ = false;
                }
                ++digits;
            }
            rest_.remove_prefix(1);
        }
        if (digits == 0) ok_ = false;
        node->value = Exact::of(units, scale);
        node->whole = !point;
        return node;
    }
    std::unique_ptr<Node> primary() {
        if (!take("(")) return number();
        std::unique_ptr<Node> inner = sum();
        if (!take(")")) ok_ = false;
        return inner;
    }
    // A fraction bar binds before anything; "1 3/4" is a mixed number.
    std::unique_ptr<Node> fraction() {
        const bool negative = digitAt(1) && take("-");
        std::unique_ptr<Node> node = primary();
        if (!ok_) return node;
        if (take("/")) {
            node = join('/', std::move(node), primary());
        } else if (rest_.substr(0, 1) == " " && digitAt(1)) {
            take(" ");
            std::unique_ptr<Node> top = number();
            if (!take("/")) ok_ = false;
            std::unique_ptr<Node> part = join('/', std::move(top), number());
            const Exact value = node->value + part->value;
            node = std::make_unique<Node>();
            node->value = value;  // a mixed number is one number
        }
        if (negative) node->value = -node->value;
        return node;
    }
    std::unique_ptr<Node> product() {
        std::unique_ptr<Node> node = fraction();
        while (ok_) {
            if (take(" X ")) {
                node = join('X', std::move(node), fraction());
            } else if (take(" \xC3\xB7 ")) {
                node = join(':', std::move(node), fraction());
            } else {
                break;
            }
        }
        return node;
    }
    std::unique_ptr<Node> sum() {
        std::unique_ptr<Node> node = product();
        while (ok_) {
            if (take(" + ")) {
                node = join('+', std::move(node), product());
            } else if (take(" - ")) {
                node = join('-', std::move(node), product());
            } else {
                break;
            }
        }
        return node;
    }

    std::string_view rest_;
    bool ok_ = true;
};

inline bool isNumber(const Node& node, std::int64_t n) {
    return node.op == 0 && node.value == Exact::of(n);
}

// The tree with what does nothing left out (X 1, + 0, - 0), and a bar between two
// numbers made one number.
inline std::unique_ptr<Node> unpadded(std::unique_ptr<Node> node) {
    if (node->op == 0) return node;
    node->left = unpadded(std::move(node->left));
    node->right = unpadded(std::move(node->right));
    if (node->op == 'X' && isNumber(*node->right, 1)) return std::move(node->left);
    if (node->op == 'X' && isNumber(*node->left, 1)) return std::move(node->right);
    if ((node->op == '+' || node->op == '-') && isNumber(*node->right, 0)) {
        return std::move(node->left);
    }
    if (node->op == '+' && isNumber(*node->left, 0)) return std::move(node->right);
    if (node->op == '/' && node->left->op == 0 && node->right->op == 0) node->op = 0;
    return node;
}

// Whether the expression is the answer by itself: one number once padding is left out,
// or a whole number plus a number below 1 (31 + 0.03, 1 + 1/4). Nothing readable counts
// as the answer too, so that a test fails on it.
inline bool isAnswerItself(std::string_view text) {
    std::unique_ptr<Node> node = Parser(text).parse();
    if (!node) return true;
    node = unpadded(std::move(node));
    if (node->op == 0) return true;
    const Node& a = *node->left;
    const Node& b = *node->right;
    return node->op == '+' && a.op == 0 && a.value.whole() && b.op == 0 && b.value.known &&
           b.value.num > 0 && b.value.num < b.value.den;
}

// The expressions of a hint line after its label, the words after "; " left out; the
// first of a "hint: " line is the problem.
inline std::vector<std::string_view> expressionsOf(std::string_view line) {
    for (const std::string_view label :
         {std::string_view("hint: "), std::string_view("Extra hint: = ")}) {
        if (line.substr(0, label.size()) == label) {
            line.remove_prefix(label.size());
            std::vector<std::string_view> parts;
            line = line.substr(0, line.find("; "));
            for (;;) {
                const std::size_t at = line.find(" = ");
                parts.push_back(line.substr(0, at));
                if (at == std::string_view::npos) return parts;
                line.remove_prefix(at + 3);
            }
        }
    }
    return {};
}

// Whether an expression multiplies or divides by 1 ("93 + 0.4 \xC3\xB7 1", "(5 X 1)/9").
inline bool timesOrOverOne(std::string_view expression) {
    for (const std::string_view sign :
         {std::string_view(" X 1"), std::string_view(" \xC3\xB7 1")}) {
        for (std::size_t at = expression.find(sign); at != std::string_view::npos;
             at = expression.find(sign, at + 1)) {
            const std::size_t next = at + sign.size();
            if (next == expression.size() || expression[next] == ' ' || expression[next] == ')') {
                return true;
            }
        }
    }
    return false;
}

// What is wrong with the hint lines of problem in modes 1 and 2 (line1, line2), "" when
// nothing: each line labelled, every expression worth the answer, no expression the one
// before it, none after the problem by 1, the last of each line still with an operation to do and
// not the answer by itself, mode 1 the first line of mode 2.
inline std::string hintFaults(const Problem& problem, const std::vector<std::string>& mode1,
                              const std::vector<std::string>& mode2) {
    if (mode1.size() != 1 || mode2.empty() || mode2.size() > 2 || mode2[0] != mode1[0]) {
        return "not one line in mode 1 that opens mode 2";
    }
    const Exact answer = exactValue(problem.text());
    for (std::size_t i = 0; i < mode2.size(); ++i) {
        const std::string& line = mode2[i];
        if (line.rfind(i == 0 ? "hint: " : "Extra hint: = ", 0) != 0) return "label of " + line;
        const std::vector<std::string_view> parts = expressionsOf(line);
        if (i == 0 && (parts.size() < 2 || parts[0] != problem.text())) {
            return "not on the problem: " + line;
        }
        for (std::size_t k = 0; k < parts.size(); ++k) {
            std::unique_ptr<Node> node = Parser(parts[k]).parse();
            if (!node || !(node->value == answer)) {
                return "\"" + std::string(parts[k]) + "\" not worth the answer in " + line;
            }
            if (k > 0 && parts[k] == parts[k - 1]) return "a step that repeats in " + line;
            if ((i > 0 || k > 0) && timesOrOverOne(parts[k])) return "a step by 1 in " + line;
        }
        if (isAnswerItself(parts.back())) return "gives the answer: " + line;
        if (line.find("times") != std::string::npos || line.find("in all") != std::string::npos) {
            return "words a child does not use: " + line;
        }
    }
    return "";
}

// Expects problem's hint lines to be none in mode 0, standard in mode 1, standard then
// extra (unless "") in mode 2, and to teach without giving the answer away.
inline void expectHints(const Problem& problem, const char* standard, const char* extra) {
    std::vector<std::string> lines = {standard};
    if (*extra != '\0') lines.push_back(extra);
    const std::string shown = problem.text();
    EXPECT_EQ(hintLines(problem, 0), std::vector<std::string>{}) << shown;
    EXPECT_EQ(hintLines(problem, 1), std::vector<std::string>{standard}) << shown;
    EXPECT_EQ(hintLines(problem, 2), lines) << shown;
    EXPECT_EQ(hintFaults(problem, {standard}, lines), "") << shown;
}

}  // namespace hint_expression

#endif
