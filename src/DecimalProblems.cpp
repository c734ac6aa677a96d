#include "DecimalProblems.h"

Problem drawDecimalProblem(int, int, int operation, int) {
    Problem problem;
    problem.kind = NumberKind::Decimal;
    problem.operation = operation;
    return problem;
}

bool settleDecimal(Problem&) { return false; }

std::string decimalText(const Number&) { return ""; }

std::string decimalValueText(const Number&) { return ""; }

bool readDecimal(std::string_view, Number&) { return false; }

TypedAnswer readTypedDecimal(std::string_view) { return {}; }

std::vector<std::string> decimalHintLines(const Problem&, int) { return {}; }
