// A CSV cell a spreadsheet opens safely: quoted where it must be, and never a formula.
#include <gtest/gtest.h>

#include "ClassTableCsv.h"

namespace {

TEST(ClassTableCsvTest, ACellIsQuotedWhereItMustBeAndNeverAFormula) {
    struct Case {
        const char* cell;
        const char* written;
    };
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

}  // namespace
