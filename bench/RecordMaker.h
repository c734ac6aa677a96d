// Makes a valid practice record of a given number of lines, as a year of daily
// lessons would leave it: the four operations, levels 1 to 20, two or three terms,
// a few thousand distinct problems, wrong answers, repeats, skips and stops.
#ifndef UXA_RECORD_MAKER_H
#define UXA_RECORD_MAKER_H

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "PracticeRecord.h"
#include "WholeProblems.h"

namespace recordmaker {

struct Problem {
    ::Problem problem;
    std::string answer;
    std::string wrongAnswer;
};

// Fifty problems for each operation and level, drawn once: the same ones come back
// over the year, as a child's weak spots do.
inline std::vector<Problem> drawProblems(int operation, int level, int terms,
                                         std::mt19937& random) {
    std::vector<Problem> problems;
    while (problems.size() < 50) {
        std::vector<int> operands;
        const int range = 10 * level;
        for (int t = 0; t < terms; ++t) {
            // Divisors stay small, so that most quotients are above 0, and within what a
            // lesson draws.
            const int high =
                operation == 3 && t > 0
                    ? std::max(1,
                               std::min(range / 5, static_cast<int>(largestRoot(range, terms - 1))))
                    : range;
            operands.push_back(static_cast<int>(random() % static_cast<unsigned>(high)) + 1);
        }
        const std::optional<::Problem> posed = wholeProblem(operation + 1, operands);
        if (!posed) continue;
        Problem made;
        made.problem = *posed;
        made.answer = made.problem.answerText();
        Answer wrong = made.problem.answer;
        ++wrong.value.numerator;
        made.wrongAnswer = made.problem.answerText(wrong);
        problems.push_back(made);
    }
    return problems;
}

// Writes the header and lines lines to path; the same seed gives the same file.
inline void makeRecord(const std::string& path, std::uint64_t lines, unsigned seed = 2026) {
    std::mt19937 random(seed);
    std::vector<std::vector<Problem>> pool;  // by operation * 20 + level - 1
    for (int operation = 0; operation < 4; ++operation) {
        for (int level = 1; level <= 20; ++level) {
            pool.push_back(drawProblems(operation, level, level % 5 == 0 ? 3 : 2, random));
        }
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << RECORD_HEADER << '\n';
    const std::uint64_t perDay = lines / 365 + 1;
    const std::int64_t firstDay = 1765756800;  // 2025-12-15T00:00:00Z
    std::uint64_t written = 0;
    for (int day = 0; written < lines; ++day) {
        RecordLine line;
        line.time = firstDay + std::int64_t{day % 365} * 86400 + 15 * 3600;
        line.round = 1;
        line.question = 1;
        line.attempt = 1;
        for (std::uint64_t today = 0; today < perDay && written < lines; ++today, ++written) {
            const int operation = static_cast<int>(line.round % 4);
            const int level = 1 + static_cast<int>((day / 20 + line.round) % 20);
            const std::vector<Problem>& problems =
                pool[static_cast<std::size_t>(operation * 20 + level - 1)];
            const Problem& problem =
                problems[(line.round * 7 + line.question * 13) % problems.size()];
            line.level = level;
            line.hints = line.round % 3;
            line.problem = problem.problem;
            line.tenths = 10 + static_cast<int>(random() % 400);
            line.time += line.tenths / 10 + 1;
            const unsigned draw = random() % 100;
            const bool last = today + 1 == perDay;
            if (last) {
                line.result = AnswerOutcome::Stop;
                line.given.clear();
            } else if (draw < 78 || line.attempt > 3) {
                line.result = AnswerOutcome::Right;
                line.given = problem.answer;
            } else if (draw < 96) {
                line.result = AnswerOutcome::Wrong;
                line.given = problem.wrongAnswer;
            } else {
                line.result = AnswerOutcome::Skip;
                line.given.clear();
            }
            out << formatRecordLine(line);
            // What the tutor shows next: a repeat after a wrong answer, the same
            // number after a skipped new question, else the next question or round.
            if (line.result == AnswerOutcome::Wrong) {
                ++line.attempt;
            } else if (line.result == AnswerOutcome::Skip && line.attempt == 1) {
                line.attempt = 1;
            } else if (line.question == 10) {
                ++line.round;
                line.question = 1;
                line.attempt = 1;
            } else {
                ++line.question;
                line.attempt = 1;
            }
        }
    }
}

}  // namespace recordmaker

#endif
