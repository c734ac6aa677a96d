/*
 * Gives the teacher's side of a whole-number lesson: instructions, replies, questions, hints and
 * the choice to go on. Most methods hand their work to free functions and add the teacher's own
 * draws or adapt the results to reference parameters. Problems travel in a caller's int array,
 * operands first and answer slots after them. A question is made by drawing operands, writing the
 * answer and then building the text, in that order. continueOrQuit is the one place that reads
 * input.
 */
#include "UxaTeacher.h"

#include <utility>

#include "ConsoleInput.h"
#include "ConsoleWords.h"
#include "HintText.h"
#include "LessonTexts.h"
#include "Problem.h"
#include "Replies.h"
#include "TeachingValues.h"
#include "WholeArithmetic.h"
#include "WholeHints.h"
#include "WholeProblems.h"

std::string UxaIntArithTeach::giveTeachsIntIntroduction() { return wholeIntroductionText(); }

// Only the opening line; the classroom appends separators and the level text of its number kind.
std::string UxaIntArithTeach::giveTeachsIntInstructsLevel1() {
    return "\"You must set the level of difficulty and type of arithmetic problems you want.\"\n";
}

std::string UxaIntArithTeach::giveTeachsIntInstructsLevel2() {
    return levelInstructionsText(MAX_INT_LEVEL);
}

// The numbers in this text are the codes the dialogue stores and the arithmetic switches on, so
// they have to change together.
std::string UxaIntArithTeach::giveTeachsIntInstructsType() {
    return "\"Please set the type of arithmetic problem now on your keyboard.\"\n"
           "\"Enter 1 for addition, 2 for subtraction, 3 for multiplication, 4 for division, 5 "
           "for mixed types of arithmetic: \"\n";
}

std::string UxaIntArithTeach::giveTeachsIntInstructsTerms() {
    return "\"Please set the number of terms in your arithmetic problem now on your keyboard.\"\n"
           "\"If you are adding, subtracting, multiplying or dividing 3 numbers, for example, "
           "enter 3: \"\n";
}

std::string UxaIntArithTeach::giveTeachsIntInstructsHints() {
    return "\"Please indicate now if you would like hints (if available) on your keyboard.\"\n"
           "\"Enter 2 for extra hints, 1 for standard hints, and 0 for no hints: \"\n";
}

// The count is put in twice from the same constant, so both mentions always agree.
std::string UxaIntArithTeach::giveTeachsIntInstructsFinal() {
    const std::string questions = std::to_string(MAX_QUESTIONS);
    return "\"You will have " + questions + " attempts to answer " + questions +
           " or fewer questions. \"\n"
           "\"An incorrect answer will add to your number of attempts and reduce the total "
           "number of questions that you will be asked to answer.\"\n";
}

// The choice comes from the teacher's draws, so it takes its place in the same sequence as the
// problems.
std::string UxaIntArithTeach::giveRandomCorrectResponse() {
    return replyText(true, drawPraise(draws()));
}

std::string UxaIntArithTeach::giveRandomIncorrectResponse() {
    return replyText(false, drawEncouragement(draws()));
}

// Writes the chosen operation back through arithType, because the caller needs it to know what was
// asked. The type is settled before the operands, whose caps depend on it.
std::string UxaIntArithTeach::giveRandomIntQuestion(int* numbersIntQsAs, int difficultyLevel,
                                                    int& arithType, int hints, int actFac,
                                                    int terms) {
    // One less than the number of types leaves out the mixed type, which is no operation itself:
    // with 5 types the argument is 4.
    const int type = draws().from(MAX_ARITH_TYPES - 1);
    arithType = type;
    return giveNewIntQuestion(numbersIntQsAs, difficultyLevel, type, hints, actFac, terms);
}

// The first operand has a cap of its own, apart from the one shared by the others.
void UxaIntArithTeach::getIntOperandCaps(int difficultyLevel, int arithType, int terms,
                                         int& firstCap, int& otherCap) {
    const WholeCaps caps = wholeOperandCaps(difficultyLevel, arithType, terms);
    firstCap = caps.first;
    otherCap = caps.other;
}

void UxaIntArithTeach::drawIntOperands(int* numbersIntQsAs, int difficultyLevel, int arithType,
                                       int terms) {
    drawWholeOperands(draws(), numbersIntQsAs, difficultyLevel, arithType, terms);
}

// Operands must be in the array before askIntQuestion, which works out the answer from them. Call
// askIntQuestion directly to pose operands that are already chosen.
std::string UxaIntArithTeach::giveNewIntQuestion(int* numbersIntQsAs, int difficultyLevel,
                                                 int arithType, int hints, int actFac, int terms) {
    drawIntOperands(numbersIntQsAs, difficultyLevel, arithType, terms);
    return askIntQuestion(numbersIntQsAs, arithType, hints, actFac, terms);
}

// The array needs room for the answer slots beyond the operands, since the answer is written into
// it before the text is built. The mixed type counts as an error here, so a caller has to settle
// on 1 to 4 first. The error line does not stop the call: a text is still returned.
std::string UxaIntArithTeach::askIntQuestion(int* numbersIntQsAs, int arithType, int hints,
                                             int actFac, int terms, std::ostream& errorOut) {
    writeWholeAnswer(numbersIntQsAs, arithType, terms);
    if (arithType < ADDITION || arithType > DIVISION) errorOut << "Error in askQuestion!\n";
    return wholeQuestionText(numbersIntQsAs, arithType, hints, actFac, terms);
}

// Works on operands already in the array and draws nothing new.
std::string UxaIntArithTeach::giveHintsForIntProblem(int* numbersIntQsAs, int arithType, int hints,
                                                     int terms) {
    return wholeHint(numbersIntQsAs, arithType, hints, terms);
}

// Takes a problem record instead of a bare array and returns the hint split into lines.
std::vector<std::string> UxaIntArithTeach::giveHintLines(const Problem& problem, int hints) {
    return hintLines(wholeProblemHint(problem, hints), "");
}

// Replaces whatever s held, for every hint mode.
void UxaIntArithTeach::giveHintsForIntAddition(int* numbersIntQsAs, int hints, std::string& s,
                                               int terms) {
    s = wholeAdditionHint(numbersIntQsAs, hints, terms);
}

// Both rounded values come before both rests, unlike getIntHintParamsX, which pairs them by
// operand. For 47 and 32 at place 10 the arguments are 50, 30, -3, 2; all are ints, so a mixed-up
// order would still compile.
void UxaIntArithTeach::printHintsForIntAddition(int* numbersIntQsAs, int r0w, int r1w, int r0r,
                                                int r1r, int hints, std::string& s,
                                                std::string& save) {
    wholeRoundingLine(numbersIntQsAs, r0w, r1w, r0r, r1r, hints, false, s, save);
}

void UxaIntArithTeach::giveHintsForIntSubtraction(int* numbersIntQsAs, int hints, std::string& s,
                                                  int terms) {
    s = wholeSubtractionHint(numbersIntQsAs, hints, terms);
}

void UxaIntArithTeach::printHintsForIntSubtraction(int* numbersIntQsAs, int r0w, int r1w, int r0r,
                                                   int r1r, int hints, std::string& s,
                                                   std::string& save) {
    // The flag true marks subtraction and is the only difference from the addition call. The
    // second rest changes sign there: 47 - 32 = (50 - 30) - 3 - 2 = 15.
    wholeRoundingLine(numbersIntQsAs, r0w, r1w, r0r, r1r, hints, true, s, save);
}

// Unlike the other three operations, mode 0 leaves the caller's string untouched, so s should hold
// something sensible beforehand.
void UxaIntArithTeach::giveHintsForIntMultiplication(int* numbersIntQsAs, int hints, std::string& s,
                                                     int terms) {
    if (hints == 0) return;  // s stays as it was
    s = wholeMultiplicationHint(numbersIntQsAs, hints, terms);
}

// Takes no hint mode. The split multiplies out in four parts: 47 * 32 = (50 - 3) * (30 + 2) = 1500
// + 100 - 90 - 6 = 1504.
void UxaIntArithTeach::printHintsForIntMultiplication(int* numbersIntQsAs, int r0w, int r1w,
                                                      int r0r, int r1r, std::string& s,
                                                      std::string sss, std::string& save) {
    const std::string label = std::move(sss);  // the lesson's signature takes it by value
    wholeProductLine(numbersIntQsAs, r0w, r1w, r0r, r1r, s, label, save);
}

void UxaIntArithTeach::giveHintsForIntDivision(int* numbersIntQsAs, int hints, std::string& s,
                                               int terms) {
    s = wholeDivisionHint(numbersIntQsAs, hints, terms);
}

// The round's counters are the classroom's, handed in; the teacher's own stay as they are.
void UxaIntArithTeach::checkProgress(int& roundAnswered, int& roundCorrect, bool& quit,
                                     std::istream& in, std::ostream& out) {
    // The report has to come first, because continueOrQuit sets both counts to 0.
    out << roundReportText(roundAnswered, roundCorrect);
    continueOrQuit(roundAnswered, roundCorrect, quit, in, out);
}

// Clears the caller's round counts before asking, so they are 0 whether the student goes on, stops
// or the input ends.
void UxaIntArithTeach::continueOrQuit(int& roundAnswered, int& roundCorrect, bool& quit,
                                      std::istream& in, std::ostream& out) {
    const std::string prompt = continuePromptText();
    roundCorrect = 0;
    roundAnswered = 0;
    quit = false;
    // Must start as neither accepted reply, or the loop would be skipped and the question never
    // asked.
    int reply = 0;
    // Any other number brings the prompt back.
    while (reply != CONTINUE_LESSON && reply != STOP_PROGRAM) {
        out << prompt;
        if (!readWholeNumberOrEnd(in, out, prompt, reply)) {
            quit = true;  // nobody is left to answer
            out << std::endl;
            return;
        }
        // A reply to continue leaves quit at the false set above.
        if (reply == STOP_PROGRAM) quit = true;
    }
}
