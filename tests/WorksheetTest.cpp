// Worksheets: every printed problem's key answer and hints worked out exactly, every
// line within 80 columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CivilDate.h"
#include "ExactOracle.h"
#include "NumberKinds.h"
#include "PracticeRun.h"
#include "Problem.h"
#include "RecordLine.h"
#include "SplitText.h"
#include "TempDir.h"
#include "UxaArithClassroom.h"
#include "WholeProblems.h"
#include "Worksheet.h"

namespace {

// Leaves the kind of numbers at its default, which gives a whole-number sheet; a test for
// fractions or decimals sets numbers afterwards.
WorksheetSettings settingsOf(int count, int level, int type, int terms, int hints,
                             unsigned int seed) {
    return WorksheetSettings{count, level, type, terms, hints, seed};
}

// Goes into failure messages with every setting a whole-number sheet depends on, the seed
// included, so that a failing sheet can be made again.
std::string describe(const WorksheetSettings& s) {
    return "count " + std::to_string(s.count) + ", level " + std::to_string(s.level) + ", type " +
           std::to_string(s.type) + ", terms " + std::to_string(s.terms) + ", hints " +
           std::to_string(s.hints) + ", seed " + std::to_string(s.seed);
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and cannot stand in a function
// that returns a string. A refused sheet is recorded as a failure and handed on as "", which the
// callers' size checks then stop on.
std::string sheetFor(const WorksheetSettings& settings) {
    const Expected<std::string> sheet = worksheet(settings);
    EXPECT_TRUE(sheet) << describe(settings) << ": " << sheet.reason();
    return sheet ? *sheet : "";
}

// A newline at the end of the text adds no empty line after it, and an empty text gives no lines
// at all.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Runs of blanks count as one gap, so comparing words ignores indents and alignment.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A line of blanks counts as indented by its whole length, and an empty line by 0.
std::size_t indentOf(const std::string& line) {
    const std::size_t at = line.find_first_not_of(' ');
    return at == std::string::npos ? line.size() : at;
}

// "12." at the start of a line (after blanks) gives 12; anything else 0.
int numberAt(const std::string& line) {
    const std::vector<std::string> words = wordsOf(line);
    // Asking for two characters keeps a lone "." from leaving an empty string for stoi, which
    // would throw.
    if (words.empty() || words[0].size() < 2 || words[0].back() != '.') return 0;
    const std::string digits = words[0].substr(0, words[0].size() - 1);
    // Refuses a word like "1.5.", whose rest after the last point still holds a character that is
    // no digit.
    if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoi(digits);
}

// One problem as the student sees it. While the sheet is read, words gathers everything after the
// number, "=" and blanks included; readSheet then cuts it down to operands and operators in turn.
struct SheetProblem {
    int number = 0;
    std::vector<std::string> words;  // operands and operators, as printed
    std::string text;                // the same words on one line, as the oracle reads them
    std::size_t terms = 0;
    std::string op;
    std::string blank;  // what follows "="
};

// One entry of the answer key. The outer vector has an element for each hint line, and the inner
// one holds that line's pieces without their indents, so the place of each line break is still
// known.
struct KeyEntry {
    int number = 0;
    std::string answer;
    std::vector<std::vector<std::string>> hints;  // each hint line with its continuations
};

// A sheet taken apart. problems and key run in printed order, and tests pair them by index after
// checking that both have the expected size.
struct Sheet {
    bool whole = true;       // no line under the title names the kind of numbers
    bool fractions = false;  // that line says "Fractions"
    std::vector<std::string> lines;
    std::vector<SheetProblem> problems;
    std::vector<KeyEntry> key;
    std::size_t answersAt = 0;  // index of the form feed line
};

// Where a whole-number hint may go on to a new line: before one of these.
const std::set<std::string> BREAKS = {"+", "-", "=", ";"};

// A sign must be a word of its own, so the "/" inside 3/4 is not one. The last spelling is the
// division sign in UTF-8.
bool isSign(const std::string& word) {
    return word == "+" || word == "-" || word == "X" || word == "/" || word == "\xC3\xB7";
}

// Reads a sheet back as a student and a teacher would, joining each problem and each
// hint with the indented lines it goes on over; a line that breaks the layout fails the
// test that asked for it.
Sheet readSheet(const std::string& text) {
    Sheet sheet;
    sheet.lines = linesOf(text);
    const std::vector<std::string>& lines = sheet.lines;
    // A whole-number sheet has the title, the name line and an empty line before its problems,
    // which start at index 3. Other sheets put the kind of numbers under the title, which moves
    // everything down by one.
    sheet.whole = lines.size() > 1 && lines[1].rfind("Name: ", 0) == 0;
    sheet.fractions = lines.size() > 1 && lines[1] == "Fractions";
    std::size_t i = sheet.whole ? 3 : 4;
    for (; i < lines.size() && (lines[i].empty() || lines[i][0] != '\f'); ++i) {
        const int number = numberAt(lines[i]);
        std::vector<std::string> words = wordsOf(lines[i]);
        // A line with a number opens a problem, and the number is dropped so that words starts
        // with the first operand. Any other line has to be indented and begin with a sign or "="
        // to be joined to the problem before it.
        if (number > 0) {
            sheet.problems.emplace_back();
            sheet.problems.back().number = number;
            words.erase(words.begin());
        } else if (sheet.problems.empty() || indentOf(lines[i]) == 0 || words.empty() ||
                   (!isSign(words[0]) && words[0] != "=")) {
            ADD_FAILURE() << "not a problem line nor its continuation: [" << lines[i] << "]";
            continue;
        }
        std::vector<std::string>& all = sheet.problems.back().words;
        all.insert(all.end(), words.begin(), words.end());
    }
    // Where the loop stopped: the form feed line, or the number of lines when there is none, in
    // which case no key is read.
    sheet.answersAt = i;
    for (SheetProblem& p : sheet.problems) {
        // A mixed number ("1 3/4") is one operand: a whole number, then a fraction.
        for (std::size_t w = 0; w + 1 < p.words.size(); ++w) {
            // The size check leaves a lone "/" alone, so "7 / 2" stays three words. "1", "3/4",
            // "+", "2" becomes "1 3/4", "+", "2", which puts operands back on even places and
            // signs on odd ones, as the next loop needs.
            const std::string& next = p.words[w + 1];
            if (p.words[w].find_first_not_of("0123456789") == std::string::npos &&
                next.size() > 1 && next.find('/') != std::string::npos) {
                p.words[w] += " " + next;
                p.words.erase(p.words.begin() + static_cast<std::ptrdiff_t>(w) + 1);
            }
        }
        std::size_t w = 0;
        // Even places are operands and odd ones signs: "7 + 2 + 1" counts three terms and the sign
        // "+". A problem has a single operation, so a second sign that differs from the first is a
        // failure.
        for (; w < p.words.size() && p.words[w] != "="; ++w) {
            p.text += (w == 0 ? "" : " ") + p.words[w];
            if (w % 2 == 0) {
                ++p.terms;
            } else if (p.op.empty()) {
                p.op = p.words[w];
            } else if (p.op != p.words[w]) {
                ADD_FAILURE() << "problem " << p.number << " mixes " << p.op << " and "
                              << p.words[w];
            }
        }
        // w still stands on "=", so the first step passes over it and the rest is what the student
        // fills in.
        for (++w; w < p.words.size(); ++w) p.blank += (p.blank.empty() ? "" : " ") + p.words[w];
        // n operands have n - 1 signs between them, so three terms keep five words. With no terms
        // the unsigned 2 * 0 - 1 becomes a huge number, and min then leaves words at its own size.
        p.words.resize(std::min(p.words.size(), 2 * p.terms - 1));
    }
    // Passes over the form feed line and the empty line after it. From there the indent tells the
    // lines apart: 4 starts a hint, 6 goes on with the last one, and anything else must start with
    // a number.
    for (i += 2; i < lines.size(); ++i) {
        const std::size_t indent = indentOf(lines[i]);
        if (indent == 4 && !sheet.key.empty()) {
            sheet.key.back().hints.push_back({lines[i].substr(4)});
        } else if (indent == 6 && !sheet.key.empty() && !sheet.key.back().hints.empty()) {
            // A whole-number hint goes on before a sign, "=" or ";", never inside a term.
            if (sheet.whole && BREAKS.count(wordsOf(lines[i])[0]) == 0) {
                ADD_FAILURE() << "hint goes on mid-term: [" << lines[i] << "]";
            }
            sheet.key.back().hints.back().push_back(lines[i].substr(6));
        } else if (numberAt(lines[i]) > 0) {
            KeyEntry entry;
            entry.number = numberAt(lines[i]);
            // The first ". " ends the number, so the point of a decimal answer does no harm: "1.
            // 0.4" gives "0.4".
            entry.answer = lines[i].substr(lines[i].find(". ") + 2);
            sheet.key.push_back(entry);
        } else {
            ADD_FAILURE() << "not an answer nor a hint line: [" << lines[i] << "]";
        }
    }
    return sheet;
}

// The key's answer to the problem as printed, worked out by the oracle: a whole
// number, or a whole-number division's quotient and remainder; a fraction in lowest
// terms; the shortest exact decimal.
std::string answerByOracle(const Sheet& sheet, const SheetProblem& p) {
    if (sheet.whole) {
        const WholeAnswer right = wholeAnswerOf(p.text);
        // The texts in brackets can match no real answer, so a problem the oracle cannot work out
        // fails the comparison instead of passing unseen.
        if (!right.known) return "(no whole answer)";
        // Whole-number sheets print division as "/", so this test finds them; the other kinds
        // print the division sign and have no remainder.
        return std::to_string(right.answer) +
               (p.op == "/" ? " remainder " + std::to_string(right.remainder) : "");
    }
    const Exact value = exactValue(p.text);
    const std::string answer = sheet.fractions ? fractionText(value) : decimalText(value);
    return answer.empty() ? "(no exact decimal)" : answer;
}

// What is wrong with the key's hints to a whole-number problem, "" when nothing. Every
// expression a hint shows is worth the problem, but in the rounding of a sum or a
// difference a later line's hint is worth the sum the line before rounded to, where
// that line's extra hint starts. A hint goes on to a new line only where it must.
std::string hintFaults(const SheetProblem& p, const KeyEntry& entry, int hints) {
    // Returns at the first fault with its text, so the test can compare with "" and show what went
    // wrong. Only sums and differences are rounded in steps; products and divisions must be worth
    // the problem all the way through.
    const Exact value = exactValue(p.text);
    const bool rounding = p.op == "+" || p.op == "-";
    if (hints == 0 && !entry.hints.empty()) return "hints where none were asked for";
    if (hints == 1 && entry.hints.size() > 1) return "more than the standard hint";
    // A drawn division's divisors multiply within the level, so it always has its hints.
    if (p.op == "/" && entry.hints.size() != static_cast<std::size_t>(hints)) {
        return "a division without a line for each hint asked for";
    }
    // What the first expression of the next line must be worth. It starts as the problem's own
    // value and moves on only when a line carries an extra hint.
    Exact lead = value;
    for (const std::vector<std::string>& pieces : entry.hints) {
        std::string line;
        // Pieces are joined with one blank, so the checks on the arithmetic don't depend on where
        // the line was broken.
        for (const std::string& piece : pieces) line += (line.empty() ? "" : " ") + piece;
        for (std::size_t k = 1; k < pieces.size(); ++k) {
            // The sign and term that went on to the next line, with a blank or the two that
            // the hint may have had there, would not fit after the line before.
            const std::vector<std::string> words = wordsOf(pieces[k]);
            std::string moved = words.empty() ? "" : words[0];
            for (std::size_t w = 1; w < words.size() && BREAKS.count(words[w]) == 0; ++w) {
                moved += " " + words[w];
            }
            // The first piece stood behind 4 blanks and later ones behind 6. A first piece of 60
            // columns and a moved part of 13 make 4 + 60 + 2 + 13 = 79, which would have fitted,
            // so that break is a fault; a moved part of 15 makes 81 and had to go down.
            if ((k == 1 ? 4 : 6) + pieces[k - 1].size() + 2 + moved.size() <= 80) {
                return "went on to a new line, yet fits: " + pieces[k - 1] + " | " + moved;
            }
        }
        const bool extra = line.rfind("Extra hint: ", 0) == 0;
        if (!extra && line.rfind("hint: ", 0) != 0) return "not a hint: " + line;
        if (extra && hints < 2) return "an extra hint among standard hints: " + line;
        // "Extra hint: " is 12 characters long and "hint: " is 6. A leading "= " goes too, since
        // it continues from the problem and has nothing on its left to compare.
        std::string worked = line.substr(extra ? 12 : 6);
        worked.erase(0, worked.find_first_not_of(' '));
        if (worked.rfind("= ", 0) == 0) worked.erase(0, 2);
        if (!rounding) {
            // Each side of every "=" is worked out on its own, so one wrong step is caught even
            // when the last result is right.
            for (const std::string& part : splitOn(worked, " = ")) {
                if (exactValue(part) != value) return "not worth the problem: " + part;
            }
            continue;
        }
        const std::vector<std::string> parts = splitOn(worked, " ; Extra hint: ");
        // With hints 2 a rounding line holds a standard hint and its extra hint; with hints 1 it
        // holds the standard hint alone.
        if (parts.size() != (hints == 2 ? 2u : 1u)) return "not a hint with its extra: " + line;
        if (exactValue(parts[0]) != lead) return "not worth the sum before: " + parts[0];
        if (parts.size() == 2) {
            if (exactValue(parts[1]) != value) return "not worth the problem: " + parts[1];
            // Takes the first number of the extra hint. If that hint were "90 - 5", its worth of
            // 85 is checked against the problem and the next line would have to be worth 90.
            lead = exactValue(parts[1].substr(0, parts[1].find(' ')));
        }
    }
    return "";
}

// Indexed by the arithmetic type, 1 to 4, with an unused entry at 0. The mixed type 5 has no
// entry, so tests must handle it before looking here.
const char* const OPERATOR_OF_TYPE[] = {"", "+", "-", "X", "/"};

// Settings across the types, term counts and levels, the extremes included.
const std::vector<WorksheetSettings> SPREAD = {
    settingsOf(20, 1, 1, 2, 2, 1),          settingsOf(20, 3, 2, 2, 1, 2),
    settingsOf(20, 30, 3, 2, 2, 3),         settingsOf(20, 3, 4, 2, 2, 4),
    settingsOf(30, 3, 5, 3, 2, 12345),      settingsOf(20, 1000, 2, 5, 2, 6),
    settingsOf(20, 1000, 4, 4, 1, 7),       settingsOf(20, 1000000, 1, 10, 2, 8),
    settingsOf(20, 1000000, 2, 10, 2, 9),   settingsOf(20, 1000000, 3, 2, 2, 10),
    settingsOf(20, 1000000, 3, 10, 2, 11),  settingsOf(20, 1000000, 4, 10, 2, 12),
    settingsOf(100, 1000000, 5, 10, 2, 13), settingsOf(100, 200, 5, 2, 0, 4294967295u),
};

TEST(WorksheetTest, KeyAnswersAreThePrintedProblemsWorkedOut) {
    for (const WorksheetSettings& s : SPREAD) {
        const Sheet sheet = readSheet(sheetFor(s));
        // The counts are fatal because the loop below indexes both lists up to s.count.
        ASSERT_EQ(sheet.problems.size(), static_cast<std::size_t>(s.count)) << describe(s);
        ASSERT_EQ(sheet.key.size(), static_cast<std::size_t>(s.count)) << describe(s);
        for (int n = 1; n <= s.count; ++n) {
            const SheetProblem& p = sheet.problems[n - 1];
            const std::string row = describe(s) + ", problem " + p.text;
            EXPECT_EQ(p.number, n) << row;
            EXPECT_EQ(sheet.key[n - 1].number, n) << row;
            EXPECT_EQ(p.terms, static_cast<std::size_t>(s.terms)) << row;
            // A mixed sheet may draw any of the four signs for a problem; every other type must
            // print its own.
            if (s.type < 5) {
                EXPECT_EQ(p.op, OPERATOR_OF_TYPE[s.type]) << row;
            } else {
                EXPECT_TRUE(p.op == "+" || p.op == "-" || p.op == "X" || p.op == "/") << row;
            }
            // Only a division asks for a second number, so its line carries a second blank for the
            // remainder.
            EXPECT_EQ(p.blank, p.op == "/" ? "______ remainder ______" : "______") << row;
            EXPECT_EQ(sheet.key[n - 1].answer, answerByOracle(sheet, p)) << row;
        }
    }
}

TEST(WorksheetTest, HintsAreWorthTheirProblems) {
    for (const WorksheetSettings& s : SPREAD) {
        const Sheet sheet = readSheet(sheetFor(s));
        ASSERT_EQ(sheet.problems.size(), static_cast<std::size_t>(s.count)) << describe(s);
        ASSERT_EQ(sheet.key.size(), static_cast<std::size_t>(s.count)) << describe(s);
        for (std::size_t n = 0; n < sheet.problems.size(); ++n) {
            // The fault text itself is compared, so a failure shows the offending piece of the
            // hint beside the settings.
            EXPECT_EQ(hintFaults(sheet.problems[n], sheet.key[n], s.hints), "")
                << describe(s) << ", problem " << sheet.problems[n].text;
        }
    }
}

// The classroom and the worksheet get the same seed, level, type and terms, and must then draw the
// same first problem. The sheet asks for two hints, which must not disturb the draw.
TEST(WorksheetTest, FirstProblemIsTheClassroomsFirstQuestion) {
    struct Case {
        int level, type, terms;
        unsigned int seed;
    };
    const Case cases[] = {
        {3, 1, 2, 5}, {50, 2, 4, 6}, {1000000, 3, 3, 7}, {1000, 4, 3, 8}, {3, 5, 3, 12345},
    };
    for (const Case& c : cases) {
        // The answers the classroom reads, one to a line. The last, -1000000, is the value that
        // stops the program, so the run ends at its first question.
        std::istringstream in(std::to_string(c.level) + "\n" + std::to_string(c.type) + "\n" +
                              std::to_string(c.terms) + "\n0\n-1000000\n");
        std::ostringstream out;
        UxaIntArithClassroom classroom(in, out);
        classroom.setSeed(c.seed);
        classroom.setUpClassroom();
        classroom.runClassroom();
        const std::string dialogue = out.str();
        const std::size_t at = dialogue.find("# What is ");
        ASSERT_NE(at, std::string::npos) << "seed " << c.seed;
        // Cuts out what stands between "# What is ", 10 characters long, and the "? : " after it.
        const std::string asked = dialogue.substr(at + 10, dialogue.find("? : ", at) - at - 10);

        const WorksheetSettings s = settingsOf(3, c.level, c.type, c.terms, 2, c.seed);
        const Sheet sheet = readSheet(sheetFor(s));
        ASSERT_FALSE(sheet.problems.empty()) << describe(s);
        // Compared word by word, so the two layouts may space the problem differently.
        EXPECT_EQ(sheet.problems[0].words, wordsOf(asked)) << describe(s);
    }
}

TEST(WorksheetTest, ProblemsDifferWhereverTheSettingsHaveEnough) {
    struct Case {
        int count, level, type, terms;
        std::size_t different;  // how many different problems the sheet must have
    };
    // At level 1 operands run from 1 to 10, so two terms give 10 x 10 = 100 ordered pairs. With
    // ten terms nine divisors share a cap of 10, and since 2^9 is 512 each of them must be 1; only
    // the first operand varies. A sheet of 100 must then repeat problems instead of failing or
    // never ending.
    const Case cases[] = {
        {100, 1, 2, 2, 100},  // every one of the 100 subtractions of 1 to 10
        {100, 1, 1, 2, 100},
        {30, 1, 5, 2, 30},
        {100, 1, 4, 10, 10},  // all divisors 1: only ten problems exist
    };
    for (const Case& c : cases) {
        const WorksheetSettings s = settingsOf(c.count, c.level, c.type, c.terms, 0, 5);
        const Sheet sheet = readSheet(sheetFor(s));
        ASSERT_EQ(sheet.problems.size(), static_cast<std::size_t>(c.count)) << describe(s);
        std::set<std::vector<std::string>> different;
        // Only the words are compared, since the printed number would make any two problems look
        // different.
        for (const SheetProblem& p : sheet.problems) different.insert(p.words);
        EXPECT_EQ(different.size(), c.different) << describe(s);
    }
}

TEST(WorksheetTest, SameSeedSameSheetOtherSeedOtherProblems) {
    const WorksheetSettings s = settingsOf(10, 100, 5, 3, 2, 2024);
    const std::string first = sheetFor(s);
    std::rand();  // the C library's generator moves on in between, and no matter
    EXPECT_EQ(sheetFor(s), first);

    WorksheetSettings other = s;
    other.seed = 2025;
    const Sheet a = readSheet(first);
    const Sheet b = readSheet(sheetFor(other));
    ASSERT_EQ(a.problems.size(), b.problems.size());
    bool differ = false;
    for (std::size_t i = 0; i < a.problems.size(); ++i) {
        differ = differ || a.problems[i].words != b.problems[i].words;
    }
    EXPECT_TRUE(differ) << "seeds 2024 and 2025 drew the same ten problems";
}

TEST(WorksheetTest, NoLineWiderThanEightyColumns) {
    for (int level : {1, 7, 1000, 1000000}) {
        for (int type = 1; type <= 5; ++type) {
            for (int terms = 2; terms <= 10; ++terms) {
                for (int hints = 0; hints <= 2; ++hints) {
                    // Changes with the level, type and terms, so the rows don't all draw from one
                    // sequence, yet every run tests the same sheets.
                    const unsigned int seed = static_cast<unsigned int>(level + type * 10 + terms);
                    const WorksheetSettings s =
                        settingsOf(level == 1000000 ? 100 : 12, level, type, terms, hints, seed);
                    const std::vector<std::string> lines = linesOf(sheetFor(s));
                    for (const std::string& line : lines) {
                        // rfind from position 0 is true only for a line that begins with a form
                        // feed, which takes a byte but no column; the comparison then counts as 1.
                        const std::size_t width = line.size() - (line.rfind('\f', 0) == 0);
                        EXPECT_LE(width, 80u) << describe(s) << ": [" << line << "]";
                    }
                }
            }
        }
    }
}

TEST(WorksheetTest, FractionAndDecimalSheetsFitAndTheirKeysAreTheAnswers) {
    struct Kind {
        LessonNumbers numbers;
        int top;  // the highest level
        const char* name;
    };
    const Kind kinds[] = {
        {LessonNumbers{NumberKind::Fraction, 1}, 1000, "fractions"},
        {LessonNumbers{NumberKind::Decimal, 1}, 1000000, "decimals, 1 place"},
        {LessonNumbers{NumberKind::Decimal, 3}, 1000000, "decimals, 3 places"},
    };
    for (const Kind& kind : kinds) {
        // Takes the lowest level, a small one and the kind's own top level, each with the fewest
        // and the most terms.
        for (const int level : {1, 9, kind.top}) {
            for (const int terms : {2, 10}) {
                WorksheetSettings s = settingsOf(20, level, 5, terms, 2, 99);
                s.numbers = kind.numbers;
                const std::string row = describe(s) + ", " + kind.name;
                const std::string text = sheetFor(s);
                for (const std::string& line : linesOf(text)) {
                    // The division sign takes two bytes and one column.
                    std::size_t width = line.size() - (line.rfind('\f', 0) == 0);
                    // Starts from the bytes and takes off one for each division sign found.
                    // Searching on from at + 1 keeps the loop from finding the same sign again.
                    for (std::size_t at = line.find("\xC3\xB7"); at != std::string::npos;
                         at = line.find("\xC3\xB7", at + 1)) {
                        --width;
                    }
                    EXPECT_LE(width, 80u) << row << ": [" << line << "]";
                }
                // Each problem, those that go on over a second line too, has the key's answer.
                const Sheet sheet = readSheet(text);
                EXPECT_FALSE(sheet.whole) << row;
                // Fatal, because problems and key are paired by index in the loop below.
                ASSERT_EQ(sheet.problems.size(), 20u) << row;
                ASSERT_EQ(sheet.key.size(), 20u) << row;
                for (std::size_t i = 0; i < sheet.problems.size(); ++i) {
                    const SheetProblem& p = sheet.problems[i];
                    EXPECT_EQ(p.terms, static_cast<std::size_t>(terms)) << row << ": " << p.text;
                    // A division leaves one blank here too, since its answer is a single fraction
                    // or decimal without a remainder.
                    EXPECT_EQ(p.blank, "______") << row << ": " << p.text;
                    EXPECT_EQ(sheet.key[i].answer, answerByOracle(sheet, p))
                        << row << ": " << p.text;
                }
            }
        }
    }
}

TEST(WorksheetTest, LinesFitEightyColumnsNotEightyBytes) {
    // The division sign takes two bytes and one column.
    const auto columnsOf = [](const std::string& line) {
        return static_cast<std::size_t>(std::count_if(
                   line.begin(), line.end(),
                   [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })) -
               (line.rfind('\f', 0) == 0);
    };
    struct Case {
        const char* problem;  // a division as the record writes it
        int hints;
        const char* sheet;  // below the name line
    };
    const Case cases[] = {
        // The problem line: 74 columns in 83 bytes.
        {"999/1000 / 1/2 / 1/2 / 1/2 / 1/2 / 1/2 / 1/2 / 1/2 / 1/2 / 1/2", 0,
         "1. 999/1000 \xC3\xB7 1/2 \xC3\xB7 1/2 \xC3\xB7 1/2 \xC3\xB7 1/2 \xC3\xB7 1/2 "
         "\xC3\xB7 1/2 \xC3\xB7 1/2 \xC3\xB7 1/2 \xC3\xB7 1/2 = ______\n"
         "\fAnswers\n\n"
         "1. 63936/125\n"},
        // The hint line: 80 columns in 82 bytes.
        {"2303.8 / 5759.5", 1,
         "1. 2303.8 \xC3\xB7 5759.5 = ______\n"
         "\fAnswers\n\n"
         "1. 0.4\n"
         "    hint: 2303.8 \xC3\xB7 5759.5 = 23038 \xC3\xB7 57595; move both points 1 place to "
         "the right\n"},
    };
    for (const Case& c : cases) {
        Problem problem;
        ASSERT_TRUE(readRecordProblem(c.problem, DIVISION, problem)) << c.problem;
        const std::string sheet =
            worksheetOf("Title\n", {{problem, problem.kind->answerForm(problem)}}, c.hints);
        const std::size_t below = sheet.find("\n\n") + 2;
        EXPECT_EQ(sheet.substr(below), c.sheet) << c.problem;
        for (const std::string& line : linesOf(sheet)) {
            EXPECT_LE(columnsOf(line), 80u) << c.problem << ": [" << line << "]";
        }
    }
}

TEST(WorksheetTest, LayoutLines) {
    struct Case {
        WorksheetSettings settings;
        const char* title;
    };
    // The titles cover each type's name and both ends of the unsigned seed, 0 and 4294967295,
    // which a signed int could not print.
    const Case cases[] = {
        {settingsOf(5, 3, 5, 3, 2, 12345),
         "Uxa worksheet: level 3, mixed, 3 terms, hints 2, seed 12345"},
        {settingsOf(1, 1, 1, 2, 0, 0),
         "Uxa worksheet: level 1, addition, 2 terms, hints 0, seed 0"},
        {settingsOf(12, 40, 2, 4, 1, 77),
         "Uxa worksheet: level 40, subtraction, 4 terms, hints 1, seed 77"},
        {settingsOf(100, 1000000, 3, 10, 1, 4294967295u),
         "Uxa worksheet: level 1000000, multiplication, 10 terms, hints 1, seed 4294967295"},
        {settingsOf(3, 9, 4, 2, 2, 5),
         "Uxa worksheet: level 9, division, 2 terms, hints 2, seed 5"},
    };
    for (const Case& c : cases) {
        const WorksheetSettings& s = c.settings;
        const std::string text = sheetFor(s);
        const Sheet sheet = readSheet(text);
        ASSERT_GE(sheet.lines.size(), 5u) << describe(s);
        EXPECT_EQ(sheet.lines[0], c.title);
        EXPECT_EQ(sheet.lines[1], "Name: ____________   Date: ____________") << describe(s);
        EXPECT_EQ(sheet.lines[2], "") << describe(s);
        // The first and last form feed are the same one, so the key starts exactly one new page.
        EXPECT_EQ(text.find('\f'), text.rfind('\f')) << describe(s) << ": one form feed";
        ASSERT_LT(sheet.answersAt + 2, sheet.lines.size()) << describe(s);
        EXPECT_EQ(sheet.lines[sheet.answersAt], "\fAnswers") << describe(s);
        EXPECT_EQ(sheet.lines[sheet.answersAt + 1], "") << describe(s);
        EXPECT_EQ(text.back(), '\n') << describe(s);

        // Numbers right-aligned to the widest one.
        const std::size_t width = std::to_string(s.count).size();
        const std::string last = std::to_string(s.count) + ". ";
        const std::string one = std::string(width - 1, ' ') + "1. ";
        EXPECT_EQ(sheet.lines[3].rfind(one, 0), 0u) << describe(s);
        EXPECT_EQ(sheet.lines[sheet.answersAt + 2].rfind(one, 0), 0u) << describe(s);
        EXPECT_NE(text.find("\n" + last), std::string::npos) << describe(s);
    }
}

TEST(WorksheetTest, SettingsOutOfRangeAreRefusedAndWriteNothing) {
    const WorksheetSettings good = settingsOf(5, 3, 5, 3, 2, 1);
    struct Case {
        const char* what;
        WorksheetSettings settings;
    };
    // Changes a copy of settings that are accepted, so each row has exactly one thing wrong and a
    // refusal can only come from that.
    auto with = [&](auto change) {
        WorksheetSettings s = good;
        change(s);
        return s;
    };
    // The rows stand one step outside each range, which fixes the limits: count 1 to 100, level 1
    // to 1000000, type 1 to 5, terms 2 to 10, hints 0 to 2.
    const Case cases[] = {
        {"count 0", with([](WorksheetSettings& s) { s.count = 0; })},
        {"count 101", with([](WorksheetSettings& s) { s.count = 101; })},
        {"level 0", with([](WorksheetSettings& s) { s.level = 0; })},
        {"level 1000001", with([](WorksheetSettings& s) { s.level = 1000001; })},
        {"type 0", with([](WorksheetSettings& s) { s.type = 0; })},
        {"type 6", with([](WorksheetSettings& s) { s.type = 6; })},
        {"terms 1", with([](WorksheetSettings& s) { s.terms = 1; })},
        {"terms 11", with([](WorksheetSettings& s) { s.terms = 11; })},
        {"hints -1", with([](WorksheetSettings& s) { s.hints = -1; })},
        {"hints 3", with([](WorksheetSettings& s) { s.hints = 3; })},
    };
    for (const Case& c : cases) {
        const Expected<std::string> sheet = worksheet(c.settings);
        EXPECT_FALSE(sheet) << c.what;
        // A refusal has to say why, so an empty reason fails as well.
        EXPECT_NE(sheet.reason(), "") << c.what;
    }
    // Every setting but the seed at its upper limit at once is still accepted, so the refusals
    // above do not come from limits set too low.
    EXPECT_TRUE(worksheet(settingsOf(100, 1000000, 5, 10, 2, 1)));
}

// Noon of a day, so that the local day is that day in any zone within eleven hours of UTC.
std::int64_t noonOf(int day) { return (daysFromCivil(2027, 1, 4) + day) * 86400 + 12 * 3600; }
std::int64_t practiceDay() { return noonOf(0); }

// A record of every fact of operation answered right within a second on each of the two
// days before practiceDay: all of them fluent.
std::string fluentFacts(int operation) {
    std::string record = std::string(RECORD_HEADER) + "\n";
    for (int day = -2; day <= -1; ++day) {
        for (int index = 0; index < FACTS_PER_OPERATION; ++index) {
            RecordLine line;
            line.time = noonOf(day);
            line.round = index / 10 + 1;
            line.question = index % 10 + 1;
            line.attempt = 1;
            line.level = wholeNumbers().factLevel(operation);
            line.problem = *wholeNumbers().factProblem(Fact::at(operation, index));
            line.given = line.problem.answerText();
            line.tenths = 10;
            record += formatRecordLine(line);
        }
    }
    return record;
}

// Practice asks a division fact for its quotient alone, and a division it draws once the
// facts are fluent for its quotient and remainder; its worksheet asks and answers each so.
TEST(WorksheetTest, APracticeSheetAsksEachDivisionAsPracticeDoes) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    struct Case {
        const char* name;
        std::string record;  // "" for none yet
        const char* opening;
        bool remainder;  // whether a division asks for its remainder
    };
    const Case cases[] = {
        {"facts", "", "Practice: division facts, 0 of 100 fluent, 0 on their way.", false},
        {"levels", fluentFacts(DIVISION), "Practice: division, level 20.", true},
    };
    constexpr int COUNT = 30;
    for (const Case& c : cases) {
        const std::string path = dir.file(std::string(c.name) + ".csv");
        if (!c.record.empty()) writeFile(path, c.record);
        PracticeSettings settings;
        settings.type = DIVISION;
        settings.seed = 5;
        const Expected<PracticePreview> preview =
            previewPractice(settings, path, COUNT, practiceDay);
        ASSERT_TRUE(preview) << c.name << ": " << preview.reason();
        EXPECT_EQ(preview->opening, c.opening) << c.name;
        // Less the line of what practice practises, the sheet reads as a lesson's.
        std::string text = worksheetOf(practiceWorksheetTitle(*preview, settings.seed),
                                       preview->problems, MAX_HINTS);
        const std::size_t second = text.find('\n') + 1;
        ASSERT_EQ(text.substr(second, preview->opening.size() + 1), preview->opening + "\n");
        text.erase(second, preview->opening.size() + 1);
        const Sheet sheet = readSheet(text);
        ASSERT_EQ(sheet.problems.size(), static_cast<std::size_t>(COUNT)) << c.name;
        ASSERT_EQ(sheet.key.size(), static_cast<std::size_t>(COUNT)) << c.name;
        bool remainders = false;
        for (std::size_t n = 0; n < sheet.problems.size(); ++n) {
            const SheetProblem& p = sheet.problems[n];
            const std::string row = std::string(c.name) + ", problem " + p.text;
            const WholeAnswer right = wholeAnswerOf(p.text);
            ASSERT_TRUE(right.known) << row;
            remainders = remainders || right.remainder != 0;
            EXPECT_EQ(p.op, "/") << row;
            EXPECT_EQ(p.blank, c.remainder ? "______ remainder ______" : "______") << row;
            EXPECT_EQ(sheet.key[n].answer,
                      c.remainder ? answerByOracle(sheet, p) : std::to_string(right.answer))
                << row;
            EXPECT_EQ(hintFaults(p, sheet.key[n], MAX_HINTS), "") << row;
        }
        // A fact comes out whole; the divisions drawn once they are fluent need not.
        EXPECT_EQ(remainders, c.remainder) << c.name;
    }
}

}  // namespace

TEST(WorksheetTest, TheSheetsDataIsWhatItsPageAndKeyShow) {
    struct Case {
        const char* problem;  // as the record writes it
        int operation;
        int hints;
        const char* shown;  // the problem's pieces joined
        bool remainder;
        const char* answer;
        std::vector<std::string> lines;  // the key's hint lines, each line's pieces joined
        std::size_t pieces;              // of the first hint line
        bool quotientAlone;              // asked as practice asks a division fact
    };
    const Case cases[] = {
        {"7 X 8", MULTIPLICATION, 0, "7 X 8", false, "56", {}, 0, false},
        {"47 + 38", ADDITION, 1, "47 + 38", false, "85", {"hint: 50 - 3 + 40 - 2"}, 4, false},
        {"17 / 5", DIVISION, 0, "17 / 5", true, "3 remainder 2", {}, 0, false},
        {"15 / 5", DIVISION, 0, "15 / 5", false, "3", {}, 0, true},
        {"1/2 + 1/3",
         ADDITION,
         1,
         "1/2 + 1/3",
         false,
         "5/6",
         {"hint: 1/2 + 1/3 = 3/6 + 2/6"},
         4,
         false},
    };
    for (const Case& c : cases) {
        Problem problem;
        ASSERT_TRUE(readRecordProblem(c.problem, c.operation, problem)) << c.problem;
        const std::vector<AskedProblem> asked = {
            {problem, c.quotientAlone ? AnswerForm{} : problem.kind->answerForm(problem)}};
        const std::vector<WorksheetProblem> data = worksheetProblems(asked, c.hints);
        ASSERT_EQ(data.size(), 1U) << c.problem;
        const WorksheetProblem& item = data[0];
        EXPECT_EQ(joinedPieces(item.pieces), c.shown) << c.problem;
        EXPECT_EQ(item.remainder, c.remainder) << c.problem;
        EXPECT_EQ(item.answer, c.answer) << c.problem;
        std::vector<std::string> lines;
        for (const std::vector<std::string>& line : item.hints) lines.push_back(joinedPieces(line));
        EXPECT_EQ(lines, c.lines) << c.problem;
        EXPECT_EQ(item.hints.empty() ? 0U : item.hints[0].size(), c.pieces) << c.problem;
        // The text laid out from the data is the sheet's.
        EXPECT_EQ(worksheetText("T\n", data), worksheetOf("T\n", asked, c.hints)) << c.problem;
        const std::string sheet = worksheetText("T\n", data);
        EXPECT_NE(sheet.find(std::string("1. ") + c.shown +
                             (c.remainder ? " = ______ remainder ______\n" : " = ______\n")),
                  std::string::npos)
            << sheet;
        EXPECT_NE(sheet.find(std::string("\n1. ") + c.answer + "\n"), std::string::npos) << sheet;
    }
}
