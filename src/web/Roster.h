#ifndef UXA_ROSTER_H
#define UXA_ROSTER_H

#include <string>
#include <string_view>
#include <vector>

// The most lines a roster takes at once; a longer paste is refused whole.
constexpr std::size_t ROSTER_LINES_MAX = 200;

// One line of a pasted roster: a name and an optional PIN, and why it is refused ("" when
// the pupil would be added).
struct RosterLine {
    int line = 0;  // from 1, blank lines counted
    std::string name;
    std::string pin;
    std::string refused;
};

// The pupils a roster adds to a class of the names given, line by line: "name" or
// "name,pin", blanks around either taken off, blank lines passed over. A line is refused,
// with the reason in words, for a name that is no name (over the longest one, never cut),
// a bad PIN, more than two cells, or a name already in the class or earlier in the roster,
// regardless of case or how like another it looks.
std::vector<RosterLine> readRoster(std::string_view text, const std::vector<std::string>& inClass);

#endif
