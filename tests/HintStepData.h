// Reads the steps of a hint as data, apart from the units that build and write them: a
// step's exact value by the oracle's arithmetic, whether its tree is well formed, whether
// it still leaves something to do, and a plain notation of it for tables of cases.
#ifndef UXA_TESTS_HINT_STEP_DATA_H
#define UXA_TESTS_HINT_STEP_DATA_H

#include <cstdint>
#include <string>
#include <vector>

#include "ExactOracle.h"
#include "HintSteps.h"
#include "Problem.h"

namespace hint_step_data {

inline bool additive(int operation) { return operation == ADDITION || operation == SUBTRACTION; }

// What is wrong with the tree of term, "" when nothing: the number of parts each form
// takes, a chain of one sort of operation, signs only where they belong, a sum inside a
// product only in brackets, a decimal over its power of ten.
inline std::string treeFaults(const HintTerm& term) {
    switch (term.form) {
        case HintTerm::Form::Number: {
            const Number& n = term.number;
            if (n.denominator < 1) return "a denominator below 1";
            if (n.places > 0) {
                std::int64_t scale = 1;
                for (int i = 0; i < n.places; ++i) scale *= 10;
                if (n.denominator != scale || term.fraction) return "a decimal not over 10^places";
            } else if (!term.fraction && n.denominator != 1) {
                return "a whole number over a denominator";
            }
            return "";
        }
        case HintTerm::Form::Brackets:
            if (term.parts.size() != 1 || !term.operations.empty())
                return "brackets not of one part";
            return treeFaults(term.parts[0]);
        case HintTerm::Form::Bar:
            if (term.parts.size() != 2 || !term.operations.empty()) return "a bar not of two parts";
            return treeFaults(term.parts[0]) + treeFaults(term.parts[1]);
        case HintTerm::Form::Chain:
            break;
    }
    if (term.parts.size() < 2 || term.operations.size() + 1 != term.parts.size()) {
        return "a chain of " + std::to_string(term.parts.size()) + " parts and " +
               std::to_string(term.operations.size()) + " operations";
    }
    const bool sum = additive(term.operations[0].operation);
    for (const HintOperation& op : term.operations) {
        if (op.operation < ADDITION || op.operation > DIVISION) return "no operation";
        if (additive(op.operation) != sum) return "a chain of sums and products at once";
        if (op.sign == HintSign::Beside && op.operation != MULTIPLICATION)
            return "beside, no product";
        if (op.sign == HintSign::Divided && op.operation != DIVISION)
            return "\xC3\xB7, no quotient";
    }
    for (const HintTerm& part : term.parts) {
        if (!sum && part.form == HintTerm::Form::Chain && additive(part.operations[0].operation)) {
            return "a sum inside a product without brackets";
        }
        const std::string fault = treeFaults(part);
        if (!fault.empty()) return fault;
    }
    return "";
}

// The exact value of term; unknown where the oracle's figures overflow or it divides by 0.
inline Exact valueOf(const HintTerm& term) {
    switch (term.form) {
        case HintTerm::Form::Number:
            return Exact::of(term.number.numerator, term.number.denominator);
        case HintTerm::Form::Brackets:
            return valueOf(term.parts[0]);
        case HintTerm::Form::Bar:
            return valueOf(term.parts[0]) / valueOf(term.parts[1]);
        case HintTerm::Form::Chain:
            break;
    }
    Exact value = valueOf(term.parts[0]);
    for (std::size_t i = 1; i < term.parts.size(); ++i) {
        const Exact part = valueOf(term.parts[i]);
        switch (term.operations[i - 1].operation) {
            case ADDITION:
                value = value + part;
                break;
            case SUBTRACTION:
                value = value - part;
                break;
            case MULTIPLICATION:
                value = value * part;
                break;
            default:
                value = value / part;
                break;
        }
    }
    return value;
}

// The answer of problem as a value: a whole-number division's quotient and its remainder
// over the product of the divisors.
inline Exact answerOf(const Problem& problem) {
    const Number& value = problem.answer.value;
    Exact answer = Exact::of(value.numerator, value.denominator);
    if (!problem.hasRemainder()) return answer;
    Exact divisor = Exact::of(1);
    for (std::size_t i = 1; i < problem.operands.size(); ++i) {
        divisor = divisor * Exact::of(problem.operands[i].numerator);
    }
    return answer + Exact::of(problem.answer.remainder) / divisor;
}

// Whether term is one number, or a fraction bar between two numbers.
inline bool aNumber(const HintTerm& term) {
    return term.form == HintTerm::Form::Number ||
           (term.form == HintTerm::Form::Bar && term.parts[0].form == HintTerm::Form::Number &&
            term.parts[1].form == HintTerm::Form::Number);
}

inline bool isValue(const HintTerm& term, std::int64_t n) {
    return aNumber(term) && valueOf(term) == Exact::of(n);
}

// Whether term still has an operation to do: more than one number. Where strict, the
// parts of a chain that do nothing (after the first: X 1, ÷ 1, + 0, - 0) are left out
// first, and a whole number plus a number below 1 (31 + 0.03, 1 + 1/4) is the answer too.
inline bool leavesWork(const HintTerm& term, bool strict) {
    if (term.form == HintTerm::Form::Brackets) return leavesWork(term.parts[0], strict);
    if (term.form != HintTerm::Form::Chain) return !aNumber(term);
    if (!strict) return true;
    std::vector<const HintTerm*> doing{&term.parts[0]};
    std::vector<int> operations;
    for (std::size_t i = 1; i < term.parts.size(); ++i) {
        const int op = term.operations[i - 1].operation;
        if (isValue(term.parts[i], additive(op) ? 0 : 1)) continue;
        doing.push_back(&term.parts[i]);
        operations.push_back(op);
    }
    if (doing.size() == 1) return leavesWork(*doing[0], strict);
    if (doing.size() == 2 && operations[0] == ADDITION && aNumber(*doing[0]) &&
        aNumber(*doing[1])) {
        const Exact whole = valueOf(*doing[0]);
        const Exact part = valueOf(*doing[1]);
        if (whole.whole() && part.known && part.num > 0 && part.num < part.den) return false;
    }
    return true;
}

// What is wrong with the hint of problem in a hint mode that shows some, "" when nothing:
// a step whose tree is ill formed or whose value is not the answer's, a last step with
// nothing left to do, carried rests past the end of a chain. Whole-number hints keep the
// lesson's own layouts, whose extra line of a division names the quotient and the
// remainder over the divisor (3 + 2/5) and of a difference may gather to 0 + 3: their last
// step is held to be more than one number, no more.
inline std::string stepFaults(const Problem& problem, const Hint& hint) {
    const Exact answer = answerOf(problem);
    for (std::size_t i = 0; i < hint.steps.size(); ++i) {
        const HintStep& step = hint.steps[i];
        const std::string at = "step " + std::to_string(i) + ": ";
        const std::string tree = treeFaults(step.expression);
        if (!tree.empty()) return at + tree;
        if (valueOf(step.expression) != answer) return at + "not worth the answer";
        if (step.carried >= step.expression.size() && step.carried > 0) {
            return at + "every part carried";
        }
    }
    if (!hint.steps.empty() &&
        !leavesWork(hint.steps.back().expression, !problem.kind->answersWithRemainder())) {
        return "the last step is the answer";
    }
    return "";
}

// A term in a notation of its own, so that a table shows the tree rather than the
// console's text: a whole number 47, a fraction 3/12, a decimal as units@places (0.20 is
// 20@2), a chain {a + b - c} (x a product, / a quotient by the record's sign, : by the
// division sign, * side by side), brackets (a), a bar <top | bottom>.
inline std::string notation(const HintTerm& term) {
    switch (term.form) {
        case HintTerm::Form::Number: {
            const Number& n = term.number;
            std::string text = std::to_string(n.numerator);
            if (n.places > 0) return text + "@" + std::to_string(n.places);
            if (term.fraction) text += "/" + std::to_string(n.denominator);
            return text;
        }
        case HintTerm::Form::Brackets:
            return "(" + notation(term.parts[0]) + ")";
        case HintTerm::Form::Bar:
            return "<" + notation(term.parts[0]) + " | " + notation(term.parts[1]) + ">";
        case HintTerm::Form::Chain:
            break;
    }
    std::string text = "{" + notation(term.parts[0]);
    for (std::size_t i = 1; i < term.parts.size(); ++i) {
        const HintOperation& op = term.operations[i - 1];
        const char* const signs = op.sign == HintSign::Beside      ? " * "
                                  : op.sign == HintSign::Divided   ? " : "
                                  : op.operation == ADDITION       ? " + "
                                  : op.operation == SUBTRACTION    ? " - "
                                  : op.operation == MULTIPLICATION ? " x "
                                                                   : " / ";
        text += signs + notation(term.parts[i]);
    }
    return text + "}";
}

inline const char* codeName(HintWords::Code code) {
    switch (code) {
        case HintWords::Code::None:
            return "none";
        case HintWords::Code::DivideTopByBottom:
            return "top-by-bottom";
        case HintWords::Code::DivideTopAndBottom:
            return "top-and-bottom";
        case HintWords::Code::Cancelled:
            return "cancelled";
        case HintWords::Code::MovedPoints:
            return "moved";
    }
    return "?";
}

// A step in that notation, then what else it holds: "extra", "place=100", "carried=2",
// "words=cancelled:2,5".
inline std::string notation(const HintStep& step) {
    std::string text = notation(step.expression);
    if (step.extra) text += " extra";
    if (step.place != 0) text += " place=" + std::to_string(step.place);
    if (step.carried != 0) text += " carried=" + std::to_string(step.carried);
    if (step.words.code != HintWords::Code::None || !step.words.numbers.empty()) {
        text += " words=" + std::string(codeName(step.words.code));
        for (std::size_t i = 0; i < step.words.numbers.size(); ++i) {
            text += (i == 0 ? ":" : ",") + std::to_string(step.words.numbers[i]);
        }
    }
    return text;
}

inline std::vector<std::string> notation(const Hint& hint) {
    std::vector<std::string> steps;
    for (const HintStep& step : hint.steps) steps.push_back(notation(step));
    return steps;
}

}  // namespace hint_step_data

#endif
