/*
 * Random bytes are drawn from the kernel and written as hex digits, and a seed is made by reading
 * such digits back as a number.
 */
#include "RandomHex.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <numeric>
#include <string_view>

Expected<std::string> randomHex(std::size_t count) {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
        // A call may give fewer bytes than asked or be interrupted by a signal, so the loop asks
        // for the rest.
        const ssize_t n = ::getrandom(bytes.data() + got, count - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            return Failure{std::string("no random bytes: ") + std::strerror(errno)};
        }
    }
    constexpr std::string_view DIGITS = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * count);
    for (const char byte : bytes) {
        // Unsigned, or a byte from 0x80 up could give a negative index; 0xA7 becomes "a7".
        const auto value = static_cast<unsigned char>(byte);
        hex += DIGITS[value >> 4];
        hex += DIGITS[value & 15];
    }
    return hex;
}

Expected<unsigned int> randomSeed() {
    const Expected<std::string> hex = randomHex(sizeof(unsigned int));
    if (!hex) return hex.failure();
    return std::accumulate(hex->begin(), hex->end(), 0U, [](unsigned int seed, char digit) {
        return seed << 4 | static_cast<unsigned int>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
    });
}
