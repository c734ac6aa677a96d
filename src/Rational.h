#ifndef UXA_RATIONAL_H
#define UXA_RATIONAL_H

#include <iostream>

// A fraction kept exactly as computed: never reduced, a minus sign stays in the numerator
// or the denominator where it arose, and a zero denominator is stored and carried along
// without complaint, since no operation ever divides. Operators leave both operands as they were.
// Overflow wraps: each numerator and denominator is its exact integer value taken modulo 2^32
// as two's complement, which equals plain int arithmetic wherever that stays in range.
class Rational {
  public:
    // 1/1, not 0/1.
    Rational();
    // num/den stored as given, a negative or zero den included.
    Rational(int num, int den);

    // a/b + c/d = (a*d + b*c)/(b*d) and a/b - c/d = (a*d - b*c)/(b*d).
    Rational operator+(Rational r) const;
    Rational operator-(Rational r) const;
    // a/b * c/d = (a*c)/(b*d) and a/b / c/d = (a*d)/(b*c), so a zero c gives a zero denominator.
    Rational operator*(Rational r) const;
    Rational operator/(Rational r) const;

    // The same rules with x taken as x/1: (a + b*x)/b, (a - b*x)/b, (a*x)/b and a/(b*x).
    Rational operator+(int x) const;
    Rational operator-(int x) const;
    Rational operator*(int x) const;
    Rational operator/(int x) const;

    int getNumerator() const { return numerator; }
    int getDenominator() const { return denominator; }

    // Writes the numerator, "/", the denominator and std::endl; each number carries its own
    // minus sign, so 1 over -2 prints as 1/-2.
    void print(std::ostream& out = std::cout) const;

  private:
    int numerator;
    int denominator;
};

#endif
