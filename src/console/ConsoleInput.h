#ifndef UXA_CONSOLE_INPUT_H
#define UXA_CONSOLE_INPUT_H

#include <iosfwd>
#include <string>
#include <string_view>

#include "LessonTexts.h"  // WHOLE_NUMBER_NEEDED

// What one read of a whole number from the console gave.
enum class ReadStatus { Number, NotANumber, End };

struct ReadResult {
    ReadStatus status;
    int value;  // meaningful only for ReadStatus::Number
};

// Flushes out, then reads one white-space separated token from in. A token that is
// not a whole number within int range (letters, 12abc, 3.5, 99999999999) is
// discarded together with the rest of its line; a token of more than 64 characters is
// never held whole. A number takes the rest of its line with it when that is blank. End
// of input, or an output that can no longer be written, gives End.
ReadResult readWholeNumber(std::istream& in, std::ostream& out);

// Reads until a whole number or the end of input: after each token that is not a
// whole number prints WHOLE_NUMBER_NEEDED and then prompt. False at end of input.
bool readWholeNumberOrEnd(std::istream& in, std::ostream& out, std::string_view prompt, int& value);

// The longest answer line kept; a longer one is dropped as it is read.
constexpr std::size_t LONGEST_LINE = 256;

// What one read of an answer line gave.
enum class LineRead { Line, Blank, TooLong, End };

// Flushes out, then reads the next line into line, without its line end: Blank when it
// holds nothing but blanks. A line longer than LONGEST_LINE is read to its end but not
// kept: TooLong, line empty. End at the end of input, or when out can no longer be
// written.
LineRead readAnswerLine(std::istream& in, std::ostream& out, std::string& line);

#endif
