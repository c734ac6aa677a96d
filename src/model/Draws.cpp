#include "Draws.h"

namespace {

// The seeding generator: x' = 16807 x mod (2^31 - 1), the minimal standard one.
constexpr std::int64_t MODULUS = 2147483647;
constexpr std::int64_t MULTIPLIER = 16807;
// Schrage's factors of the modulus: MODULUS = MULTIPLIER * QUOTIENT + REMAINDER, which
// keep every step within 32 bits as the C library computes it.
constexpr std::int64_t QUOTIENT = 127773;
constexpr std::int64_t REMAINDER = 2836;
// Draws thrown away after seeding, ten rounds of the state, so that nearby seeds part.
constexpr int DISCARDED = 310;

// The seed as the C library stores it, a 32-bit signed word: built from the unsigned
// bits by hand, since converting an out-of-range value is implementation-defined.
std::int64_t signedWord(unsigned int seed) {
    const auto bits = static_cast<std::uint32_t>(seed);
    if (bits <= static_cast<std::uint32_t>(INT32_MAX)) return static_cast<std::int64_t>(bits);
    return -static_cast<std::int64_t>(~bits) - 1;
}

}  // namespace

Draws::Draws(unsigned int seed) {
    std::int64_t word = seed == 0 ? 1 : signedWord(seed);
    state_[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < DEGREE; ++i) {
        // Schrage's method: 16807 x mod (2^31 - 1) without a product past 31 bits. C's
        // division truncates towards zero, so a negative seed's first step comes out
        // negative too before the modulus is added, as the C library has it.
        const std::int64_t high = word / QUOTIENT;
        const std::int64_t low = word % QUOTIENT;
        word = MULTIPLIER * low - REMAINDER * high;
        if (word < 0) word += MODULUS;
        state_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(word);
    }
    for (int i = 0; i < DISCARDED; ++i) next();
}

int Draws::next() {
    // Each word becomes the sum of itself and the one SEPARATION behind, modulo 2^32; the
    // draw is its top 31 bits.
    std::uint32_t& word = state_[static_cast<std::size_t>(front_)];
    word += state_[static_cast<std::size_t>(rear_)];
    front_ = front_ + 1 == DEGREE ? 0 : front_ + 1;
    rear_ = rear_ + 1 == DEGREE ? 0 : rear_ + 1;
    return static_cast<int>(word >> 1);
}
