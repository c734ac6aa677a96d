#include "FractionProblems.h"

Problem drawFractionProblem(int, int operation, int) {
    Problem problem;
    problem.kind = NumberKind::Fraction;
    problem.operation = operation;
    return problem;
}

bool settleFraction(Problem&) { return false; }

std::string fractionText(const Number&) { return ""; }

bool readFraction(std::string_view, Number&) { return false; }

TypedAnswer readTypedFraction(std::string_view) { return {}; }

std::vector<std::string> fractionHintLines(const Problem&, int) { return {}; }
