// Hints as steps of exact terms: the steps of problems of each kind and operation as data,
// the console's lines written from them, and over drawn problems of every kind, setting
// and hint mode, steps worth the answer that never give it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Draws.h"
#include "HintStepData.h"
#include "HintText.h"
#include "NumberKinds.h"
#include "Problem.h"

namespace {

using hint_step_data::notation;
using hint_step_data::stepFaults;

// Gives a layout the name the case tables write. A value outside the four enumerators falls
// through to "?", which no row uses, so the comparison fails with readable text instead of passing
// unnoticed.
const char* layoutName(HintLayout layout) {
    switch (layout) {
        case HintLayout::Worked:
            return "worked";
        case HintLayout::Rounded:
            return "rounded";
        case HintLayout::Expanded:
            return "expanded";
        case HintLayout::Split:
            return "split";
    }
    return "?";
}

// One row of a table: a problem, the hint mode asked for, and what must come out both as data and
// as text. The operation is given apart from the text because "/" is also the fraction bar, as in
// "2/3 / 4/5".
struct Case {
    const char* problem;  // as the record writes it
    int operation;
    // The hint mode: 0 shows nothing, 1 the standard steps, 2 the standard steps and the extra
    // ones.
    int hints;
    // As layoutName writes it. It is compared even when a row expects no steps, so "40 + 7" must
    // still answer "rounded".
    const char* layout;
    std::vector<std::string> steps;  // in hint_step_data's notation
    // The console's lines, which need not match the steps one to one: the six steps of 4567 + 2389
    // make three lines. Empty together with steps when there is nothing to hint.
    std::vector<std::string> lines;
};

// Takes each row through the kind's own hint, then checks the steps, the text written from them
// and the soundness of the steps, in that order. Every message carries the problem and the mode,
// since one problem may stand in several rows.
void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Problem problem;
        // An unreadable problem ends the whole table here, as ASSERT returns from this function
        // and the rows after it are not run. The checks below only record a failure and go on.
        ASSERT_TRUE(readRecordProblem(c.problem, c.operation, problem)) << c.problem;
        const std::string row = std::string(c.problem) + " mode " + std::to_string(c.hints);
        const Hint hint = problem.kind->hint(problem, c.hints);
        EXPECT_EQ(layoutName(hint.layout), std::string(c.layout)) << row;
        EXPECT_EQ(notation(hint), c.steps) << row;
        // The lines are asked for twice, from the hint already built and from the problem with its
        // mode, so that the two ways in cannot drift apart.
        EXPECT_EQ(hintLines(hint, problem.text()), c.lines) << row;
        EXPECT_EQ(hintLines(problem, c.hints), c.lines) << row;
        // Since the steps were just compared with the row, this also tests the row: an expected
        // step of the wrong value fails here even when the hint agrees with it.
        EXPECT_EQ(stepFaults(problem, hint), "") << row;
    }
}

// Sums and differences are rounded, products expanded and quotients split. Rows with no steps,
// such as 40 + 7 and 7 X 8, fix where a hint has nothing to offer. A remainder of 0 is still
// written out, as in 20/4 + 0/4.
TEST(HintStepsTest, WholeNumbersStepByPlaceAndKeepTheirLayouts) {
    // In 4567 + 2389 the place goes 10, 100, 1000 and the rests pile up at the end of the chain.
    // carried=2 marks - 3 - 1 as brought along from the step before: the line leaves them off 4600
    // - 30 + 2400 - 10 and shows them again after the gathered 7000. In 100 / 3 / 2 the divisors
    // join to 6, 96 is the largest multiple of 6 within 100, and 96/6 becomes 16 with 4/6 left
    // over.
    expectCases({
        {"47 + 38",
         ADDITION,
         2,
         "rounded",
         {"{50 - 3 + 40 - 2} place=10", "{90 - 3 - 2} extra place=10"},
         {"hint: 50 - 3 + 40 - 2 ; Extra hint: 90 - 3 - 2"}},
        {"47 + 38",
         ADDITION,
         1,
         "rounded",
         {"{50 - 3 + 40 - 2} place=10"},
         {"hint: 50 - 3 + 40 - 2"}},
        {"4567 + 2389",
         ADDITION,
         2,
         "rounded",
         {"{4570 - 3 + 2390 - 1} place=10", "{6960 - 3 - 1} extra place=10",
          "{4600 - 30 + 2400 - 10 - 3 - 1} extra place=100 carried=2",
          "{7000 - 30 - 10 - 3 - 1} extra place=100 carried=2",
          "{5000 - 400 + 2000 + 400 - 30 - 10 - 3 - 1} extra place=1000 carried=4",
          "{7000 - 400 + 400 - 30 - 10 - 3 - 1} extra place=1000 carried=4"},
         {"hint: 4570 - 3 + 2390 - 1 ; Extra hint: 6960 - 3 - 1",
          "hint: 4600 - 30 + 2400 - 10 ; Extra hint: 7000 - 30 - 10 - 3 - 1",
          "hint: 5000 - 400 + 2000 + 400 ; Extra hint: 7000 - 400 + 400 - 30 - 10 - 3 - 1"}},
        {"40 + 7", ADDITION, 2, "rounded", {}, {}},
        {"23 - 47",
         SUBTRACTION,
         2,
         "rounded",
         {"{20 + 3 - 50 + 3} place=10", "{-30 + 3 + 3} extra place=10"},
         {"hint: 20 + 3 - 50 + 3 ; Extra hint: -30 + 3 + 3"}},
        {"40 - 30", SUBTRACTION, 2, "rounded", {}, {}},
        {"147 X 23",
         MULTIPLICATION,
         2,
         "expanded",
         {"{({150 - 3}) * ({20 + 3})} place=10",
          "{{150 x 20} + {150 x 3} - {3 x 20} - {3 x 3}} place=10",
          "{{100 x 20} + {50 x 20} + {150 x 3} - {3 x 20} - {3 x 3}} extra place=100 carried=3"},
         {"hint: (150 - 3)(20 + 3) = 150 X 20 + 150 X 3 - 3 X 20 - 3 X 3",
          "Extra hint:  = 100 X 20 + 50 X 20  + 150 X 3 - 3 X 20 - 3 X 3"}},
        {"3 X 47",
         MULTIPLICATION,
         1,
         "expanded",
         {"{3 * ({50 - 3})} place=10", "{{3 x 50} - {3 x 3}} place=10"},
         {"hint: 3(50 - 3) = 3 X 50 - 3 X 3"}},
        {"7 X 8", MULTIPLICATION, 2, "expanded", {}, {}},
        {"100 / 3 / 2",
         DIVISION,
         2,
         "split",
         {"<<100 | 3> | 2>", "<100 | 6>", "{<96 | 6> + <4 | 6>}", "{16 + <4 | 6>} extra"},
         {"hint: 100/3/2 = 100/6 = 96/6 + 4/6", "Extra hint: = 16 + 4/6"}},
        {"20 / 4",
         DIVISION,
         1,
         "split",
         {"<20 | 4>", "{<20 | 4> + <0 | 4>}"},
         {"hint: 20/4 = 20/4 + 0/4"}},
    });
}

// Sums go over a common denominator, products over one bar, and a quotient turns its divisor over
// first. The words carry what the figures leave undone: (5 - 2)/6 is 3/6, so top and bottom still
// divide by 3. In 4/5 X 5/6 X 7/9 the 5s cancel and 4 and 6 share a 2, which leaves (2 X 7)/(3 X
// 9).
TEST(HintStepsTest, FractionsStepOverTheirTermsAsShown) {
    expectCases({
        {"1/4 + 1/6",
         ADDITION,
         2,
         "worked",
         {"{3/12 + 2/12}", "<{3 + 2} | 12> extra"},
         {"hint: 1/4 + 1/6 = 3/12 + 2/12", "Extra hint: = (3 + 2)/12"}},
        {"1/4 + 1/6", ADDITION, 1, "worked", {"{3/12 + 2/12}"}, {"hint: 1/4 + 1/6 = 3/12 + 2/12"}},
        {"5/6 - 1/3",
         SUBTRACTION,
         2,
         "worked",
         {"{5/6 - 2/6}", "<{5 - 2} | 6> extra words=top-and-bottom:3"},
         {"hint: 5/6 - 1/3 = 5/6 - 2/6",
          "Extra hint: = (5 - 2)/6; then divide the top and the bottom by 3"}},
        {"1/2 - 1/2",
         SUBTRACTION,
         2,
         "worked",
         {"<{1 - 1} | 2> words=top-by-bottom"},
         {"hint: 1/2 - 1/2 = (1 - 1)/2; then divide the top by the bottom"}},
        {"1 1/3 - 1/2",
         SUBTRACTION,
         2,
         "worked",
         {"{8/6 - 3/6}", "<{8 - 3} | 6> extra"},
         {"hint: 1 1/3 - 1/2 = 8/6 - 3/6", "Extra hint: = (8 - 3)/6"}},
        {"4/5 X 5/6 X 7/9",
         MULTIPLICATION,
         2,
         "worked",
         {"<{4 x 5 x 7} | {5 x 6 x 9}>", "<{2 x 7} | {3 x 9}> extra words=cancelled:2,5"},
         {"hint: 4/5 X 5/6 X 7/9 = (4 X 5 X 7)/(5 X 6 X 9)",
          "Extra hint: = (2 X 7)/(3 X 9); after cancelling 2 and 5"}},
        {"2/3 / 4/5",
         DIVISION,
         2,
         "worked",
         {"{2/3 x 5/4}", "<{2 x 5} | {3 x 4}> extra", "<5 | {3 x 2}> extra words=cancelled:2"},
         {"hint: 2/3 \xC3\xB7 4/5 = 2/3 X 5/4",
          "Extra hint: = (2 X 5)/(3 X 4) = 5/(3 X 2); after cancelling 2"}},
        {"1/2 / 1/3",
         DIVISION,
         2,
         "worked",
         {"{1/2 x 3/1}"},
         {"hint: 1/2 \xC3\xB7 1/3 = 1/2 X 3/1"}},
        {"1/2 + 1/3", ADDITION, 0, "worked", {}, {}},
    });
}

// Places are part of the expected data: 20@2 is 0.20, not 0.2. 16.00 + 14 + 0.23 has no extra
// step, because gathering it to 30 + 0.23 would leave a whole number plus a part below 1, which
// leavesWork counts as the answer.
TEST(HintStepsTest, DecimalsStepByPlaceValueWithTheirPlacesAsShown) {
    // In 29.064 / 16.8 both points move one place, giving 290.64 and 168; one 168 is taken out and
    // 122.64 remains. The last step, 1 + 122.64 ÷ 168, still counts as work since its second part
    // is a quotient and not a number. In 9.34 / 0.1 / 1 the division by 0.1 becomes X 10 and the 1
    // drops out.
    expectCases({
        {"16.80 + 14.23",
         ADDITION,
         2,
         "worked",
         {"{17 - 20@2 + 14 + 23@2}", "{31 - 20@2 + 23@2} extra"},
         {"hint: 16.80 + 14.23 = 17 - 0.20 + 14 + 0.23", "Extra hint: = 31 - 0.20 + 0.23"}},
        {"16.00 + 14.23",
         ADDITION,
         2,
         "worked",
         {"{1600@2 + 14 + 23@2}"},
         {"hint: 16.00 + 14.23 = 16.00 + 14 + 0.23"}},
        {"0.3 + 0.4",
         ADDITION,
         1,
         "worked",
         {"{({3 + 4}) x 1@1}"},
         {"hint: 0.3 + 0.4 = (3 + 4) X 0.1"}},
        {"16.0 - 6.5",
         SUBTRACTION,
         2,
         "worked",
         {"{160@1 - 6 - 5@1}", "{10 - 5@1} extra"},
         {"hint: 16.0 - 6.5 = 16.0 - 6 - 0.5", "Extra hint: = 10 - 0.5"}},
        {"16.8 X 14.23",
         MULTIPLICATION,
         2,
         "worked",
         {"{{168@1 x 14} + {168@1 x 23@2}}",
          "{{16 x 14} + {8@1 x 14} + {16 x 23@2} + {8@1 x 23@2}} extra"},
         {"hint: 16.8 X 14.23 = 16.8 X 14 + 16.8 X 0.23",
          "Extra hint: = 16 X 14 + 0.8 X 14 + 16 X 0.23 + 0.8 X 0.23"}},
        {"0.8 X 0.3",
         MULTIPLICATION,
         2,
         "worked",
         {"{8 x 3 x 1@2}"},
         {"hint: 0.8 X 0.3 = 8 X 3 X 0.01"}},
        // A whole number times 1 alone would be the answer: nothing is left to hint.
        {"4.0 X 1.0", MULTIPLICATION, 2, "worked", {}, {}},
        {"2.0 X 1.0 X 3.0",
         MULTIPLICATION,
         2,
         "worked",
         {"{2 x 3}"},
         {"hint: 2.0 X 1.0 X 3.0 = 2 X 3"}},
        {"29.064 / 16.8",
         DIVISION,
         2,
         "worked",
         {"{29064@2 : 168} words=moved:1", "{{168 : 168} + {12264@2 : 168}} extra",
          "{1 + {12264@2 : 168}} extra"},
         {"hint: 29.064 \xC3\xB7 16.8 = 290.64 \xC3\xB7 168; move both points 1 place to the right",
          "Extra hint: = 168 \xC3\xB7 168 + 122.64 \xC3\xB7 168 = 1 + 122.64 \xC3\xB7 168"}},
        {"7.50 / 0.25",
         DIVISION,
         2,
         "worked",
         {"{750 : 25} words=moved:2"},
         {"hint: 7.50 \xC3\xB7 0.25 = 750 \xC3\xB7 25; move both points 2 places to the right"}},
        {"0.9 / 3",
         DIVISION,
         2,
         "worked",
         {"{({9 : 3}) x 1@1}"},
         {"hint: 0.9 \xC3\xB7 3 = (9 \xC3\xB7 3) X 0.1"}},
        {"9.34 / 0.1 / 1",
         DIVISION,
         2,
         "worked",
         {"{934@2 x 10}"},
         {"hint: 9.34 \xC3\xB7 0.1 \xC3\xB7 1 = 9.34 X 10"}},
    });
}

// The console's writing of terms built by hand, apart from any kind.
TEST(HintStepsTest, TheConsoleWritesEachFormOfTerm) {
    using T = HintTerm;
    struct TermCase {
        HintTerm term;
        const char* text;
    };
    // The brackets in (3 + 2)/12 come from the writer: the tree holds a plain chain under the bar,
    // while inBrackets puts them in the tree itself. Decimals keep their places (12.300) and their
    // sign when the whole part is 0 (-0.5). The chainOf row makes 2 X 3 one part of the sum,
    // because a single chain holding both X and + is what treeFaults rejects.
    const TermCase cases[] = {
        {T::whole(-30), "-30"},
        {T::fractionOf(3, 1), "3/1"},
        {T::fractionOf(15, 5), "15/5"},
        {T::of({20, 100, 2}), "0.20"},
        {T::of({-5, 10, 1}), "-0.5"},
        {T::of({12300, 1000, 3}), "12.300"},
        {T::whole(50).then(SUBTRACTION, T::whole(3)).then(ADDITION, T::whole(40)), "50 - 3 + 40"},
        {T::over(T::whole(3).then(ADDITION, T::whole(2)), T::whole(12)), "(3 + 2)/12"},
        {T::over(T::whole(5), T::whole(3).then(MULTIPLICATION, T::whole(2))), "5/(3 X 2)"},
        {T::over(T::over(T::whole(100), T::whole(3)), T::whole(2)), "100/3/2"},
        {T::inBrackets(T::whole(1).then(SUBTRACTION, T::whole(2)))
             .then(MULTIPLICATION, T::whole(3), HintSign::Beside),
         "(1 - 2)3"},
        {T::whole(9).then(DIVISION, T::whole(3), HintSign::Divided), "9 \xC3\xB7 3"},
        {T::whole(9).then(DIVISION, T::whole(3)), "9 / 3"},
        {T::chainOf(T::whole(2).then(MULTIPLICATION, T::whole(3)))
             .then(ADDITION, T::whole(4).then(MULTIPLICATION, T::whole(5))),
         "2 X 3 + 4 X 5"},
    };
    for (const TermCase& c : cases) {
        EXPECT_EQ(expressionText(c.term), c.text) << notation(c.term);
        // Keeps the table to trees a hint could hold, so that no text is fixed here for a
        // malformed one.
        EXPECT_EQ(hint_step_data::treeFaults(c.term), "") << c.text;
    }
    // Three parts, 90, 3 and 2. The range runs from the first index up to but not including the
    // second, and a range that starts after part 0 opens with the operation before its first part.
    const HintTerm chain =
        T::whole(90).then(SUBTRACTION, T::whole(3)).then(SUBTRACTION, T::whole(2));
    EXPECT_EQ(partsText(chain, 1, 3), " - 3 - 2");
    EXPECT_EQ(partsText(chain, 0, 2), "90 - 3");
    // An end past the last part stops at the last part.
    EXPECT_EQ(partsText(chain, 2, 9), " - 2");
    // A lone number counts as a chain of one part.
    EXPECT_EQ(partsText(T::whole(7), 0, 1), "7");
}

TEST(HintStepsTest, TheConsoleWordsEachCode) {
    struct WordsCase {
        HintWords words;
        const char* text;
    };
    // The numbers mean something different under each code: the common divisor, the cancelled
    // factors, or how many places the points move. The rows cover the joining of one, two and
    // three factors and the singular "1 place".
    const WordsCase cases[] = {
        {{}, ""},
        {{HintWords::Code::DivideTopByBottom, {}}, "then divide the top by the bottom"},
        {{HintWords::Code::DivideTopAndBottom, {4}}, "then divide the top and the bottom by 4"},
        {{HintWords::Code::Cancelled, {2}}, "after cancelling 2"},
        {{HintWords::Code::Cancelled, {2, 5}}, "after cancelling 2 and 5"},
        {{HintWords::Code::Cancelled, {2, 3, 5}}, "after cancelling 2, 3 and 5"},
        {{HintWords::Code::MovedPoints, {1}}, "move both points 1 place to the right"},
        {{HintWords::Code::MovedPoints, {3}}, "move both points 3 places to the right"},
    };
    for (const WordsCase& c : cases) EXPECT_EQ(wordsText(c.words), c.text) << c.text;
}

// A rounded hint that shows no extra step is followed by a blank line under its question;
// the other layouts end with their last line.
TEST(HintStepsTest, AQuestionPrintsTheLinesAndARoundedStandardHintsBlankLine) {
    struct TextCase {
        const char* problem;
        int operation;
        int hints;
        const char* text;
    };
    // 40 + 30 and 7 X 8 both have no steps, yet the first prints a blank line and the second
    // nothing: the layout decides, so it has to be right on an empty hint too.
    const TextCase cases[] = {
        {"47 + 38", ADDITION, 1, "hint: 50 - 3 + 40 - 2\n\n"},
        {"47 + 38", ADDITION, 2, "hint: 50 - 3 + 40 - 2 ; Extra hint: 90 - 3 - 2\n"},
        {"40 + 30", ADDITION, 2, "\n"},
        {"147 X 3", MULTIPLICATION, 1, "hint: (150 - 3)3 = 150 X 3 - 3 X 3\n"},
        {"7 X 8", MULTIPLICATION, 2, ""},
        {"17 / 5", DIVISION, 2, "hint: 17/5 = 15/5 + 2/5\nExtra hint: = 3 + 2/5\n"},
        {"1/5 + 2/5", ADDITION, 2, "hint: 1/5 + 2/5 = (1 + 2)/5\n"},
    };
    for (const TextCase& c : cases) {
        Problem problem;
        ASSERT_TRUE(readRecordProblem(c.problem, c.operation, problem)) << c.problem;
        EXPECT_EQ(hintText(problem.kind->hint(problem, c.hints), problem.text()), c.text)
            << c.problem << " mode " << c.hints;
    }
}

// Every step of every drawn problem's hint is worth the answer exactly and well formed,
// the last still has an operation to do, the standard hint is where the extra one
// starts, and mode 0 shows nothing.
TEST(HintStepsTest, DrawnProblemsStepToTheAnswerWithoutGivingIt) {
    // One way of drawing problems: a kind, the places passed to its draw, and the levels to try,
    // from the smallest numbers up to large ones.
    struct Setting {
        NumberKind kind;
        int places;
        std::vector<int> levels;
    };
    const Setting settings[] = {
        {NumberKind::Whole, 0, {1, 4, 50, 1000, 1000000}},
        {NumberKind::Fraction, 1, {1, 2, 5, 30, 1000}},
        {NumberKind::Decimal, 1, {1, 10, 1000, 1000000}},
        {NumberKind::Decimal, 2, {1, 10, 1000, 1000000}},
        {NumberKind::Decimal, 3, {1, 10, 1000, 1000000}},
    };
    // Every check below also holds for a hint without steps, so a kind that never hinted would
    // pass them all. This set records where steps were really seen.
    std::set<std::pair<int, int>> hinted;  // kind and operation
    for (const Setting& setting : settings) {
        const ProblemKind& kind = kindOf(setting.kind);
        for (const int level : setting.levels) {
            // Counts on the operation codes following one another from ADDITION to DIVISION.
            for (int operation = ADDITION; operation <= DIVISION; ++operation) {
                for (int terms = MIN_TERMS; terms <= MAX_TERMS; ++terms) {
                    // The seed depends only on level, operation and number of terms, so a failing
                    // row comes up again on the next run. Level 10 gives 1310 plus operation * 17
                    // plus terms. The places are not in it, so the decimal settings share seeds at
                    // equal levels.
                    Draws draws(static_cast<unsigned>(level * 131 + operation * 17 + terms));
                    for (int draw = 0; draw < 40; ++draw) {
                        const Problem problem =
                            kind.draw(draws, level, setting.places, operation, terms);
                        const std::string row = std::string(kind.name()) + " level " +
                                                std::to_string(level) + ": " + problem.text();
                        EXPECT_TRUE(kind.hint(problem, 0).steps.empty()) << row;
                        const Hint standard = kind.hint(problem, 1);
                        const Hint extra = kind.hint(problem, 2);
                        EXPECT_EQ(stepFaults(problem, standard), "") << row << " mode 1";
                        EXPECT_EQ(stepFaults(problem, extra), "") << row << " mode 2";
                        // The steps of mode 2 without the extra ones must be those of mode 1, in
                        // the same order. For 1/4 + 1/6 mode 2 has two steps, and dropping the
                        // extra one leaves {3/12 + 2/12}, all that mode 1 shows. Mode 2 may
                        // therefore add steps but not change one.
                        std::vector<std::string> shown;
                        for (const HintStep& step : extra.steps) {
                            if (!step.extra) shown.push_back(notation(step));
                        }
                        EXPECT_EQ(notation(standard), shown) << row;
                        for (const HintStep& step : standard.steps) EXPECT_FALSE(step.extra) << row;
                        // Many draws rightly have no hint, so emptiness is not a fault here; it
                        // just does not count as seen.
                        if (!standard.steps.empty()) {
                            hinted.insert({static_cast<int>(setting.kind), operation});
                        }
                    }
                }
            }
        }
    }
    // The checks saw steps of every kind and operation.
    EXPECT_EQ(hinted.size(), 3u * DIVISION);
}

}  // namespace
