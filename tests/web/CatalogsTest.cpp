// The pages' words: one catalog per language, each with English's keys and placeholders;
// every sentence a child reads short enough for a young reader and free of the console's
// words, and the teacher's (keys teacher.*) short too.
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

// The limit itself is allowed: faults complains only when a sentence has more words than this, so
// 15 words pass and 16 do not.
constexpr std::size_t LONGEST_SENTENCE = 15;          // words
constexpr std::size_t LONGEST_TEACHER_SENTENCE = 25;  // words
// The keys of the teacher's page start so; every other key is one a child may read.
constexpr const char* TEACHER_KEYS = "teacher.";
// Each code is also the file name that catalog builds its path from, so a further language is
// checked only once its code stands here. English is in the list too, so its own sentences are
// measured like the others'.
const char* const LANGUAGES[] = {"en", "de", "fr", "es"};
// Words of the console a child need not know.
const char* const BANNED[] = {"fluent", "terms", "attempt", "level"};

// A missing asset gives a null value, and text that does not parse gives a discarded value instead
// of an exception. Neither is an object, so faults reports both as "not a JSON object".
json catalog(const std::string& language) {
    const WebAsset* asset = findAsset("/i18n/" + language + ".json");
    if (asset == nullptr) return json();
    return json::parse(asset->body, nullptr, false);
}

// Searching backwards from position 0 can match only at the very start, so a key with "teacher."
// further in still counts as the child's.
bool childReads(const std::string& key) { return key.rfind(TEACHER_KEYS, 0) != 0; }

// ASCII letters only, whatever the locale; digits, underscores and accented letters end a name,
// both in placeholders and in keysNamed.
bool isNameLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Every {name} of text, braces included. (No std::regex: GCC 12 warns of its insides
// under the sanitizers.)
std::set<std::string> placeholders(const std::string& text) {
    // A set, so a translation may put its placeholders in another order or repeat one and still
    // match English.
    std::set<std::string> found;
    // The search resumes one character after the last opening brace, not after its name, so in
    // "{{name}" the second brace is still tried and {name} is found.
    for (std::size_t open = text.find('{'); open != std::string::npos;
         open = text.find('{', open + 1)) {
        std::size_t end = open + 1;
        while (end < text.size() && isNameLetter(text[end])) ++end;
        // Rejects an empty "{}", a name cut short by the end of the text, and one broken by
        // another character, as in "{my name}".
        if (end > open + 1 && end < text.size() && text[end] == '}') {
            found.insert(text.substr(open, end - open + 1));
        }
    }
    return found;
}

// The words of the longest sentence of text; a placeholder counts as one word.
std::size_t longestSentence(const std::string& text) {
    // Words are counted when they end, and inWord remembers one still open. In "Hallo, {name}!"
    // the space closes the first word, the mark finds the second still open, and the result is 1 +
    // 1 = 2.
    std::size_t longest = 0;
    std::size_t words = 0;
    bool inWord = false;
    for (const char c : text) {
        // Any of these marks ends a sentence, even inside a number or an abbreviation: "3.5" is
        // read as two sentences of one word each.
        if (c == '.' || c == '!' || c == '?') {
            longest = std::max(longest, words + (inWord ? 1 : 0));
            words = 0;
            inWord = false;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            // Counting only when a word is open keeps a run of spaces from adding words.
            if (inWord) ++words;
            inWord = false;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '{' ||
                   static_cast<unsigned char>(c) >= 0x80) {
            // Bytes from 0x80 up belong to UTF-8 characters, so a word may begin with an umlaut or
            // accent. A comma or an ASCII hyphen standing alone starts no word, but a long dash
            // does, being made of such bytes.
            inWord = true;
        }
    }
    // Text that ends without a mark still has its last sentence measured here.
    return std::max(longest, words + (inWord ? 1 : 0));
}

// Every fault of a catalog against English's: one line each, empty when there is none.
std::vector<std::string> faults(const json& english, const json& other) {
    // Faults come in two passes, first by English's keys and then by the other catalog's. The
    // tests below compare the joined lines exactly, so this order and the wording matter to them.
    std::vector<std::string> found;
    if (!other.is_object()) return {"not a JSON object"};
    for (const auto& [key, text] : english.items()) {
        if (!other.contains(key)) {
            found.push_back("missing " + key);
            // The lookup below is on a const object, where asking for an absent key is not
            // allowed, so a missing key must leave the loop here.
            continue;
        }
        if (!other[key].is_string()) {
            found.push_back("not a string: " + key);
            continue;
        }
        // Both values are converted to strings, which throws for any other type. The check above
        // covers the translation; English's value must be a string already.
        if (placeholders(other[key]) != placeholders(text)) {
            found.push_back("placeholders differ: " + key);
        }
    }
    // This pass walks the other catalog, so the sentences of an extra key are measured as well.
    for (const auto& [key, text] : other.items()) {
        if (!english.contains(key)) found.push_back("extra " + key);
        // No report here: the first pass has named the key already, or it was just listed as
        // extra.
        if (!text.is_string()) continue;
        const std::string words = text;
        const std::size_t longest = childReads(key) ? LONGEST_SENTENCE : LONGEST_TEACHER_SENTENCE;
        if (longestSentence(words) > longest) found.push_back("too long: " + key);
    }
    return found;
}

// Joined into one string, the whole list of faults shows in the message when a comparison with ""
// fails.
std::string lines(const std::vector<std::string>& all) {
    std::ostringstream out;
    for (const std::string& line : all) out << line << '\n';
    return out.str();
}

TEST(CatalogsTest, EveryLanguageHasEnglishsKeysAndPlaceholdersInShortSentences) {
    const json english = catalog("en");
    ASSERT_TRUE(english.is_object());
    // A nearly empty English catalog could agree with equally empty translations; this floor keeps
    // that from passing.
    EXPECT_GT(english.size(), 50U);
    for (const char* language : LANGUAGES) {
        EXPECT_EQ(lines(faults(english, catalog(language))), "") << language;
    }
}

TEST(CatalogsTest, EnglishHasNoneOfTheConsolesWordsWhereAChildReads) {
    const json english = catalog("en");
    for (const auto& [key, text] : english.items()) {
        if (!childReads(key)) continue;
        // Lowered so that a capital at the start of a sentence hides nothing. The search is for
        // substrings, so "attempts" and "levels" are caught too.
        std::string lower = text;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* banned : BANNED) {
            EXPECT_EQ(lower.find(banned), std::string::npos) << key << ": " << text;
        }
        EXPECT_EQ(lower.find("///"), std::string::npos) << key;
    }
}

// Runs faults on small catalogs written here, so its verdicts are tested apart from the real
// translations.
TEST(CatalogsTest, TheCheckFindsEachFault) {
    const json english = {{"a", "Hello, {name}!"}, {"b", "Two words."}};
    struct Case {
        const char* name;
        json other;
        const char* faults;
    };
    // The two long cases use the same sixteen words: as one sentence they exceed 15, while split
    // by a full stop they make 8 and 8 and pass.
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

// A sentence of n words.
std::string sentenceOf(std::size_t n) {
    std::string made;
    for (std::size_t i = 0; i < n; ++i) made += i == 0 ? "Wort" : " wort";
    return made + ".";
}

TEST(CatalogsTest, TheTeachersKeysAreCheckedAsTheChildsWithLongerSentences) {
    const json english = {{"teacher.a", "Hello, {name}."}, {"a", "Two words."}};
    struct Case {
        const char* name;
        json other;
        const char* faults;
    };
    // The placeholder before sentenceOf adds one word, so 15, 24 and 25 made words give sentences
    // of 16, 25 and 26. These show that the teacher's limit applies and lie on both sides of it.
    const Case cases[] = {
        {"16 words for the teacher",
         {{"teacher.a", "{name} " + sentenceOf(15)}, {"a", "Zwei."}},
         ""},
        {"16 words for a child",
         {{"teacher.a", "Hallo, {name}."}, {"a", sentenceOf(16)}},
         "too long: a\n"},
        {"25 words for the teacher",
         {{"teacher.a", "{name} " + sentenceOf(24)}, {"a", "Zwei."}},
         ""},
        {"26 words for the teacher",
         {{"teacher.a", "{name} " + sentenceOf(25)}, {"a", "Zwei."}},
         "too long: teacher.a\n"},
        {"a teacher's key missing", {{"a", "Zwei."}}, "missing teacher.a\n"},
        {"a teacher's placeholder",
         {{"teacher.a", "Hallo, {nom}."}, {"a", "Zwei."}},
         "placeholders differ: teacher.a\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(faults(english, c.other)), c.faults) << c.name;
}

// Each key that text names after call (a function's name and its opening, or an
// attribute and its quote), up to the quote that closes it, where call stands alone.
std::vector<std::string> keysNamed(const std::string& text, const std::string& call, char quote) {
    std::vector<std::string> keys;
    for (std::size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
        // The start of the text counts as a space, so a call there is accepted.
        const char before = at == 0 ? ' ' : text[at - 1];
        // Without this, "t('" would also match the tail of a longer name such as "format('". A dot
        // before it is let through, so a call on an object counts.
        if (isNameLetter(before) || (before >= '0' && before <= '9') || before == '_' ||
            before == '-') {
            continue;
        }
        const std::size_t from = at + call.size();
        std::size_t end = from;
        while (end < text.size() && (isNameLetter(text[end]) || text[end] == '.')) ++end;
        // Only a literal made wholly of letters and dots is taken. A key with a digit, such as
        // "reply.praise.0", stops short of the quote and is passed over, but a prefix like "kind."
        // closed by the quote is taken as a key.
        if (end == from || end >= text.size() || text[end] != quote) continue;
        keys.push_back(text.substr(from, end - from));
    }
    return keys;
}

TEST(CatalogsTest, EveryKeyThePagesNameIsInTheCatalog) {
    const json english = catalog("en");
    struct Page {
        const char* path;
        std::size_t atLeast;  // keys it names
    };
    for (const Page page : {Page{"/pupil.js", 20}, Page{"/teacher.js", 40}, Page{"/common.js", 0},
                            Page{"/", 10}, Page{"/teacher", 40}, Page{"/print.js", 30},
                            Page{"/print", 3}, Page{"/sheets.js", 4}, Page{"/charts.js", 10}}) {
        const WebAsset* asset = findAsset(page.path);
        // Must stop the test, since the asset is dereferenced next.
        ASSERT_NE(asset, nullptr) << page.path;
        const std::string text(asset->body);
        std::size_t names = 0;
        for (const std::string& key : keysNamed(text, "t('", '\'')) {
            EXPECT_TRUE(english.contains(key)) << page.path << ": " << key;
            ++names;
        }
        // A plural's words are its key's .one and .other; English needs no more.
        for (const std::string& key : keysNamed(text, "tPlural('", '\'')) {
            EXPECT_TRUE(english.contains(key + ".one") && english.contains(key + ".other"))
                << page.path << ": " << key;
            ++names;
        }
        for (const char* attribute : {"data-t=\"", "data-t-label=\""}) {
            for (const std::string& key : keysNamed(text, attribute, '"')) {
                EXPECT_TRUE(english.contains(key)) << page.path << ": " << key;
                ++names;
            }
        }
        // Counts uses, not distinct keys. The floor makes the test fail if the search stops
        // finding keys in a page, which would otherwise pass with nothing checked; for a floor of
        // 0, only the keys found are checked.
        EXPECT_GE(names, page.atLeast) << page.path;
    }
}

// The JSON's name of what one event says, as the page reads it.
std::string shownName(const SessionEvent& event, const char* field) {
    // Going through stepJson yields the name as it is really written out, so a renaming there
    // changes the key looked up. The step holds this one event, hence index 0, and the field must
    // be a string.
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
    // Relies on the operations being consecutive numbers from ADDITION to DIVISION; one placed
    // outside that range would not be checked.
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        keys.push_back("sign." + std::string(operationName(operation)));
        keys.push_back("say." + std::string(operationName(operation)));
    }
    // Gives the endings 0 to 3 for praise and encouragement alike; with more variants this bound
    // must grow.
    for (int words = 0; words < 4; ++words) {
        keys.push_back("reply.praise." + std::to_string(words));
        keys.push_back("reply.encouragement." + std::to_string(words));
    }
    for (const FormFault fault : {FormFault::WholeNumber, FormFault::WithoutZero,
                                  FormFault::NotLowestTerms, FormFault::MixedAboveOne}) {
        // A fresh event for each fault, so nothing set for one carries over to the next.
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
    // The teacher's page words the operations, the kinds of lesson and the facts' states.
    for (const std::string_view type : TYPE_NAMES) {
        keys.push_back("teacher.operation." + std::string(type));
    }
    for (const ProblemKind* kind : numberKinds()) {
        keys.push_back("teacher.group." + std::string(kind->name()));
    }
    // Written out by hand, so a new state must be added here to be checked. "fluent" is no clash
    // with BANNED, which is searched for in texts, not keys, and only where a child reads.
    for (const char* state : {"fluent", "fastOnce", "learning", "new"}) {
        keys.push_back("teacher.standing." + std::string(state));
    }
    const json english = catalog("en");
    // Checked only after all keys are gathered, and without stopping, so one run names each
    // missing key.
    for (const std::string& key : keys) EXPECT_TRUE(english.contains(key)) << key;
}

}  // namespace
