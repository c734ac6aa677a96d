// A roster pasted as lines of "name" or "name,pin": each line added or refused with the
// reason, nothing cut, before and when it is applied.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ClassFolder.h"
#include "Roster.h"
#include "TempDir.h"
#include "WebApi.h"

namespace {

// Checks pasted rosters first as plain text, then through the API. readRoster takes the text and
// the names already in the class and gives a RosterLine for each line that is not blank, its
// refused text empty when the line can be added. The second test hands such a text to
// WebApi::handle without a socket, as a preview and then with apply, and reads the effect from the
// ClassFolder.
TEST(RosterTest, EachLineIsAddedOrRefusedWithItsReason) {
    // A name of 40 characters passes and one of 45 is refused; the refused name is expected back
    // whole, so a silent cut to the limit would fail.
    const std::string fortyFive = std::string(40, 'a') + "bcdef";
    const std::string forty = std::string(39, 'a') + "b";
    struct Case {
        std::string text;
        std::vector<std::string> names, pins, refused;  // of the lines kept
        std::vector<int> numbers;
    };
    // Names clash regardless of case, and a Cyrillic letter that looks Latin clashes too. Of two
    // alike in the list the first stays good and the later one is refused. Spaces around a cell
    // and a carriage return at the line end are dropped.
    const std::vector<Case> cases = {
        {"Cy\n  Dee , 1234 \n\nEve,",
         {"Cy", "Dee", "Eve"},
         {"", "1234", ""},
         {"", "", ""},
         {1, 2, 4}},
        {"ada\nCy\ncy\r\n",
         {"ada", "Cy", "cy"},
         {"", "", ""},
         {"like Ada, already in the class", "", "like Cy, earlier in the list"},
         {1, 2, 3}},
        {"Аda", {"Аda"}, {""}, {"like Ada, already in the class"}, {1}},  // a Cyrillic А
        {fortyFive + "\n" + forty,
         {fortyFive, forty},
         {"", ""},
         {"the name has 45 characters: " + NAME_RULE, ""},
         {1, 2}},
        {"Fay,12\nGus,12345\nHal,1234,x\nI\u200Dda\n",
         {"Fay", "Gus", "Hal", "I\u200Dda"},
         {"12", "12345", "1234", ""},
         {PIN_RULE, PIN_RULE, "more than a name and a PIN", NAME_RULE},
         {1, 2, 3, 4}},
        {"\n \n", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<RosterLine> lines = readRoster(c.text, {"Ada", "Bo"});
        // Must stop the test on a mismatch, since the loop below indexes the expected vectors by
        // the lines read.
        ASSERT_EQ(lines.size(), c.names.size()) << c.text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].name, c.names[i]) << c.text << " #" << i;
            EXPECT_EQ(lines[i].pin, c.pins[i]) << c.text << " #" << i;
            EXPECT_EQ(lines[i].refused, c.refused[i]) << c.text << " #" << i;
            EXPECT_EQ(lines[i].line, c.numbers[i]) << c.text << " #" << i;
        }
    }
}

TEST(RosterTest, APreviewChangesNothingAndApplyingAddsTheLinesNotRefused) {
    TempDir dir;
    ASSERT_TRUE(dir.made());
    Expected<ClassFolder> opened = ClassFolder::open(dir.file("class"));
    ASSERT_TRUE(opened) << opened.reason();
    ClassFolder folder = std::move(*opened);
    ASSERT_EQ(folder.add("Ada", "").reason(), "");
    WebSettings settings;
    // Clock, token and seed are fixed, so no run depends on time or chance.
    settings.steadySeconds = [] { return std::int64_t{0}; };
    settings.token = [] { return std::string("cookie"); };
    settings.seed = [] { return 7u; };
    WebApi api(folder, settings);
    const auto post = [&](const nlohmann::json& body, const std::string& authorization) {
        WebRequest request;
        request.method = "POST";
        request.path = "/api/roster";
        request.contentType = "application/json";
        request.body = body.dump();
        request.authorization = authorization;
        return api.handle(request);
    };
    const std::string teacher = "Bearer " + folder.teacherToken();
    // One line of each fate: Cy can be added, ADA clashes with Ada, and 41 characters are one too
    // many.
    const std::string text = "Cy,1234\nADA\n" + std::string(41, 'x');
    // Preview and applied answers differ only in added. The pin member is a boolean, so the answer
    // tells that a PIN was given without repeating it.
    const auto expected = [](int added) {
        return nlohmann::json{{"lines",
                               {{{"line", 1}, {"name", "Cy"}, {"pin", true}, {"refused", nullptr}},
                                {{"line", 2},
                                 {"name", "ADA"},
                                 {"pin", false},
                                 {"refused", "like Ada, already in the class"}},
                                {{"line", 3},
                                 {"name", std::string(41, 'x')},
                                 {"pin", false},
                                 {"refused", "the name has 41 characters: " + NAME_RULE}}}},
                              {"added", added}};
    };
    EXPECT_EQ(post({{"text", text}}, "").status, 401);
    WebResponse preview = post({{"text", text}}, teacher);
    ASSERT_EQ(preview.status, 200) << preview.body;
    EXPECT_EQ(nlohmann::json::parse(preview.body), expected(0));
    EXPECT_EQ(folder.pupils().size(), 1u);
    WebResponse applied = post({{"text", text}, {"apply", true}}, teacher);
    ASSERT_EQ(applied.status, 200) << applied.body;
    EXPECT_EQ(nlohmann::json::parse(applied.body), expected(1));
    ASSERT_EQ(folder.pupils().size(), 2u);
    EXPECT_EQ(folder.pupils()[1].name, "Cy");
    EXPECT_EQ(folder.pupils()[1].pin, "1234");
    // A preview is asked for by leaving apply out; an explicit false is a bad request.
    EXPECT_EQ(post({{"text", "Dee"}, {"apply", false}}, teacher).status, 400);
}

}  // namespace
