#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "NumberKinds.h"
#include "UxaTeacher.h"

namespace {

// A whole question with extra hints, on operands that give each operation its
// longest chain of hint lines.
void composeQuestion(benchmark::State& state, int a, int b, int arithType) {
    UxaIntArithTeach teacher;
    int array[12] = {a, b};
    for (auto _ : state) {
        std::string text = teacher.askIntQuestion(array, arithType, 2, 1, 2);
        benchmark::DoNotOptimize(text);
    }
}

BENCHMARK_CAPTURE(composeQuestion, addition_27495_3862, 27495, 3862, 1);
BENCHMARK_CAPTURE(composeQuestion, subtraction_27495_3862, 27495, 3862, 2);
BENCHMARK_CAPTURE(composeQuestion, multiplication_1234_5678, 1234, 5678, 3);
BENCHMARK_CAPTURE(composeQuestion, multiplication_32768_2, 32768, 2, 3);
BENCHMARK_CAPTURE(composeQuestion, division_32767_3, 32767, 3, 4);

// A whole fraction or decimal question with extra hints, over problems drawn once at a
// high level, so that the common denominators and products are as large as they come.
void composeQuestionOf(benchmark::State& state, NumberKind kind, int places, int terms) {
    Draws draws(2026);
    const ProblemKind& rules = kindOf(kind);
    const int level = rules.highestLevel();
    std::vector<Problem> problems;
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        problems.push_back(rules.draw(draws, level, places, operation, terms));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        std::string text = rules.questionText(problems[next], 2, 1);
        benchmark::DoNotOptimize(text);
        next = (next + 1) % problems.size();
    }
}

BENCHMARK_CAPTURE(composeQuestionOf, fractions_2_terms, NumberKind::Fraction, 1, 2);
BENCHMARK_CAPTURE(composeQuestionOf, fractions_10_terms, NumberKind::Fraction, 1, 10);
BENCHMARK_CAPTURE(composeQuestionOf, decimals_2_terms, NumberKind::Decimal, 2, 2);
BENCHMARK_CAPTURE(composeQuestionOf, decimals_10_terms, NumberKind::Decimal, 2, 10);

}  // namespace

BENCHMARK_MAIN();
