/*
 * Turns the program's arguments into one CommandLine, or into a Failure whose reason names the
 * option at fault, and also holds the help and version texts. Parsing runs in two stages: a
 * getopt_long loop reads each option's value against its own range, then checks in a fixed order
 * refuse options that don't go together and choose the action. The accepted-value texts and the
 * option table at the top serve both the parser and its messages, so a new option needs its row,
 * its text and its case. getopt_long keeps its state in globals (optind, optarg, optopt), so two
 * parses must not run at the same time.
 */
#include "CommandLine.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "LessonChoices.h"
#include "ListenAddress.h"
#include "NumberKinds.h"
#include "Problem.h"
#include "TypedWords.h"
#include "UxaTeachingParameters.h"
#include "Worksheet.h"

namespace {

// "a whole number from LOW to HIGH": what setting takes with some kind of number.
std::string wholeNumbers(LessonSetting setting) {
    // The range comes from settingRange, which the parser's own check also asks, so the message
    // and the test can't drift apart. It is the range over the kinds of number taken together; the
    // limit for the kind chosen is applied at the end of parseCommandLine.
    const SettingRange range = settingRange(setting);
    return "a whole number from " + std::to_string(range.low) + " to " + std::to_string(range.high);
}

// What each option accepts, in the words of its error message.
const std::string LEVEL_VALUES = wholeNumbers(LessonSetting::Level);
// "1 to N, or first, second, ...": the numbers of the names, or the names themselves.
template <std::size_t N>
std::string numbersOrNames(const std::array<std::string_view, N>& names) {
    // The count is taken from the array's length, so three names a, b, c give "1 to 3, or a, b,
    // c". The numbering starts at 1, which suits only lists whose first name stands for 1.
    std::string text = "1 to " + std::to_string(N) + ", or ";
    for (std::size_t i = 0; i < N; ++i) text += (i > 0 ? ", " : "") + std::string(names[i]);
    return text;
}
// These strings are built while the program starts, before main, so settingRange and kindNames are
// called then and can't depend on anything that main sets up.
const std::string TYPE_VALUES = numbersOrNames(TYPE_NAMES);
const std::string TERMS_VALUES = wholeNumbers(LessonSetting::Terms);
// Written out by hand because numbersOrNames counts from 1 and the hint modes start at MIN_HINTS.
// A further hint name would have to be added here as well.
const std::string HINTS_VALUES = std::to_string(MIN_HINTS) + " to " + std::to_string(MAX_HINTS) +
                                 ", or " + std::string(HINT_NAMES[0]) + ", " +
                                 std::string(HINT_NAMES[1]) + ", " + std::string(HINT_NAMES[2]);
// The upper figure is UINT32_MAX, which the seed case checks against; the two must change
// together.
const std::string SEED_VALUES = "a whole number from 0 to 4294967295";
const std::string WORKSHEET_VALUES =
    "a whole number of problems from 1 to " + std::to_string(MAX_WORKSHEET_PROBLEMS);
const std::string FILE_VALUES = "the name of a practice record file";
const std::string KIND_VALUES = numbersOrNames(kindNames());
const std::string FLUENT_VALUES = "a whole number of seconds from " +
                                  std::to_string(MIN_FLUENT_SECONDS) + " to " +
                                  std::to_string(MAX_FLUENT_SECONDS);
const std::string PLACES_VALUES = wholeNumbers(LessonSetting::Places);
const std::string SERVE_VALUES = "the folder of the class's files";
const std::string LISTEN_VALUES =
    "ADDRESS:PORT, such as 127.0.0.1:8080, localhost:8080 or [::1]:8080";
const std::string HOST_VALUES =
    "a host name (class.example.org), an IPv4 address (192.168.1.10) or an IPv6 address "
    "([fd00::1])";
const std::string TLS_CERT_VALUES = "a PEM certificate file";
const std::string TLS_KEY_VALUES = "a PEM private key file";
// Long-only options take values beyond any letter.
constexpr int WORKSHEET = 1000;
// Values from 1000 up can't collide with a letter, and misfit relies on that gap when it sorts out
// long-only options by testing for less than 128.
constexpr int REPORT = 1001;
constexpr int REVIEW = 1002;
constexpr int FLUENT = 1003;
constexpr int SERVE = 1004;
constexpr int LISTEN = 1005;
constexpr int TLS_CERT = 1006;
constexpr int TLS_KEY = 1007;
constexpr int FACTS = 1008;
constexpr int HOST = 1009;
// The widest line of --help: a terminal of 80 columns.
constexpr std::size_t HELP_WIDTH = 80;

// Each flag pointer is null, so getopt_long returns the last column as its result, and that value
// identifies the option everywhere below. The row of nulls ends the table for getopt_long; code
// that walks the array itself meets that row too and has to skip its null name.
const option LONG_OPTIONS[] = {
    {"level", required_argument, nullptr, 'l'},
    {"type", required_argument, nullptr, 't'},
    {"terms", required_argument, nullptr, 'n'},
    {"hints", required_argument, nullptr, 'H'},
    {"seed", required_argument, nullptr, 's'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"worksheet", required_argument, nullptr, WORKSHEET},
    {"record", required_argument, nullptr, 'r'},
    {"report", required_argument, nullptr, REPORT},
    {"review", required_argument, nullptr, REVIEW},
    {"numbers", required_argument, nullptr, 'k'},
    {"places", required_argument, nullptr, 'p'},
    {"practice", required_argument, nullptr, 'P'},
    {"fluent", required_argument, nullptr, FLUENT},
    {"serve", required_argument, nullptr, SERVE},
    {"listen", required_argument, nullptr, LISTEN},
    {"host", required_argument, nullptr, HOST},
    {"tls-cert", required_argument, nullptr, TLS_CERT},
    {"tls-key", required_argument, nullptr, TLS_KEY},
    {"facts", required_argument, nullptr, FACTS},
    {nullptr, 0, nullptr, 0},
};
// The leading colon makes getopt_long report a missing value as ':' and stay quiet.
constexpr const char* SHORT_OPTIONS = ":l:t:n:H:s:r:k:p:P:hV";

// The long name of an option by its short letter, for messages.
std::string nameOf(int letter) {
    // The test of o.name passes over the closing row, whose value is 0. A letter without a row
    // falls through to the short form, so 'x' would become "-x".
    const auto* found = std::find_if(std::begin(LONG_OPTIONS), std::end(LONG_OPTIONS),
                                     [&](const option& o) { return o.name && o.val == letter; });
    if (found != std::end(LONG_OPTIONS)) return std::string("--") + found->name;
    return std::string("-") + static_cast<char>(letter);
}

// What the option with this letter accepts as its value.
const std::string& acceptedBy(int letter) {
    // Returns references to the constants above, which live until the program ends, so a caller
    // may keep the result without copying it.
    switch (letter) {
        case 'l':
            return LEVEL_VALUES;
        case 't':
            return TYPE_VALUES;
        case 'n':
            return TERMS_VALUES;
        case 'H':
            return HINTS_VALUES;
        case 's':
            return SEED_VALUES;
        case WORKSHEET:
            return WORKSHEET_VALUES;
        case 'k':
            return KIND_VALUES;
        case 'p':
            return PLACES_VALUES;
        case FLUENT:
            return FLUENT_VALUES;
        case SERVE:
            return SERVE_VALUES;
        case LISTEN:
            return LISTEN_VALUES;
        case HOST:
            return HOST_VALUES;
        case TLS_CERT:
            return TLS_CERT_VALUES;
        case TLS_KEY:
            return TLS_KEY_VALUES;
        default:
            return FILE_VALUES;
    }
}

// The whole decimal number in text, when it is one and lies within low..high.
template <typename Int>
std::optional<Int> wholeNumber(std::string_view text, Int low, Int high) {
    // from_chars skips no blanks and takes no plus sign, and a minus sign only for a signed Int.
    // Comparing end with last refuses trailing characters: "3x" stops at the x and gives nothing.
    // A number too big for Int sets error, so it is refused and not wrapped. Leading zeros pass:
    // "007" is 7.
    Int value{};
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    if (text.empty() || error != std::errc() || end != last || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The words at places, as a message lists them ("a", "a or b", "a, b or c"), each
// written between before and after.
std::string oneOf(const std::vector<std::size_t>& places,
                  const std::vector<std::string_view>& words, std::string_view before = "",
                  std::string_view after = "") {
    // The separator is chosen before each word: none for the first, " or " before the last, a
    // comma otherwise. With places {0, 2}, before "'--" and after "'", the words level, type,
    // terms give "'--level' or '--terms'". Each place must be an index into words; an empty list
    // gives an empty text.
    std::string text;
    for (std::size_t i = 0; i < places.size(); ++i) {
        text += i == 0 ? "" : i + 1 < places.size() ? ", " : " or ";
        text.append(before).append(words[places[i]]).append(after);
    }
    return text;
}

// The value of option letter: a number low..high, or one of names (standing for low,
// low + 1, ...) given whole or by a beginning that fits no other name. Refuses an
// ambiguous beginning with the names it could be, and anything else with what fits.
template <std::size_t N>
Expected<int> numberOrName(int letter, std::string_view text, int low, int high,
                           const std::array<std::string_view, N>& names) {
    // The number is tried first, and one outside low..high isn't refused here: it goes on to the
    // names, fits none of them and ends in the "invalid value" message below.
    if (const std::optional<int> number = wholeNumber<int>(text, low, high)) return *number;
    const std::vector<std::string_view> words(names.begin(), names.end());
    const std::vector<std::size_t> named = wordsBegunBy(text, words);
    // The place in names becomes the value by adding low, so the names must stand in the order of
    // their numbers without gaps, and there must be high - low + 1 of them. With low 1, the third
    // name gives 1 + 2 = 3.
    if (named.size() == 1) return low + static_cast<int>(named[0]);
    std::string why = (named.empty() ? "invalid value '" : "ambiguous value '") +
                      std::string(text) + "' for " + nameOf(letter);
    if (!named.empty()) why += " (" + oneOf(named, words) + ")";
    // Both refusals end with the full list of accepted values; an ambiguous beginning also gets
    // the names it fits in brackets, just before the colon.
    return Failure{why + ": expected " + acceptedBy(letter)};
}

// The reason to refuse the long option typed as word (with any "=value" cut off), which
// getopt_long did not take: ambiguous, or unknown and perhaps a slip for a near one.
std::string unknownLongOption(const std::string& word) {
    // Gathers the names in table order without the closing row, so the places that the word
    // searches return are indexes into this list and not into LONG_OPTIONS.
    std::vector<std::string_view> names;
    for (const option& o : LONG_OPTIONS) {
        if (o.name != nullptr) names.push_back(o.name);
    }
    const auto dashed = [&](const std::vector<std::size_t>& places) {
        return oneOf(places, names, "'--", "'");
    };
    // Drops the leading dashes. word must begin with "--", which the caller has tested, since
    // substr throws when the text is shorter than 2 characters.
    const std::string_view typed = std::string_view(word).substr(2);
    const std::vector<std::size_t> begun = wordsBegunBy(typed, names);
    // Ambiguity is settled before any spelling guess: a beginning shared by several options, such
    // as "--re" for record, report and review, is answered with those options. A beginning of one
    // option alone is accepted by getopt_long as an abbreviation and doesn't come here.
    if (begun.size() > 1) return "ambiguous option '" + word + "': could be " + dashed(begun);
    const std::vector<std::size_t> near = nearestWords(typed, names);
    if (near.empty()) return "unknown option '" + word + "'";
    return "unknown option '" + word + "': did you mean " + dashed(near) + "?";
}

// The first option in given that the action of mode can't use, if any.
std::optional<int> misfit(int mode, const std::vector<int>& given) {
    // One string of short letters for each mode: a report takes no lesson setting, seed or record,
    // a review still allows hints and a seed, and a worksheet refuses just the record. A new short
    // option that makes no sense with one of these modes must be added to its string. --practice
    // isn't covered here; the caller handles it.
    const std::string_view unfit = mode == REPORT ? "ltnHsrkp" : mode == REVIEW ? "ltnrkp" : "r";
    for (const int letter : given) {
        // The size test comes first because a long-only value such as 1000 doesn't fit in a char
        // and would be cut to some other character. Since given keeps the order typed, the option
        // reported is the first unfit one on the line.
        if (letter < 128 && unfit.find(static_cast<char>(letter)) != std::string_view::npos) {
            return letter;
        }
    }
    return std::nullopt;
}

}  // namespace

// Reads the value whole, so "30s" is refused as well as "30.5", and so is 0, as the range starts
// at 1. The reason quotes the value but not where it came from, which the caller has to add.
Expected<int> readTimeoutSeconds(std::string_view value) {
    if (const std::optional<int> seconds = wholeNumber<int>(value, 1, MAX_READ_TIMEOUT_SECONDS)) {
        return *seconds;
    }
    return Failure{"invalid value '" + std::string(value) +
                   "': expected a whole number of seconds from 1 to " +
                   std::to_string(MAX_READ_TIMEOUT_SECONDS)};
}

// Returns at the first thing wrong, in this order: bad options and values as typed, stray
// arguments, help or version, the server's rules, clashes between actions, and last the settings
// that depend on each other. Later checks rely on earlier ones having passed, so moving one can
// change which message a user gets. An option given twice keeps its last value, except --report
// and --host, which collect each one.
Expected<CommandLine> parseCommandLine(int argc, char* argv[]) {
    const UxaArithTeachParams params;
    CommandLine line;
    bool help = false;
    bool version = false;
    std::vector<int> given;  // the options, in the order they came
    optind = 0;              // glibc: start afresh, also after an earlier parse
    // Stops getopt_long from printing messages of its own to standard error, so that the returned
    // Failure is the one report of an error.
    opterr = 0;
    for (;;) {
        // glibc may reorder argv while it scans, moving arguments that aren't options to the end;
        // that is what lets the test after the loop find them from optind on.
        const int letter = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS, nullptr);
        if (letter == -1) break;
        // optarg is null for an option without a value, and a string_view can't be built from a
        // null pointer. The view points into argv, so whatever is kept in line is copied.
        const std::string_view value = optarg != nullptr ? optarg : "";
        given.push_back(letter);
        // A whole number within what setting takes with some kind of number.
        const auto within = [&value](LessonSetting setting) {
            const SettingRange range = settingRange(setting);
            return wholeNumber<int>(value, range.low, range.high);
        };
        const auto refuse = [&]() {
            return Failure{"invalid value '" + std::string(value) + "' for " + nameOf(letter) +
                           ": expected " + acceptedBy(letter)};
        };
        switch (letter) {
            case 'l':
                // Assigns and tests in one step. A refused value leaves the preset empty, which
                // does no harm because line is then dropped with the return.
                if (!(line.presets.level = within(LessonSetting::Level))) {
                    return refuse();
                }
                break;
            case 't':
                // The first type name stands for ADDITION and the following ones for the next
                // numbers, up to getMaxArithTypes. The reason is wrapped again in a Failure
                // because an Expected<int> can't be returned as an Expected<CommandLine>.
                if (auto type = numberOrName(letter, value, ADDITION, params.getMaxArithTypes(),
                                             TYPE_NAMES)) {
                    line.presets.type = *type;
                } else {
                    return Failure{type.reason()};
                }
                break;
            case 'n':
                if (!(line.presets.terms = within(LessonSetting::Terms))) {
                    return refuse();
                }
                break;
            case 'H':
                if (auto hints = numberOrName(letter, value, MIN_HINTS, MAX_HINTS, HINT_NAMES)) {
                    line.presets.hints = *hints;
                } else {
                    return Failure{hints.reason()};
                }
                break;
            case 's':
                // Read as 64 bits so that the whole 32-bit range can be compared without overflow:
                // 4294967295 is taken and 4294967296 is refused instead of wrapping to 0. An
                // unsigned type also makes from_chars refuse "-1".
                if (auto seed = wholeNumber<std::uint64_t>(value, 0, UINT32_MAX)) {
                    line.seed = static_cast<unsigned int>(*seed);
                } else {
                    return refuse();
                }
                break;
            case 'k':
                // Kinds are numbered from 1 in the order of kindNames, and the cast relies on the
                // NumberKind values following the same numbering.
                if (auto kind =
                        numberOrName(letter, value, 1, static_cast<int>(KIND_COUNT), kindNames())) {
                    line.numbers.kind = static_cast<NumberKind>(*kind);
                } else {
                    return Failure{kind.reason()};
                }
                break;
            case 'p':
                // places is a plain number with a default, unlike the optional presets, so line
                // alone can't tell whether -p was typed. The check at the end asks isGiven('p')
                // for that.
                if (auto places = within(LessonSetting::Places)) {
                    line.numbers.places = *places;
                } else {
                    return refuse();
                }
                break;
            case WORKSHEET:
                if (auto problems = wholeNumber<int>(value, 1, MAX_WORKSHEET_PROBLEMS)) {
                    line.worksheetProblems = *problems;
                } else {
                    return refuse();
                }
                break;
            case FLUENT:
                if (auto seconds =
                        wholeNumber<int>(value, MIN_FLUENT_SECONDS, MAX_FLUENT_SECONDS)) {
                    line.fluentSeconds = *seconds;
                } else {
                    return refuse();
                }
                break;
            case FACTS:  // read with the operation practised, once it is known
                // Kept as raw text, since its meaning depends on the operation. An unreadable set
                // is therefore not refused by this function; only its company of other options is
                // checked below.
                line.facts = std::string(value);
                break;
            case REPORT:  // each one given is reported, in turn
                if (value.empty()) return refuse();
                line.reportPaths.emplace_back(value);
                break;
            case 'r':
            case REVIEW:
            case 'P':
                // getopt_long accepts "--record=" with nothing after the sign and hands over an
                // empty value, so an empty file name has to be refused here. The conditional below
                // picks the field itself, not a copy, and the assignment writes to it.
                if (value.empty()) return refuse();
                (letter == 'r'      ? line.recordPath
                 : letter == REVIEW ? line.reviewPath
                                    : line.practicePath) = std::string(value);
                break;
            case LISTEN:
                // The reason from readListenAddress is placed after "expected", so it has to be
                // worded to fit there. This replaces the general text of refuse, which is still
                // used when the value is missing altogether.
                if (auto address = readListenAddress(value)) {
                    line.listenAddress = address->host;
                    line.listenPort = address->port;
                } else {
                    return Failure{"invalid value '" + std::string(value) +
                                   "' for --listen: expected " + address.reason()};
                }
                break;
            case HOST:  // each one given is answered to
                if (auto name = readHostName(value)) {
                    line.serveHosts.push_back(*name);
                } else {
                    return refuse();
                }
                break;
            case SERVE:
            case TLS_CERT:
            case TLS_KEY:
                if (value.empty()) return refuse();
                (letter == SERVE      ? line.serveDir
                 : letter == TLS_CERT ? line.tlsCert
                                      : line.tlsKey) = std::string(value);
                break;
            case 'h':
                help = true;
                break;
            case 'V':
                version = true;
                break;
            case ':':
                // The leading colon of SHORT_OPTIONS brings a missing value here, with the
                // option's table value in optopt. "--level" as the last argument gives "option
                // '--level' needs a value: " and the level's range.
                return Failure{"option '" + nameOf(optopt) +
                               "' needs a value: " + acceptedBy(optopt)};
            default: {
                // getopt_long leaves the offending word just before optind.
                const std::string word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
                // For a long option given a value it doesn't take, such as "--help=x", glibc sets
                // optopt to the option's table value; for an unknown or ambiguous long name it
                // sets 0. This test must come before the next one, which would otherwise call
                // "--help" an unknown option.
                if (word.rfind("--", 0) == 0 && optopt != 0) {
                    return Failure{"option '" + nameOf(optopt) + "' takes no value"};
                }
                if (word.rfind("--", 0) == 0) {
                    // Cuts off "=value" so that only the name is compared and quoted: "--levle=3"
                    // is reported as '--levle'. Without an equals sign find returns npos and
                    // substr keeps the whole word.
                    return Failure{unknownLongOption(word.substr(0, word.find('=')))};
                }
                return Failure{std::string("unknown option '-") + static_cast<char>(optopt) + "'"};
            }
        }
    }
    // Everything from optind on is not an option, and the first such argument is named. This
    // stands before help and version, so a stray word is refused even beside --help.
    if (optind < argc) {
        return Failure{"unexpected argument '" + std::string(argv[optind]) +
                       "': uxa takes options only"};
    }
    // Help and version answer at once, whatever else was asked.
    if (help) {
        line.action = ProgramAction::Help;
        return line;
    }
    if (version) {
        line.action = ProgramAction::Version;
        return line;
    }
    const auto isGiven = [&given](int letter) {
        return std::find(given.begin(), given.end(), letter) != given.end();
    };
    // The page asks each pupil for a lesson's settings, and the class folder holds the
    // records, so a server takes none of the other options but the fluency time.
    const bool serve = isGiven(SERVE);
    // Goes through its own list and not through given, so with several of these options typed the
    // one named follows this order, whatever the order on the command line.
    for (const int letter : {LISTEN, HOST, TLS_CERT, TLS_KEY}) {
        if (isGiven(letter) && !serve) {
            return Failure{"option '" + nameOf(letter) + "' needs '--serve'"};
        }
    }
    if (serve) {
        // Works by a list of what is allowed, so an option added later is refused with --serve
        // until it is named here. Two wordings follow: options that ask for another action "cannot
        // be used together" with it, while settings such as --level "cannot be used with" it.
        for (const int letter : given) {
            if (letter == SERVE || letter == LISTEN || letter == HOST || letter == TLS_CERT ||
                letter == TLS_KEY || letter == FLUENT) {
                continue;
            }
            if (letter == WORKSHEET || letter == REPORT || letter == REVIEW || letter == 'P') {
                return Failure{"options '--serve' and '" + nameOf(letter) +
                               "' cannot be used together"};
            }
            return Failure{"option '" + nameOf(letter) + "' cannot be used with '--serve'"};
        }
        // Unequal means exactly one of the two was given. The message names that one first and
        // then its missing partner: with only the certificate, "option '--tls-cert' needs
        // '--tls-key'". Neither given passes.
        if (isGiven(TLS_CERT) != isGiven(TLS_KEY)) {
            const bool cert = isGiven(TLS_CERT);
            return Failure{"option '" + nameOf(cert ? TLS_CERT : TLS_KEY) + "' needs '" +
                           nameOf(cert ? TLS_KEY : TLS_CERT) + "': HTTPS takes both files"};
        }
        // The lesson checks below are skipped, which is sound because the loop above has already
        // refused every lesson setting.
        line.action = ProgramAction::Serve;
        return line;
    }
    const bool practice = isGiven('P');
    // mode is 0 for no such action, otherwise the table value of the one asked for. Practice is
    // kept apart from it because it may be joined with --worksheet, which then makes mode
    // WORKSHEET while practice stays true.
    int mode = 0;
    for (const int letter : given) {
        if (letter != WORKSHEET && letter != REPORT && letter != REVIEW) continue;
        if (practice && letter != WORKSHEET) {
            return Failure{"options '--practice' and '" + nameOf(letter) +
                           "' cannot be used together"};
        }
        // The same option again is no clash, which is what allows several --report options in one
        // call. Two different ones are refused, the earlier named first.
        if (mode != 0 && mode != letter) {
            return Failure{"options '" + nameOf(mode) + "' and '" + nameOf(letter) +
                           "' cannot be used together"};
        }
        mode = letter;
    }
    // misfit is asked only when a mode is set, as its last branch treats any value other than
    // REPORT and REVIEW as a worksheet.
    if (const std::optional<int> unfit = mode != 0 ? misfit(mode, given) : std::nullopt) {
        std::string why =
            "option '" + nameOf(*unfit) + "' cannot be used with '" + nameOf(mode) + "'";
        if (mode == REVIEW) why += ": each problem brings its own settings and record";
        return Failure{why};
    }
    // These two are refused with practice even when it is joined with --worksheet; --record with a
    // worksheet has already been caught by misfit. The braces make both letters int, the type that
    // given and nameOf work with.
    for (const int letter : {int{'l'}, int{'r'}}) {
        if (practice && isGiven(letter)) {
            return Failure{"option '" + nameOf(letter) + "' cannot be used with '--practice': " +
                           (letter == 'l' ? "practice chooses the level"
                                          : "practice records into its own file")};
        }
    }
    // A fluency time for a worksheet is accepted only together with --practice, since mode is then
    // WORKSHEET and not REPORT.
    if (isGiven(FLUENT) && !practice && mode != REPORT) {
        return Failure{"option '--fluent' needs '--practice' or '--report'"};
    }
    if (isGiven(FACTS) && !practice) return Failure{"option '--facts' needs '--practice'"};
    // Terms left out count as MIN_TERMS here, so "--facts=2" alone passes, while a larger --terms
    // is refused. The kind is read from line, which holds its default when --numbers wasn't given.
    if (isGiven(FACTS) && (!kindOf(line.numbers.kind).hasFacts() ||
                           line.presets.terms.value_or(MIN_TERMS) != MIN_TERMS)) {
        return Failure{"option '--facts' needs whole numbers of " + std::to_string(MIN_TERMS) +
                       " terms: only they have facts"};
    }
    // Settings that only make sense together, checked once all are known; each was read
    // within what it takes with some kind of number.
    LessonSettings chosen;
    // chosen starts with the defaults of LessonSettings, and each value_or keeps that default
    // where nothing was typed, so the check sees a complete set. chosen is used just for the
    // check; line keeps its presets empty, so that the settings left out can still be asked.
    chosen.numbers = line.numbers;
    chosen.level = line.presets.level.value_or(chosen.level);
    chosen.type = line.presets.type.value_or(chosen.type);
    chosen.terms = line.presets.terms.value_or(chosen.terms);
    chosen.hints = line.presets.hints.value_or(chosen.hints);
    if (const std::optional<SettingFault> fault = checkLessonSettings(chosen, isGiven('p'))) {
        const ProblemKind& kind = kindOf(line.numbers.kind);
        // Two faults are told apart: places given with a kind that has none, and, for anything
        // else, a level outside the range of the chosen kind. The latter happens when a level fits
        // some kind of number but not this one, so the message quotes fault->range and the kind's
        // name. Another reason added to SettingFault would need its own branch here.
        if (fault->why == SettingFault::Why::NoPlaces) {
            const auto& kinds = numberKinds();
            // The kind to suggest is searched for instead of being written into the message; the
            // first one with places is named.
            const auto* withPlaces = std::find_if(
                kinds.begin(), kinds.end(), [](const ProblemKind* k) { return k->hasPlaces(); });
            if (withPlaces == kinds.end()) {
                return Failure{"option '--places' cannot be used: no kind of number has places"};
            }
            return Failure{
                "option '--places' needs '--numbers=" + std::string((*withPlaces)->name()) + "'"};
        }
        return Failure{"invalid value '" + std::to_string(chosen.level) +
                       "' for --level: expected a whole number from " +
                       std::to_string(fault->range.low) + " to " +
                       std::to_string(fault->range.high) +
                       " with --numbers=" + std::string(kind.name())};
    }
    // With mode 0 and no practice the action stays as CommandLine sets it by default. With
    // practice and a worksheet, the action returned is Worksheet and practicePath is filled in,
    // and that path is how the caller can tell such a worksheet from a plain one.
    if (mode == 0 && practice) line.action = ProgramAction::Practice;
    if (mode == 0) return line;
    line.action = mode == WORKSHEET ? ProgramAction::Worksheet
                  : mode == REPORT  ? ProgramAction::Report
                                    : ProgramAction::Review;
    return line;
}

// Builds each row from the constants the parser checks against, so the limits shown follow those
// enforced. The rows are collected first because the width of the left column depends on the
// longest of them.
std::string usageText() {
    const UxaArithTeachParams params;
    const auto n = [](auto number) { return std::to_string(number); };
    // Types count from 1 and hint modes from 0, hence the t - 1 here and the plain index in hint.
    // A number outside the names would read past the array.
    const auto type = [&](int t) {
        return n(t) + " " + std::string(TYPE_NAMES[static_cast<std::size_t>(t - 1)]);
    };
    const auto hint = [&](int h) {
        return n(h) + " " + std::string(HINT_NAMES[static_cast<std::size_t>(h)]);
    };
    const std::string kinds = [&] {
        std::string text;
        for (std::size_t i = 0; i < KIND_COUNT; ++i) {
            text += (i > 0 ? ", " : "") + n(i + 1) + " " + std::string(kindNames()[i]) +
                    (i == 0 ? " (the default)" : "");
        }
        return text;
    }();
    const std::string spelled = " (the number, the word or a beginning of it";
    // Options without a short letter start with four blanks, so that their long names line up
    // under the others. Descriptions are single long strings; the loop at the end breaks them into
    // rows, so they need no line ends.
    const std::pair<std::string, std::string> options[] = {
        {"-l, --level=N", "difficulty level, " + n(params.getMinLevel()) + " to " +
                              n(params.getMaxIntLevel()) + " (numbers from 1 to " +
                              n(params.getLevelFactor()) + " x N, at most " + n(MAX_WHOLE_OPERAND) +
                              "); with fractions " + n(params.getMinLevel()) + " to " +
                              n(params.getMaxFracLevel()) + " (denominators from 2 to N + 1)"},
        {"-t, --type=TYPE", "problem type: " + type(ADDITION) + ", " + type(SUBTRACTION) + ", " +
                                type(MULTIPLICATION) + ", " + type(DIVISION) + ", " +
                                type(params.getMaxArithTypes()) + spelled + ": add, mult)"},
        {"-n, --terms=N", "number of terms, " + n(MIN_TERMS) + " to " + n(MAX_TERMS)},
        {"-H, --hints=MODE",
         "hints: " + hint(0) + ", " + hint(1) + ", " + hint(MAX_HINTS) + spelled + ")"},
        {"-k, --numbers=KIND", "numbers of the lesson: " + kinds + spelled + ": dec, frac)"},
        {"-p, --places=N", "decimal places with --numbers=decimals, " + n(MIN_PLACES) + " to " +
                               n(MAX_PLACES) + " (default " + n(MIN_PLACES) + ")"},
        {"-s, --seed=N",
         "draw the problems from seed N (0 to 4294967295), so the same seed and the same "
         "answers replay the same lesson"},
        {"-r, --record=FILE",
         "append every answer to the practice record FILE (a CSV file, created with mode "
         "0600 when new)"},
        {"    --report=FILE",
         "print a progress report of the practice record FILE; given more than once, "
         "the report of each FILE in turn under a line naming it"},
        {"    --review=FILE",
         "pose again the problems of FILE that are due for review, recording the answers "
         "into it; asks only for hints"},
        {"-P, --practice=FILE",
         "practise what the practice record FILE shows is needed next: facts until they are "
         "fluent, then levels that move by themselves; rounds of ten, no settings asked, the "
         "answers recorded into FILE (no --level or --record)"},
        {"    --facts=SET",
         "with --practice: bring the facts of SET to fluency first, then the others: numbers "
         "1 to 10 (the facts with that number; for division the divisor, for subtraction "
         "the number taken away) and, for addition and subtraction, doubles and make10, "
         "separated by commas (--facts=2,5,10)"},
        {"    --fluent=SECONDS",
         "with --practice or --report: a fact counts as fluent when answered right within "
         "SECONDS (" +
             n(MIN_FLUENT_SECONDS) + " to " + n(MAX_FLUENT_SECONDS) + ", default " +
             n(DEFAULT_FLUENT_SECONDS) + ") on two different days"},
        {"    --worksheet=N", "print N problems (1 to " + n(MAX_WORKSHEET_PROBLEMS) +
                                  ") and an answer key, then exit; --hints chooses the key (0 "
                                  "answers only, " +
                                  n(MAX_HINTS) +
                                  " the default); with --practice, the next "
                                  "N problems practice would pose"},
        {"    --serve=DIR",
         "serve the tutor as web pages to the class whose pupils and records are kept in the "
         "folder DIR (made with mode 0700 when missing): prints the pupils' address and the "
         "teacher's, then serves until interrupted; --fluent as with --practice"},
        {"    --listen=IP:PORT",
         "with --serve: where to listen, as 127.0.0.1:8080 (the default), localhost:8080 or "
         "[::1]:8080; port 0 takes any free port"},
        {"    --host=NAME",
         "with --serve: answer requests for NAME too, a host name or an address (as a "
         "school's DNS names this machine), beside the address listened on and this "
         "machine's own names; may be given more than once"},
        {"    --tls-cert=FILE", "with --serve: serve HTTPS with the PEM certificate FILE"},
        {"    --tls-key=FILE", "with --tls-cert: the PEM private key of the certificate"},
        {"-h, --help", "show this help and exit"},
        {"-V, --version", "show the version and exit"},
    };
    // Every description starts in one column, two blanks after the longest option.
    std::size_t column = 0;
    // The first 2 is the indent before the name, the last 2 the gap after it. The longest entries,
    // such as "    --fluent=SECONDS", have 20 characters, so the column is 2 + 20 + 2 = 24 and 80
    // - 24 = 56 characters are left for text.
    for (const auto& entry : options) column = std::max(column, 2 + entry.first.size() + 2);
    std::string text =
        "Usage: uxa [OPTION]...\n"
        "An arithmetic tutor for the console: it poses problems of whole numbers,\n"
        "decimals or fractions, judges the answers, shows worked hints and reports\n"
        "after every ten questions.\n"
        "\n";
    for (const auto& [name, description] : options) {
        std::string row = "  " + name;
        std::string_view rest = description;
        while (!rest.empty()) {
            // On the first pass this pads the option's name up to the column; on later passes row
            // is empty and becomes pure indent. It relies on column being larger than any name, or
            // resize would cut the name short.
            row.resize(column, ' ');
            // As many words as fit; a word longer than the room still gets a row of its own.
            std::size_t end = rest.size();
            if (column + end > HELP_WIDTH) {
                // Looks for the last blank at or before the room's width. With 56 characters of
                // room, a blank at position 56 is allowed, since the 56 characters before it just
                // fill the row to 80.
                end = rest.rfind(' ', HELP_WIDTH - column);
                if (end == std::string_view::npos || end == 0) end = rest.find(' ');
                if (end == std::string_view::npos) end = rest.size();
            }
            text += row + std::string(rest.substr(0, end)) + "\n";
            // Removes the piece printed and the blank after it, so that the next row doesn't begin
            // with a blank. The last piece has no blank behind it, and std::min keeps
            // remove_prefix from going past the end, which would be undefined.
            rest.remove_prefix(std::min(rest.size(), end + 1));
            row.clear();
        }
    }
    // This closing text is broken by hand and doesn't pass through the wrapping above, so a line
    // added here has to be kept within 80 columns by its writer.
    return text +
           "\n"
           "A setting given as an option is not asked; the others are asked as usual.\n"
           "Examples: uxa --level=3 --type=addition --terms=2 --hints=standard\n"
           "          uxa --numbers=fractions --level=3 --type=add\n"
           "          uxa --numbers=decimals --places=2 --level=5\n"
           "          uxa --worksheet=20 --level=3 --terms=3 --seed=12345 | lpr\n"
           "          uxa --record=anna.csv, then uxa --report=anna.csv or --review=anna.csv\n"
           "          uxa --practice=anna.csv --type=multiplication\n"
           "          uxa --serve=class, then open the two addresses it prints\n"
           "\n"
           "Exit status: 0 when the lesson ends, 1 when reading or writing fails,\n"
           "2 on bad usage or a record that can't be opened.\n";
}

std::string versionText() { return std::string("uxa ") + UXA_VERSION + "\n"; }
