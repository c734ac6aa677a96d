/*
 * Names are checked, normalised and compared here on top of ICU. Each name arrives as raw bytes,
 * passes isUtf8, becomes a UTF-16 UnicodeString and is put in NFC before most comparisons;
 * sameLettersAsWritten alone leaves normalisation out on purpose. Likeness goes through one shared
 * spoof checker, and the code has a defined answer for when that checker can't be opened.
 */
#include "PupilNames.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace {

// Whether bytes are UTF-8: the shortest forms of Unicode scalar values, nothing else.
bool isUtf8(std::string_view bytes) {
    const auto* text = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto length = static_cast<std::int32_t>(bytes.size());
    // A size past the int32 range doesn't survive the cast and back, so such text counts as not
    // UTF-8; the callers that check first can then narrow sizes to int32.
    if (static_cast<std::size_t>(length) != bytes.size()) return false;
    std::int32_t at = 0;
    while (at < length) {
        UChar32 point = 0;
        U8_NEXT(text, at, length, point);
        // U8_NEXT gives a negative point for an ill-formed sequence, overlong forms and surrogates
        // included.
        if (point < 0) return false;
    }
    return true;
}

// fromUTF8 puts U+FFFD in place of ill-formed bytes rather than failing, so callers check isUtf8
// first; otherwise different broken names could become equal.
icu::UnicodeString unicodeOf(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
}

std::string utf8Of(const icu::UnicodeString& text) {
    std::string bytes;
    text.toUTF8String(bytes);
    return bytes;
}

// The text in NFC; as it is should ICU's data be missing, which a working install never is.
icu::UnicodeString inNfc(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text;
    icu::UnicodeString normal = nfc->normalize(text, status);
    return U_SUCCESS(status) ? normal : text;
}

// Made once and only read after: ICU lets any number of threads check with it at once.
const USpoofChecker* spoofChecker() {
    // The lambda runs once, on the first call, and a failure is kept too: later calls get nullptr
    // again without another try.
    static const icu::LocalUSpoofCheckerPointer checker([] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* made = uspoof_open(&status);
        if (U_FAILURE(status)) {
            uspoof_close(made);
            return static_cast<USpoofChecker*>(nullptr);
        }
        return made;
    }());
    return checker.getAlias();
}

}  // namespace

std::string nfcName(std::string_view name) {
    if (!isUtf8(name)) return std::string(name);
    return utf8Of(inNfc(unicodeOf(name)));
}

bool validPupilName(std::string_view name) {
    if (!isUtf8(name)) return false;
    const icu::UnicodeString normal = inNfc(unicodeOf(name));
    // The empty test comes first because the two charAt tests need a character to look at. Length
    // is counted in code points after NFC: "e" with a combining acute is one character, and a
    // letter that takes two UTF-16 units is also one.
    if (normal.isEmpty() || normal.charAt(0) == u' ' ||
        normal.charAt(normal.length() - 1) == u' ' ||
        static_cast<std::size_t>(normal.countChar32()) > NAME_MAX_CHARACTERS) {
        return false;
    }
    bool afterLetter = false;  // a mark belongs to the letter before it, never to a blank
    // moveIndex32 steps over whole code points, so a surrogate pair is never looked at by halves.
    for (std::int32_t at = 0; at < normal.length(); at = normal.moveIndex32(at, 1)) {
        const UChar32 point = normal.char32At(at);
        const std::uint32_t category = U_GET_GC_MASK(point);
        const bool letter = (category & U_GC_L_MASK) != 0;
        const bool mark = (category & U_GC_M_MASK) != 0;
        // The Hangul fillers are letters by category, and show nothing.
        const bool invisible = u_hasBinaryProperty(point, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0;
        const bool fits = letter || (mark && afterLetter) || (category & U_GC_ND_MASK) != 0 ||
                          point == ' ' || point == '-' || point == '\'';
        if (invisible || !fits) return false;
        // A mark keeps this true, so several marks may follow one letter; a digit, blank, '-' or
        // '\'' resets it, so a mark after "7" is refused.
        afterLetter = letter || mark;
    }
    return true;
}

std::string foldedName(std::string_view name) {
    if (!isUtf8(name)) return std::string(name);
    icu::UnicodeString folded = inNfc(unicodeOf(name));
    folded.foldCase(U_FOLD_CASE_DEFAULT);
    // For example, ǰ (U+01F0) folds to j and a combining caron, which NFC joins again.
    return utf8Of(inNfc(folded));  // folding may leave a letter and its accent apart
}

bool looksAlike(std::string_view a, std::string_view b) {
    const USpoofChecker* checker = spoofChecker();
    // Without a checker only names equal after folding count as alike, so here "Ada" and "ADA" do.
    if (checker == nullptr) return foldedName(a) == foldedName(b);
    UErrorCode status = U_ZERO_ERROR;
    const std::string first = nfcName(a);
    const std::string second = nfcName(b);
    const std::int32_t alike =
        uspoof_areConfusableUTF8(checker, first.data(), static_cast<std::int32_t>(first.size()),
                                 second.data(), static_cast<std::int32_t>(second.size()), &status);
    // The result is a set of bits telling the kind of likeness; anything but 0 is a likeness, and
    // an ICU error counts as none.
    return U_SUCCESS(status) && alike != 0;
}

std::string likenessKey(std::string_view name) {
    const USpoofChecker* checker = spoofChecker();
    const std::string normal = nfcName(name);
    if (checker == nullptr || !isUtf8(normal)) return "";
    UErrorCode status = U_ZERO_ERROR;
    const auto length = static_cast<std::int32_t>(normal.size());
    // The first call has no buffer and only measures: ICU reports an overflow together with the
    // length needed, so that one error is expected.
    const std::int32_t needed =
        uspoof_getSkeletonUTF8(checker, 0, normal.data(), length, nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return "";
    std::string key(static_cast<std::size_t>(needed), '\0');
    // ICU functions do nothing when handed a failed status, so the overflow must be cleared before
    // the second call.
    status = U_ZERO_ERROR;
    uspoof_getSkeletonUTF8(checker, 0, normal.data(), length, key.data(), needed, &status);
    // The key has exactly the needed bytes and no room for a terminator, which ICU reports as a
    // warning and not a failure.
    return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING ? key : "";
}

bool sameLettersAsWritten(std::string_view a, std::string_view b) {
    if (!isUtf8(a) || !isUtf8(b)) return a == b;
    const icu::UnicodeString first = unicodeOf(a);
    const icu::UnicodeString second = unicodeOf(b);
    std::int32_t i = 0;
    std::int32_t j = 0;
    // Each name has its own index, since paired letters may differ in UTF-16 length. "Straße" and
    // "STRASSE" part at index 4, where ß folds to itself and S to s.
    while (i < first.length() && j < second.length()) {
        if (u_foldCase(first.char32At(i), U_FOLD_CASE_DEFAULT) !=
            u_foldCase(second.char32At(j), U_FOLD_CASE_DEFAULT)) {
            return false;
        }
        i = first.moveIndex32(i, 1);
        j = second.moveIndex32(j, 1);
    }
    // Both must be used up: "Ana" against "Anab" ends the loop at 3 and 3, but the second has
    // length 4.
    return i == first.length() && j == second.length();
}
