/*
 * Does fraction arithmetic on pairs of ints, widening each product, sum or difference to 64 bits
 * and wrapping it back to int before the next step. The int overloads turn x into x/1 and go
 * through the fraction operators, so both forms keep the same rules.
 */
#include "Rational.h"

#include <cstdint>

#include "Problem.h"

namespace {

// Each step wraps on its own: a*d + b*c with all four at INT_MIN is 2^63, beyond int64.
int mul(int a, int b) { return wrapToInt(std::int64_t{a} * b); }
int add(int a, int b) { return wrapToInt(std::int64_t{a} + b); }
int sub(int a, int b) { return wrapToInt(std::int64_t{a} - b); }

}  // namespace

Rational::Rational() : numerator(1), denominator(1) {}

Rational::Rational(int num, int den) : numerator(num), denominator(den) {}

Rational Rational::operator+(Rational r) const {
    // 1/2 + 1/2 gives (1*2 + 2*1)/(2*2) = 4/4, left unreduced.
    return Rational(add(mul(numerator, r.denominator), mul(denominator, r.numerator)),
                    mul(denominator, r.denominator));
}

Rational Rational::operator-(Rational r) const {
    return Rational(sub(mul(numerator, r.denominator), mul(denominator, r.numerator)),
                    mul(denominator, r.denominator));
}

Rational Rational::operator*(Rational r) const {
    return Rational(mul(numerator, r.numerator), mul(denominator, r.denominator));
}

Rational Rational::operator/(Rational r) const {
    // 1/2 divided by -3/4 gives 4/-6: the divisor's sign moves to the denominator.
    return Rational(mul(numerator, r.denominator), mul(denominator, r.numerator));
}

Rational Rational::operator+(int x) const { return *this + Rational(x, 1); }

Rational Rational::operator-(int x) const { return *this - Rational(x, 1); }

Rational Rational::operator*(int x) const { return *this * Rational(x, 1); }

Rational Rational::operator/(int x) const { return *this / Rational(x, 1); }

void Rational::print(std::ostream& out) const {
    out << numerator << "/" << denominator << std::endl;
}
