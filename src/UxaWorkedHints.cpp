/*
 * The give functions clear the caller's string s, so nothing from an earlier problem lingers in
 * it; the print functions have empty bodies, and none of the functions reads its other arguments.
 */
#include "UxaTeacher.h"

// Worked hints are not written yet: every hint text stays empty.
void UxaIntArithTeach::giveHintsForIntAddition(int*, int, std::string& s, int) { s.clear(); }
// Leaves both strings as they were, so a caller that reuses them must clear them itself.
void UxaIntArithTeach::printHintsForIntAddition(int*, int, int, int, int, int, std::string&,
                                                std::string&) {}
void UxaIntArithTeach::giveHintsForIntSubtraction(int*, int, std::string& s, int) { s.clear(); }
void UxaIntArithTeach::printHintsForIntSubtraction(int*, int, int, int, int, int, std::string&,
                                                   std::string&) {}
void UxaIntArithTeach::giveHintsForIntMultiplication(int*, int, std::string& s, int) { s.clear(); }
void UxaIntArithTeach::printHintsForIntMultiplication(int*, int, int, int, int, std::string&,
                                                      std::string, std::string&) {}
void UxaIntArithTeach::giveHintsForIntDivision(int*, int, std::string& s, int) { s.clear(); }
