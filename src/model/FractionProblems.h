#ifndef UXA_FRACTION_PROBLEMS_H
#define UXA_FRACTION_PROBLEMS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "HintSteps.h"
#include "Problem.h"

// Problems of fractions: how they are drawn, written, read, judged and hinted. Every
// number that a problem, its answer in lowest terms and its hints show (numerators and
// denominators alike) lies within -FRACTION_BOUND to FRACTION_BOUND.
constexpr std::int64_t FRACTION_BOUND = 1000000;

// The kind of fractions.
const ProblemKind& fractions();

// Draws a problem of terms (2 to 10) fractions for operation (1 to 4) at level (1 to the
// highest fraction level): each denominator from 2 to level + 1, each numerator from 1 to its
// denominator minus 1, each fraction in lowest terms; all draws from draws. The first
// number of a subtraction then gets the least whole part (0 to 9) that keeps the answer at
// or above zero, and is shown as a mixed number ("1 1/3 - 1/2"). A problem that passes the
// bound is drawn again a bounded number of times, then with smaller denominators, so that
// it always ends with a problem that settleFraction accepts.
Problem drawFractionProblem(Draws& draws, int level, int operation, int terms);

// Computes problem.answer, in lowest terms, from its operation and operands. False unless
// every operand is a fraction in lowest terms with a numerator from 1 and a denominator
// from 2 to one above the highest level, proper but for a subtraction's first number
// (below 10), a subtraction's answer is not below zero, and every number the problem, its
// answer and its hints show lies within the bound.
bool settleFraction(Problem& problem);

// A fraction as problems and answers write it: "3/4", "-5/12", "7/4"; a whole value as
// "2", "0", "-3". No blanks.
std::string fractionText(const Number& value);
// An operand as problems show it: "3/4", and above 1 a mixed number "1 1/2"; appended.
void appendFractionOperand(std::string& text, const Number& value);
// Reads one operand of a record's problem cell, exactly as appendFractionOperand writes a
// positive number that is not whole ("3/4", "1 1/2"). False for anything else.
bool readFraction(std::string_view text, Number& value);

// Reads a line typed as an answer (the caller has looked for the stop and skip values):
// a fraction "5/12", "-5/12", "+5/12", a mixed number "1 1/2", "-1 1/2", or a whole number
// "2", "0", "-3", with blanks allowed around the "/" and at either end, each part of up to
// 18 digits. Unreadable: letters, a zero denominator ("1/0"), "3/", "1 2", two answers on
// one line, a part of more digits. A right amount in another form than a whole number, a
// proper or improper fraction in lowest terms or a mixed number of them gets formFault:
// "4/2" (a whole number), "0 3/8", "6/8", "1 5/4", in that order. text keeps the line with
// runs of blanks made single and the ends trimmed.
TypedAnswer readTypedFraction(std::string_view line);

// The worked hint of a fraction problem, none of its steps the answer: nothing but in
// hint modes 1 and 2; the first step in mode 1, and in mode 2 the later steps too, each
// with an operation still to do. Sums go over the common denominator, then add or take
// away the numerators; products multiply across, then cancel what top and bottom share;
// quotients first turn the divisors over. A step may have words: what it did, or what is
// left to bring the answer to lowest terms.
Hint fractionHint(const Problem& problem, int hints);

#endif
