/*
 * Builds hint expressions as trees that own their parts, then packs finished steps into a hint. No
 * arithmetic is done: numbers stand as the caller gives them. Trees are passed by value and moved,
 * so temporaries nest without deep copies.
 */
#include "HintSteps.h"

#include <utility>

HintTerm HintTerm::of(const Number& value) {
    HintTerm term;
    term.number = value;
    return term;
}

HintTerm HintTerm::fractionOf(std::int64_t numerator, std::int64_t denominator) {
    HintTerm term = of({numerator, denominator, 0});
    term.fraction = true;
    return term;
}

HintTerm HintTerm::inBrackets(HintTerm inner) {
    HintTerm term;
    term.form = Form::Brackets;
    term.parts.push_back(std::move(inner));
    return term;
}

HintTerm HintTerm::over(HintTerm top, HintTerm bottom) {
    HintTerm term;
    term.form = Form::Bar;
    term.parts.reserve(2);
    term.parts.push_back(std::move(top));
    term.parts.push_back(std::move(bottom));
    return term;
}

HintTerm HintTerm::chainOf(HintTerm first) {
    HintTerm term;
    term.form = Form::Chain;
    term.parts.push_back(std::move(first));
    return term;
}

HintTerm& HintTerm::then(int operation, HintTerm part, HintSign sign) {
    // The old term moves into chainOf's parameter before the assignment, so it survives as
    // parts[0]; operations starts empty, one shorter than parts.
    if (form != Form::Chain) *this = chainOf(std::move(*this));
    parts.push_back(std::move(part));
    operations.push_back({operation, sign});
    return *this;
}

// Compares structure, so a chain of one part differs from that part alone.
bool HintTerm::operator==(const HintTerm& other) const {
    return form == other.form && number == other.number && fraction == other.fraction &&
           parts == other.parts && operations == other.operations;
}

HintStep HintStep::of(HintTerm expression, HintWords words) {
    HintStep step;
    step.expression = std::move(expression);
    step.words = std::move(words);
    return step;
}

Hint workedHint(std::vector<HintStep> steps, bool extra) {
    Hint hint;
    hint.layout = HintLayout::Worked;
    // Without extra, three steps shrink to one; an empty list stays empty.
    if (!extra && steps.size() > 1) steps.resize(1);
    for (std::size_t i = 1; i < steps.size(); ++i) steps[i].extra = true;
    hint.steps = std::move(steps);
    return hint;
}
