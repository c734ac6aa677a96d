#ifndef UXA_TEACHING_VALUES_H
#define UXA_TEACHING_VALUES_H

// The values of the teaching parameters, each defined here once: UxaArithTeachParams
// starts from them, and every layer that needs one without the lesson reads it here.

// Typed in place of an answer or a reply: stop the lesson, skip the question, go on.
constexpr int STOP_PROGRAM = -1000000;
constexpr int SKIP_QUESTION = -100000;
constexpr int CONTINUE_LESSON = 1;
// How a lesson marks the last answer: right or wrong.
constexpr int ANSWER_CORRECT = 1;
constexpr int ANSWER_INCORRECT = 0;

// The place values of the worked hints' rounding, and the bound past which nothing splits.
constexpr int TEN = 10;
constexpr int ONE_HUNDRED = 100;
constexpr int ONE_THOUSAND = 1000;
constexpr int TEN_THOUSAND = 10000;
constexpr int HUNDRED_THOUSAND = 100000;
constexpr int ONE_HUNDRED_MILLION = 100000000;

// Levels: operands of a whole-number lesson go up to LEVEL_FACTOR x the level.
constexpr int LEVEL_FACTOR = 10;
constexpr int MIN_LEVEL = 1;
constexpr int MAX_INT_LEVEL = 1000000;
constexpr int MAX_DEC_LEVEL = 1000000;
constexpr int MAX_FRAC_LEVEL = 1000;

// The advice after a round, by the share of right answers in whole percent: go back a
// level below the first, pass at the second or more, practise more from the third up or
// between going back and asking for help (the fourth).
constexpr int GO_BACK_LEVEL_PERCENT = 50;
constexpr int PASS_TO_NEXT_LEVEL_PERCENT = 85;
constexpr int PRACTICE_BEFORE_PASS_PERCENT = 70;
constexpr int REQUEST_TEACH_HELP_PERCENT = 70;

// Questions a round counts, and how many words of praise and of encouragement there are.
constexpr int MAX_QUESTIONS = 10;
constexpr int MAX_CORRECT_RESPONSES = 4;
constexpr int MAX_INCORRECT_RESPONSES = 4;

// Problem types 1 to 4 are the operations; the highest draws one of them per problem.
constexpr int MIN_ARITH_TYPES = 1;
constexpr int MAX_ARITH_TYPES = 5;
constexpr int MIXED_TYPE = MAX_ARITH_TYPES;
// The kind of number a lesson teaches unless told: 1 whole numbers (NumberKind).
constexpr int DEFAULT_NUMBER_KIND = 1;

// The limits of a lesson's other settings.
constexpr int MIN_TERMS = 2;
constexpr int MAX_TERMS = 10;
constexpr int MIN_HINTS = 0;   // no hints
constexpr int MAX_HINTS = 2;   // extra hints
constexpr int MIN_PLACES = 1;  // decimals: tenths
constexpr int MAX_PLACES = 3;  // decimals: thousandths

#endif
