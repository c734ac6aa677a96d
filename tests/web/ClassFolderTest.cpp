#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ClassFolder.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

namespace {

// The permission bits of path; -1 when it is missing.
int modeOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return -1;
    return static_cast<int>(status.st_mode & 07777);
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Every file under folder, by its path from folder, with its bytes.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        files[path.substr(folder.size())] = entry.is_directory() ? "(folder)" : readFile(path);
    }
    return files;
}

std::vector<std::string> namesOf(const ClassFolder& folder) {
    std::vector<std::string> names;
    for (const Pupil& pupil : folder.pupils()) names.push_back(pupil.name + "/" + pupil.record);
    return names;
}

// A folder under a fresh temporary one, so that open makes it.
struct Fixture {
    TempDir temp;
    std::string dir = temp.file("class");

    std::string file(const std::string& name) const { return dir + "/" + name; }
    Expected<ClassFolder> open() const { return ClassFolder::open(dir); }
    void writeClass(const std::string& bytes) const {
        std::filesystem::create_directory(dir);
        writeFile(file("class.csv"), bytes);
    }
};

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
        {"Νίκος", "ΝΊΚΟΣ", true},  // final sigma
        {"Ada", "Adam", false},
        {"Élodie", "Elodie", false},
        {"Ada L", "AdaL", false},
        {"王", "玉", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(foldedName(c.a) == foldedName(c.b), c.same) << c.a << " / " << c.b;
    }
}

TEST(ClassFolderOpen, MakesTheFolderWithItsTokenAndKeepsTheToken) {
    Fixture f;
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
        Expected<ClassFolder> folder = ClassFolder::open(f.dir, c.source);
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
        f.writeClass("name,pin\n");
        writeFile(f.file("teacher-token"), c.bytes);
        Expected<ClassFolder> folder = f.open();
        if (c.token.empty()) {
            ASSERT_FALSE(folder) << c.label;
            EXPECT_EQ(folder.reason(),
                      f.file("teacher-token") + ": a token has at least 32 letters, digits, - or _")
                << c.label;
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
    EXPECT_EQ(readFile(f.file("records/index.csv")),
              "record,name\npupil-1.csv,Ada\npupil-2.csv,Борис\npupil-3.csv,Élodie\n");
    EXPECT_EQ(modeOf(f.file("records/index.csv")), 0600);
    EXPECT_EQ(folder->recordPath(folder->pupils()[1]), f.dir + "/records/pupil-2.csv");
    // The record writer makes the file on the first answer; only its name is chosen here.
    EXPECT_FALSE(exists(f.file("records/pupil-1.csv")));
    // The teacher's file is read, not rewritten, when nothing in it changed.
    EXPECT_EQ(readFile(f.file("class.csv")),
              "\xEF\xBB\xBFname,pin\r\nAda,1234\r\n\r\n,\r\nБорис,\r\n  \r\nÉlodie,0042");

    ASSERT_NE(folder->find("ÉLODIE"), nullptr);
    EXPECT_EQ(folder->find("ÉLODIE")->name, "Élodie");
    EXPECT_EQ(folder->find("борис")->record, "pupil-2.csv");
    EXPECT_EQ(folder->find("Elodie"), nullptr);
    EXPECT_EQ(folder->find("Ad"), nullptr);

    Expected<ClassFolder> again = f.open();
    ASSERT_TRUE(again) << again.reason();
    EXPECT_EQ(namesOf(*again), namesOf(*folder));
}

TEST(ClassFolderOpen, RefusesABadLineNamingTheFileAndTheLine) {
    const std::string NAME_RULE =
        "a name has 1 to 40 letters, digits, blanks, - or ', and no blank at either end";
    struct Case {
        const char* label;
        std::string classCsv;
        std::string reason;  // after "PATH:"
    };
    const Case cases[] = {
        {"wrong header", "Name,PIN\nAda,\n", "1: the first line must be name,pin"},
        {"no header", "Ada,1234\n", "1: the first line must be name,pin"},
        {"header after a blank line", "\nname,pin,class\n", "2: the first line must be name,pin"},
        {"bad name", "name,pin\nAda,\n../x,\n", "3: " + NAME_RULE},
        {"name with a trailing blank", "name,pin\r\nAda ,\r\n", "2: " + NAME_RULE},
        {"bad PIN", "name,pin\nAda,123\n", "2: a PIN is empty or 4 digits"},
        {"PIN with a blank", "name,pin\nAda, 1234\n", "2: a PIN is empty or 4 digits"},
        {"no comma", "name,pin\nAda\n", "2: a line is a name, a comma and a PIN"},
        {"two commas", "name,pin\nAda,1234,x\n", "2: a line is a name, a comma and a PIN"},
        {"the same name", "name,pin\nAda,\n\nBob,\nada,\n", "5: name already taken on line 2"},
        {"the same accented name", "name,pin\nélodie,\nÉLODIE,1234\n",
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
            practice.push_back(pupil.name + "/" + std::to_string(pupil.fluentSeconds) + "/" +
                               pupil.facts);
        }
        EXPECT_EQ(practice, c.practice) << c.label;
    }

    Fixture f;
    f.writeClass("name,pin\nAda,\nBo,\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    ASSERT_TRUE(folder->setPractice("bo", 7, "2,5"));
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,fluent,facts\nAda,,,\nBo,,7,\"2,5\"\n");
    ASSERT_TRUE(folder->change("Bo", "Boris", std::nullopt));
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin,fluent,facts\nAda,,,\nBoris,,7,\"2,5\"\n")
        << "a new name keeps the pupil's practice";
    Expected<ClassFolder> again = f.open();
    ASSERT_TRUE(again) << again.reason();
    EXPECT_EQ(again->find("Boris")->fluentSeconds, 7);
    EXPECT_EQ(again->find("Boris")->facts, "2,5");
    // Unset again, the class is written as a folder without the columns.
    ASSERT_TRUE(folder->setPractice("Boris", 0, ""));
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin\nAda,\nBoris,\n");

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
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin\nAda,\nBoris,\n");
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
        {"name,pin,fluent,fluent\nAda,,3,3\n", "1: the first line must be name,pin"},
        {"name,pin,class\nAda,,3\n", "1: the first line must be name,pin"},
        {"name,pin,fluent\nAda,\n", "2: a line has a cell for each column"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass(c.classCsv);
        Expected<ClassFolder> folder = f.open();
        ASSERT_FALSE(folder) << c.classCsv;
        EXPECT_EQ(folder.reason(), f.file("class.csv") + ":" + c.reason) << c.classCsv;
    }
}

TEST(ClassFolderOpen, RefusesAnIndexThatCouldLeadOutOfTheRecords) {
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
    writeFile(f.file("records/pupil-9.csv"), "an unindexed record\n");
    writeFile(f.file("removed/pupil-12.csv"), "a removed record\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    // ada's spelling, changed by hand, keeps Ada's record; Cleo's is above every number seen.
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"ada/pupil-7.csv", "Bob/pupil-2.csv",
                                                          "Cleo/pupil-13.csv"}));
    EXPECT_EQ(readFile(f.file("records/index.csv")),
              "record,name\npupil-7.csv,ada\npupil-2.csv,Bob\npupil-13.csv,Cleo\n");
    EXPECT_EQ(folder->add("Dan", "").reason(), "");
    EXPECT_EQ(folder->find("Dan")->record, "pupil-14.csv");
}

TEST(ClassFolderOpen, SetsAsideTheRecordOfALineDeletedByHand) {
    Fixture f;
    {
        f.writeClass("name,pin\nAda,\nBob,1234\n");
        Expected<ClassFolder> folder = f.open();
        ASSERT_TRUE(folder) << folder.reason();
    }
    writeFile(f.file("records/pupil-2.csv"), "Bob's answers\n");
    f.writeClass("name,pin\nAda,\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"Ada/pupil-1.csv"}));
    EXPECT_FALSE(exists(f.file("records/pupil-2.csv")));
    EXPECT_EQ(readFile(f.file("removed/pupil-2.csv")), "Bob's answers\n");
    EXPECT_EQ(readFile(f.file("removed/index.csv")), "record,name\npupil-2.csv,Bob\n");
    EXPECT_EQ(readFile(f.file("records/index.csv")), "record,name\npupil-1.csv,Ada\n");
}

TEST(ClassFolderOpen, ReportsAFolderItCannotUse) {
    TempDir temp;
    writeFile(temp.file("file"), "not a folder");
    Expected<ClassFolder> folder = ClassFolder::open(temp.file("file"));
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.reason(), temp.file("file") + ": Not a directory");

    Fixture f;
    std::filesystem::create_directories(f.file("class.csv"));
    folder = f.open();
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.reason(), f.file("class.csv") + ": Is a directory");

    // A FIFO is not waited on: the server's start must not stall.
    Fixture fifo;
    std::filesystem::create_directory(fifo.dir);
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
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin\nAda,1234\nBob,\n");
    EXPECT_EQ(readFile(f.file("records/index.csv")),
              "record,name\npupil-1.csv,Ada\npupil-2.csv,Bob\n");
    EXPECT_EQ(modeOf(f.file("class.csv")), 0600);
    EXPECT_EQ(modeOf(f.file("records/index.csv")), 0600);
    writeFile(f.file("records/pupil-1.csv"), "Ada's answers\n");

    EXPECT_EQ(folder->change("ada", "Ada L", std::nullopt).reason(), "");
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin\nAda L,1234\nBob,\n");
    EXPECT_EQ(readFile(f.file("records/index.csv")),
              "record,name\npupil-1.csv,Ada L\npupil-2.csv,Bob\n");
    EXPECT_EQ(folder->find("ADA L")->record, "pupil-1.csv");
    EXPECT_EQ(folder->find("Ada"), nullptr);

    EXPECT_EQ(folder->change("Ada L", "", std::string("")).reason(), "");
    EXPECT_EQ(folder->change("Bob", "", std::string("0007")).reason(), "");
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin\nAda L,\nBob,0007\n");
    EXPECT_EQ(folder->change("Bob", "BOB", std::nullopt).reason(), "");
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin\nAda L,\nBOB,0007\n");

    const mode_t maskAgain = ::umask(0277);
    EXPECT_EQ(folder->remove("ADA l").reason(), "");
    ::umask(maskAgain);
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"BOB/pupil-2.csv"}));
    EXPECT_EQ(readFile(f.file("class.csv")), "name,pin\nBOB,0007\n");
    EXPECT_EQ(readFile(f.file("records/index.csv")), "record,name\npupil-2.csv,BOB\n");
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
    };
    for (const Case& c : cases) {
        Fixture f;
        f.writeClass("name,pin\nAda,\nÉlodie,1234\n");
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
    // class.csv is 23 bytes, 29 with Cleo, 32 with the rename. The index is 44 bytes, 61
    // with Cleo, 53 with the rename.
    const Case cases[] = {
        {"class.csv over the size limit", 26, nullptr,
         [](ClassFolder& c) { return c.add("Cleo", ""); }, "class.csv: File too large"},
        {"the index over the size limit", 50, nullptr,
         [](ClassFolder& c) { return c.add("Cleo", ""); }, "records/index.csv: File too large"},
        {"a rename over the size limit", 45, nullptr,
         [](ClassFolder& c) { return c.change("Ada", "Ada Lovelace", {}); },
         "records/index.csv: File too large"},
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
        EXPECT_EQ(readFile(f.file("class.csv")), "name,pin\nAda,1234\nBob,\nDan,\n") << c.label;
    }
}

TEST(ClassFolderChanges, AReadOnlyFolderFailsAndChangesNothing) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes in a read-only folder";
    Fixture f;
    f.writeClass("name,pin\nAda,\n");
    Expected<ClassFolder> folder = f.open();
    ASSERT_TRUE(folder) << folder.reason();
    const auto files = snapshot(f.dir);
    ASSERT_EQ(::chmod(f.dir.c_str(), 0500), 0);
    const Status change = folder->add("Bob", "");
    ASSERT_EQ(::chmod(f.dir.c_str(), 0700), 0);
    EXPECT_FALSE(change);
    EXPECT_EQ(change.code(), ErrorCode::Io);
    EXPECT_EQ(change.reason(), "class.csv: Permission denied");
    EXPECT_EQ(snapshot(f.dir), files);
    EXPECT_EQ(namesOf(*folder), (std::vector<std::string>{"Ada/pupil-1.csv"}));
}

}  // namespace
