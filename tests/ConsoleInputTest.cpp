/*
 * Drives the console readers with string streams and checks what they return, what they print and
 * how much input they use up. Two readers take whole numbers, one of them asking again until it
 * gets a number or the input ends; a third takes answers a line at a time. Several tests call them
 * in turn on one stream, so what one call leaves behind decides what the next one finds.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ConsoleInput.h"

TEST(ConsoleInputTest, WholeNumbersWithinIntRangeOnly) {
    struct Case {
        const char* input;
        ReadStatus status;
        int value;
    };
    // Blanks and newlines before a number are skipped, so input of nothing else is End, not a bad
    // number. The lowest int is written as -2147483647 - 1 because 2147483648 by itself does not
    // fit a 32-bit int.
    const Case cases[] = {
        {"12", ReadStatus::Number, 12},
        {"  \n\t-5\n", ReadStatus::Number, -5},
        {"+5", ReadStatus::Number, 5},
        {"0007", ReadStatus::Number, 7},
        {"2147483647", ReadStatus::Number, 2147483647},
        {"-2147483648", ReadStatus::Number, -2147483647 - 1},
        {"2147483648", ReadStatus::NotANumber, 0},
        {"-2147483649", ReadStatus::NotANumber, 0},
        {"99999999999999999999", ReadStatus::NotANumber, 0},
        {"12abc", ReadStatus::NotANumber, 0},
        {"3.5", ReadStatus::NotANumber, 0},
        {"abc", ReadStatus::NotANumber, 0},
        {"+-5", ReadStatus::NotANumber, 0},
        {"--5", ReadStatus::NotANumber, 0},
        {"+", ReadStatus::NotANumber, 0},
        {"-", ReadStatus::NotANumber, 0},
        {"", ReadStatus::End, 0},
        {" \n \n", ReadStatus::End, 0},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        std::ostringstream out;
        const ReadResult result = readWholeNumber(in, out);
        EXPECT_EQ(result.status, c.status) << '"' << c.input << '"';
        // Checked for refused input as well: value is then 0, not a partly read number such as the
        // 12 of "12abc".
        EXPECT_EQ(result.value, c.value) << c.input;
    }
}

TEST(ConsoleInputTest, ABadTokenTakesTheRestOfItsLineWithIt) {
    std::istringstream in("abc 7 8\n9 10\n");
    std::ostringstream out;
    int value = 0;
    ASSERT_TRUE(readWholeNumberOrEnd(in, out, "Again: ", value));
    // 7 and 8 are good numbers but went with the bad word before them. A good number does not drop
    // its line, so 10 is still there for the next call.
    EXPECT_EQ(value, 9);
    EXPECT_EQ(out.str(), std::string(WHOLE_NUMBER_NEEDED) + "Again: ");
    ASSERT_TRUE(readWholeNumberOrEnd(in, out, "Again: ", value));
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(readWholeNumberOrEnd(in, out, "Again: ", value));
}

TEST(ConsoleInputTest, APastedPageEndsWithoutLooping) {
    std::string page;
    for (int i = 0; i < 2000; ++i) page += "Lorem ipsum dolor sit amet, 12abc 3.5 !!\n";
    std::istringstream in(page);
    std::ostringstream out;
    int value = 0;
    EXPECT_FALSE(readWholeNumberOrEnd(in, out, "> ", value));
    std::size_t complaints = 0;
    // Starting one past the last hit finds the next complaint; starting at the hit itself would
    // loop forever.
    for (std::size_t at = out.str().find(WHOLE_NUMBER_NEEDED); at != std::string::npos;
         at = out.str().find(WHOLE_NUMBER_NEEDED, at + 1)) {
        ++complaints;
    }
    EXPECT_EQ(complaints, 2000u);  // one per line, not one per word
}

TEST(ConsoleInputTest, AnOverlongTokenIsDroppedWithItsLine) {
    struct Case {
        std::string input;
        ReadStatus status;
        int value;
    };
    // 63 zeros and a 7 make 64 characters, the longest token still read. One more zero is refused
    // although the value would again be 7, so the limit is on length, not size.
    const std::string zeros(63, '0');
    const Case cases[] = {
        {zeros + "7\n", ReadStatus::Number, 7},  // 64 characters: still read whole
        {zeros + "07\n8\n", ReadStatus::NotANumber, 0},
        {std::string(1000000, '9') + " 5\n", ReadStatus::NotANumber, 0},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.input);
        std::ostringstream out;
        const ReadResult result = readWholeNumber(in, out);
        EXPECT_EQ(result.status, c.status) << c.input.size() << " characters";
        EXPECT_EQ(result.value, c.value) << c.input.size() << " characters";
    }
    // The 5 after the long token is dropped with it, and the one complaint shows that the token
    // was not refused piece by piece.
    std::istringstream in(std::string(1000000, '9') + " 5\n6\n");
    std::ostringstream out;
    int value = 0;
    ASSERT_TRUE(readWholeNumberOrEnd(in, out, "> ", value));
    EXPECT_EQ(value, 6);
    EXPECT_EQ(out.str(), std::string(WHOLE_NUMBER_NEEDED) + "> ");
}

TEST(ConsoleInputTest, ADeadOutputEndsTheReading) {
    // The input holds a good number, so End can come only from the broken output.
    std::istringstream in("5\n");
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(readWholeNumber(in, out).status, ReadStatus::End);
}

TEST(ConsoleInputTest, ANumberTakesTheBlankRestOfItsLineAndLinesComeWhole) {
    // Reading 5 has to take the blanks and newline after it. Otherwise the rest of that line would
    // count as a blank answer, and the two Blanks below would come before the line of two spaces
    // was reached.
    std::istringstream in("5 \t\r\n\n  \n3/4\n7 8\n");
    std::ostringstream out;
    std::string line;
    EXPECT_EQ(readWholeNumber(in, out).value, 5);
    EXPECT_EQ(readAnswerLine(in, out, line), LineRead::Blank);
    EXPECT_EQ(readAnswerLine(in, out, line), LineRead::Blank);
    EXPECT_EQ(readAnswerLine(in, out, line), LineRead::Line);
    EXPECT_EQ(line, "3/4");
    // A number with more after it on its line leaves the rest to be read.
    EXPECT_EQ(readWholeNumber(in, out).value, 7);
    EXPECT_EQ(readAnswerLine(in, out, line), LineRead::Line);
    EXPECT_EQ(line, "8");
    EXPECT_EQ(readAnswerLine(in, out, line), LineRead::End);
}

TEST(ConsoleInputTest, AnOverlongAnswerLineIsReadButNotKept) {
    std::istringstream in(std::string(LONGEST_LINE + 1, '7') + "\n");
    std::ostringstream out;
    // Starts with old text to show that a line too long empties the string and does not leave an
    // earlier answer in it.
    std::string line = "stale";
    EXPECT_EQ(readAnswerLine(in, out, line), LineRead::TooLong);
    EXPECT_EQ(line, "");
}
