// The class table as CSV: a cell a spreadsheet opens safely, quoted where it must be and
// never a formula, and the rows as the table's JSON gives them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ClassTableCsv.h"

namespace {

// Checks csvCell on single cells, then classTableCsv on a whole table made from the pupils' JSON
// array. A cell that begins like a formula gets an apostrophe in front; a cell with a comma, a
// quote or a line break is wrapped in quotes, its own quotes doubled. The table test relies on
// both layers, since its rows hold cells that need quoting.
TEST(ClassTableCsvTest, ACellIsQuotedWhereItMustBeAndNeverAFormula) {
    struct Case {
        const char* cell;
        const char* written;
    };
    // Only the first character makes a formula, so a=b and a minus after a space stay as they are.
    // Where both rules apply the apostrophe goes inside the quotes, as for the cell that starts
    // with a carriage return.
    const Case cases[] = {
        {"Ada", "Ada"},
        {"", ""},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"2,5,10", "\"2,5,10\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"a\rb", "\"a\rb\""},
        {"=1+2", "'=1+2"},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"\rCR", "\"'\rCR\""},
        {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {"a=b", "a=b"},
        {" -1", " -1"},
        {"'quoted", "'quoted"},
    };
    for (const Case& c : cases) EXPECT_EQ(csvCell(c.cell), c.written) << c.cell;
}

TEST(ClassTableCsvTest, ARowWhoseRecordCantBeReadSaysWhyAndHasNoFigures) {
    const nlohmann::json pupils = nlohmann::json::parse(R"([
        {"name":"Ada","pin":true,"fluentSeconds":3,"factSet":"2,5","daysThisWeek":2,
         "minutesThisWeek":7,"answersThisWeek":40,"questionsThisWeek":38,
         "rightFirstThisWeek":30,"questionsThisFortnight":50,"rightFirstThisFortnight":25,
         "practises":"addition","factsKnown":12,
         "facts":{"addition":12,"subtraction":0,"multiplication":0,"division":0},
         "lastPractised":"2027-01-04","level":{"group":"addition","level":3},
         "flags":[{"flag":"rightFirst","rightFirst":25,"questions":50,"under":60},
                  {"flag":"idle","schoolDays":null}]},
        {"name":"Bo","pin":false,"fluentSeconds":3,"factSet":"",
         "error":"/c/records/pupil-2.csv: a symbolic link, not a file"}])");
    const std::string csv = classTableCsv(pupils);
    const std::string header =
        "name,needs help,days this week,minutes this week,answers this week,questions this "
        "week,right first this week,questions in 2 weeks,right first in 2 weeks,practises,facts "
        "known,addition facts known,subtraction facts known,multiplication facts known,division "
        "facts known,last practised,pin,level practised,level,fluent seconds,fact set,record "
        "error\r\n";
    // 25 right of 50 gives the 50%, and the two flags share one cell, joined by a semicolon, so it
    // needs no quotes. The row still ends with a comma, for the empty record error.
    const std::string ada =
        "Ada,right first 50% in 2 weeks (under 60%); has not practised yet,2,7,40,38,30,50,25,"
        "addition,12,12,0,0,0,2027-01-04,yes,addition,3,3,\"2,5\",\r\n";
    // Unknown figures stay empty rather than 0, and the commas keep all 22 columns in place, so
    // pin, fluent seconds and the error land under their headings.
    const std::string bo =
        "Bo,,,,,,,,,,,,,,,,no,,,3,,\"/c/records/pupil-2.csv: a symbolic link, not a file\"\r\n";
    EXPECT_EQ(csv, header + ada + bo);
}

}  // namespace
