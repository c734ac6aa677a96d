// The pupils' page's words: one catalog per language, each with English's keys and
// placeholders, every sentence short enough for a young reader, no word of the console's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EventJson.h"
#include "NumberKinds.h"
#include "WebAssets.h"

namespace {

using nlohmann::json;

constexpr std::size_t LONGEST_SENTENCE = 15;  // words
const char* const LANGUAGES[] = {"en", "de", "fr", "es"};
// Words of the console a child need not know.
const char* const BANNED[] = {"fluent", "terms", "attempt", "level"};

json catalog(const std::string& language) {
    const WebAsset* asset = findAsset("/i18n/" + language + ".json");
    if (asset == nullptr) return json();
    return json::parse(asset->body, nullptr, false);
}

bool isNameLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Every {name} of text, braces included. (No std::regex: GCC 12 warns of its insides
// under the sanitizers.)
std::set<std::string> placeholders(const std::string& text) {
    std::set<std::string> found;
    for (std::size_t open = text.find('{'); open != std::string::npos;
         open = text.find('{', open + 1)) {
        std::size_t end = open + 1;
        while (end < text.size() && isNameLetter(text[end])) ++end;
        if (end > open + 1 && end < text.size() && text[end] == '}') {
            found.insert(text.substr(open, end - open + 1));
        }
    }
    return found;
}

// The words of the longest sentence of text; a placeholder counts as one word.
std::size_t longestSentence(const std::string& text) {
    std::size_t longest = 0;
    std::size_t words = 0;
    bool inWord = false;
    for (const char c : text) {
        if (c == '.' || c == '!' || c == '?') {
            longest = std::max(longest, words + (inWord ? 1 : 0));
            words = 0;
            inWord = false;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) ++words;
            inWord = false;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '{' ||
                   static_cast<unsigned char>(c) >= 0x80) {
            inWord = true;
        }
    }
    return std::max(longest, words + (inWord ? 1 : 0));
}

// Every fault of a catalog against English's: one line each, empty when there is none.
std::vector<std::string> faults(const json& english, const json& other) {
    std::vector<std::string> found;
    if (!other.is_object()) return {"not a JSON object"};
    for (const auto& [key, text] : english.items()) {
        if (!other.contains(key)) {
            found.push_back("missing " + key);
            continue;
        }
        if (!other[key].is_string()) {
            found.push_back("not a string: " + key);
            continue;
        }
        if (placeholders(other[key]) != placeholders(text)) {
            found.push_back("placeholders differ: " + key);
        }
    }
    for (const auto& [key, text] : other.items()) {
        if (!english.contains(key)) found.push_back("extra " + key);
        if (!text.is_string()) continue;
        const std::string words = text;
        if (longestSentence(words) > LONGEST_SENTENCE) found.push_back("too long: " + key);
    }
    return found;
}

std::string lines(const std::vector<std::string>& all) {
    std::ostringstream out;
    for (const std::string& line : all) out << line << '\n';
    return out.str();
}

TEST(CatalogsTest, EveryLanguageHasEnglishsKeysAndPlaceholdersInShortSentences) {
    const json english = catalog("en");
    ASSERT_TRUE(english.is_object());
    EXPECT_GT(english.size(), 50U);
    for (const char* language : LANGUAGES) {
        EXPECT_EQ(lines(faults(english, catalog(language))), "") << language;
    }
}

TEST(CatalogsTest, EnglishHasNoneOfTheConsolesWords) {
    const json english = catalog("en");
    for (const auto& [key, text] : english.items()) {
        std::string lower = text;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* banned : BANNED) {
            EXPECT_EQ(lower.find(banned), std::string::npos) << key << ": " << text;
        }
        EXPECT_EQ(lower.find("///"), std::string::npos) << key;
    }
}

TEST(CatalogsTest, TheCheckFindsEachFault) {
    const json english = {{"a", "Hello, {name}!"}, {"b", "Two words."}};
    struct Case {
        const char* name;
        json other;
        const char* faults;
    };
    const Case cases[] = {
        {"whole", {{"a", "Hallo, {name}!"}, {"b", "Zwei Wörter."}}, ""},
        {"missing", {{"a", "Hallo, {name}!"}}, "missing b\n"},
        {"extra", {{"a", "Hallo, {name}!"}, {"b", "Zwei."}, {"c", "Drei."}}, "extra c\n"},
        {"placeholder", {{"a", "Hallo, {nom}!"}, {"b", "Zwei."}}, "placeholders differ: a\n"},
        {"no placeholder", {{"a", "Hallo!"}, {"b", "Zwei."}}, "placeholders differ: a\n"},
        {"long",
         {{"a", "Hallo, {name}!"},
          {"b",
           "Eins zwei drei vier fünf sechs sieben acht neun zehn elf zwölf dreizehn "
           "vierzehn fünfzehn sechzehn."}},
         "too long: b\n"},
        {"two short sentences",
         {{"a", "Hallo, {name}!"},
          {"b",
           "Eins zwei drei vier fünf sechs sieben acht. Neun zehn elf zwölf dreizehn "
           "vierzehn fünfzehn sechzehn."}},
         ""},
        {"not a string", {{"a", "Hallo, {name}!"}, {"b", 2}}, "not a string: b\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(faults(english, c.other)), c.faults) << c.name;
}

// Each key a text names after opener (t(' or data-t=") up to the closing quote, where the
// opener stands alone, not as the end of a longer name.
std::vector<std::string> keysNamed(const std::string& text, const std::string& opener, char close) {
    std::vector<std::string> keys;
    for (std::size_t at = text.find(opener); at != std::string::npos;
         at = text.find(opener, at + 1)) {
        const char before = at == 0 ? ' ' : text[at - 1];
        if (isNameLetter(before) || (before >= '0' && before <= '9') || before == '_' ||
            before == '-') {
            continue;
        }
        std::size_t end = at + opener.size();
        while (end < text.size() && (isNameLetter(text[end]) || text[end] == '.')) ++end;
        if (end == at + opener.size() || end >= text.size() || text[end] != close) continue;
        keys.push_back(text.substr(at + opener.size(), end - at - opener.size()));
    }
    return keys;
}

TEST(CatalogsTest, EveryKeyThePagesNameIsInTheCatalog) {
    struct Case {
        const char* page;
        const char* opener;
        char close;
        std::size_t least;  // keys named at least: the scan finds them
    };
    const Case cases[] = {
        {"/pupil.js", "t('", '\'', 20},
        {"/print.js", "t('", '\'', 30},
        {"/", "data-t=\"", '"', 20},
        {"/print", "data-t=\"", '"', 3},
    };
    const json english = catalog("en");
    for (const Case& c : cases) {
        const WebAsset* page = findAsset(c.page);
        ASSERT_NE(page, nullptr) << c.page;
        const std::vector<std::string> keys = keysNamed(std::string(page->body), c.opener, c.close);
        for (const std::string& key : keys)
            EXPECT_TRUE(english.contains(key)) << c.page << ": " << key;
        EXPECT_GE(keys.size(), c.least) << c.page;
    }
}

// The JSON's name of what one event says, as the page reads it.
std::string shownName(const SessionEvent& event, const char* field) {
    const json step = stepJson({{event}, SessionStep::Waiting::Answer});
    return step["events"][0][field].get<std::string>();
}

// Every name the API gives, by which the page picks its words, has them in English (and
// so, by the check above, in every language).
TEST(CatalogsTest, EveryNameTheApiGivesHasItsWords) {
    std::vector<std::string> keys;
    for (const std::string_view type : TYPE_NAMES) {
        keys.push_back("type." + std::string(type));
        keys.push_back("round.practice." + std::string(type));
    }
    for (const std::string_view mode : HINT_NAMES) keys.push_back("hints." + std::string(mode));
    for (const ProblemKind* kind : numberKinds())
        keys.push_back("kind." + std::string(kind->name()));
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        keys.push_back("sign." + std::string(operationName(operation)));
        keys.push_back("say." + std::string(operationName(operation)));
    }
    for (int words = 0; words < 4; ++words) {
        keys.push_back("reply.praise." + std::to_string(words));
        keys.push_back("reply.encouragement." + std::to_string(words));
    }
    for (const FormFault fault : {FormFault::WholeNumber, FormFault::WithoutZero,
                                  FormFault::NotLowestTerms, FormFault::MixedAboveOne}) {
        SessionEvent note;
        note.type = SessionEvent::Type::Note;
        note.note = AnswerNote::Form;
        note.formFault.fault = fault;
        keys.push_back("note." + shownName(note, "note"));
    }
    SessionEvent unreadable;
    unreadable.type = SessionEvent::Type::Unreadable;
    unreadable.note = AnswerNote::Unreadable;
    keys.push_back("note." + shownName(unreadable, "note"));
    for (const RoundAdvice advice :
         {RoundAdvice::NextLevel, RoundAdvice::PractiseMore, RoundAdvice::PreviousLevel}) {
        SessionEvent end;
        end.type = SessionEvent::Type::RoundEnd;
        end.adviceFirst = advice;
        keys.push_back("roundEnd." + shownName(end, "adviceFirst"));
    }
    const json english = catalog("en");
    for (const std::string& key : keys) EXPECT_TRUE(english.contains(key)) << key;
}

}  // namespace
