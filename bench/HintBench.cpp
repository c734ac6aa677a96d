#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace

BENCHMARK_MAIN();
