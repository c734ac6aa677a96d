#include "TypedWords.h"

#include <algorithm>

namespace {

// Edits that turn a into b, a swap of two neighbouring letters counting as one: the slip
// people make most ("levle").
std::size_t editsBetween(std::string_view a, std::string_view b) {
    // Rows i - 2, i - 1 and i of the usual table; the swap looks two rows back.
    std::vector<std::size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

}  // namespace

std::vector<std::size_t> wordsBegunBy(std::string_view typed,
                                      const std::vector<std::string_view>& words) {
    std::vector<std::size_t> named;
    if (typed.empty()) return named;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == typed) return {i};
        if (words[i].substr(0, typed.size()) == typed) named.push_back(i);
    }
    return named;
}

std::vector<std::size_t> nearestWords(std::string_view typed,
                                      const std::vector<std::string_view>& words) {
    constexpr std::size_t MOST_EDITS = 2;  // beyond two, a guess is more often wrong than right
    std::vector<std::size_t> nearest;
    std::size_t fewest = MOST_EDITS + 1;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t edits = editsBetween(typed, words[i]);
        if (edits * 2 >= words[i].size() || edits > fewest) continue;
        if (edits < fewest) nearest.clear();
        fewest = edits;
        nearest.push_back(i);
    }
    return nearest;
}
