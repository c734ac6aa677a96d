#ifndef UXA_TESTS_EXACT_ORACLE_H
#define UXA_TESTS_EXACT_ORACLE_H

// Works out the exact value of a problem or a hint as the tutor prints it, apart from
// the tutor's own arithmetic: whole numbers, decimals (3.50), fractions (3/4), mixed
// numbers (1 1/2), the signs + - X ÷ and a spaced " / ", brackets. Never floating
// point: a value is a fraction of 64-bit integers in lowest terms, and an overflow or
// a division by zero makes it unknown for good, never wrong.

#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <string_view>

struct Exact {
    std::int64_t num = 0;
    std::int64_t den = 1;  // above 0
    bool known = true;

    // n/d in lowest terms; unknown when d is 0 or a figure is INT64_MIN, which has no
    // negative.
    static Exact of(std::int64_t n, std::int64_t d = 1) {
        if (d == 0 || n == INT64_MIN || d == INT64_MIN) return unknown();
        if (d < 0) {
            n = -n;
            d = -d;
        }
        const std::int64_t divisor = std::gcd(n, d);
        return Exact{n / divisor, d / divisor, true};
    }
    static Exact unknown() { return Exact{0, 1, false}; }

    bool whole() const { return known && den == 1; }
};

inline Exact operator-(const Exact& a) { return a.known ? Exact::of(-a.num, a.den) : a; }

inline Exact operator+(const Exact& a, const Exact& b) {
    if (!a.known || !b.known) return Exact::unknown();
    // Over the least common denominator, which keeps the figures small.
    const std::int64_t common = std::gcd(a.den, b.den);
    std::int64_t left = 0, right = 0, n = 0, d = 0;
    if (__builtin_mul_overflow(a.num, b.den / common, &left) ||
        __builtin_mul_overflow(b.num, a.den / common, &right) ||
        __builtin_add_overflow(left, right, &n) ||
        __builtin_mul_overflow(a.den, b.den / common, &d)) {
        return Exact::unknown();
    }
    return Exact::of(n, d);
}

inline Exact operator-(const Exact& a, const Exact& b) { return a + -b; }

inline Exact operator*(const Exact& a, const Exact& b) {
    if (!a.known || !b.known) return Exact::unknown();
    // Cancelled crosswise first, so a product overflows only when its result would.
    const std::int64_t first = std::gcd(a.num, b.den);
    const std::int64_t second = std::gcd(b.num, a.den);
    std::int64_t n = 0, d = 0;
    if (__builtin_mul_overflow(a.num / first, b.num / second, &n) ||
        __builtin_mul_overflow(a.den / second, b.den / first, &d)) {
        return Exact::unknown();
    }
    return Exact::of(n, d);
}

inline Exact operator/(const Exact& a, const Exact& b) {
    if (!b.known || b.num == 0) return Exact::unknown();
    return a * Exact::of(b.den, b.num);
}

// Equal only when both are known: an unknown value never passes for a right one.
inline bool operator==(const Exact& a, const Exact& b) {
    return a.known && b.known && a.num == b.num && a.den == b.den;
}
inline bool operator!=(const Exact& a, const Exact& b) { return !(a == b); }

inline std::ostream& operator<<(std::ostream& out, const Exact& v) {
    if (!v.known) return out << "(unknown)";
    out << v.num;
    if (v.den != 1) out << '/' << v.den;
    return out;
}

namespace exact_oracle {

// Reads one expression. Signs stand between blanks; a "/" right after a number or a
// bracket is a fraction bar and binds tightest; "-" right before a digit or a bracket
// is a minus sign; "(a)(b)", "(a)2" and "2(a)" multiply; "1 3/4" is a mixed number.
class Reader {
  public:
    explicit Reader(std::string_view text) : rest_(text) {}

    Exact all() {
        const Exact value = sum();
        blanks();
        return ok_ && rest_.empty() ? value : Exact::unknown();
    }

  private:
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    bool digitAt(std::size_t at) const { return rest_.size() > at && digit(rest_[at]); }

    std::size_t blanks() {
        std::size_t skipped = 0;
        while (!rest_.empty() && rest_[0] == ' ') {
            rest_.remove_prefix(1);
            ++skipped;
        }
        return skipped;
    }
    // A sign with blanks on both sides; nothing is taken when it is not there.
    bool sign(std::string_view symbol) {
        const std::string_view before = rest_;
        if (blanks() > 0 && rest_.substr(0, symbol.size()) == symbol &&
            rest_.size() > symbol.size() && rest_[symbol.size()] == ' ') {
            rest_.remove_prefix(symbol.size());
            return true;
        }
        rest_ = before;
        return false;
    }

    Exact sum() {
        Exact value = product();
        while (ok_) {
            if (sign("+")) {
                value = value + product();
            } else if (sign("-")) {
                value = value - product();
            } else {
                break;
            }
        }
        return value;
    }
    Exact product() {
        Exact value = signedTerm();
        while (ok_) {
            if (sign("X")) {
                value = value * signedTerm();
            } else if (sign("\xC3\xB7") || sign("/")) {
                value = value / signedTerm();
            } else {
                break;
            }
        }
        return value;
    }
    Exact signedTerm() {
        blanks();
        if (rest_.size() > 1 && rest_[0] == '-' && (digit(rest_[1]) || rest_[1] == '(')) {
            rest_.remove_prefix(1);
            return -term();
        }
        return term();
    }
    // A number or a bracket with its fraction bars and what it multiplies right away,
    // or a mixed number.
    Exact term() {
        bool bracket = false;
        bool count = false;
        Exact value = primary(bracket, count);
        if (count && rest_.size() > 1 && rest_[0] == ' ' && digitAt(1)) {
            const std::size_t bar = rest_.find_first_not_of("0123456789", 1);
            if (bar != std::string_view::npos && rest_[bar] == '/' && digitAt(bar + 1)) {
                rest_.remove_prefix(1);
                bool unused = false;
                const Exact top = primary(unused, unused);
                rest_.remove_prefix(1);
                return value + top / primary(unused, unused);
            }
        }
        while (ok_ && !rest_.empty()) {
            bool inner = false;
            if (rest_[0] == '/') {
                rest_.remove_prefix(1);
                value = value / primary(inner, count);
            } else if (rest_[0] == '(' || (bracket && digit(rest_[0]))) {
                value = value * primary(inner, count);
            } else {
                break;
            }
            bracket = inner;
        }
        return value;
    }
    // A bracketed sum, or a number; count tells a plain whole number written alone.
    Exact primary(bool& bracket, bool& count) {
        bracket = !rest_.empty() && rest_[0] == '(';
        count = false;
        if (bracket) {
            rest_.remove_prefix(1);
            const Exact inside = sum();
            blanks();
            if (rest_.empty() || rest_[0] != ')') ok_ = false;
            if (ok_) rest_.remove_prefix(1);
            return inside;
        }
        std::int64_t units = 0;
        std::int64_t scale = 1;
        bool digits = false;
        bool point = false;
        while (!rest_.empty() && (digit(rest_[0]) || (rest_[0] == '.' && !point && digits))) {
            if (rest_[0] == '.') {
                point = true;
            } else if (__builtin_mul_overflow(units, 10, &units) ||
                       __builtin_add_overflow(units, rest_[0] - '0', &units) ||
                       (point && __builtin_mul_overflow(scale, 10, &scale))) {
                ok_ = false;
            }
            digits = true;
            rest_.remove_prefix(1);
        }
        if (!digits || (point && scale == 1)) ok_ = false;  // no number, or "3." alone
        count = !point;
        return ok_ ? Exact::of(units, scale) : Exact::unknown();
    }

    std::string_view rest_;
    bool ok_ = true;
};

}  // namespace exact_oracle

// The value of the whole text; unknown unless all of it is one expression.
inline Exact exactValue(std::string_view text) { return exact_oracle::Reader(text).all(); }

// A whole-number problem's answer as the tutor asks for it: the value, or for a
// division ("a / b / c") the quotient truncated and the remainder of a by b times c.
struct WholeAnswer {
    bool known = false;
    std::int64_t answer = 0;
    std::int64_t remainder = 0;
};

inline WholeAnswer wholeAnswerOf(std::string_view problem) {
    WholeAnswer result;
    const Exact value = exactValue(problem);
    if (!value.known) return result;
    const std::size_t division = problem.find(" / ");
    if (division == std::string_view::npos) {
        result.known = value.whole();
        result.answer = value.num;
        return result;
    }
    const Exact dividend = exactValue(problem.substr(0, division));
    const Exact divisor = dividend / value;
    const std::int64_t quotient = value.num / value.den;
    std::int64_t taken = 0;
    if (!dividend.whole() || !divisor.whole() ||
        __builtin_mul_overflow(quotient, divisor.num, &taken)) {
        return result;
    }
    return WholeAnswer{true, quotient, dividend.num - taken};
}

// The value as the tutor writes a fraction answer: lowest terms, "7/4", "-1/2" or "2".
inline std::string fractionText(const Exact& v) {
    if (!v.known) return "(unknown)";
    return v.den == 1 ? std::to_string(v.num) : std::to_string(v.num) + "/" + std::to_string(v.den);
}

// The value as the shortest decimal, with point as the decimal point ("5.25", "-0.5",
// "3"); empty when its decimals never end.
inline std::string decimalText(const Exact& v, char point = '.') {
    if (!v.known) return "";
    std::int64_t rest = v.den;
    int places = 0;
    std::int64_t scaled = v.num < 0 ? -v.num : v.num;
    // Each place takes a 2 or a 5 out of the denominator; any other factor never ends.
    while (rest != 1) {
        const std::int64_t taken = std::gcd(rest, std::int64_t{10});
        if (taken == 1 || __builtin_mul_overflow(scaled, 10 / taken, &scaled)) return "";
        rest /= taken;
        ++places;
    }
    std::string digits = std::to_string(scaled);
    if (places > 0) {
        if (digits.size() <= static_cast<std::size_t>(places)) {
            digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
        }
        digits.insert(digits.size() - static_cast<std::size_t>(places), 1, point);
    }
    return (v.num < 0 ? "-" : "") + digits;
}

#endif
