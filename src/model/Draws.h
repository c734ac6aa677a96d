#ifndef UXA_DRAWS_H
#define UXA_DRAWS_H

#include <array>
#include <cstdint>

// What one draw is reduced to before a lesson uses it: 15 bits, the least that every
// C library's rand() gives, on which the operands' range and 32-bit products rest.
constexpr int DRAW_RANGE = 32768;

// A generator of draws that one session, worksheet or preview owns: the sequence that
// the C library's rand() gives after srand(seed) on GNU systems (the additive feedback
// generator of random_r, 31 words of state, taps 3 apart), kept here so that draws
// replay wherever they run and no two owners share a state. A copy goes on where the
// original stands, independently of it.
class Draws {
  public:
    // The sequence of seed; an unseeded rand() draws that of seed 1, and so does seed 0.
    explicit Draws(unsigned int seed = 1);

    // The next draw, from 0 to 2^31 - 1.
    int next();
    // The next draw reduced to 1..n (n >= 1), as lessons have always reduced it: through
    // DRAW_RANGE first, so that every n takes the same 15 bits.
    int from(int n) { return next() % DRAW_RANGE % n + 1; }

  private:
    static constexpr int DEGREE = 31;
    static constexpr int SEPARATION = 3;

    std::array<std::uint32_t, DEGREE> state_{};
    int front_ = SEPARATION;  // the word each draw adds to and then reads
    int rear_ = 0;            // the word it adds, SEPARATION words behind
};

#endif
