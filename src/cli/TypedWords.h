#ifndef UXA_TYPED_WORDS_H
#define UXA_TYPED_WORDS_H

#include <cstddef>
#include <string_view>
#include <vector>

// How the command line takes words as people type them: a beginning of a word stands for
// the word, and a slip of the keys is met with the word that was likely meant.

// The places in words of the words that typed names: the one word equal to it, else every
// word it begins, as getopt_long takes option names ("add" names addition, "fraction"
// fractions, "m" multiplication and mixed). Empty for "" and for a word that begins none.
std::vector<std::size_t> wordsBegunBy(std::string_view typed,
                                      const std::vector<std::string_view>& words);

// The places in words of the words nearest to typed, when they are near enough to be what
// was meant: at most two edits away (a letter added, dropped or changed, or two neighbours
// swapped), and fewer edits than half the word's letters. Empty when none is that near.
std::vector<std::size_t> nearestWords(std::string_view typed,
                                      const std::vector<std::string_view>& words);

#endif
