#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ClassFolder.h"
#include "FileSizeLimit.h"
#include "InjectedFolderFiles.h"
#include "TempDir.h"

namespace {

// The permission bits of path; -1 when it is missing.
int modeOf(const std::string& path) {
    // The mask 07777 keeps set-user-ID, set-group-ID and sticky bits along with the nine
    // permission bits, so a stray one of those fails a comparison with 0700 or 0600 too. The file
    // type bits are dropped.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return -1;
    return static_cast<int>(status.st_mode & 07777);
}

// Uses lstat, not stat, so a symbolic link counts as existing even when its target is gone. A
// check that a record has left its folder would otherwise be satisfied by a dangling link.
bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Every file under folder, by its path from folder, with its bytes.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    // Cutting off folder.size() characters leaves the leading slash, as in "/records/index.csv";
    // folder is given without a slash at its end. Folders get an entry of their own, so a new
    // empty folder or a leftover temporary file shows up as a difference. Modes and times are not
    // recorded: a rewrite with the same bytes compares equal.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        files[path.substr(folder.size())] = entry.is_directory() ? "(folder)" : readFile(path);
    }
    return files;
}

// Joins name and record as "Ada/pupil-1.csv", so one comparison covers the order of the pupils,
// their spelling and their record numbers. PINs are left out and have to be checked separately.
std::vector<std::string> namesOf(const ClassFolder& folder) {
    std::vector<std::string> names;
    for (const Pupil& pupil : folder.pupils()) names.push_back(pupil.name + "/" + pupil.record);
    return names;
}

// A folder under a fresh temporary one, so that open makes it, and what it was told.
struct Fixture {
    TempDir temp;
    std::string dir = temp.file("class");
    std::vector<std::string> warnings;

    std::string file(const std::string& name) const { return dir + "/" + name; }
    Expected<ClassFolder> open(FolderFiles* files = nullptr) {
        return ClassFolder::open(
            dir, {randomHex, [this](const std::string& w) { warnings.push_back(w); }, files});
    }
    void writeClass(const std::string& bytes) const {
        std::filesystem::create_directory(dir);
        writeFile(file("class.csv"), bytes);
    }
    // class.csv written anew beside a folder that serves it, as an editor saves it: a new
    // file renamed over the old one.
    void editClass(const std::string& bytes) const {
        writeFile(file("class.csv.edited"), bytes);
        std::filesystem::rename(file("class.csv.edited"), file("class.csv"));
    }
    // The warnings told since the last call, each with the folder's path as DIR.
    std::vector<std::string> told() {
        std::vector<std::string> shown;
        for (std::string warning : warnings) {
            for (std::size_t at = warning.find(dir); at != std::string::npos;
                 at = warning.find(dir, at)) {
                warning.replace(at, dir.size(), "DIR");
            }
            shown.push_back(warning);
        }
        warnings.clear();
        return shown;
    }
};

using Told = std::vector<std::string>;

TEST(ClassFolderNames, NamesOfAnyScriptWithinTheRules) {
    struct Case {
        const char* label;
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        {"ASCII", "Ada", true},
        {"blank, hyphen, apostrophe", "Jean-Luc O'Brien", true},
        {"digits", "Ada 2", true},
        {"Latin-1", "Élodie Zoë", true},
        {"Latin Extended-A", "Łukasz Ōta", true},
        {"Cyrillic", "Дмитрий", true},
        {"Greek", "Αλέξανδρος", true},
        {"Arabic", "محمد", true},
        {"Devanagari with its vowel sign", "प्रिया", true},
        {"CJK", "王小明", true},
        {"the Japanese iteration mark", "佐々木", true},
        {"kana", "さくら", true},
        {"Hangul", "김민준", true},
        {"combining accent after a letter", "E\xCC\x81lodie", true},
        {"Thai with its vowel marks", "สมชาย", true},
        {"40 accented letters written with combining accents",
         [] {
             std::string name;
             for (int i = 0; i < 40; ++i) name += "e\xCC\x81";
             return name;
         }(),
         true},
        {"40 characters", std::string(40, 'a'), true},
        {"40 two-byte characters",
         [] {
             std::string name;
             for (int i = 0; i < 40; ++i) name += "Ж";
             return name;
         }(),
         true},
        {"empty", "", false},
        {"leading blank", " Ada", false},
        {"trailing blank", "Ada ", false},
        {"41 characters", std::string(41, 'a'), false},
        {"41 two-byte characters", "Ж" + std::string(40, 'a'), false},
        {"combining accent first",
         "\xCC\x81"
         "Ada",
         false},
        {"combining accent after a blank", "Ada \xCC\x81", false},
        {"emoji", "Ada \xF0\x9F\x98\x80", false},
        {"tab", "Ada\tL", false},
        {"control", std::string("Ada\x01"), false},
        {"NUL", std::string("Ada\0L", 5), false},
        {"comma", "Ada,L", false},
        {"quote", "Ada \"L\"", false},
        {"path", "../x", false},
        {"slash", "a/b", false},
        {"full stop", "Ada.", false},
        {"multiplication sign",
         "A\xC3\x97"
         "B",
         false},
        {"no-break space", "Ada\xC2\xA0L", false},
        {"right single quote (U+2019)",
         "O\xE2\x80\x99"
         "Brien",
         false},
        {"zero-width joiner", "Ada\xE2\x80\x8D", false},
        {"zero-width space", "Ada\xE2\x80\x8B", false},
        {"the Hangul filler alone (U+3164)", "\xE3\x85\xA4", false},
        {"the Hangul choseong filler alone (U+115F)", "\xE1\x85\x9F", false},
        {"fillers alone", "\xE3\x85\xA4\xE1\x85\x9F\xE1\x85\xA0", false},
        {"a filler after letters", "Ada\xE3\x85\xA4", false},
        {"the halfwidth Hangul filler (U+FFA0)", "\xEF\xBE\xA0", false},
        {"a combining grapheme joiner after a letter", "Ada\xCD\x8F", false},
        {"a variation selector after a letter", "Ada\xEF\xB8\x80", false},
        {"blanks around a filler", "A \xE3\x85\xA4 B", false},
        {"Greek question mark", "Ada\xCD\xBE", false},
        {"Arabic comma", "\xD9\x85\xD8\x8C", false},
        {"ideographic full stop", "\xE7\x8E\x8B\xE3\x80\x82", false},
        {"enclosed CJK", "\xE3\x88\xB1", false},
        {"private use", "\xEE\x80\x80", false},
        {"overlong A in two bytes", "\xC1\x81", false},
        {"overlong slash", "\xE0\x80\xAF", false},
        {"overlong A in three bytes", "Ad\xE0\x81\x81", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut short", "Ada\xC3", false},
        {"stray continuation", "Ada\x80", false},
    };
    for (const Case& c : cases) EXPECT_EQ(validPupilName(c.name), c.valid) << c.label;
}

TEST(ClassFolderNames, PinsAreEmptyOrFourDigits) {
    // " 123" and "-123" are four characters long and would also pass a number parser, so they fail
    // only if each character is checked as a digit. The full-width digits are digits to Unicode
    // but take 12 bytes here; only ASCII digits count.
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"1234", true},
        {"0000", true},
        {"123", false},
        {"12345", false},
        {"12a4", false},
        {" 123", false},
        {"-123", false},
        {"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93\xEF\xBC\x94", false},  // full-width digits
    };
    // The quotes in the failure message make the empty PIN and the one with a leading blank
    // visible.
    for (const auto& [pin, valid] : cases) EXPECT_EQ(validPin(pin), valid) << '"' << pin << '"';
}

TEST(ClassFolderNames, FoldingJoinsCasesAndNothingElse) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Ada", "ADA", true},
        {"Ada", "aDa", true},
        {"Élodie", "ÉLODIE", true},
        {"Ærø Þór", "ÆRØ ÞÓR", true},
        {"Łukasz Ōta", "ŁUKASZ ŌTA", true},
        {"Dvořák", "DVOŘÁK", true},
        {"Ÿves", "ÿves", true},
        {"Дмитрий Ёжиков", "ДМИТРИЙ ЁЖИКОВ", true},
        {"Σοφία", "ΣΟΦΊΑ", true},
        {"Νίκος", "ΝΊΚΟΣ", true},             // final sigma
        {"\xC3\x89va", "E\xCC\x81va", true},  // É, and E with a combining accent
        {"\xC3\xA9va", "E\xCC\x81VA", true},
        {"Straße", "STRASSE", true},
        {"Ada", "Adam", false},
        {"Élodie", "Elodie", false},
        {"Ada L", "AdaL", false},
        {"王", "玉", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(foldedName(c.a) == foldedName(c.b), c.same) << c.a << " / " << c.b;
    }
}

TEST(ClassFolderNames, NamesAreKeptInNfc) {
    const std::pair<std::string, std::string> cases[] = {
        {"E\xCC\x81va", "\xC3\x89va"},
        {"\xC3\x89va", "\xC3\x89va"},
        {"Zoe\xCC\x88 Ann", "Zo\xC3\xAB Ann"},
        {"\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"},  // Hangul jamo: one syllable
        {"Ada", "Ada"},
        {"Ada\x80", "Ada\x80"},  // no UTF-8: as it is
    };
    for (const auto& [written, kept] : cases) EXPECT_EQ(nfcName(written), kept) << written;
}

TEST(ClassFolderNames, NamesLookAlikeAsIcusConfusablesHaveIt) {
    struct Case {
        const char* a;
        const char* b;
        bool alike;
    };
    const Case cases[] = {
        {"Ada", "\u0410da", true},  // Cyrillic А
        {"Ada", "\u0391da", true},  // Greek Α
        {"l", "1", true},
        {"Al", "A1", true},
        {"Ida", "lda", true},
        {"Kim", "Kirn", true},
        {"Ole", "0le", true},
        {"\xC3\x89va", "E\xCC\x81va", true},
        {"Ada", "Ada", true},
        {"Ada", "ADA", false},
        {"Ada", "Adam", false},
        {"Bo", "B0", false},
        {"Eva", "\xC3\x89va", false},
        {"Ann", "Anne", false},
        {"\xE7\x8E\x8B", "\xE7\x8E\x89", false},  // 王 and 玉
    };
    for (const Case& c : cases) {
        EXPECT_EQ(looksAlike(c.a, c.b), c.alike) << c.a << " / " << c.b;
        EXPECT_EQ(looksAlike(c.b, c.a), c.alike) << c.b << " / " << c.a;
        EXPECT_EQ(likenessKey(c.a) == likenessKey(c.b), c.alike) << c.a << " / " << c.b;
        EXPECT_NE(likenessKey(c.a), "") << c.a;
    }
}

TEST(ClassFolderOpen, MakesTheFolderWithItsTokenAndKeepsTheToken) {
    Fixture f;
    // 0277 takes away the owner's write bit as well: a folder made with 0700 would come out as
    // 0500 and a file made with 0600 as 0400. The modes checked below therefore hold only if they
    // are set apart from creation. The old mask is restored before the first ASSERT, because a
    // failing ASSERT returns from the test at once.
    const mode_t oldMask = ::umask(0277);  // modes from the code, not from a kind umask
    Expected<ClassFolder> folder = f.open();
    ::umask(oldMask);
    ASSERT_TRUE(folder) << folder.reason();
    EXPECT_TRUE(folder->pupils().empty());
    EXPECT_EQ(modeOf(f.dir), 0700);
    EXPECT_EQ(modeOf(f.file("records")), 0700);
    EXPECT_EQ(modeOf(f.file("teacher-token")), 0600);

    const std::string token = folder->teacherToken();
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_EQ(readFile(f.file("teacher-token")), token + "\n");

    // A second open must read the token back from the file rather than make a new one. The other
    // fixture then shows that the token is not a constant.
    Expected<ClassFolder> again = f.open();
    ASSERT_TRUE(again) << again.reason();
    EXPECT_EQ(again->teacherToken(), token);

    Fixture other;
    Expected<ClassFolder> another = other.open();
    ASSERT_TRUE(another) << another.reason();
    EXPECT_NE(another->teacherToken(), token);
}

TEST(ClassFolderOpen, MakesTheTokenFromTheSourceHandedInAndWritesNoneWhenItFails) {
    struct Case {
        const char* label;
        RandomSource source;
        std::string token;   // "" when the source fails
        std::string reason;  // after "DIR/teacher-token: "
    };
    const Case cases[] = {
        {"the source's digits",
         [](std::size_t count) -> Expected<std::string> { return std::string(2 * count, 'c'); },
         std::string(64, 'c'), ""},
        {"a failed source",
         [](std::size_t) -> Expected<std::string> { return Failure{"no random bytes: test"}; }, "",
         "no random bytes: test"},
    };
    for (const Case& c : cases) {
        Fixture f;
        Expected<ClassFolder> folder = ClassFolder::open(f.dir, {c.source, nullptr, nullptr});
        if (c.token.empty()) {
            EXPECT_FALSE(folder) << c.label;
            EXPECT_EQ(folder.reason(), f.file("teacher-token") + ": " + c.reason) << c.label;
            EXPECT_FALSE(exists(f.file("teacher-token"))) << c.label;
            continue;
        }
        ASSERT_TRUE(folder) << c.label << ": " << folder.reason();
        EXPECT_EQ(folder->teacherToken(), c.token) << c.label;
        EXPECT_EQ(readFile(f.file("teacher-token")), c.token + "\n") << c.label;
    }
}

TEST(RandomHex, GivesTwoDigitsAByteAndNeverTheSameTwice) {
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{4}, std::size_t{32}}) {
        const Expected<std::string> first = randomHex(count);
        const Expected<std::string> second = randomHex(count);
        ASSERT_TRUE(first && second) << count << ": " << first.reason() << second.reason();
        EXPECT_EQ(first->size(), 2 * count) << count;
        EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos) << *first;
        // 2^-128 for 16 bytes or more: two equal draws are a broken source.
        if (count >= 16) {
            EXPECT_NE(*first, *second) << count;
        }
    }
    // A seed takes every bit of its bytes: over 64 seeds each bit is seen set and clear.
    unsigned int set = 0;
    unsigned int clear = 0;
    for (int i = 0; i < 64; ++i) {
        const Expected<unsigned int> seed = randomSeed();
        ASSERT_TRUE(seed) << seed.reason();
        set |= *seed;
        clear |= ~*seed;
    }
    EXPECT_EQ(set, ~0u);
    EXPECT_EQ(clear, ~0u);
}

TEST(ClassFolderOpen, UsesAnExistingFolderAsItIs) {
    Fixture f;
    ASSERT_EQ(::mkdir(f.dir.c_str(), 0755), 0);
    // mkdir's mode is cut by the umask of whoever runs the tests, so chmod sets exactly 0755. The
    // check then tells whether open tightened a folder it did not make.
    ASSERT_EQ(::chmod(f.dir.c_str(), 0755), 0);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(modeOf(f.dir), 0755);
}

TEST(ClassFolderOpen, TakesATokenWrittenByHandWhenLongEnough) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string token;  // empty: refused
    };
    const std::string base64url = "Zm9vYmFyLWJhei1xdXV4X2NvcmdlLWdyYXVsdA_-xyz";
    // One line end, LF or CRLF, is taken off before the token is judged; a second one is part of
    // the token and refuses it. The lengths sit on both sides of the limit: 32 characters pass and
    // 31 do not. The plus sign and the blank come in strings of 41 characters, so it is the
    // character that refuses them and not the length.
    const Case cases[] = {
        {"base64url with a line end", base64url + "\n", base64url},
        {"32 hex digits, CRLF", std::string(32, 'a') + "\r\n", std::string(32, 'a')},
        {"no line end", std::string(40, '7'), std::string(40, '7')},
        {"31 characters", std::string(31, 'a') + "\n", ""},
        {"empty", "", ""},
        {"a plus sign", std::string(40, 'a') + "+", ""},
        {"a blank inside", std::string(20, 'a') + " " + std::string(20, 'a'), ""},
        {"two lines", std::string(32, 'a') + "\n\n", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Writing the class first makes the folder that the token file goes into.
        f.writeClass("name,pin\n");
        writeFile(f.file("teacher-token"), c.bytes);
        Expected<ClassFolder> folder = f.open();
        if (c.token.empty()) {
            ASSERT_FALSE(folder) << c.label;
            EXPECT_EQ(folder.reason(),
                      f.file("teacher-token") + ": a token has at least 32 letters, digits, - or _")
                << c.label;
            // A refused token must stay as it was written. Replacing it with a fresh one would
            // hide the mistake and lock out a teacher who uses the written one.
            EXPECT_EQ(readFile(f.file("teacher-token")), c.bytes) << c.label;
        } else {
            ASSERT_TRUE(folder) << c.label << ": " << folder.reason();
            EXPECT_EQ(folder->teacherToken(), c.token) << c.label;
        }
    }
}

TEST(ClassFolderOpen, ReadsASpreadsheetsClassAndGivesEachPupilARecord) {
    Fixture f;
    f.writeClass("\xEF\xBB\xBFname,pin\r\nAda,1234\r\n\r\n,\r\nБорис,\r\n  \r\nÉlodie,0042");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"Ada/pupil-1.csv", "Борис/pupil-2.csv",
                                                          "Élodie/pupil-3.csv"}));
    EXPECT_EQ(folder->pupils()[0].pin, "1234");
    EXPECT_EQ(folder->pupils()[1].pin, "");
    EXPECT_EQ(folder->pupils()[2].pin, "0042");
    // Each pupil's id, which names the record, is written into the class.
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda,1234,1\nБорис,,2\nÉlodie,0042,3\n");
    EXPECT_EQ(modeOf(f.file("class.csv")), 0600);
    EXPECT_FALSE(exists(f.file("records/index.csv")));
    EXPECT_EQ(folder->recordPath(folder->pupils()[1]), f.dir + "/records/pupil-2.csv");
    // The record writer makes the file on the first answer; only its name is chosen here.
    EXPECT_FALSE(exists(f.file("records/pupil-1.csv")));
    // A new class, with no records yet: nothing to tell.
    EXPECT_EQ(f.told(), Told{});

    ASSERT_NE(folder->find("ÉLODIE"), nullptr);
    EXPECT_EQ(folder->find("ÉLODIE")->name, "Élodie");
    EXPECT_EQ(folder->find("борис")->record, "pupil-2.csv");
    EXPECT_EQ(folder->find("Elodie"), nullptr);
    EXPECT_EQ(folder->find("Ad"), nullptr);

    Expected<ClassFolder> again = f.open();
    ASSERT_TRUE(again) << again.reason();
    EXPECT_EQ(namesOf(*again), namesOf(*folder));
}

TEST(ClassFolderOpen, ReadsAClassWithIdsAsWrittenAndRewritesItOnlyWhenItMust) {
    struct Case {
        const char* label;
        std::string classCsv;
        std::vector<std::string> pupils;
        std::string written;  // "": as it was
        Told told;
    };
    const Case cases[] = {
        {"ids for all, from a spreadsheet",
         "\xEF\xBB\xBFname,pin,id\r\nAda,1234,7\r\n,,\r\nBo,,3\r\n",
         {"Ada/pupil-7.csv", "Bo/pupil-3.csv"},
         "",
         {}},
        {"the header of every older class",
         "name,pin\nAda,1234\n",
         {"Ada/pupil-1.csv"},
         "name,pin,id\nAda,1234,1\n",
         {}},
        {"an id left out",
         "name,pin,id\nAda,,2\nCleo,\nDan,1234,\n",
         {"Ada/pupil-2.csv", "Cleo/pupil-3.csv", "Dan/pupil-4.csv"},
         "name,pin,id\nAda,,2\nCleo,,3\nDan,1234,4\n",
         {"DIR/class.csv:3: Cleo has no id: a new record, records/pupil-3.csv",
          "DIR/class.csv:4: Dan has no id: a new record, records/pupil-4.csv"}},
        {"a name not in NFC",
         "name,pin,id\nE\xCC\x81va,,1\n",
         {"\xC3\x89va/pupil-1.csv"},
         "name,pin,id\n\xC3\x89va,,1\n",
         {}},
        {"no pupils", "name,pin,id\n", {}, "", {}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass(c.classCsv);
        Expected<ClassFolder> folder = f.open();
        ASSERT_TRUE(folder) << c.label << ": " << folder.reason();
        EXPECT_EQ(namesOf(*folder), c.pupils) << c.label;
        EXPECT_EQ(readFile(f.file("class.csv")), c.written.empty() ? c.classCsv : c.written)
            << c.label;
        EXPECT_EQ(f.told(), c.told) << c.label;
    }
}

TEST(ClassFolderOpen, RefusesABadLineNamingTheFileAndTheLine) {
    const std::string NAME_RULE =
        "a name has 1 to 40 letters, digits, blanks, - or ', and no blank at either end";
    const std::string HEADER_RULE =
        "the first line must be name,pin, then any of: id, fluent, facts, operation, questions";
    const std::string ID_RULE = "an id is empty or a whole number from 1 to 999999999";
    struct Case {
        const char* label;
        std::string classCsv;
        std::string reason;  // after "PATH:"
    };
    const Case cases[] = {
        {"wrong header", "Name,PIN\nAda,\n", "1: " + HEADER_RULE},
        {"no header", "Ada,1234\n", "1: " + HEADER_RULE},
        {"header after a blank line", "\nname,pin,class\n", "2: " + HEADER_RULE},
        {"the id first", "id,name,pin\n", "1: " + HEADER_RULE},
        {"the id twice", "name,pin,id,id\n", "1: " + HEADER_RULE},
        {"no PIN column", "name,id\n", "1: " + HEADER_RULE},
        {"bad name", "name,pin\nAda,\n../x,\n", "3: " + NAME_RULE},
        {"name with a trailing blank", "name,pin\r\nAda ,\r\n", "2: " + NAME_RULE},
        {"bad PIN", "name,pin\nAda,123\n", "2: a PIN is empty or 4 digits"},
        {"PIN with a blank", "name,pin\nAda, 1234\n", "2: a PIN is empty or 4 digits"},
        {"no comma", "name,pin\nAda\n", "2: a line is a name, a comma and a PIN"},
        {"two commas", "name,pin\nAda,1234,x\n", "2: a line is a name, a comma and a PIN"},
        {"the same name", "name,pin\nAda,\n\nBob,\nada,\n", "5: name already taken on line 2"},
        {"the same accented name", "name,pin\nélodie,\nÉLODIE,1234\n",
         "3: name already taken on line 2"},
        {"invisible fillers for a name", "name,pin\nAda,\n\xE3\x85\xA4,\n", "3: " + NAME_RULE},
        {"too many cells", "name,pin,id\nAda,,1,x\n",
         "2: a line is a name, a comma, a PIN, a comma and an id"},
        {"a word for an id", "name,pin,id\nAda,,one\n", "2: " + ID_RULE},
        {"an id of 0", "name,pin,id\nAda,,0\n", "2: " + ID_RULE},
        {"an id with a leading zero", "name,pin,id\nAda,,01\n", "2: " + ID_RULE},
        {"an id with a blank", "name,pin,id\nAda,, 1\n", "2: " + ID_RULE},
        {"an id of a path", "name,pin,id\nAda,,../1\n", "2: " + ID_RULE},
        {"an id too large", "name,pin,id\nAda,,1000000000\n", "2: " + ID_RULE},
        {"the same id twice", "name,pin,id\nAda,,4\nBo,,4\n", "3: the same id as line 2"},
        {"the same name with ids", "name,pin,id\nAda,,1\nADA,,2\n",
         "3: name already taken on line 2"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass(c.classCsv);
        Expected<ClassFolder> folder = f.open();
        ASSERT_FALSE(folder) << c.label;
        EXPECT_EQ(folder.reason(), f.file("class.csv") + ":" + c.reason) << c.label;
    }
}

TEST(ClassFolderOpen, ReadsAndKeepsEachPupilsFluentTimeAndSetOfFacts) {
    struct Case {
        const char* label;
        std::string classCsv;
        std::vector<std::string> practice;  // name/fluent/facts of each pupil
    };
    const Case cases[] = {
        {"none", "name,pin\nAda,\n", {"Ada/0/"}},
        {"both columns",
         "name,pin,fluent,facts\nAda,,6,2\nBo,1234,,doubles\nCy,,12,\n",
         {"Ada/6/2", "Bo/0/doubles", "Cy/12/"}},
        {"a set in quotes, as a spreadsheet saves it",
         "name,pin,fluent,facts\r\nAda,,6,\"2,5,10\"\r\n\"Bo\",1234,,\"\"\r\n",
         {"Ada/6/2,5,10", "Bo/0/"}},
        {"a set's commas without quotes", "name,pin,fluent,facts\nBo,1234,,2,5,10\n", {}},
        {"a quote not closed", "name,pin,facts\nBo,1234,\"2,5\n", {}},
        {"facts alone", "name,pin,facts\nAda,,make10\n", {"Ada/0/make10"}},
        {"the columns the other way round", "name,pin,facts,fluent\nAda,,1,60\n", {"Ada/60/1"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass(c.classCsv);
        Expected<ClassFolder> folder = f.open();
        if (c.practice.empty()) {
            EXPECT_FALSE(folder) << c.label;
            continue;
        }
        ASSERT_TRUE(folder) << c.label << ": " << folder.reason();
        std::vector<std::string> practice;
        for (const Pupil& pupil : folder->pupils()) {
            practice.push_back(pupil.name + "/" + std::to_string(pupil.direction.fluentSeconds) +
                               "/" + pupil.direction.facts);
        }
        EXPECT_EQ(practice, c.practice) << c.label;
    }

    Fixture f;
    f.writeClass("name,pin\nAda,\nBo,\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    ASSERT_TRUE(folder->setPractice("bo", 7, "2,5"));
    EXPECT_EQ(readFile(f.file("class.csv")),
              "name,pin,id,fluent,facts\nAda,,1,,\nBo,,2,7,\"2,5\"\n");
    ASSERT_TRUE(folder->change("Bo", "Boris", std::nullopt));
    EXPECT_EQ(readFile(f.file("class.csv")),
              "name,pin,id,fluent,facts\nAda,,1,,\nBoris,,2,7,\"2,5\"\n")
        << "a new name keeps the pupil's practice";
    Expected<ClassFolder> again = f.open();
    ASSERT_TRUE(again) << again.reason();
    EXPECT_EQ(again->find("Boris")->direction.fluentSeconds, 7);
    EXPECT_EQ(again->find("Boris")->direction.facts, "2,5");
    // Unset again, the class is written without the columns.
    ASSERT_TRUE(folder->setPractice("Boris", 0, ""));
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda,,1\nBoris,,2\n");

    struct Refusal {
        int fluent;
        const char* facts;
        const char* reason;
    };
    const Refusal refusals[] = {
        {61, "", "a fluent time is empty or a whole number of seconds from 1 to 60"},
        {-1, "", "a fluent time is empty or a whole number of seconds from 1 to 60"},
        {3, "triples", "'triples' is not a set of facts (numbers 1 to 10, doubles, make10)"},
    };
    for (const Refusal& r : refusals) {
        const Status refused = folder->setPractice("Ada", r.fluent, r.facts);
        EXPECT_EQ(refused.reason(), r.reason) << r.fluent << " " << r.facts;
        EXPECT_EQ(refused.code(), ErrorCode::Invalid);
    }
    EXPECT_EQ(folder->setPractice("Cy", 3, "").code(), ErrorCode::NotFound);
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda,,1\nBoris,,2\n");
}

TEST(ClassFolderOpen, RefusesAFluentTimeOrSetOfFactsThatIsNone) {
    struct Case {
        std::string classCsv;
        std::string reason;  // after "PATH:"
    };
    const Case cases[] = {
        {"name,pin,fluent\nAda,,0\n",
         "2: a fluent time is empty or a whole number of seconds from 1 to 60"},
        {"name,pin,fluent\nAda,,61\n",
         "2: a fluent time is empty or a whole number of seconds from 1 to 60"},
        {"name,pin,fluent\nAda,,3s\n",
         "2: a fluent time is empty or a whole number of seconds from 1 to 60"},
        {"name,pin,facts\nAda,,triples\n",
         "2: 'triples' is not a set of facts (numbers 1 to 10, doubles, make10)"},
        {"name,pin,fluent,fluent\nAda,,3,3\n",
         "1: the first line must be name,pin, then any of: id, fluent, facts, operation, "
         "questions"},
        {"name,pin,class\nAda,,3\n",
         "1: the first line must be name,pin, then any of: id, fluent, facts, operation, "
         "questions"},
        {"name,pin,fluent\nAda,,3,4\n",
         "2: a line is a name, a comma, a PIN, a comma and a fluent time"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass(c.classCsv);
        Expected<ClassFolder> folder = f.open();
        ASSERT_FALSE(folder) << c.classCsv;
        EXPECT_EQ(folder.reason(), f.file("class.csv") + ":" + c.reason) << c.classCsv;
    }
}

// Each pupil's direction as class.csv holds it: operation/facts/questions/fluent.
std::vector<std::string> directionsOf(const ClassFolder& folder) {
    std::vector<std::string> shown;
    for (const Pupil& pupil : folder.pupils()) {
        const Direction& d = pupil.direction;
        shown.push_back(pupil.name + ":" + operationText(d) + "/" + d.facts + "/" +
                        questionsText(d) + "/" + fluentText(d));
    }
    return shown;
}

const std::string OPERATION_WORDS =
    "an operation is empty, any, addition, subtraction, multiplication or division";
const std::string QUESTIONS_WORDS =
    "the questions of a session are empty, any or a whole number from 10 to 100";

TEST(ClassFolderOpen, ReadsEachPupilsDirectionAndTakesOlderClassesAsTheyAre) {
    struct Case {
        const char* label;
        std::string classCsv;
        std::vector<std::string> directions;
    };
    const Case cases[] = {
        {"a class of names and PINs", "name,pin\nAda,\nBo,1234\n", {"Ada:///", "Bo:///"}},
        {"a class with ids", "name,pin,id\nAda,,1\nBo,1234,2\n", {"Ada:///", "Bo:///"}},
        {"every column",
         "name,pin,id,fluent,facts,operation,questions\nAda,,1,6,\"2,5\",multiplication,20\n"
         "Bo,,2,,any,any,any\nCy,,3,,,,\n",
         {"Ada:multiplication/2,5/20/6", "Bo:any/any/any/", "Cy:///"}},
        {"cells left out at the end",
         "name,pin,operation,questions\nAda,,division\nBo,\n",
         {"Ada:division///", "Bo:///"}},
        {"the columns in another order",
         "name,pin,questions,id,operation\nAda,,100,4,addition\n",
         {"Ada:addition//100/"}},
        {"from a spreadsheet",
         "\xEF\xBB\xBFname,pin,operation\r\nAda,,subtraction\r\n,,\r\n",
         {"Ada:subtraction///"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass(c.classCsv);
        Expected<ClassFolder> folder = f.open();
        ASSERT_TRUE(folder) << c.label << ": " << folder.reason();
        EXPECT_EQ(directionsOf(*folder), c.directions) << c.label;
        Expected<ClassFolder> again = f.open();  // as written back with its ids
        ASSERT_TRUE(again) << c.label << ": " << again.reason();
        EXPECT_EQ(directionsOf(*again), c.directions) << c.label;
    }
}

TEST(ClassFolderOpen, RefusesADirectionOutOfItsBoundsNamingTheLine) {
    struct Case {
        std::string classCsv;
        std::string reason;  // after "PATH:"
    };
    const Case cases[] = {
        {"name,pin,operation\nAda,,times\n", "2: " + OPERATION_WORDS},
        {"name,pin,operation\nAda,,Addition\n", "2: " + OPERATION_WORDS},
        {"name,pin,operation\nAda,,mixed\n", "2: " + OPERATION_WORDS},
        {"name,pin,questions\nAda,,20\nBo,,9\n", "3: " + QUESTIONS_WORDS},
        {"name,pin,questions\nAda,,101\n", "2: " + QUESTIONS_WORDS},
        {"name,pin,questions\nAda,,020\n", "2: " + QUESTIONS_WORDS},
        {"name,pin,questions\nAda,,none\n", "2: " + QUESTIONS_WORDS},
        {"name,pin,questions\nAda,,0\n", "2: " + QUESTIONS_WORDS},
        {"name,pin,fluent\nAda,,any\n",
         "2: a fluent time is empty or a whole number of seconds from 1 to 60"},
        {"name,pin,operation,operation\n",
         "1: the first line must be name,pin, then any of: id, fluent, facts, operation, "
         "questions"},
        {"name,pin,direction\n",
         "1: the first line must be name,pin, then any of: id, fluent, facts, operation, "
         "questions"},
        {"name,pin,questions\nAda,,20,30\n",
         "2: a line is a name, a comma, a PIN, a comma and the questions of a session"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass(c.classCsv);
        Expected<ClassFolder> folder = f.open();
        ASSERT_FALSE(folder) << c.classCsv;
        EXPECT_EQ(folder.reason(), f.file("class.csv") + ":" + c.reason) << c.classCsv;
    }
}

TEST(ClassFolderChanges, APupilsDirectionIsWrittenInItsColumnsWhileAnyPupilHasIt) {
    Fixture f;
    f.writeClass("name,pin\nAda,\nBo,\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    struct Change {
        const char* name;
        Direction direction;
        std::string classCsv;  // after it
    };
    const Change changes[] = {
        {"Bo",
         {MULTIPLICATION, "", 20, 0},
         "name,pin,id,operation,questions\nAda,,1,,\nBo,,2,multiplication,20\n"},
        {"ada",
         {0, "2,5,10", 0, 7},
         "name,pin,id,fluent,facts,operation,questions\nAda,,1,7,\"2,5,10\",any,any\n"
         "Bo,,2,,,multiplication,20\n"},
        {"Bo",
         {},
         "name,pin,id,fluent,facts,operation,questions\nAda,,1,7,\"2,5,10\",any,any\n"
         "Bo,,2,,,,\n"},
        {"Ada", {}, "name,pin,id\nAda,,1\nBo,,2\n"},
    };
    for (const Change& c : changes) {
        ASSERT_EQ(folder->setDirection(c.name, c.direction).reason(), "") << c.classCsv;
        EXPECT_EQ(readFile(f.file("class.csv")), c.classCsv);
        Expected<ClassFolder> again = f.open();
        ASSERT_TRUE(again) << again.reason();
        EXPECT_EQ(directionsOf(*again), directionsOf(*folder)) << c.classCsv;
    }
    // The fluent time and set of facts alone keep the rest of the direction.
    ASSERT_TRUE(folder->setDirection("Bo", {DIVISION, "", 30, 0}));
    ASSERT_TRUE(folder->setPractice("Bo", 5, "doubles"));
    EXPECT_EQ(directionsOf(*folder),
              (std::vector<std::string>{"Ada:///", "Bo:division/doubles/30/5"}));
    ASSERT_TRUE(folder->change("Bo", "Boris", std::nullopt));
    EXPECT_EQ(directionsOf(*folder),
              (std::vector<std::string>{"Ada:///", "Boris:division/doubles/30/5"}))
        << "a new name keeps the direction";

    const auto files = snapshot(f.dir);
    struct Refusal {
        const char* name;
        Direction direction;
        std::string reason;
        ErrorCode code;
    };
    const Refusal refusals[] = {
        {"Ada", {7, "", std::nullopt, 0}, OPERATION_WORDS, ErrorCode::Invalid},
        {"Ada", {std::nullopt, "", 5, 0}, QUESTIONS_WORDS, ErrorCode::Invalid},
        {"Ada", {std::nullopt, "", 101, 0}, QUESTIONS_WORDS, ErrorCode::Invalid},
        {"Ada",
         {std::nullopt, "triples", std::nullopt, 0},
         "'triples' is not a set of facts (numbers 1 to 10, doubles, make10)",
         ErrorCode::Invalid},
        {"Ada",
         {std::nullopt, "", std::nullopt, 61},
         "a fluent time is empty or a whole number of seconds from 1 to 60",
         ErrorCode::Invalid},
        {"Cy", {ADDITION, "", std::nullopt, 0}, "no such pupil", ErrorCode::NotFound},
    };
    for (const Refusal& r : refusals) {
        const Status refused = folder->setDirection(r.name, r.direction);
        EXPECT_EQ(refused.reason(), r.reason) << r.reason;
        EXPECT_EQ(refused.code(), r.code) << r.reason;
    }
    EXPECT_EQ(snapshot(f.dir), files);
}

TEST(ClassFolderOpen, ReadsTheClassesDirectionFromItsOwnFile) {
    struct Case {
        const char* label;
        std::optional<std::string> practiceCsv;  // none: no file
        std::string direction;                   // operation/facts/questions/fluent
    };
    const Case cases[] = {
        {"no file", std::nullopt, "///"},
        {"an empty file", "", "///"},
        {"a header alone", "fluent,facts,operation,questions\n", "///"},
        {"every setting", "fluent,facts,operation,questions\n6,\"2,5\",multiplication,20\n",
         "multiplication/2,5/20/6"},
        {"each open", "operation,facts,questions\nany,any,any\n", "any/any/any/"},
        {"one column", "questions\n40\n", "//40/"},
        {"from a spreadsheet", "\xEF\xBB\xBFoperation,fluent\r\ndivision\r\n,\r\n", "division///"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass("name,pin\nAda,\n");
        if (c.practiceCsv) writeFile(f.file("practice.csv"), *c.practiceCsv);
        Expected<ClassFolder> folder = f.open();
        ASSERT_TRUE(folder) << c.label << ": " << folder.reason();
        const Direction& d = folder->direction();
        EXPECT_EQ(operationText(d) + "/" + d.facts + "/" + questionsText(d) + "/" + fluentText(d),
                  c.direction)
            << c.label;
        EXPECT_EQ(exists(f.file("practice.csv")), c.practiceCsv.has_value())
            << c.label << ": opening writes no practice.csv";
    }
}

TEST(ClassFolderOpen, RefusesABadLineOfTheClassesDirectionNamingTheFileAndTheLine) {
    const std::string header = "the first line must be any of: fluent, facts, operation, questions";
    struct Case {
        std::string practiceCsv;
        std::string reason;  // after "PATH:"
    };
    const Case cases[] = {
        {"operation\nsums\n", "2: " + OPERATION_WORDS},
        {"\nquestions\n\n5\n", "4: " + QUESTIONS_WORDS},
        {"name\nAda\n", "1: " + header},
        {"questions,questions\n", "1: " + header},
        {"operation\naddition\nsubtraction\n",
         "3: the class's practice is one line under the header"},
        {"questions\n20,30\n", "2: a line is the questions of a session"},
        {"facts,fluent\n2,5,6\n", "2: a line is a set of facts, a comma and a fluent time"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass("name,pin\nAda,\n");
        writeFile(f.file("practice.csv"), c.practiceCsv);
        Expected<ClassFolder> folder = f.open();
        ASSERT_FALSE(folder) << c.practiceCsv;
        EXPECT_EQ(folder.reason(), f.file("practice.csv") + ":" + c.reason) << c.practiceCsv;
    }
}

TEST(ClassFolderChanges, TheClassesDirectionIsWrittenWholeInItsOwnFile) {
    Fixture f;
    f.writeClass("name,pin\nAda,\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    const std::string classCsv = readFile(f.file("class.csv"));
    struct Change {
        Direction direction;
        std::string practiceCsv;
    };
    const Change changes[] = {
        {{MULTIPLICATION, "2,5", 20, 6},
         "fluent,facts,operation,questions\n6,\"2,5\",multiplication,20\n"},
        {{0, "any", 0, 0}, "fluent,facts,operation,questions\n,any,any,any\n"},
        {{std::nullopt, "", 100, 0}, "fluent,facts,operation,questions\n,,,100\n"},
        {{}, "fluent,facts,operation,questions\n"},
    };
    for (const Change& c : changes) {
        ASSERT_EQ(folder->setClassDirection(c.direction).reason(), "") << c.practiceCsv;
        EXPECT_EQ(readFile(f.file("practice.csv")), c.practiceCsv);
        EXPECT_EQ(modeOf(f.file("practice.csv")), 0600);
        EXPECT_TRUE(folder->direction() == c.direction) << c.practiceCsv;
        Expected<ClassFolder> again = f.open();
        ASSERT_TRUE(again) << again.reason();
        EXPECT_TRUE(again->direction() == c.direction) << c.practiceCsv;
    }
    EXPECT_EQ(readFile(f.file("class.csv")), classCsv) << "the pupils' file is not the class's";
    const auto files = snapshot(f.dir);
    for (const Direction& bad :
         {Direction{9, "", std::nullopt, 0}, Direction{std::nullopt, "", 5, 0},
          Direction{std::nullopt, "x", std::nullopt, 0},
          Direction{std::nullopt, "", std::nullopt, 99}}) {
        const Status refused = folder->setClassDirection(bad);
        EXPECT_EQ(refused.code(), ErrorCode::Invalid) << refused.reason();
    }
    EXPECT_EQ(snapshot(f.dir), files);
}

TEST(ClassFolderRefresh, TheClassesDirectionEditedByHandIsTakenAndOneRefusedIsTold) {
    Fixture f;
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    ASSERT_EQ(folder->add("Ada", "").reason(), "");
    const auto edit = [&f](const std::string& bytes) {
        writeFile(f.file("practice.csv.edited"), bytes);
        std::filesystem::rename(f.file("practice.csv.edited"), f.file("practice.csv"));
    };
    edit("questions,operation\n30,division\n");
    ASSERT_EQ(folder->refresh().reason(), "");
    EXPECT_TRUE(folder->direction() == (Direction{DIVISION, "", 30, 0}));

    // Refused: told once, the class's direction as it was; its own changes fail until the
    // file is put right, and the pupils' changes go on.
    edit("questions,operation\n30,sharing\n");
    const std::string reason = "practice.csv:2: " + OPERATION_WORDS;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(folder->refresh().reason(), "");
        const Status change = folder->setClassDirection({ADDITION, "", std::nullopt, 0});
        EXPECT_EQ(change.reason(), reason);
        EXPECT_EQ(change.code(), ErrorCode::Io);
    }
    EXPECT_TRUE(folder->direction() == (Direction{DIVISION, "", 30, 0}));
    EXPECT_EQ(f.told(), (Told{"DIR/" + reason +
                              " (the class's practice stays as it was until DIR/practice.csv is "
                              "put right)"}));
    EXPECT_EQ(folder->add("Bo", "").reason(), "");
    EXPECT_EQ(readFile(f.file("practice.csv")), "questions,operation\n30,sharing\n");

    edit("questions\n\n");
    ASSERT_TRUE(folder->setClassDirection({ADDITION, "", std::nullopt, 0}));
    EXPECT_EQ(readFile(f.file("practice.csv")), "fluent,facts,operation,questions\n,,addition,\n");
    // Gone, it gives nothing, as none at the start.
    std::filesystem::remove(f.file("practice.csv"));
    ASSERT_EQ(folder->refresh().reason(), "");
    EXPECT_TRUE(folder->direction().empty());
    EXPECT_EQ(f.told(), Told{});
}

TEST(ClassFolderOpen, RefusesAnIndexThatCouldLeadOutOfTheRecords) {
    // Only the plain form pupil-N.csv is taken, so no entry can hold a slash or climb out of the
    // folder. pupil-01.csv is refused although it is a number, as it would be a second spelling of
    // 1, and the ten-digit number is refused as well. A record or a name, compared without case,
    // may stand in the index once: two pupils must not share a record, nor one pupil have two.
    const std::pair<const char*, const char*> cases[] = {
        {"../class.csv,Ada", "a line is pupil-N.csv, a comma and a name"},
        {"/etc/passwd,Ada", "a line is pupil-N.csv, a comma and a name"},
        {"pupil-01.csv,Ada", "a line is pupil-N.csv, a comma and a name"},
        {"pupil-1000000000.csv,Ada", "a line is pupil-N.csv, a comma and a name"},
        {"pupil-1.csv,Ada\npupil-1.csv,Bob", "the same as line 2"},
        {"pupil-1.csv,Ada\npupil-2.csv,ADA", "the same as line 2"},
    };
    for (const auto& [lines, reason] : cases) {
        Fixture f;
        f.writeClass("name,pin\nAda,\n");
        std::filesystem::create_directory(f.file("records"));
        writeFile(f.file("records/index.csv"), std::string("record,name\n") + lines + "\n");
        Expected<ClassFolder> folder = f.open();
        ASSERT_FALSE(folder) << lines;
        const std::string line = std::string(lines).find('\n') == std::string::npos ? "2" : "3";
        EXPECT_EQ(folder.reason(), f.file("records/index.csv") + ":" + line + ": " + reason);
    }
}

TEST(ClassFolderOpen, KeepsTheIndexsRecordsAndNeverGivesANumberTwice) {
    Fixture f;
    f.writeClass("name,pin\nada,\nBob,\nCleo,\n");
    std::filesystem::create_directories(f.file("records"));
    std::filesystem::create_directories(f.file("removed"));
    writeFile(f.file("records/index.csv"), "record,name\npupil-7.csv,Ada\npupil-2.csv,Bob\n");
    writeFile(f.file("records/pupil-7.csv"), "Ada's answers\n");
    writeFile(f.file("records/pupil-9.csv"), "an unindexed record\n");
    writeFile(f.file("removed/pupil-12.csv"), "a removed record\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    // ada's spelling, changed by hand, keeps Ada's record; Cleo's is above every number seen.
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"ada/pupil-7.csv", "Bob/pupil-2.csv",
                                                          "Cleo/pupil-13.csv"}));
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nada,,7\nBob,,2\nCleo,,13\n");
    // The index is read no more, and kept.
    EXPECT_FALSE(exists(f.file("records/index.csv")));
    EXPECT_EQ(readFile(f.file("records/index.csv.old")),
              "record,name\npupil-7.csv,Ada\npupil-2.csv,Bob\n");
    EXPECT_EQ(readFile(f.file("records/pupil-7.csv")), "Ada's answers\n");
    // A record nobody has is set aside, and told; so is a pupil given a new record meanwhile.
    EXPECT_EQ(readFile(f.file("removed/pupil-9.csv")), "an unindexed record\n");
    EXPECT_EQ(f.told(), (Told{"DIR/class.csv:4: Cleo has no id: a new record, records/pupil-13.csv",
                              "DIR/records/pupil-9.csv: no pupil of class.csv has it: set aside as "
                              "DIR/removed/pupil-9.csv"}));
    EXPECT_EQ(folder->add("Dan", "").reason(), "");
    EXPECT_EQ(folder->find("Dan")->record, "pupil-14.csv");

    Expected<ClassFolder> again = f.open();
    ASSERT_TRUE(again) << again.reason();
    EXPECT_EQ(namesOf(*again), namesOf(*folder));
    EXPECT_EQ(f.told(), Told{});
}

TEST(ClassFolderOpen, AnOlderFolderOpensWithEveryRecordKept) {
    Fixture f;
    f.writeClass("name,pin\nAda,1234\nZoë Ann,\nBo,\n");
    std::filesystem::create_directories(f.file("records"));
    writeFile(f.file("records/index.csv"),
              "record,name\npupil-1.csv,Ada\npupil-2.csv,Zoë Ann\npupil-3.csv,Bo\n");
    for (const char* record : {"pupil-1.csv", "pupil-2.csv"}) {
        writeFile(f.file(std::string("records/") + record), std::string("answers in ") + record);
    }
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"Ada/pupil-1.csv", "Zoë Ann/pupil-2.csv",
                                                          "Bo/pupil-3.csv"}));
    EXPECT_EQ(folder->find("Ada")->pin, "1234");
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda,1234,1\nZoë Ann,,2\nBo,,3\n");
    EXPECT_EQ(readFile(folder->recordPath(*folder->find("Zoë Ann"))), "answers in pupil-2.csv");
    EXPECT_EQ(f.told(), Told{});

    // From now on the ids link: a rename by hand while the server is stopped keeps the record.
    f.writeClass("name,pin,id\nAda Byron,1234,1\nZoë Ann,,2\nBo,,3\n");
    Expected<ClassFolder> again = f.open();
    ASSERT_TRUE(again) << again.reason();
    EXPECT_EQ(readFile(again->recordPath(*again->find("Ada Byron"))), "answers in pupil-1.csv");
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda Byron,1234,1\nZoë Ann,,2\nBo,,3\n");
    EXPECT_EQ(f.told(), Told{});
}

TEST(ClassFolderOpen, AnOlderFolderRenamedByHandSaysWhatItSetAside) {
    // The index still names Ada; class.csv, edited by hand, says Ada B. Nothing can tell they
    // are one pupil, so Ada B gets a new record and Ada's is set aside, both told.
    Fixture f;
    f.writeClass("name,pin\nAda B,\nBo,\n");
    std::filesystem::create_directories(f.file("records"));
    writeFile(f.file("records/index.csv"), "record,name\npupil-1.csv,Ada\npupil-2.csv,Bo\n");
    writeFile(f.file("records/pupil-1.csv"), "Ada's answers\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"Ada B/pupil-3.csv", "Bo/pupil-2.csv"}));
    EXPECT_EQ(f.told(), (Told{"DIR/class.csv:2: Ada B has no id: a new record, records/pupil-3.csv",
                              "DIR/records/pupil-1.csv: Ada is not in class.csv: set aside as "
                              "DIR/removed/pupil-1.csv"}));
    EXPECT_EQ(readFile(f.file("removed/pupil-1.csv")), "Ada's answers\n");
    EXPECT_EQ(readFile(f.file("removed/index.csv")), "record,name\npupil-1.csv,Ada\n");
}

TEST(ClassFolderOpen, SetsAsideTheRecordOfALineDeletedByHandAndSaysSo) {
    Fixture f;
    {
        f.writeClass("name,pin\nAda,\nBob,1234\n");
        Expected<ClassFolder> folder = f.open();
        ASSERT_TRUE(folder) << folder.reason();
    }
    writeFile(f.file("records/pupil-1.csv"), "Ada's answers\n");
    writeFile(f.file("records/pupil-2.csv"), "Bob's answers\n");
    f.writeClass("name,pin,id\nAda,,1\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"Ada/pupil-1.csv"}));
    EXPECT_FALSE(exists(f.file("records/pupil-2.csv")));
    EXPECT_EQ(readFile(f.file("removed/pupil-2.csv")), "Bob's answers\n");
    // The name went with the line: the record is named by its file alone.
    EXPECT_EQ(readFile(f.file("removed/index.csv")), "record,name\npupil-2.csv,\n");
    EXPECT_EQ(f.told(), (Told{"DIR/records/pupil-2.csv: no pupil of class.csv has it: set aside "
                              "as DIR/removed/pupil-2.csv"}));
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda,,1\n");
}

TEST(ClassFolderOpen, FinishesARemovalAKillCutShort) {
    // Killed after the class was written without Bob and before Bob's record moved: the
    // removed index already names it.
    Fixture f;
    f.writeClass("name,pin,id\nAda,,1\n");
    std::filesystem::create_directories(f.file("records"));
    std::filesystem::create_directories(f.file("removed"));
    writeFile(f.file("records/pupil-2.csv"), "Bob's answers\n");
    writeFile(f.file("removed/index.csv"), "record,name\npupil-5.csv,Cy\npupil-2.csv,Bob\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    EXPECT_EQ(readFile(f.file("removed/pupil-2.csv")), "Bob's answers\n");
    EXPECT_EQ(readFile(f.file("removed/index.csv")),
              "record,name\npupil-5.csv,Cy\npupil-2.csv,Bob\n");
    EXPECT_EQ(f.told(), (Told{"DIR/records/pupil-2.csv: Bob is not in class.csv: set aside as "
                              "DIR/removed/pupil-2.csv"}));
}

TEST(ClassFolderOpen, RefusesTheIdOfARecordSetAside) {
    Fixture f;
    f.writeClass("name,pin,id\nAda,,1\nBob,,2\n");
    std::filesystem::create_directories(f.file("removed"));
    writeFile(f.file("removed/pupil-2.csv"), "Bob's answers, set aside\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.reason(),
              f.file("class.csv") + ":3: the id of a record set aside, removed/pupil-2.csv");
}

TEST(ClassFolderOpen, NamesThatLookAlikeDoNotStopAStartAndAreTold) {
    Fixture f;
    // Аda with a Cyrillic А; Éva written with É and with E and a combining accent, as an
    // older server let in; Straße and STRASSE, which full case folding makes one name.
    f.writeClass(
        "name,pin,id\nAda,,1\n\u0410da,,2\nBo,,3\n\xC3\x89va,,4\nE\xCC\x81va,,5\n"
        "Straße,,6\nSTRASSE,,7\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    EXPECT_EQ(f.told(),
              (Told{"DIR/class.csv:3: \u0410da looks like Ada on line 2",
                    "DIR/class.csv:6: E\xCC\x81va is \xC3\x89va of line 5 written otherwise",
                    "DIR/class.csv:8: STRASSE is Straße of line 7 written otherwise"}));
    // The twins keep their names as written, so that each is found by the name it shows.
    for (const char* name : {"\xC3\x89va", "E\xCC\x81va", "Straße", "STRASSE"}) {
        ASSERT_NE(folder->find(name), nullptr) << name;
        EXPECT_EQ(folder->find(name)->name, name);
    }
    EXPECT_EQ(folder->find("\xC3\xA9VA")->record, "pupil-4.csv");
    EXPECT_EQ(readFile(f.file("class.csv")),
              "name,pin,id\nAda,,1\n\u0410da,,2\nBo,,3\n\xC3\x89va,,4\nE\xCC\x81va,,5\n"
              "Straße,,6\nSTRASSE,,7\n");
    // No new pupil may take a name like theirs.
    EXPECT_EQ(folder->add("E\xCC\x81VA", "").reason(), "name already taken");
    EXPECT_EQ(folder->add("\u0391da", "").reason(), "looks like Ada");
}

TEST(ClassFolderOpen, ReportsAFolderItCannotUse) {
    TempDir temp;
    writeFile(temp.file("file"), "not a folder");
    Expected<ClassFolder> folder = ClassFolder::open(temp.file("file"));
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.reason(), temp.file("file") + ": Not a directory");

    Fixture f;
    // create_directories makes the class folder and, inside it, a folder named class.csv, so the
    // failure comes from reading the class and not from opening the class folder.
    std::filesystem::create_directories(f.file("class.csv"));
    folder = f.open();
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.reason(), f.file("class.csv") + ": Is a directory");

    // A FIFO is not waited on: the server's start must not stall.
    Fixture fifo;
    std::filesystem::create_directory(fifo.dir);
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here: a plain
    // blocking open would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.file("class.csv").c_str(), 0600), 0);
    folder = fifo.open();
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.reason(), fifo.file("class.csv") + ": not a regular file");
}

TEST(ClassFolderChanges, AddRenameAndRemoveKeepTheRecord) {
    Fixture f;
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    const mode_t oldMask = ::umask(0277);
    EXPECT_EQ(folder->add("Ada", "1234").reason(), "");
    EXPECT_EQ(folder->add("Bob", "").reason(), "");
    ::umask(oldMask);
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda,1234,1\nBob,,2\n");
    EXPECT_EQ(modeOf(f.file("class.csv")), 0600);
    writeFile(f.file("records/pupil-1.csv"), "Ada's answers\n");

    EXPECT_EQ(folder->change("ada", "Ada L", std::nullopt).reason(), "");
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda L,1234,1\nBob,,2\n");
    EXPECT_EQ(folder->find("ADA L")->record, "pupil-1.csv");
    EXPECT_EQ(folder->find("Ada"), nullptr);

    EXPECT_EQ(folder->change("Ada L", "", std::string("")).reason(), "");
    EXPECT_EQ(folder->change("Bob", "", std::string("0007")).reason(), "");
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda L,,1\nBob,0007,2\n");
    EXPECT_EQ(folder->change("Bob", "BOB", std::nullopt).reason(), "");
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda L,,1\nBOB,0007,2\n");

    const mode_t maskAgain = ::umask(0277);
    EXPECT_EQ(folder->remove("ADA l").reason(), "");
    ::umask(maskAgain);
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"BOB/pupil-2.csv"}));
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nBOB,0007,2\n");
    EXPECT_FALSE(exists(f.file("records/pupil-1.csv")));
    EXPECT_EQ(readFile(f.file("removed/pupil-1.csv")), "Ada's answers\n");
    EXPECT_EQ(readFile(f.file("removed/index.csv")), "record,name\npupil-1.csv,Ada L\n");
    EXPECT_EQ(modeOf(f.file("removed")), 0700);
    EXPECT_EQ(modeOf(f.file("removed/index.csv")), 0600);

    // Bob never answered: nothing to set aside. A new Ada gets a record of her own.
    EXPECT_EQ(folder->remove("Bob").reason(), "");
    EXPECT_EQ(readFile(f.file("removed/index.csv")), "record,name\npupil-1.csv,Ada L\n");
    EXPECT_EQ(folder->add("Ada L", "").reason(), "");
    EXPECT_EQ(folder->find("Ada L")->record, "pupil-3.csv");

    Expected<ClassFolder> again = f.open();
    ASSERT_TRUE(again) << again.reason();
    EXPECT_EQ(namesOf(*again), namesOf(*folder));
    EXPECT_EQ(again->add("Cleo", "").reason(), "");
    EXPECT_EQ(again->find("Cleo")->record, "pupil-4.csv");
    EXPECT_EQ(f.told(), Told{});
}

TEST(ClassFolderChanges, ARenameThenAStartKeepsTheRecord) {
    Fixture f;
    {
        Expected<ClassFolder> folder = f.open();
        ASSERT_TRUE(folder) << folder.reason();
        ASSERT_EQ(folder->add("Ada", "1234").reason(), "");
        ASSERT_EQ(folder->add("Bo", "").reason(), "");
        writeFile(folder->recordPath(*folder->find("Ada")), "Ada's answers\n");
        writeFile(folder->recordPath(*folder->find("Bo")), "Bo's answers\n");
        ASSERT_EQ(folder->change("Ada", "Ada B", std::nullopt).reason(), "");
        ASSERT_EQ(folder->change("Bo", "Ada", std::nullopt).reason(), "");
    }
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    EXPECT_EQ(readFile(folder->recordPath(*folder->find("Ada B"))), "Ada's answers\n");
    EXPECT_EQ(readFile(folder->recordPath(*folder->find("Ada"))), "Bo's answers\n");
    EXPECT_EQ(folder->find("Ada B")->pin, "1234");
    EXPECT_FALSE(exists(f.file("removed")));
    EXPECT_EQ(f.told(), Told{});
}

TEST(ClassFolderChanges, APupilMayTakeANameLikeTheirOwnAndNobodyElseMay) {
    Fixture f;
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    ASSERT_EQ(folder->add("Ada", "").reason(), "");
    EXPECT_EQ(folder->change("Ada", "\u0410da", std::nullopt).reason(), "");
    EXPECT_EQ(folder->find("\u0410da")->record, "pupil-1.csv");
    EXPECT_EQ(folder->add("Ada", "").reason(), "looks like \u0410da");
}

TEST(ClassFolderChanges, NamesAreStoredInNfc) {
    Fixture f;
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    EXPECT_EQ(folder->add("E\xCC\x81lodie", "").reason(), "");
    EXPECT_EQ(folder->add("Bo", "").reason(), "");
    EXPECT_EQ(folder->change("Bo", "Zoe\xCC\x88", std::nullopt).reason(), "");
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\n\xC3\x89lodie,,1\nZo\xC3\xAB,,2\n");
    ASSERT_NE(folder->find("E\xCC\x81lodie"), nullptr);
    EXPECT_EQ(folder->find("E\xCC\x81lodie")->name, "\xC3\x89lodie");
    EXPECT_EQ(folder->find("ZOE\xCC\x88")->record, "pupil-2.csv");
}

TEST(ClassFolderChanges, RefusesWhatBreaksTheRulesAndChangesNothing) {
    const std::string NAME_RULE =
        "a name has 1 to 40 letters, digits, blanks, - or ', and no blank at either end";
    const std::string PIN_RULE = "a PIN is empty or 4 digits";
    struct Case {
        const char* label;
        std::function<Status(ClassFolder&)> act;
        std::optional<ErrorCode> code;  // none: done
        std::string reason;
    };
    const Case cases[] = {
        {"add a bad name", [](ClassFolder& c) { return c.add("../x", ""); }, ErrorCode::Invalid,
         NAME_RULE},
        {"add 41 characters", [](ClassFolder& c) { return c.add(std::string(41, 'x'), ""); },
         ErrorCode::Invalid, NAME_RULE},
        {"add a bad PIN", [](ClassFolder& c) { return c.add("Cleo", "12345"); }, ErrorCode::Invalid,
         PIN_RULE},
        {"add a taken name", [](ClassFolder& c) { return c.add("ADA", ""); }, ErrorCode::Taken,
         "name already taken"},
        {"add a taken accented name", [](ClassFolder& c) { return c.add("ÉLODIE", "1234"); },
         ErrorCode::Taken, "name already taken"},
        {"rename to a taken name", [](ClassFolder& c) { return c.change("Ada", "élodie", {}); },
         ErrorCode::Taken, "name already taken"},
        {"rename to a bad name", [](ClassFolder& c) { return c.change("Ada", " Ada", {}); },
         ErrorCode::Invalid, NAME_RULE},
        {"set a bad PIN", [](ClassFolder& c) { return c.change("Ada", "", std::string("12")); },
         ErrorCode::Invalid, PIN_RULE},
        {"change an unknown pupil", [](ClassFolder& c) { return c.change("Zed", "Zoe", {}); },
         ErrorCode::NotFound, "no such pupil"},
        {"remove an unknown pupil", [](ClassFolder& c) { return c.remove("Adam"); },
         ErrorCode::NotFound, "no such pupil"},
        {"change nothing", [](ClassFolder& c) { return c.change("Ada", "Ada", std::string("")); },
         std::nullopt, ""},
        {"add a name of fillers", [](ClassFolder& c) { return c.add("\xE3\x85\xA4", ""); },
         ErrorCode::Invalid, NAME_RULE},
        {"add a name with an invisible space",
         [](ClassFolder& c) { return c.add("Ada\xE2\x80\x8B", ""); }, ErrorCode::Invalid,
         NAME_RULE},
        {"add a name decomposed", [](ClassFolder& c) { return c.add("E\xCC\x81LODIE", ""); },
         ErrorCode::Taken, "name already taken"},
        {"add a name with a Cyrillic A", [](ClassFolder& c) { return c.add("\u0410da", ""); },
         ErrorCode::Taken, "looks like Ada"},
        {"add a name with a Greek A", [](ClassFolder& c) { return c.add("\u0391da", "1234"); },
         ErrorCode::Taken, "looks like Ada"},
        {"add a name with a 1 for an l", [](ClassFolder& c) { return c.add("Lu1u", ""); },
         ErrorCode::Taken, "looks like Lulu"},
        {"rename to a name like another's",
         [](ClassFolder& c) { return c.change("Élodie", "\u0410da", {}); }, ErrorCode::Taken,
         "looks like Ada"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass("name,pin\nAda,\nÉlodie,1234\nLulu,\n");
        Expected<ClassFolder> folder = f.open();
        ASSERT_TRUE(folder) << folder.reason();
        const auto files = snapshot(f.dir);
        const auto pupils = namesOf(*folder);
        const Status change = c.act(*folder);
        EXPECT_EQ(change ? std::nullopt : std::optional<ErrorCode>(change.code()), c.code)
            << c.label;
        EXPECT_EQ(change.reason(), c.reason) << c.label;
        EXPECT_EQ(snapshot(f.dir), files) << c.label;
        EXPECT_EQ(namesOf(*folder), pupils) << c.label;
    }
}

TEST(ClassFolderChanges, AFailedWriteLeavesTheFilesAndTheClassAsTheyWere) {
    struct Case {
        const char* label;
        rlim_t sizeLimit;  // 0: none
        std::function<void(const Fixture&)> breakFolder;
        std::function<Status(ClassFolder&)> act;
        std::string reason;
    };
    // class.csv is 30 bytes, 38 with Cleo, 39 with the rename.
    const Case cases[] = {
        {"class.csv over the size limit", 34, nullptr,
         [](ClassFolder& c) { return c.add("Cleo", ""); }, "class.csv: File too large"},
        {"a rename over the size limit", 34, nullptr,
         [](ClassFolder& c) { return c.change("Ada", "Ada Lovelace", {}); },
         "class.csv: File too large"},
        {"a record set aside under that name already", 0,
         [](const Fixture& f) {
             std::filesystem::create_directory(f.file("removed"));
             writeFile(f.file("removed/pupil-1.csv"), "someone else's\n");
         },
         [](ClassFolder& c) { return c.remove("Ada"); }, "removed/pupil-1.csv: File exists"},
        {"the removed index over the size limit", 50,
         [](const Fixture& f) {
             std::filesystem::create_directory(f.file("removed"));
             writeFile(f.file("removed/index.csv"),
                       "record,name\npupil-90.csv,Old Name One\npupil-91.csv,Old Name Two\n");
         },
         [](ClassFolder& c) { return c.remove("Ada"); }, "removed/index.csv: File too large"},
        {"the removed index is a folder", 0,
         [](const Fixture& f) { std::filesystem::create_directories(f.file("removed/index.csv")); },
         [](ClassFolder& c) { return c.remove("Ada"); }, "removed/index.csv: Is a directory"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass("name,pin\nAda,1234\nBob,\n");
        Expected<ClassFolder> folder = f.open();
        ASSERT_TRUE(folder) << folder.reason();
        writeFile(f.file("records/pupil-1.csv"), "Ada's answers\n");
        if (c.breakFolder) c.breakFolder(f);
        const auto files = snapshot(f.dir);
        const auto pupils = namesOf(*folder);
        Status change = Done{};
        if (c.sizeLimit != 0) {
            const FileSizeLimit limit(c.sizeLimit);
            change = c.act(*folder);
        } else {
            change = c.act(*folder);
        }
        EXPECT_FALSE(change) << c.label;
        EXPECT_EQ(change.code(), ErrorCode::Io) << c.label;
        EXPECT_EQ(change.reason(), c.reason) << c.label;
        EXPECT_EQ(snapshot(f.dir), files) << c.label;
        EXPECT_EQ(namesOf(*folder), pupils) << c.label;
        EXPECT_EQ(folder->find("Ada")->pin, "1234") << c.label;
        // The next change that can be written is.
        EXPECT_EQ(folder->add("Dan", "").reason(), "") << c.label;
        EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda,1234,1\nBob,,2\nDan,,3\n")
            << c.label;
    }
}

TEST(ClassFolderChanges, AFailureAtAnyCallOfAChangeLeavesTheFilesAndTheClassAsTheyWere) {
    struct Case {
        const char* label;
        std::function<Status(ClassFolder&)> act;
        std::string removedIndex;  // "": none before the change
    };
    const Case cases[] = {
        {"an add", [](ClassFolder& c) { return c.add("Cleo", ""); }, ""},
        {"a rename", [](ClassFolder& c) { return c.change("Ada", "Ada B", {}); }, ""},
        {"a PIN", [](ClassFolder& c) { return c.change("Bob", "", std::string("4321")); }, ""},
        {"a removal", [](ClassFolder& c) { return c.remove("Ada"); }, ""},
        {"a removal beside removed pupils", [](ClassFolder& c) { return c.remove("Ada"); },
         "record,name\npupil-9.csv,Cy\n"},
        {"a pupil's direction",
         [](ClassFolder& c) {
             return c.setDirection("Bob", {DIVISION, "2,5", 20, 4});
         },
         ""},
        {"the class's direction",
         [](ClassFolder& c) {
             return c.setClassDirection({ADDITION, "doubles", 10, 0});
         },
         ""},
    };
    for (const Case& c : cases) {
        // Call number at of the change fails; past the last call the change is done.
        for (long at = 0;; ++at) {
            Fixture f;
            f.writeClass("name,pin\nAda,1234\nBob,\n");
            InjectedFolderFiles files(f.dir, InjectedFolderFiles::At::Nothing, -1);
            Expected<ClassFolder> folder = f.open(&files);
            ASSERT_TRUE(folder) << folder.reason();
            writeFile(f.file("records/pupil-1.csv"), "Ada's answers\n");
            std::filesystem::create_directory(f.file("removed"));
            if (!c.removedIndex.empty()) writeFile(f.file("removed/index.csv"), c.removedIndex);
            const auto before = snapshot(f.dir);
            const auto pupils = namesOf(*folder);
            const auto directions = directionsOf(*folder);
            const std::size_t first = files.calls().size();
            files.stopAt(InjectedFolderFiles::At::Fails, static_cast<long>(first) + at);
            const Status change = c.act(*folder);
            const std::string label = std::string(c.label) + ", failing call " + std::to_string(at);
            if (first + static_cast<std::size_t>(at) >= files.calls().size()) {
                EXPECT_TRUE(change) << label << ": " << change.reason();
                break;
            }
            const std::string failed = files.calls()[first + static_cast<std::size_t>(at)];
            // A folder that can't be synced is as safe as its file system makes it.
            if (failed.rfind("syncFolder", 0) == 0) {
                EXPECT_TRUE(change) << label << " (" << failed << "): " << change.reason();
                continue;
            }
            EXPECT_FALSE(change) << label << " (" << failed << ")";
            EXPECT_EQ(change.code(), ErrorCode::Io) << label;
            EXPECT_NE(change.reason().find("Input/output error"), std::string::npos)
                << label << ": " << change.reason();
            EXPECT_EQ(snapshot(f.dir), before) << label << " (" << failed << ")";
            EXPECT_EQ(namesOf(*folder), pupils) << label;
            EXPECT_EQ(directionsOf(*folder), directions) << label;
            EXPECT_TRUE(folder->direction().empty()) << label;
            Expected<ClassFolder> reopened = f.open();
            ASSERT_TRUE(reopened) << label << ": " << reopened.reason();
            EXPECT_EQ(namesOf(*reopened), pupils) << label;
            EXPECT_EQ(directionsOf(*reopened), directions) << label;
            EXPECT_TRUE(reopened->direction().empty()) << label;
        }
    }
}

TEST(ClassFolderRefresh, AClassEditedByHandWhileServingIsKeptByTheNextChange) {
    Fixture f;
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    ASSERT_EQ(folder->add("Ada", "1234").reason(), "");
    ASSERT_EQ(folder->add("Bo", "").reason(), "");
    writeFile(folder->recordPath(*folder->find("Ada")), "Ada's answers\n");
    // Renamed and given a PIN by hand, a line added with its id left out and one without
    // even its comma; a second change in place, longer.
    f.editClass("name,pin,id\nAda Byron,1234,1\nBo,0007,2\nCleo,,\nDan,\n");
    EXPECT_EQ(folder->add("Eve", "").reason(), "");
    EXPECT_EQ(readFile(f.file("class.csv")),
              "name,pin,id\nAda Byron,1234,1\nBo,0007,2\nCleo,,3\nDan,,4\nEve,,5\n");
    EXPECT_EQ(readFile(folder->recordPath(*folder->find("Ada Byron"))), "Ada's answers\n");
    EXPECT_EQ(folder->find("Bo")->pin, "0007");
    EXPECT_EQ(folder->find("Ada"), nullptr);
    writeFile(f.file("class.csv"), readFile(f.file("class.csv")) + "Finn,,\n");
    EXPECT_EQ(folder->change("Eve", "Eve L", std::nullopt).reason(), "");
    EXPECT_EQ(readFile(f.file("class.csv")),
              "name,pin,id\nAda Byron,1234,1\nBo,0007,2\nCleo,,3\nDan,,4\nEve L,,5\nFinn,,6\n");
    EXPECT_EQ(f.told(),
              (Told{"DIR/class.csv:4: Cleo has no id: a new record, records/pupil-3.csv",
                    "DIR/class.csv:5: Dan has no id: a new record, records/pupil-4.csv",
                    "DIR/class.csv:7: Finn has no id: a new record, records/pupil-6.csv"}));

    // A class written by hand without ids keeps the records of the names the server knows.
    f.editClass("name,pin\nada byron,\nBo,0007\n");
    ASSERT_EQ(folder->refresh().reason(), "");
    EXPECT_EQ(namesOf(*folder),
              (std::vector<std::string>{"ada byron/pupil-1.csv", "Bo/pupil-2.csv"}));
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nada byron,,1\nBo,0007,2\n");
    EXPECT_EQ(f.told(), Told{});

    Expected<ClassFolder> again = f.open();
    ASSERT_TRUE(again) << again.reason();
    EXPECT_EQ(namesOf(*again), namesOf(*folder));
}

TEST(ClassFolderRefresh, ALineDeletedByHandWhileServingSetsTheRecordAsideAndSaysSo) {
    Fixture f;
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    for (const char* name : {"Ada", "Bo", "Cy"}) ASSERT_EQ(folder->add(name, "").reason(), "");
    writeFile(folder->recordPath(*folder->find("Bo")), "Bo's answers\n");
    f.editClass("name,pin,id\nAda,,1\n");
    ASSERT_EQ(folder->refresh().reason(), "");
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"Ada/pupil-1.csv"}));
    EXPECT_EQ(readFile(f.file("removed/pupil-2.csv")), "Bo's answers\n");
    EXPECT_EQ(readFile(f.file("removed/index.csv")), "record,name\npupil-2.csv,Bo\n");
    // Cy never answered: there was nothing to set aside.
    EXPECT_EQ(f.told(), (Told{"DIR/records/pupil-2.csv: Bo is not in class.csv: set aside as "
                              "DIR/removed/pupil-2.csv"}));
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda,,1\n");
    EXPECT_EQ(folder->add("Dan", "").reason(), "");
    EXPECT_EQ(folder->find("Dan")->record, "pupil-4.csv");
}

TEST(ClassFolderRefresh, ALineRefusedWhileServingIsNamedAndStopsChangesUntilPutRight) {
    struct Case {
        const char* label;
        std::string edited;
        std::string reason;  // after "class.csv"
    };
    const Case cases[] = {
        {"a bad PIN", "name,pin,id\nAda,,1\nBo,,2\nCleo,12345,\n",
         ":4: a PIN is empty or 4 digits"},
        {"a name taken twice", "name,pin,id\nAda,,1\nBo,,2\nada,,\n",
         ":4: name already taken on line 2"},
        {"an id given twice", "name,pin,id\nAda,,1\nBo,,1\n", ":3: the same id as line 2"},
        {"a header gone", "Ada,,1\nBo,,2\n",
         ":1: the first line must be name,pin, then any of: id, fluent, facts, operation, "
         "questions"},
        {"a folder in its place", "", ": Is a directory"},
    };
    for (const Case& c : cases) {
        Fixture f;
        Expected<ClassFolder> folder = f.open();
        ASSERT_TRUE(folder) << folder.reason();
        ASSERT_EQ(folder->add("Ada", "").reason(), "");
        ASSERT_EQ(folder->add("Bo", "").reason(), "");
        if (c.edited.empty()) {
            ASSERT_EQ(::rename(f.file("class.csv").c_str(), f.file("class.csv.kept").c_str()), 0);
            std::filesystem::create_directory(f.file("class.csv"));
        } else {
            f.editClass(c.edited);
        }
        const auto files = snapshot(f.dir);
        for (int i = 0; i < 2; ++i) {
            const Status change = folder->add("Dan", "");
            EXPECT_FALSE(change) << c.label;
            EXPECT_EQ(change.code(), ErrorCode::Io) << c.label;
            EXPECT_EQ(change.reason(), "class.csv" + c.reason) << c.label;
            EXPECT_FALSE(folder->refresh()) << c.label;
        }
        EXPECT_EQ(folder->remove("Bo").reason(), "class.csv" + c.reason) << c.label;
        // Told once, with the line; nothing written, and the class as it was.
        EXPECT_EQ(f.told(), (Told{"DIR/class.csv" + c.reason +
                                  " (the class stays as it was until DIR/class.csv is put right)"}))
            << c.label;
        EXPECT_EQ(snapshot(f.dir), files) << c.label;
        EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"Ada/pupil-1.csv", "Bo/pupil-2.csv"}))
            << c.label;

        if (c.edited.empty()) {
            std::filesystem::remove(f.file("class.csv"));
            ASSERT_EQ(::rename(f.file("class.csv.kept").c_str(), f.file("class.csv").c_str()), 0);
        } else {
            f.editClass("name,pin,id\nAda,,1\nBo,,2\nCleo,1234,\n");
        }
        EXPECT_EQ(folder->add("Dan", "").reason(), "") << c.label;
        EXPECT_EQ(f.told(), c.edited.empty() ? Told{}
                                             : Told{"DIR/class.csv:4: Cleo has no id: a new "
                                                    "record, records/pupil-3.csv"})
            << c.label;
    }
}

TEST(ClassFolderRefresh, AClassGoneWhileServingIsWrittenWholeAtTheNextChange) {
    Fixture f;
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    ASSERT_EQ(folder->add("Ada", "").reason(), "");
    std::filesystem::remove(f.file("class.csv"));
    ASSERT_EQ(folder->refresh().reason(), "");
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"Ada/pupil-1.csv"}));
    EXPECT_EQ(f.told(), (Told{"DIR/class.csv: gone: the class stays as it was, written whole at "
                              "the next change"}));
    ASSERT_EQ(folder->add("Bo", "").reason(), "");
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,id\nAda,,1\nBo,,2\n");
}

TEST(ClassFolderRefresh, NamesAddedByHandThatLookAlikeAreTold) {
    Fixture f;
    f.writeClass("name,pin,id\nAda,,1\nIda,,2\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    EXPECT_EQ(f.told(), Told{});
    f.editClass("name,pin,id\nAda,,1\nIda,,2\nlda,,\n\u0410da,,\n");
    ASSERT_EQ(folder->refresh().reason(), "");
    EXPECT_EQ(f.told(), (Told{"DIR/class.csv:4: lda has no id: a new record, records/pupil-3.csv",
                              "DIR/class.csv:5: \u0410da has no id: a new record, "
                              "records/pupil-4.csv",
                              "DIR/class.csv:4: lda looks like Ida on line 3",
                              "DIR/class.csv:5: \u0410da looks like Ada on line 2"}));
    EXPECT_EQ(namesOf(*folder).size(), 4u);
}

// What act gives, run in a child process whose access is its modes alone, as a teacher's
// own account has it: a child of root first takes nobody's user and group (and no other
// group), so that the modes bind it. "(...)" when the child could not.
std::string withoutRoot(const std::function<std::string()>& act) {
    constexpr uid_t NOBODY = 65534;
    int told[2] = {-1, -1};
    if (::pipe(told) != 0) return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(told[0]);
        std::string said;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
             ::setresuid(NOBODY, NOBODY, NOBODY) != 0)) {
            said = std::string("(root could not be given up: ") + std::strerror(errno) + ")";
        } else {
            said = act();
        }
        const bool whole =
            ::write(told[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(whole ? 0 : 1);
    }
    ::close(told[1]);
    std::string said;
    char block[512];
    for (ssize_t got = 0; child > 0 && (got = ::read(told[0], block, sizeof block)) > 0;) {
        said.append(block, static_cast<std::size_t>(got));
    }
    ::close(told[0]);
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return "(the child did not end well)" + said;
    }
    return said;
}

TEST(ClassFolderChanges, AReadOnlyFolderFailsAndChangesNothing) {
    Fixture f;
    f.writeClass("name,pin\nAda,\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    const auto files = snapshot(f.dir);
    // Read and searched by anyone, written by nobody; the folder above it only searched.
    ASSERT_EQ(::chmod(f.temp.file("").c_str(), 0711), 0);
    ASSERT_EQ(::chmod(f.dir.c_str(), 0555), 0);
    const std::string said = withoutRoot([&folder] {
        const Status change = folder->add("Bob", "");
        std::string what = change ? "done" : std::to_string(static_cast<int>(change.code()));
        what += "|" + change.reason();
        for (const std::string& name : namesOf(*folder)) what += "|" + name;
        return what;
    });
    ASSERT_EQ(::chmod(f.dir.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(f.temp.file("").c_str(), 0700), 0);
    // Refused with the system's reason, and the folder as it was, on disk and as it is held.
    EXPECT_EQ(said, std::to_string(static_cast<int>(ErrorCode::Io)) +
                        "|class.csv: Permission denied|Ada/pupil-1.csv");
    EXPECT_EQ(snapshot(f.dir), files);
}

}  // namespace
