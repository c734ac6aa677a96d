#include "ConsoleInput.h"

#include <charconv>
#include <istream>
#include <limits>
#include <ostream>
#include <string>

ReadResult readWholeNumber(std::istream& in, std::ostream& out) {
    out.flush();  // the prompt must show before we wait, also through a pipe
    std::string token;
    if (!(in >> token)) return {ReadStatus::End, 0};
    // from_chars takes a leading minus but not a plus; a typed +5 is still a number.
    const char* first = token.data();
    const char* last = token.data() + token.size();
    if (token.size() > 1 && token[0] == '+' && token[1] != '-') ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc() && end == last) return {ReadStatus::Number, value};
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return {ReadStatus::NotANumber, 0};
}

bool readWholeNumberOrEnd(std::istream& in, std::ostream& out, std::string_view prompt, int& value) {
    for (;;) {
        const ReadResult result = readWholeNumber(in, out);
        if (result.status == ReadStatus::End) return false;
        if (result.status == ReadStatus::Number) {
            value = result.value;
            return true;
        }
        out << WHOLE_NUMBER_NEEDED << prompt;
    }
}
