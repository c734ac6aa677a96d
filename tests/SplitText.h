/*
 * Cuts a string at each separator, left to right. The separator must not be empty, or the scan
 * would never move on.
 */
#ifndef UXA_TESTS_SPLIT_TEXT_H
#define UXA_TESTS_SPLIT_TEXT_H

#include <string>
#include <vector>

// The pieces of text between the separators, empty ones included.
inline std::vector<std::string> splitOn(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos;
         from = at + separator.size()) {
        parts.push_back(text.substr(from, at - from));
    }
    // Runs even when no separator was found, so empty text gives one empty piece.
    parts.push_back(text.substr(from));
    return parts;
}

#endif
