/*
 * Turns the steps of a hint into the lines a question prints. hintLines picks the steps for each
 * line by the hint's layout, the line builders add labels and signs, and all of them come down to
 * appendExpression, which walks a term recursively and appends to one growing string. hintText
 * then adds the line ends. Nothing is kept between calls, but the step pointers passed around
 * inside point into the hint, which must outlive them.
 */
#include "HintText.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::string_view EXTRA_HINT_LABEL = "Extra hint: ";
// Between the expressions of one line, and before the words of its last step.
constexpr std::string_view EQUALS = " = ";
constexpr std::string_view BEFORE_WORDS = "; ";
// Between a place's split and its gathered step, on one line.
constexpr std::string_view BEFORE_GATHERED = " ; ";

// Declared ahead because appendParts and appendExpression call each other: a chain's part can
// itself be a chain, brackets or a bar.
void appendExpression(std::string& text, const HintTerm& term);

// Operations count from 1 and the table from 0, hence the - 1. Beside writes nothing, which gives
// "(150 - 3)(20 + 3)".
void appendSign(std::string& text, const HintOperation& operation) {
    switch (operation.sign) {
        case HintSign::Spaced:
            text += OPERATOR_TEXTS[static_cast<std::size_t>(operation.operation - 1)];
            break;
        case HintSign::Divided:
            text += DIVISION_SIGN;
            break;
        case HintSign::Beside:
            break;
    }
}

// Returns a reference into chain, or chain itself whatever i is, so callers must keep i below the
// term's size or a lone term would be written twice.
const HintTerm& partOf(const HintTerm& chain, std::size_t i) {
    return chain.form == HintTerm::Form::Chain ? chain.parts[i] : chain;
}

void appendParts(std::string& text, const HintTerm& chain, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
        // operations[i - 1] stands before part i, so a chain needs one operation fewer than it has
        // parts. The test is against 0 and not first, so a range from the middle opens with its
        // sign.
        if (i > 0) appendSign(text, chain.operations[i - 1]);
        appendExpression(text, partOf(chain, i));
    }
}

void appendNumber(std::string& text, const HintTerm& term) {
    const Number& value = term.number;
    // With places the numerator counts the smallest units and the denominator is not looked at:
    // 29064 with 2 places is written "290.64".
    if (value.places > 0) {
        appendUnits(text, value.numerator, value.places);
        return;
    }
    appendWhole(text, value.numerator);
    // The fraction flag keeps the bar over a denominator of 1, as in "5/1"; without the flag, 5
    // over 1 is written "5".
    if (term.fraction || value.denominator != 1) {
        text += '/';
        appendWhole(text, value.denominator);
    }
}

void appendExpression(std::string& text, const HintTerm& term) {
    switch (term.form) {
        case HintTerm::Form::Number:
            appendNumber(text, term);
            break;
        case HintTerm::Form::Chain:
            appendParts(text, term, 0, term.parts.size());
            break;
        case HintTerm::Form::Brackets:
            text += '(';
            appendExpression(text, term.parts[0]);
            text += ')';
            break;
        case HintTerm::Form::Bar:
            for (std::size_t side = 0; side < 2; ++side) {
                if (side == 1) text += '/';
                const HintTerm& part = term.parts[side];
                // Without brackets "(3 + 2)/12" would read as 3 + 2/12. A term of the Brackets
                // form brings its own, so it gets no second pair.
                const bool bracketed = part.form == HintTerm::Form::Chain;
                if (bracketed) text += '(';
                appendExpression(text, part);
                if (bracketed) text += ')';
            }
            break;
    }
}

// The steps that the standard hint shows (extra false) or that only extra hints show.
std::vector<const HintStep*> stepsOf(const Hint& hint, bool extra) {
    std::vector<const HintStep*> steps;
    for (const HintStep& step : hint.steps) {
        if (step.extra == extra) steps.push_back(&step);
    }
    return steps;
}

// lead, then the expressions of steps joined by " = ", then the words of the last step.
std::string joinedLine(std::string line, const std::vector<const HintStep*>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) line += EQUALS;
        appendExpression(line, steps[i]->expression);
    }
    // back() needs at least one step, which the callers check before they call. Words on earlier
    // steps of the line are not written.
    const std::string words = wordsText(steps.back()->words);
    if (!words.empty()) {
        line += BEFORE_WORDS;
        line += words;
    }
    return line;
}

// The standard line after lead and the extra line after extraLead, of those that have steps.
std::vector<std::string> twoLines(const Hint& hint, std::string lead, std::string extraLead) {
    std::vector<std::string> lines;
    lines.reserve(2);
    const std::vector<const HintStep*> standard = stepsOf(hint, false);
    if (!standard.empty()) lines.push_back(joinedLine(std::move(lead), standard));
    const std::vector<const HintStep*> extra = stepsOf(hint, true);
    if (!extra.empty()) lines.push_back(joinedLine(std::move(extraLead), extra));
    return lines;
}

std::string ownPartsText(const HintStep& step) {
    const std::size_t size = step.expression.size();
    // Carried parts stand at the end of the chain: with 4 parts and 2 carried, parts 0 and 1 are
    // written. The min keeps the unsigned subtraction from wrapping when carried exceeds the size;
    // the text is then empty.
    return partsText(step.expression, 0, size - std::min(step.carried, size));
}

}  // namespace

std::string expressionText(const HintTerm& expression) {
    std::string text;
    text.reserve(64);
    appendExpression(text, expression);
    return text;
}

std::string partsText(const HintTerm& chain, std::size_t first, std::size_t last) {
    std::string text;
    // A last past the end is cut to the chain's size, and a first at or past last gives an empty
    // text.
    appendParts(text, chain, first, std::min(last, chain.size()));
    return text;
}

std::string wordsText(const HintWords& words) {
    std::string text;
    const auto number = [&words](std::size_t i) {
        // A number the words lack reads as 0 instead of reading past the end.
        return i < words.numbers.size() ? words.numbers[i] : 0;
    };
    switch (words.code) {
        case HintWords::Code::None:
            break;
        case HintWords::Code::DivideTopByBottom:
            text = "then divide the top by the bottom";
            break;
        case HintWords::Code::DivideTopAndBottom:
            text = "then divide the top and the bottom by ";
            appendWhole(text, number(0));
            break;
        case HintWords::Code::Cancelled:
            // "2", "2 and 3", "2, 3 and 5".
            text = "after cancelling ";
            for (std::size_t i = 0; i < words.numbers.size(); ++i) {
                if (i > 0) text += i + 1 == words.numbers.size() ? " and " : ", ";
                appendWhole(text, words.numbers[i]);
            }
            break;
        case HintWords::Code::MovedPoints:
            text = "move both points ";
            appendWhole(text, number(0));
            text += number(0) == 1 ? " place to the right" : " places to the right";
            break;
    }
    return text;
}

std::string roundingLineText(const HintStep& split, const HintStep* gathered) {
    std::string line(HINT_LABEL);
    line += ownPartsText(split);
    if (gathered != nullptr) {
        line += BEFORE_GATHERED;
        line += EXTRA_HINT_LABEL;
        appendExpression(line, gathered->expression);
    }
    return line;
}

std::string expansionLineText(std::string_view label, const HintStep& step) {
    const std::size_t size = step.expression.size();
    const std::size_t own = size - std::min(step.carried, size);
    std::string line(label);
    line += EQUALS;
    // With 5 parts and 2 carried, own is 3: parts 0 to 2 come first, then the blank, then parts 3
    // and 4. The second call starts past 0, so it writes the sign before part 3 itself.
    appendParts(line, step.expression, 0, own);
    line += ' ';
    appendParts(line, step.expression, own, size);
    return line;
}

std::vector<std::string> hintLines(const Hint& hint, std::string_view shown) {
    if (hint.steps.empty()) return {};
    switch (hint.layout) {
        case HintLayout::Worked: {
            std::string lead(HINT_LABEL);
            lead += shown;
            lead += EQUALS;
            // The label already ends in a blank, so "= " is used here; EQUALS would put two blanks
            // before the sign.
            return twoLines(hint, std::move(lead), std::string(EXTRA_HINT_LABEL) + "= ");
        }
        case HintLayout::Split:
            return twoLines(hint, std::string(HINT_LABEL), std::string(EXTRA_HINT_LABEL) + "= ");
        case HintLayout::Rounded: {
            std::vector<std::string> lines;
            for (std::size_t i = 0; i < hint.steps.size();) {
                const HintStep& split = hint.steps[i];
                // A step is paired with its direct neighbour when both have the same place. Steps
                // of places 2, 2, 1 give two lines: the first two steps together, then the third
                // alone. Steps of one place must therefore be adjacent, split first; the extra
                // flag plays no part here.
                const bool gathered =
                    i + 1 < hint.steps.size() && hint.steps[i + 1].place == split.place;
                lines.push_back(roundingLineText(split, gathered ? &hint.steps[i + 1] : nullptr));
                i += gathered ? 2 : 1;
            }
            return lines;
        }
        case HintLayout::Expanded: {
            std::vector<std::string> lines;
            const std::vector<const HintStep*> standard = stepsOf(hint, false);
            if (!standard.empty()) lines.push_back(joinedLine(std::string(HINT_LABEL), standard));
            const std::vector<const HintStep*> extra = stepsOf(hint, true);
            std::transform(
                extra.begin(), extra.end(), std::back_inserter(lines),
                [](const HintStep* step) { return expansionLineText(EXTRA_HINT_LABEL, *step); });
            return lines;
        }
    }
    // Each case above returns, so this is reached only by a layout that none of them names.
    return {};
}

std::vector<std::string> hintLines(const Problem& problem, int hints) {
    // problem.kind must be set. The string from text() lives until the call returns, so the view
    // of it stays valid throughout.
    return hintLines(problem.kind->hint(problem, hints), problem.text());
}

std::string hintText(const Hint& hint, std::string_view shown) {
    std::string text;
    for (const std::string& line : hintLines(hint, shown)) {
        text += line;
        text += '\n';
    }
    const bool anyExtra = std::any_of(hint.steps.begin(), hint.steps.end(),
                                      [](const HintStep& step) { return step.extra; });
    // A rounded hint without steps has no lines and no extra step, so its text is this one line
    // end.
    if (hint.layout == HintLayout::Rounded && !anyExtra) text += '\n';
    return text;
}
