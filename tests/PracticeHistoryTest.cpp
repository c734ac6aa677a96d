// What a record tells practice: the level each group's last round earned, and the
// facts read from a record file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AnswerLines.h"
#include "DecimalProblems.h"
#include "NumberKinds.h"
#include "PracticeHistory.h"
#include "RecordHistory.h"
#include "RecordLine.h"
#include "TempDir.h"
#include "WholeProblems.h"

namespace {

constexpr int MIXED = 5;  // the type of a round of several operations

// SUM differs from DIFFERENCE only in its operation and from LONG_SUM only in its number of terms,
// so a mix-up of groups can be traced to one property.
const Problem SUM = *wholeProblem(ADDITION, {1, 2, 3});
const Problem DIFFERENCE = *wholeProblem(SUBTRACTION, {9, 2, 3});
const Problem LONG_SUM = *wholeProblem(ADDITION, {1, 2, 3, 4});

const Problem TENTHS = decimalSum("1.5 + 2.5");
const Problem HUNDREDTHS = decimalSum("1.25 + 2.50");

const PracticeGroup SUMS{NumberKind::Whole, ADDITION, 3, 0};
const PracticeGroup LONG_SUMS{NumberKind::Whole, ADDITION, 4, 0};
const PracticeGroup DIFFERENCES{NumberKind::Whole, SUBTRACTION, 3, 0};
const PracticeGroup MIXED_ROUNDS{NumberKind::Whole, MIXED, 3, 0};
const PracticeGroup TENTHS_SUMS{NumberKind::Decimal, ADDITION, 2, 1};
const PracticeGroup HUNDREDTHS_SUMS{NumberKind::Decimal, ADDITION, 2, 2};
// Same operation and number of terms as the decimal groups, but whole numbers: it must stay at
// level 1 when only decimals were practised.
const PracticeGroup WHOLE_PAIRS{NumberKind::Whole, ADDITION, 2, 0};

// A round of questions at level, the first right ones right at the first attempt and the
// others right at the second; a stop at question stopAt (from 1) if given, which ends it.
// Every odd question poses odd, the others even.
std::vector<RecordLine> roundOf(int round, int level, int questions, int right, const Problem& even,
                                const Problem& odd, int stopAt = 0) {
    std::vector<RecordLine> lines;
    for (int question = 1; question <= questions; ++question) {
        const Problem& problem = question % 2 == 1 ? odd : even;
        // The stop is looked at before right, so a stopped question gets a single Stop line even
        // if it lies among the first right ones. With right 10 and stopAt 4, the round is three
        // Right lines and a Stop.
        if (question == stopAt) {
            lines.push_back(lineOf(problem, round, question, 1, level, AnswerOutcome::Stop));
            break;
        }
        if (question <= right) {
            lines.push_back(lineOf(problem, round, question, 1, level, AnswerOutcome::Right));
        } else {
            // A question missed at first takes two lines with the same question number, attempts 1
            // and 2. Only the first attempt should count towards the level, so 7 of 10 right means
            // 13 lines but a share of 70 %.
            lines.push_back(lineOf(problem, round, question, 1, level, AnswerOutcome::Wrong));
            lines.push_back(lineOf(problem, round, question, 2, level, AnswerOutcome::Right));
        }
    }
    return lines;
}

std::vector<RecordLine> roundOf(int round, int level, int questions, int right,
                                const Problem& problem, int stopAt = 0) {
    // With one problem for both odd and even questions, the round has a single operation and
    // belongs to that problem's own group.
    return roundOf(round, level, questions, right, problem, problem, stopAt);
}

std::vector<RecordLine> joined(const std::vector<std::vector<RecordLine>>& rounds) {
    std::vector<RecordLine> lines;
    for (const std::vector<RecordLine>& round : rounds) {
        lines.insert(lines.end(), round.begin(), round.end());
    }
    return lines;
}

TEST(PracticeHistoryTest, EachGroupStartsAtTheLevelItsLastRoundEarned) {
    struct Case {
        const char* name;
        std::vector<RecordLine> lines;
        std::vector<std::pair<PracticeGroup, int>> levels;
    };
    // The levels follow the steps 1, 2, 5, 10, 20, 50: at level 5, 9 of 10 earns 10, 7 of 10 keeps
    // 5 and 3 of 10 falls to 2. Level 7 lies between steps, so 7 of 10 there gives 5. A group with
    // no whole round of its own starts at 1.
    const Case cases[] = {
        {"never practised", {}, {{SUMS, 1}}},
        {"9 of 10 right", roundOf(1, 5, 10, 9, SUM), {{SUMS, 10}}},
        {"7 of 10 right", roundOf(1, 5, 10, 7, SUM), {{SUMS, 5}}},
        {"3 of 10 right", roundOf(1, 5, 10, 3, SUM), {{SUMS, 2}}},
        {"between steps", roundOf(1, 7, 10, 7, SUM), {{SUMS, 5}}},
        // A round cut short earns nothing: the group stays where the whole round before
        // it left it, the cut round's own level.
        {"stopped at question 4, all right before",
         joined({roundOf(1, 2, 10, 9, SUM), roundOf(2, 5, 10, 10, SUM, 4)}),
         {{SUMS, 5}}},
        {"stopped at question 4, all wrong before",
         joined({roundOf(1, 2, 10, 9, SUM), roundOf(2, 5, 10, 0, SUM, 4)}),
         {{SUMS, 5}}},
        {"input ended after 6 questions",
         joined({roundOf(1, 2, 10, 9, SUM), roundOf(2, 5, 6, 6, SUM)}),
         {{SUMS, 5}}},
        {"a first round cut short", roundOf(1, 5, 10, 10, SUM, 4), {{SUMS, 1}}},
        {"a problem coming back at its own level opens the round",
         [] {
             // Only the opening line is set to level 2. Were that taken for the level of the
             // round, 9 of 10 would earn 5; the expected 10 shows that the round counts as level
             // 5.
             std::vector<RecordLine> lines = roundOf(1, 5, 10, 9, SUM);
             lines[0].level = 2;
             return lines;
         }(),
         {{SUMS, 10}}},
        {"the last round counts",
         joined({roundOf(1, 20, 10, 10, SUM), roundOf(2, 5, 10, 3, SUM)}),
         {{SUMS, 2}}},
        {"a new round when the question numbers go down",
         joined({roundOf(1, 20, 10, 10, SUM), roundOf(1, 5, 10, 9, SUM)}),
         {{SUMS, 10}}},
        {"a new round when the round number changes",
         joined({roundOf(1, 20, 1, 1, SUM), roundOf(2, 5, 10, 9, SUM)}),
         {{SUMS, 10}}},
        {"groups of terms apart",
         joined({roundOf(1, 5, 10, 9, SUM), roundOf(2, 50, 10, 3, LONG_SUM)}),
         {{SUMS, 10}, {LONG_SUMS, 20}}},
        {"decimal groups of places apart",
         joined({roundOf(1, 5, 10, 9, TENTHS), roundOf(2, 50, 10, 3, HUNDREDTHS)}),
         {{TENTHS_SUMS, 10}, {HUNDREDTHS_SUMS, 20}, {WHOLE_PAIRS, 1}}},
        {"a round of two operations is mixed",
         roundOf(1, 5, 10, 9, SUM, DIFFERENCE),
         {{MIXED_ROUNDS, 10}, {SUMS, 1}, {DIFFERENCES, 1}}},
    };
    for (const Case& c : cases) {
        PracticeHistory history;
        for (const RecordLine& line : c.lines) history.add(line, 1);
        // The last round has no later line to mark its end, so this call comes after the last add
        // and before the levels are asked for.
        history.endOfRecord();
        for (const auto& [group, level] : c.levels) {
            EXPECT_EQ(history.startLevel(group), level)
                << c.name << ": type " << group.type << ", terms " << group.terms << ", places "
                << group.places;
        }
    }
}

TEST(PracticeHistoryTest, AMissingRecordIsAnEmptyHistory) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    // The directory exists but the file was never written. That is how a first practice starts, so
    // it must give a usable history and not a refusal.
    const Expected<PracticeHistory> history = readPracticeHistory(dir.file("none.csv"), 3);
    ASSERT_TRUE(history) << history.reason();
    EXPECT_EQ(history->startLevel(SUMS), 1);
    EXPECT_FALSE(history->facts().anyAsked(MULTIPLICATION));
}

TEST(PracticeHistoryTest, AFileThatIsNoRecordGivesTheReason) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("notes.txt");
    writeFile(path, "shopping list\neggs\n");
    const Expected<PracticeHistory> history = readPracticeHistory(path, 3);
    ASSERT_FALSE(history);
    EXPECT_EQ(history.reason(), NOT_A_RECORD);
}

TEST(PracticeHistoryTest, ARecordFileGivesLevelsAndFacts) {
    constexpr std::int64_t NOON = 1797336000;  // 2026-12-15T12:00:00Z
    constexpr std::int64_t DAY = 86400;
    const Problem fact = *wholeNumbers().factProblem({MULTIPLICATION, 7, 8});
    std::string text = std::string(RECORD_HEADER) + "\n";
    std::int64_t time = NOON;
    // The loop takes each line by value because it sets the time before formatting. The round has
    // 11 lines, nine right and one question of two attempts, so its times run from NOON + 1 to
    // NOON + 11.
    for (RecordLine line : roundOf(1, 5, 10, 9, SUM)) {
        line.time = ++time;
        text += formatRecordLine(line);
    }
    // 7 X 8 right in 2.0 s two days apart: different local days in any zone.
    for (const std::int64_t when : {NOON, NOON + 2 * DAY}) {
        // Question 1 after question 10 opens a new round, and a multiplication of two terms is
        // another group, so these lines leave the level of SUMS alone.
        RecordLine line = lineOf(fact, 1, 1, 1, 1, AnswerOutcome::Right);
        // The 100 seconds put the first of these lines after the whole round of sums, which keeps
        // the record in time order.
        line.time = when + 100;
        line.tenths = 20;
        text += formatRecordLine(line);
    }
    TempDir dir;
    ASSERT_TRUE(dir.made());
    const std::string path = dir.file("record.csv");
    writeFile(path, text);

    struct Case {
        int fluentSeconds;
        FactStanding standing;
    };
    // One record is read with two limits: 2.0 s is within 3 seconds, so the fact is Fluent, but
    // over 1 second, so it is only Right. The level of SUMS must be 10 both times, as the limit
    // concerns facts alone.
    for (const Case c : {Case{3, FactStanding::Fluent}, Case{1, FactStanding::Right}}) {
        const Expected<PracticeHistory> history = readPracticeHistory(path, c.fluentSeconds);
        ASSERT_TRUE(history) << history.reason();
        EXPECT_EQ(history->startLevel(SUMS), 10) << c.fluentSeconds;
        EXPECT_EQ(history->facts().standing({MULTIPLICATION, 7, 8}), c.standing) << c.fluentSeconds;
    }
}

}  // namespace
