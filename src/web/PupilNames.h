#ifndef UXA_PUPIL_NAMES_H
#define UXA_PUPIL_NAMES_H

#include <cstddef>
#include <string>
#include <string_view>

// The longest name of a pupil, in characters: code points of the name in NFC.
constexpr std::size_t NAME_MAX_CHARACTERS = 40;

// The name in Unicode NFC, the form in which names are kept; bytes that are not UTF-8 come
// back as they are.
std::string nfcName(std::string_view name);

// Whether the name, once in NFC, has 1 to NAME_MAX_CHARACTERS characters: letters of any
// script, marks after a letter, digits, blanks, '-' and '\'', with no blank at either end and
// nothing invisible (fillers such as U+3164, joiners, variation selectors). Bytes that are
// not the shortest UTF-8 of Unicode scalar values are no name.
bool validPupilName(std::string_view name);

// The name in one case and in NFC, so that names equal regardless of case, or of how their
// accents are written, are equal (full case folding: "Straße" and "STRASSE" are equal).
std::string foldedName(std::string_view name);

// Whether the names could be taken for each other, as ICU's confusables have it: "Ada" and
// "Аda" with a Cyrillic А, "Ida" and "lda". A name looks like itself; case alone is no
// likeness ("Ada" and "ADA" are the same name, not two that look alike).
bool looksAlike(std::string_view a, std::string_view b);

// A key equal for names that look alike (ICU's skeleton), so that a whole class is sorted
// into names alike at once; "" when ICU can't tell.
std::string likenessKey(std::string_view name);

// Whether the names are equal letter for letter regardless of case, as written: no
// normalisation and one letter for one (simple case folding), so that "Éva" written with a
// combining accent differs from "Éva" written with É, and "Straße" from "STRASSE".
bool sameLettersAsWritten(std::string_view a, std::string_view b);

#endif
