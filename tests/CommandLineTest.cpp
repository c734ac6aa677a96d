/*
 * Runs tables of command lines through the parser and compares what comes back with the row's
 * expectation: the action, presets, paths and serving settings of an accepted line, or the text of
 * a refusal. The helper parse() builds an argv from a row's words, calls parseCommandLine() and
 * splits the result into an optional line and an error string. Rows share no state, since the
 * error string and the argv are made anew for every row. Some tables match a fragment of a
 * refusal, others the whole text. The last test leaves parse() aside and checks the layout of the
 * help text and the version line.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// Parses words as the shell would hand them over, after the program name.
std::optional<CommandLine> parse(std::initializer_list<const char*> words, std::string& error) {
    // The words are copied into strings because argv needs writable char pointers, which the
    // literals of a row cannot give. The first string takes the place of the program name,
    // argv[0].
    std::vector<std::string> storage{"uxa"};
    storage.insert(storage.end(), words.begin(), words.end());
    // Pointers are taken once storage has its final size: a later insertion could reallocate the
    // strings and leave argv dangling. The loop below binds by reference for the same reason, as
    // data() of a copy would die with each turn.
    std::vector<char*> argv;
    for (std::string& word : storage) argv.push_back(word.data());
    // A real argv ends with a null pointer at argv[argc]. The count passed below comes from
    // storage, not from argv, so the null is not counted: {"-l", "3"} gives argc 3 and four
    // pointers.
    argv.push_back(nullptr);
    Expected<CommandLine> line = parseCommandLine(static_cast<int>(storage.size()), argv.data());
    // The caller's error is written on failure alone. After a success it keeps its old content, so
    // a caller that wants to print it should start from an empty string.
    if (!line) {
        error = line.reason();
        return std::nullopt;
    }
    // The line is copied out of the Expected, which ends with this call together with storage and
    // argv.
    return *line;
}

}  // namespace

// Accepted lines: the action chosen, the presets, the seed and the file named. The rows also fix
// what wins when words compete. Help beats version and worksheet, a worksheet beats the practice
// record it is drawn from, and of two --level options the later one counts, so "-l 3 -l 4" gives
// 4.
TEST(CommandLineTest, PresetsSeedAndActions) {
    // An initializer_list does not own its words. Here their arrays live as long as the local
    // table, because the rows are initialised in place; moving the rows into a std::vector<Case>
    // would copy the lists and leave them pointing at dead arrays.
    struct Case {
        std::initializer_list<const char*> words;
        ProgramAction action;
        // Given in the order level, type, terms, hints. An empty pair of braces means the option
        // was not given, which differs from a 0: {{}, 1, {}, 0} is type 1 with hints 0, and level
        // and terms unset.
        LessonPresets presets;
        // Optional so that "--seed=0", a seed of 0, can be told from no seed at all. The largest
        // row, 4294967295, needs the whole range of a 32-bit unsigned int.
        std::optional<unsigned int> seed;
    };
    // Both spellings of an option are covered with the value joined or as the next word:
    // "-tsubtraction", "-t division", "--type=addition" and "--type multiplication". "--lev=9"
    // works because --level is the one option that begins so.
    const Case cases[] = {
        {{}, ProgramAction::Lesson, {}, {}},
        {{"-l", "1", "-t", "1", "-n", "2", "-H", "0"}, ProgramAction::Lesson, {1, 1, 2, 0}, {}},
        {{"--level=1000000", "--type=5", "--terms=10", "--hints=2"},
         ProgramAction::Lesson,
         {1000000, 5, 10, 2},
         {}},
        {{"--type=addition", "--hints=none"}, ProgramAction::Lesson, {{}, 1, {}, 0}, {}},
        {{"-tsubtraction", "-Hstandard"}, ProgramAction::Lesson, {{}, 2, {}, 1}, {}},
        {{"--type", "multiplication", "--hints", "extra"},
         ProgramAction::Lesson,
         {{}, 3, {}, 2},
         {}},
        {{"-t", "division"}, ProgramAction::Lesson, {{}, 4, {}, {}}, {}},
        {{"--type=mixed", "--lev=9"}, ProgramAction::Lesson, {9, 5, {}, {}}, {}},
        {{"-l", "3", "-l", "4"}, ProgramAction::Lesson, {4, {}, {}, {}}, {}},
        {{"--seed=0"}, ProgramAction::Lesson, {}, 0u},
        {{"-s", "4294967295"}, ProgramAction::Lesson, {}, 4294967295u},
        {{"--help"}, ProgramAction::Help, {}, {}},
        {{"-V", "-h"}, ProgramAction::Help, {}, {}},
        {{"--version", "-l", "2"}, ProgramAction::Version, {2, {}, {}, {}}, {}},
        {{"--worksheet=100", "-n", "3"}, ProgramAction::Worksheet, {{}, {}, 3, {}}, {}},
        {{"--worksheet", "1", "--help"}, ProgramAction::Help, {}, {}},
        {{"-r", "a.csv", "-l", "2"}, ProgramAction::Lesson, {2, {}, {}, {}}, {}},
        {{"--report=a.csv"}, ProgramAction::Report, {}, {}},
        {{"--review=a.csv", "-H", "extra", "-s", "5"}, ProgramAction::Review, {{}, {}, {}, 2}, 5u},
        {{"-P", "a.csv", "-t", "mult", "-n", "3"}, ProgramAction::Practice, {{}, 3, 3, {}}, {}},
        {{"--practice=a.csv", "--fluent=5", "-s", "2"}, ProgramAction::Practice, {}, 2u},
        {{"--practice=a.csv", "--worksheet=5"}, ProgramAction::Worksheet, {}, {}},
        {{"--report=a.csv", "--fluent=60"}, ProgramAction::Report, {}, {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<CommandLine> line = parse(c.words, error);
        std::string shown;
        // Rebuilds the typed line for failure messages. The trailing blank keeps the last word
        // apart from the error printed after it.
        for (const char* word : c.words) shown += std::string(word) + " ";
        // Must be an ASSERT: the checks below dereference the optional, which is undefined when it
        // is empty. A failure therefore ends the test and the remaining rows do not run.
        ASSERT_TRUE(line) << shown << error;
        EXPECT_EQ(line->action, c.action) << shown;
        EXPECT_EQ(line->presets.level, c.presets.level) << shown;
        EXPECT_EQ(line->presets.type, c.presets.type) << shown;
        EXPECT_EQ(line->presets.terms, c.presets.terms) << shown;
        EXPECT_EQ(line->presets.hints, c.presets.hints) << shown;
        EXPECT_EQ(line->seed, c.seed) << shown;
        // Each row names a.csv at most once, for the one file option it gives.
        const bool named = shown.find("a.csv") != std::string::npos;
        // The report paths form a list, so they are flattened to one string before being joined
        // with the three single paths.
        std::string reportPaths;
        for (const std::string& path : line->reportPaths) reportPaths += path;
        // Joining the fields proves that exactly one of them holds the name and the others are
        // empty; a name stored twice would read "a.csva.csv". The sum does not tell which field it
        // was.
        EXPECT_EQ(line->recordPath + reportPaths + line->reviewPath + line->practicePath,
                  named ? "a.csv" : "")
            << shown;
        // These two checks settle the field for reports and reviews, in both directions: the path
        // is present with its action and absent without it. The same rule would not hold for
        // practice, where "--practice=a.csv --worksheet=5" keeps the name though the action is
        // Worksheet.
        EXPECT_EQ(line->reportPaths.empty(), line->action != ProgramAction::Report) << shown;
        EXPECT_EQ(line->reviewPath.empty(), line->action != ProgramAction::Review) << shown;
    }
}

// A repeated --report adds to a list where a repeated --level replaces. Order and duplicates are
// kept, so b.csv, a.csv, b.csv stays three entries, even with another option between them.
TEST(CommandLineTest, EachReportIsKeptInOrder) {
    struct Case {
        std::initializer_list<const char*> words;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {{"--report=a.csv"}, {"a.csv"}},
        {{"--report=a.csv", "--report=b.csv"}, {"a.csv", "b.csv"}},
        {{"--report", "b.csv", "--fluent=5", "--report=a.csv", "--report=b.csv"},
         {"b.csv", "a.csv", "b.csv"}},
    };
    // Comparing the vectors whole checks their length, order and content together.
    for (const Case& c : cases) {
        std::string error;
        const std::optional<CommandLine> line = parse(c.words, error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(line->action, ProgramAction::Report);
        EXPECT_EQ(line->reportPaths, c.records);
    }
    std::string error;
    // One empty name refuses the line although the first --report was valid; no partial list comes
    // back.
    EXPECT_FALSE(parse({"--report=a.csv", "--report="}, error));
    // rfind with position 0 can match at the start alone, so this asks whether the message begins
    // with the text, without searching the rest.
    EXPECT_EQ(error.rfind("invalid value '' for --report", 0), 0u) << error;
}

// Refused lines, matched by a fragment of the message. A row names as much of the text as it is
// about, so the same limits can be spelled out in one row and left out of the next.
TEST(CommandLineTest, BadUsageNamesTheOptionAndWhatItAccepts) {
    struct Case {
        std::initializer_list<const char*> words;
        // A piece expected anywhere in the refusal, not the whole of it; it may start in the
        // middle, such as "for --terms: ...".
        const char* error;
    };
    // Limits are probed one step outside: level 0 and 1000001 for 1 to 1000000, terms 1 and 11 for
    // 2 to 10, seed 4294967296 for a largest value of 4294967295. A short option is reported by
    // its long name, so "-t" alone complains of '--type'. In "-H -1" the -1 is read as the value
    // of -H, not as an option. With fractions the top level falls to 1000, which is why 1001 is
    // refused there.
    const Case cases[] = {
        {{"--level=0"}, "invalid value '0' for --level: expected a whole number from 1 to 1000000"},
        {{"-l", "1000001"}, "for --level: expected a whole number from 1 to 1000000"},
        {{"--level=3x"}, "invalid value '3x' for --level"},
        {{"--level=+3"}, "invalid value '+3' for --level"},
        {{"--level="}, "invalid value '' for --level"},
        {{"--level"}, "option '--level' needs a value: a whole number from 1 to 1000000"},
        {{"-t"}, "option '--type' needs a value: 1 to 5, or addition, subtraction"},
        {{"--type=7"}, "invalid value '7' for --type: expected 1 to 5, or addition"},
        {{"--type=Addition"}, "invalid value 'Addition' for --type"},
        {{"-n", "1"}, "for --terms: expected a whole number from 2 to 10"},
        {{"--terms=11"}, "for --terms: expected a whole number from 2 to 10"},
        {{"--hints=3"}, "for --hints: expected 0 to 2, or none, standard, extra"},
        {{"-H", "-1"}, "invalid value '-1' for --hints"},
        {{"--seed=-1"}, "for --seed: expected a whole number from 0 to 4294967295"},
        {{"--seed=4294967296"}, "invalid value '4294967296' for --seed"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--t=2"},
         "ambiguous option '--t': could be '--type', '--terms', '--tls-cert' or '--tls-key'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--worksheet=0"}, "for --worksheet: expected a whole number of problems from 1 to 100"},
        {{"--worksheet=101"}, "invalid value '101' for --worksheet"},
        {{"--worksheet"}, "option '--worksheet' needs a value: a whole number of problems"},
        {{"--record="}, "invalid value '' for --record: expected the name of a practice record"},
        {{"-r"}, "option '--record' needs a value: the name of a practice record file"},
        {{"--report=a", "--worksheet=3"}, "options '--report' and '--worksheet' cannot be used"},
        {{"--review=a", "--report=a"}, "options '--review' and '--report' cannot be used"},
        {{"--report=a", "--seed=3"}, "option '--seed' cannot be used with '--report'"},
        {{"-r", "a", "--worksheet=3"}, "option '--record' cannot be used with '--worksheet'"},
        {{"--review=a", "-t", "1"}, "option '--type' cannot be used with '--review'"},
        {{"--review=a", "-r", "b"}, "option '--record' cannot be used with '--review'"},
        {{"--numbers=integers"}, "for --numbers: expected 1 to 3, or whole, decimals, fractions"},
        {{"-k", "4"}, "invalid value '4' for --numbers"},
        {{"--places=4"}, "for --places: expected a whole number from 1 to 3"},
        {{"--places=2"}, "option '--places' needs '--numbers=decimals'"},
        {{"-k", "fractions", "-p", "1"}, "option '--places' needs '--numbers=decimals'"},
        {{"-k", "3", "--level=1001"},
         "invalid value '1001' for --level: expected a whole number from 1 to 1000 with "
         "--numbers=fractions"},
        {{"--report=a", "-k", "2"}, "option '--numbers' cannot be used with '--report'"},
        {{"--review=a", "--places=2"}, "option '--places' cannot be used with '--review'"},
        {{"--practice=a", "--level=2"}, "option '--level' cannot be used with '--practice'"},
        {{"-P", "a", "-r", "b"}, "option '--record' cannot be used with '--practice'"},
        {{"--practice=a", "--review=a"}, "options '--practice' and '--review' cannot be used"},
        {{"--report=a", "-P", "a"}, "options '--practice' and '--report' cannot be used"},
        {{"--practice="}, "invalid value '' for --practice: expected the name of a practice"},
        {{"--fluent=5"}, "option '--fluent' needs '--practice' or '--report'"},
        {{"--review=a", "--fluent=5"}, "option '--fluent' needs '--practice' or '--report'"},
        {{"-P", "a", "--fluent=0"},
         "invalid value '0' for --fluent: expected a whole number of seconds from 1 to 60"},
        {{"--report=a", "--fluent=61"}, "invalid value '61' for --fluent"},
        {{"--facts=2"}, "option '--facts' needs '--practice'"},
        {{"--worksheet=5", "--facts=2"}, "option '--facts' needs '--practice'"},
        {{"--report=a", "--facts=2"}, "option '--facts' needs '--practice'"},
        {{"-P", "a", "--facts=2", "--numbers=fractions"},
         "option '--facts' needs whole numbers of 2 terms: only they have facts"},
        {{"-P", "a", "--facts=2", "--terms=3"},
         "option '--facts' needs whole numbers of 2 terms: only they have facts"},
        {{"--serve=c", "--facts=2"}, "option '--facts' cannot be used with '--serve'"},
        {{"lesson"}, "unexpected argument 'lesson'"},
        {{"-l", "2", "3"}, "unexpected argument '3'"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string shown;
        for (const char* word : c.words) shown += std::string(word) + " ";
        // A line accepted by mistake does not stop the loop. The error then stays empty and the
        // next check fails too, so the row is reported and the others still run.
        EXPECT_FALSE(parse(c.words, error)) << shown;
        EXPECT_NE(error.find(c.error), std::string::npos) << shown << "gave: " << error;
        // A refusal has to stay on one line, however many accepted values it lists.
        EXPECT_EQ(error.find('\n'), std::string::npos) << shown;
    }
}

// --type, --hints and --numbers take a number, a word, or any beginning of a word that
// fits no other; anything else is refused with the words that would do.
TEST(CommandLineTest, ValuesAsPeopleTypeThem) {
    // A row gives either values or a refusal. For an accepted word the members left empty are
    // checked as well, so "--type=add" must leave the hints unset.
    struct Case {
        const char* word;
        std::optional<int> type, hints, kind;  // what the word gives; none: refused
        std::string error;                     // the refusal, whole
    };
    // The refusals below end in one of these lists, so a changed list is corrected here once and
    // not in each row.
    const std::string types =
        "expected 1 to 5, or addition, subtraction, multiplication, division, mixed";
    const std::string hints = "expected 0 to 2, or none, standard, extra";
    const std::string kinds = "expected 1 to 3, or whole, decimals, fractions";
    // "mi" is enough for mixed, while "m" also begins multiplication and is ambiguous. An empty
    // value begins every word, yet it is refused as invalid and not as ambiguous. "fraction" is a
    // beginning of fractions; "fractional" runs past it and fits nothing. Capitals do not match.
    const Case cases[] = {
        {"--type=add", 1, {}, {}, ""},
        {"--type=s", 2, {}, {}, ""},
        {"--type=mult", 3, {}, {}, ""},
        {"--type=d", 4, {}, {}, ""},
        {"--type=mi", 5, {}, {}, ""},
        {"--type=mixed", 5, {}, {}, ""},
        {"--type=m",
         {},
         {},
         {},
         "ambiguous value 'm' for --type (multiplication or mixed): " + types},
        {"--type=additions", {}, {}, {}, "invalid value 'additions' for --type: " + types},
        {"--type=Add", {}, {}, {}, "invalid value 'Add' for --type: " + types},
        {"--type=", {}, {}, {}, "invalid value '' for --type: " + types},
        {"--hints=n", {}, 0, {}, ""},
        {"--hints=stand", {}, 1, {}, ""},
        {"--hints=ext", {}, 2, {}, ""},
        {"--hints=extras", {}, {}, {}, "invalid value 'extras' for --hints: " + hints},
        {"--numbers=w", {}, {}, 1, ""},
        {"--numbers=dec", {}, {}, 2, ""},
        {"--numbers=decimal", {}, {}, 2, ""},
        {"--numbers=frac", {}, {}, 3, ""},
        {"--numbers=fraction", {}, {}, 3, ""},
        {"--numbers=fractional", {}, {}, {}, "invalid value 'fractional' for --numbers: " + kinds},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<CommandLine> line = parse({c.word}, error);
        // A refused row has no line to look into, so its checks end here.
        if (!c.error.empty()) {
            EXPECT_FALSE(line) << c.word;
            EXPECT_EQ(error, c.error) << c.word;
            continue;
        }
        ASSERT_TRUE(line) << c.word << ": " << error;
        EXPECT_EQ(line->presets.type, c.type) << c.word;
        EXPECT_EQ(line->presets.hints, c.hints) << c.word;
        // The line holds a plain kind, not an optional one, so a row that says nothing of
        // --numbers expects the default, 1, which is whole numbers.
        EXPECT_EQ(line->numbers.kind, static_cast<NumberKind>(c.kind.value_or(1))) << c.word;
    }
}

// An unknown long option is met with the option it was likely a slip for, if any.
TEST(CommandLineTest, UnknownOptionsNameTheNearest) {
    struct Case {
        const char* word;
        const char* error;
    };
    // Whatever follows the equals sign is left out of the message and plays no part in the match.
    // "--re" is not unknown but the beginning of three options, so it gets the ambiguous wording
    // and no guess.
    const Case cases[] = {
        {"--levle=3", "unknown option '--levle': did you mean '--level'?"},
        {"--lvel", "unknown option '--lvel': did you mean '--level'?"},
        {"--Level=3", "unknown option '--Level': did you mean '--level'?"},
        {"--seeds=4", "unknown option '--seeds': did you mean '--seed'?"},
        {"--recrod=a", "unknown option '--recrod': did you mean '--record'?"},
        {"--worksheets=2", "unknown option '--worksheets': did you mean '--worksheet'?"},
        {"--hepl", "unknown option '--hepl': did you mean '--help'?"},
        {"--hlep", "unknown option '--hlep': did you mean '--help'?"},
        {"--bogus", "unknown option '--bogus'"},
        {"--lvl", "unknown option '--lvl': did you mean '--level'?"},
        {"--sd", "unknown option '--sd'"},  // two edits are too many for a word of four
        {"--re=a", "ambiguous option '--re': could be '--record', '--report' or '--review'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse({c.word}, error)) << c.word;
        // Whole equality also catches a suggestion that should not be there: the message for
        // "--bogus" has to end right after the quoted option.
        EXPECT_EQ(error, c.error) << c.word;
    }
}

// The number of places is 1 unless --places is given, also for whole numbers and fractions, where
// the option itself is refused.
TEST(CommandLineTest, NumbersAndPlaces) {
    struct Case {
        std::initializer_list<const char*> words;
        NumberKind kind;
        int places;
        ProgramAction action;
    };
    // "--places=2" may stand before "--numbers=decimals", so whether the two fit can be judged
    // only when all words have been read. Level 1000 is the highest accepted with fractions; the
    // bad-usage table refuses 1001.
    const Case cases[] = {
        {{}, NumberKind::Whole, 1, ProgramAction::Lesson},
        {{"--numbers=whole"}, NumberKind::Whole, 1, ProgramAction::Lesson},
        {{"-k", "2", "-p", "3"}, NumberKind::Decimal, 3, ProgramAction::Lesson},
        {{"--numbers=decimals"}, NumberKind::Decimal, 1, ProgramAction::Lesson},
        {{"--numbers=fractions", "--level=1000"}, NumberKind::Fraction, 1, ProgramAction::Lesson},
        {{"-k3", "--worksheet=5"}, NumberKind::Fraction, 1, ProgramAction::Worksheet},
        {{"--places=2", "--numbers=decimals"}, NumberKind::Decimal, 2, ProgramAction::Lesson},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string shown;
        for (const char* word : c.words) shown += std::string(word) + " ";
        const std::optional<CommandLine> line = parse(c.words, error);
        ASSERT_TRUE(line) << shown << error;
        EXPECT_EQ(line->numbers.kind, c.kind) << shown;
        EXPECT_EQ(line->numbers.places, c.places) << shown;
        EXPECT_EQ(line->action, c.action) << shown;
    }
}

TEST(CommandLineTest, ServeAndWhereItListens) {
    struct Case {
        std::initializer_list<const char*> words;
        const char* dir;
        const char* address;
        int port;
        const char* cert;
        const char* key;
        int fluent;
    };
    // The address is stored without its brackets: "[::1]:8443" gives "::1" and 8443. Ports 0 and
    // 65535 are the two ends accepted. When --serve and --listen are repeated the last of each
    // counts, here folder b and port 2.
    const Case cases[] = {
        {{"--serve=class"}, "class", "127.0.0.1", 8080, "", "", 3},
        {{"--serve", "class", "--listen", "0.0.0.0:0"}, "class", "0.0.0.0", 0, "", "", 3},
        {{"--listen=localhost:65535", "--serve=c"}, "c", "localhost", 65535, "", "", 3},
        {{"--serve=c", "--listen=[::1]:8443", "--tls-cert=c.pem", "--tls-key=k.pem"},
         "c",
         "::1",
         8443,
         "c.pem",
         "k.pem",
         3},
        {{"--serve=c", "--fluent=5"}, "c", "127.0.0.1", 8080, "", "", 5},
        {{"--serve=a", "--listen=1.2.3.4:1", "--serve=b", "--listen=class.example.org:2"},
         "b",
         "class.example.org",
         2,
         "",
         "",
         3},
        {{"--ser=c", "--lis=[::]:80", "--tls-c=c", "--tls-k=k"}, "c", "::", 80, "c", "k", 3},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string shown;
        for (const char* word : c.words) shown += std::string(word) + " ";
        const std::optional<CommandLine> line = parse(c.words, error);
        ASSERT_TRUE(line) << shown << error;
        EXPECT_EQ(line->action, ProgramAction::Serve) << shown;
        EXPECT_EQ(line->serveDir, c.dir) << shown;
        EXPECT_EQ(line->listenAddress, c.address) << shown;
        EXPECT_EQ(line->listenPort, c.port) << shown;
        EXPECT_EQ(line->tlsCert, c.cert) << shown;
        EXPECT_EQ(line->tlsKey, c.key) << shown;
        EXPECT_EQ(line->fluentSeconds, c.fluent) << shown;
    }
    std::string error;
    // With a server --level is normally refused, but a request for help is answered all the same.
    // The check for options that clash must therefore not come ahead of --help.
    const std::optional<CommandLine> help = parse({"--serve=c", "--level=2", "--help"}, error);
    ASSERT_TRUE(help) << error;
    EXPECT_EQ(help->action, ProgramAction::Help);
}

// Like --report, --host gathers its values into a list. Brackets around an IPv6 address are
// optional here, as no port follows it, and are dropped: "[fd00::1]" is kept as "fd00::1".
TEST(CommandLineTest, EachHostGivenIsANameTheServerAnswersTo) {
    struct Case {
        std::initializer_list<const char*> words;
        std::vector<std::string> hosts;
    };
    // Names are kept as typed: "Uxa" keeps its capital, and giving it twice gives two entries.
    // With no --host the list is empty.
    const Case cases[] = {
        {{"--serve=c"}, {}},
        {{"--serve=c", "--host=uxa.school.example"}, {"uxa.school.example"}},
        {{"--host", "uxa", "--serve=c", "--host=192.168.1.10", "--host=[fd00::1]", "--ho=fd00::2"},
         {"uxa", "192.168.1.10", "fd00::1", "fd00::2"}},
        {{"--serve=c", "--host=Uxa", "--host=Uxa"}, {"Uxa", "Uxa"}},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string shown;
        for (const char* word : c.words) shown += std::string(word) + " ";
        const std::optional<CommandLine> line = parse(c.words, error);
        ASSERT_TRUE(line) << shown << error;
        EXPECT_EQ(line->action, ProgramAction::Serve) << shown;
        EXPECT_EQ(line->serveHosts, c.hosts) << shown;
    }
}

// A server takes no lesson's settings and no other action; where it listens and its TLS
// files mean nothing without it. Each refusal whole.
TEST(CommandLineTest, ServingRefusesWhatItCannotUse) {
    struct Case {
        std::initializer_list<const char*> words;
        const char* error;
    };
    // "::1:80" is refused for its address although 80 is a valid port, since without brackets
    // nothing shows where the address ends. Where two actions clash, --serve is named first
    // whatever the order typed: "--report=a --serve=c" reads "'--serve' and '--report'". A single
    // TLS file is refused by naming the one given and then the one it needs. "--serv" is a clear
    // beginning of --serve and lacks a value, while "--se" could also be --seed.
    const Case cases[] = {
        {{"--serve=c", "--listen=127.0.0.1:65536"},
         "invalid value '127.0.0.1:65536' for --listen: expected a port from 0 to 65535 (0 for "
         "any free port)"},
        {{"--serve=c", "--listen=localhost:http"},
         "invalid value 'localhost:http' for --listen: expected a port from 0 to 65535 (0 for "
         "any free port)"},
        {{"--serve=c", "--listen=localhost"},
         "invalid value 'localhost' for --listen: expected ADDRESS:PORT, with a port after the "
         "colon"},
        {{"--serve=c", "--listen=[::1]"},
         "invalid value '[::1]' for --listen: expected ADDRESS:PORT, with a port after the colon"},
        {{"--serve=c", "--listen=::1:80"},
         "invalid value '::1:80' for --listen: expected an IPv4 address (127.0.0.1), a host name "
         "(localhost) or an IPv6 address in brackets ([::1]) before the port"},
        {{"--serve=c", "--listen="},
         "invalid value '' for --listen: expected ADDRESS:PORT, with a port after the colon"},
        {{"--serve=c", "--listen"},
         "option '--listen' needs a value: ADDRESS:PORT, such as 127.0.0.1:8080, localhost:8080 "
         "or [::1]:8080"},
        {{"--serve=c", "--host=my_host"},
         "invalid value 'my_host' for --host: expected a host name (class.example.org), an IPv4 "
         "address (192.168.1.10) or an IPv6 address ([fd00::1])"},
        {{"--serve=c", "--host=uxa.school.example:8080"},
         "invalid value 'uxa.school.example:8080' for --host: expected a host name "
         "(class.example.org), an IPv4 address (192.168.1.10) or an IPv6 address ([fd00::1])"},
        {{"--serve=c", "--host="},
         "invalid value '' for --host: expected a host name (class.example.org), an IPv4 "
         "address (192.168.1.10) or an IPv6 address ([fd00::1])"},
        {{"--serve=c", "--host"},
         "option '--host' needs a value: a host name (class.example.org), an IPv4 address "
         "(192.168.1.10) or an IPv6 address ([fd00::1])"},
        {{"--host=uxa"}, "option '--host' needs '--serve'"},
        {{"--serve"}, "option '--serve' needs a value: the folder of the class's files"},
        {{"--serve="}, "invalid value '' for --serve: expected the folder of the class's files"},
        {{"--serve=c", "--tls-cert="},
         "invalid value '' for --tls-cert: expected a PEM certificate file"},
        {{"--serve=c", "--tls-key"}, "option '--tls-key' needs a value: a PEM private key file"},
        {{"--serve=c", "--tls-cert=c.pem"},
         "option '--tls-cert' needs '--tls-key': HTTPS takes both files"},
        {{"--tls-key=k.pem", "--serve=c"},
         "option '--tls-key' needs '--tls-cert': HTTPS takes both files"},
        {{"--listen=127.0.0.1:80"}, "option '--listen' needs '--serve'"},
        {{"--tls-cert=c", "--tls-key=k"}, "option '--tls-cert' needs '--serve'"},
        {{"--practice=a", "--tls-key=k"}, "option '--tls-key' needs '--serve'"},
        {{"--serve=c", "--level=2"}, "option '--level' cannot be used with '--serve'"},
        {{"-t", "1", "--serve=c"}, "option '--type' cannot be used with '--serve'"},
        {{"--serve=c", "-n", "2"}, "option '--terms' cannot be used with '--serve'"},
        {{"--serve=c", "--hints=0"}, "option '--hints' cannot be used with '--serve'"},
        {{"--serve=c", "-k", "2"}, "option '--numbers' cannot be used with '--serve'"},
        {{"--serve=c", "--places=2"}, "option '--places' cannot be used with '--serve'"},
        {{"--serve=c", "--seed=1"}, "option '--seed' cannot be used with '--serve'"},
        {{"--serve=c", "-r", "a"}, "option '--record' cannot be used with '--serve'"},
        {{"--serve=c", "--worksheet=3"},
         "options '--serve' and '--worksheet' cannot be used together"},
        {{"--report=a", "--serve=c"}, "options '--serve' and '--report' cannot be used together"},
        {{"--serve=c", "--review=a"}, "options '--serve' and '--review' cannot be used together"},
        {{"-P", "a", "--serve=c"}, "options '--serve' and '--practice' cannot be used together"},
        {{"--se=c"}, "ambiguous option '--se': could be '--seed' or '--serve'"},
        {{"--l=c"}, "ambiguous option '--l': could be '--level' or '--listen'"},
        {{"--tls=c"}, "ambiguous option '--tls': could be '--tls-cert' or '--tls-key'"},
        {{"--serv"}, "option '--serve' needs a value: the folder of the class's files"},
        {{"--srve=c"}, "unknown option '--srve': did you mean '--serve'?"},
        {{"--lisen=c"}, "unknown option '--lisen': did you mean '--listen'?"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string shown;
        for (const char* word : c.words) shown += std::string(word) + " ";
        EXPECT_FALSE(parse(c.words, error)) << shown;
        // Full equality, so any change to these messages has to be made in the table as well.
        EXPECT_EQ(error, c.error) << shown;
    }
}

// Checks the help as a reader sees it: the options are named in their printed form, and the
// descriptions line up in one column.
TEST(CommandLineTest, HelpNamesEveryOptionAndVersionIsOneLine) {
    const std::string help = usageText();
    for (const char* option :
         {"-l, --level=N", "-t, --type=TYPE", "-n, --terms=N", "-H, --hints=MODE", "-s, --seed=N",
          "-r, --record=FILE", "--report=FILE", "--review=FILE", "--worksheet=N", "-h, --help",
          "-k, --numbers=KIND", "-p, --places=N", "-V, --version", "--serve=DIR",
          "--listen=IP:PORT", "--host=NAME", "--tls-cert=FILE", "--tls-key=FILE"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(help.rfind("Usage: uxa", 0), 0u);
    // The rows of options, from the first to the empty row after them: each description
    // starts in the column of the first, at least two blanks after its option, and
    // wraps into that column.
    std::istringstream rows(help);
    // Zero means the column is not known yet. The first option row sets it and later rows are held
    // to it.
    std::size_t column = 0;
    bool options = false;
    for (std::string row; std::getline(rows, row);) {
        EXPECT_LE(row.size(), 80u) << row;  // ASCII: a byte is a column
        // A row opening with two blanks and a dash starts the table or continues it. Other rows
        // belong to it while they are not empty, which takes in wrapped descriptions; an empty row
        // ends it.
        options = row.rfind("  -", 0) == 0 || (options && !row.empty());
        if (!options) continue;
        const std::size_t start = row.find_first_not_of(' ');
        // A row that begins exactly in the description column is a continuation. One that wraps
        // into any other column falls through and is judged as an option row, where it fails.
        if (start == column) continue;  // a description wrapped
        // The option text has single blanks inside it, as in "-l, --level=N", so two in a row mark
        // its end. Searching from start skips the two leading blanks, which would match first.
        const std::size_t gap = row.find("  ", start);
        ASSERT_NE(gap, std::string::npos) << row;
        // For "  -h, --help   Text" start is 2, the gap begins at 12 and the column becomes 15.
        if (column == 0) column = row.find_first_not_of(' ', gap);
        EXPECT_EQ(row.find_first_not_of(' ', gap), column) << row;
    }
    // Guards against a loop that found no option rows: the alignment checks would then have passed
    // without testing anything.
    EXPECT_GT(column, 0u);
    EXPECT_EQ(versionText().rfind("uxa ", 0), 0u);
    // The first line break must also be the last character. An empty text would satisfy this by
    // wrap-around, npos on both sides, but the check above rules it out.
    EXPECT_EQ(versionText().find('\n'), versionText().size() - 1);
}
