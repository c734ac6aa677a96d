#ifndef UXA_RATIONAL_H
#define UXA_RATIONAL_H
// Fraction type: to be written.
#endif
