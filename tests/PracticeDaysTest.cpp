#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunUxa.h"
#include "TempDir.h"

namespace {

// The real tutor on a day of its own: its clock starts at 16:00 local time that day.
// faketime preloads its library, which AddressSanitizer would take for a fault of the
// link order; the order is right, so that check is turned off.
std::vector<std::string> onDay(const std::string& date) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string options = std::string(asan != nullptr ? asan : "") +
                                (asan != nullptr && *asan != '\0' ? ":" : "") +
                                "verify_asan_link_order=0";
    return {"env", "ASAN_OPTIONS=" + options, "faketime", "-f", "@" + date + " 16:00:00"};
}

// Types the copies the day's first session opens with, answers the facts of some
// practice rounds right and stops at the next question; the facts asked, as the questions
// showed them.
std::vector<std::string> practise(const std::string& record, const std::string& date, int rounds) {
    UxaRun run({"--practice=" + record, "--type=mult", "--seed=3"}, TYPED_INPUT, OUTPUT_PIPE, false,
               {}, onDay(date));
    std::vector<std::string> asked;
    const int questions = 10 * rounds;
    for (int question = 1; question <= questions + 1; ++question) {
        EXPECT_TRUE(run.readUntil("Answer = : ")) << run.output();
        const std::string& shown = run.output();
        const std::size_t copy = shown.rfind("Type the number you see: ");
        if (copy != std::string::npos && shown.find("# What is ", copy) == std::string::npos) {
            run.type(shown.substr(copy + 25, shown.find('\n', copy) - copy - 25) + "\n");
            --question;
            continue;
        }
        const std::size_t at = shown.rfind("# What is ");
        const std::string fact = shown.substr(at + 10, shown.find("? : ", at) - at - 10);
        if (question > questions) {
            run.type("-1000000\n");
            break;
        }
        asked.push_back(fact);
        const std::size_t times = fact.find(" X ");
        const int product = std::stoi(fact.substr(0, times)) * std::stoi(fact.substr(times + 3));
        run.type(std::to_string(product) + "\n");
    }
    const UxaResult result = run.finish();
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("This round: 10 of 10 right at the first attempt."),
              std::string::npos);
    std::sort(asked.begin(), asked.end());
    return asked;
}

}  // namespace

TEST(PracticeDaysTest, FactsRightOnTwoDaysAreFluentInTheReport) {
    ASSERT_EQ(std::system("command -v faketime >/dev/null"), 0)
        << "the test runs uxa under faketime (Debian package faketime)";
    TempDir dir;
    const std::string record = dir.file("anna.csv");

    const std::vector<std::string> first = practise(record, "2027-01-04", 1);
    // Right in time once, they wait while new facts come; two weeks on, before the child
    // may lose them, two rounds ask those ten again to confirm them, then ten new ones.
    const std::vector<std::string> second = practise(record, "2027-01-18", 2);
    ASSERT_EQ(first.size(), 10U);
    EXPECT_TRUE(std::includes(second.begin(), second.end(), first.begin(), first.end()));

    UxaRun report({"--report=" + record}, "/dev/null", OUTPUT_PIPE, false, {}, onDay("2027-01-18"));
    const UxaResult reported = report.finish();
    EXPECT_EQ(reported.status, 0) << reported.err;
    const std::size_t grid =
        reported.out.find("\nmultiplication facts: 10 of 100 fluent, 10 on their way\n");
    ASSERT_NE(grid, std::string::npos) << reported.out;
    // Row a, column b: each fact practised on both days is fluent, one practised on the
    // second day only is fast once, and nothing else was asked.
    int fluentSigns = 0;
    for (int a = 1; a <= 10; ++a) {
        const std::string label = std::string(a < 10 ? "     " : "    ") + std::to_string(a) + " |";
        const std::size_t row = reported.out.find("\n" + label, grid);
        ASSERT_NE(row, std::string::npos) << label;
        for (int b = 1; b <= 10; ++b) {
            const char sign = reported.out[row + 1 + label.size() + 3 * (b - 1) + 2];
            const std::string fact = std::to_string(a) + " X " + std::to_string(b);
            const bool both = std::binary_search(first.begin(), first.end(), fact);
            const bool once = std::binary_search(second.begin(), second.end(), fact);
            EXPECT_EQ(sign, both ? '#' : once ? '+' : '.') << fact;
            fluentSigns += sign == '#';
        }
    }
    EXPECT_EQ(fluentSigns, 10);
}
