#include "ConsoleInput.h"

#include <charconv>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>

namespace {

// Far longer than any whole number, leading zeros included; a longer token is dropped
// as it is read, so a pasted megabyte line never sits in memory.
constexpr std::size_t LONGEST_TOKEN = 64;

}  // namespace

ReadResult readWholeNumber(std::istream& in, std::ostream& out) {
    out.flush();  // the prompt must show before we wait, also through a pipe
    // Nobody sees the prompt once the output is dead: stop as at the end of input.
    if (!out) return {ReadStatus::End, 0};
    const std::istream::sentry ready(in);  // skips leading white space
    if (!ready) return {ReadStatus::End, 0};

    const auto& ctype = std::use_facet<std::ctype<char>>(in.getloc());
    std::streambuf& buffer = *in.rdbuf();
    char token[LONGEST_TOKEN];
    std::size_t length = 0;
    for (;;) {
        const std::streambuf::int_type next = buffer.sgetc();
        if (std::streambuf::traits_type::eq_int_type(next, std::streambuf::traits_type::eof())) {
            in.setstate(std::ios::eofbit);
            break;
        }
        const char ch = std::streambuf::traits_type::to_char_type(next);
        if (ctype.is(std::ctype_base::space, ch)) break;
        if (length == LONGEST_TOKEN) {
            length = 0;  // too long to be a number: the rest of the line goes below
            break;
        }
        token[length++] = ch;
        buffer.sbumpc();
    }

    if (length > 0) {
        // from_chars takes a leading minus but not a plus; a typed +5 is still a number.
        const char* first = token;
        const char* last = token + length;
        if (length > 1 && token[0] == '+' && token[1] != '-') ++first;
        int value = 0;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc() && end == last) {
            // The rest of the line goes with its number when it is blank, so that a line
            // read after it is the next one typed, not the end of this one.
            for (;;) {
                const std::streambuf::int_type rest = buffer.sgetc();
                if (std::streambuf::traits_type::eq_int_type(rest,
                                                             std::streambuf::traits_type::eof()))
                    break;
                const char blank = std::streambuf::traits_type::to_char_type(rest);
                if (blank != ' ' && blank != '\t' && blank != '\r' && blank != '\n') break;
                buffer.sbumpc();
                if (blank == '\n') break;
            }
            return {ReadStatus::Number, value};
        }
    }
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return {ReadStatus::NotANumber, 0};
}

bool readWholeNumberOrEnd(std::istream& in, std::ostream& out, std::string_view prompt,
                          int& value) {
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

LineRead readAnswerLine(std::istream& in, std::ostream& out, std::string& line) {
    out.flush();  // the prompt must show before we wait, also through a pipe
    if (!out) return LineRead::End;
    std::streambuf& buffer = *in.rdbuf();
    using Traits = std::streambuf::traits_type;
    for (;;) {
        line.clear();
        bool overlong = false;
        bool any = false;  // anything read at all, so that a last line without an end counts
        for (;;) {
            const std::streambuf::int_type next = buffer.sbumpc();
            if (Traits::eq_int_type(next, Traits::eof())) {
                in.setstate(std::ios::eofbit);
                if (!any) return LineRead::End;
                break;
            }
            any = true;
            const char ch = Traits::to_char_type(next);
            if (ch == '\n') break;
            if (line.size() == LONGEST_LINE) {
                overlong = true;
                line.clear();
            }
            if (!overlong) line += ch;
        }
        if (overlong) {
            line.clear();
            return LineRead::TooLong;
        }
        return line.find_first_not_of(" \t\r") == std::string::npos ? LineRead::Blank
                                                                    : LineRead::Line;
    }
}
