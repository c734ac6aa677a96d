// A school's load on the served class over loopback, against any uxa binary. Each mode
// makes its own class folder, serves it from a server of its own, loads it while a
// static GET is sent beside the load to the same server, prints one table, checks every
// pupil's record against the answers the server acknowledged, and stops the server with
// SIGTERM, which must exit 0:
//   steady    pupils answering back to back at 4, 30 and 64, and static GETs alone
//   thinking  100, 300 and 1,000 pupils pausing 1 to 3 s between answers for 30 s
//   slow      1,000 connections sending a header byte every 2 s while 30 pupils answer
//   rush      300 pupils of 100,000 lines starting practice at once while 30 answer
//   views     the class table, the grid, a login and a session start at 30 pupils of
//             100 and of 100,000 lines
//   memory    the server's memory with 1,000 pupils signed in, and after 10 and after
//             1,000,000 logins of one pupil
//   serve-load UXA WORKDIR [MODE...]    (no mode: all of them; bench/serve-load.sh)
// Exits 1 when a goal is not met, a record lost or gained an answer, or a server did not
// start or stop as it should.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "LoadClients.h"
#include "RecordMaker.h"
#include "ServedClass.h"

namespace {

using namespace serveload;

// How the tables name the probe.
const char* const PROBE_BESIDE = "a static GET every 5 to 15 ms beside";

// The value at the given percentile by the nearest rank; 0 for none.
Micros percentile(std::vector<Micros> values, int percent) {
    // Zero stands for "no samples", so a caller that bounds the result from above needs its own
    // check that there were samples, such as the answered flag in thinking.
    if (values.empty()) return 0;
    // Adding 99 before the division rounds the rank up. With 30 values at 99 percent, (2970 + 99)
    // / 100 gives rank 30, the largest; with 4 values at 50 percent, (200 + 99) / 100 gives rank
    // 2, the second smallest.
    const std::size_t rank = (values.size() * static_cast<std::size_t>(percent) + 99) / 100;
    // Ranks count from 1 and positions from 0. At 0 percent the division gives rank 0, which is
    // raised to 1 so that the position stays inside the vector.
    const auto at =
        values.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(rank, 1) - 1);
    // Only the element at the rank has to be in its sorted place, so a full sort is not needed.
    // The reordering touches the by-value copy alone; the caller's samples keep their order.
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// Microseconds as milliseconds with three decimals.
std::string millis(Micros micros) {
    // The fraction is padded with zeros to three digits, so 12050 gives "12.050" and 50 gives
    // "0.050".
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(micros / 1000),
                  static_cast<long long>(micros % 1000));
    return text;
}

// The percentile of values in milliseconds; "-" for none.
std::string millisAt(const std::vector<Micros>& values, int percent) {
    return values.empty() ? "-" : millis(percentile(values, percent));
}

// Microseconds as seconds with two decimals.
std::string seconds(Micros micros) {
    // Digits below a hundredth are cut off, not rounded: 1239999 gives 1 whole second and 123 %
    // 100 = 23, so "1.23".
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(micros / 1000000),
                  static_cast<long long>(micros / 10000 % 100));
    return text;
}

// a / b with two decimals; "-" when b is 0.
std::string ratio(std::int64_t a, std::int64_t b) {
    if (b <= 0) return "-";
    // Whole-number arithmetic that cuts off the rest: 2 / 3 becomes 200 / 3 = 66 and prints as
    // "0.66". The ratio is for reading only; the goals compare the figures themselves by
    // multiplication, so this loss does not decide one.
    const std::int64_t hundredths = a * 100 / b;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    return text;
}

// Whole events a second over the time really taken, rounded down: 500 answers in 2,500,000
// microseconds give 200. A time of zero gives 0 instead of a division by zero.
long perSecond(long count, Micros micros) {
    return micros > 0 ? static_cast<long>(count * 1000000 / micros) : 0;
}

// A negative figure means that no size was read, and the table then says so instead of showing a
// number.
std::string kilobytes(long kb) { return kb < 0 ? "gone" : std::to_string(kb) + " kB"; }

// Rows printed in columns: the first left-aligned, the others right-aligned.
class Table {
  public:
    // The heads are stored as the first row, so they count towards the column widths and are
    // padded like any other row.
    explicit Table(std::vector<std::string> heads) { rows_.push_back(std::move(heads)); }
    void add(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    // Two passes are needed: a line can be padded only after every row has been measured.
    void print() const {
        std::vector<std::size_t> widths;
        for (const auto& row : rows_) {
            // The list of widths grows to the longest row met so far and never shrinks, so rows
            // may differ in length. New columns start at width 0.
            widths.resize(std::max(widths.size(), row.size()), 0);
            for (std::size_t i = 0; i < row.size(); ++i)
                widths[i] = std::max(widths[i], row[i].size());
        }
        for (const auto& row : rows_) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i) {
                // The width is the largest size in this column, so the subtraction cannot fall
                // below zero. Sizes are bytes, so cells line up only when each character is one
                // byte, as in the ASCII text used here.
                const std::string pad(widths[i] - row[i].size(), ' ');
                // In a column 5 wide the cell "30" becomes "30" and three spaces when it is the
                // first, and two separating spaces, three of padding and "30" when it is a later
                // one.
                line += i == 0 ? row[i] + pad : "  " + pad + row[i];
            }
            std::printf("%s\n", line.c_str());
        }
    }

  private:
    std::vector<std::vector<std::string>> rows_;
};

// What a run found: goals met or not, and faults (an answer lost, a server that misbehaved),
// each printed as it is found.
class Verdict {
  public:
    // Missed goals and faults go into one list, so either kind makes clean() false and the program
    // exit with 1. A goal that is met leaves only its printed line.
    void goal(bool met, const std::string& what) {
        std::printf("goal: %s: %s\n", what.c_str(), met ? "met" : "NOT MET");
        if (!met) missed_.push_back(what);
    }
    void fault(const std::string& what) {
        std::printf("FAULT: %s\n", what.c_str());
        missed_.push_back(what);
    }
    bool clean() const { return missed_.empty(); }
    std::size_t missed() const { return missed_.size(); }

  private:
    std::vector<std::string> missed_;
};

// Numbers run from first to first + count - 1: prefix "P", first 5 and count 30 give P5 to P34.
// The modes use this to cut one class into groups of pupils that do not overlap.
std::vector<std::string> namesOf(const std::string& prefix, int first, int count) {
    std::vector<std::string> names;
    for (int i = first; i < first + count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

// Stops the server and checks that SIGTERM ended it with status 0; which names it.
void stopServer(ServedClass& server, Verdict& verdict, const std::string& which = "server") {
    // Anything still to be asked of the server, such as the records that checkRecords downloads,
    // has to be fetched before this call.
    const int status = server.stop();
    std::printf("%s stopped by SIGTERM: exit status %d\n", which.c_str(), status);
    if (status != 0) verdict.fault(which + " did not exit 0 on SIGTERM");
}

// What the bench shares with every mode.
struct Bench {
    std::string uxa;
    std::string work;
    // Used as a divisor in rush, so it must be at least 1; main makes sure of that.
    unsigned cores = 1;
    // One verdict is shared by all the modes of a run, so a miss in an early mode still decides
    // the exit status after later modes have gone well.
    Verdict verdict;
};

// A record of lines lines made once in the work folder; its path.
std::string madeRecord(const Bench& bench, std::uint64_t lines) {
    const std::string path = bench.work + "/record-" + std::to_string(lines) + ".csv";
    // The line count is part of the file name, so each length has its own file. One that already
    // exists is taken as it is, which lets viewTimes ask once per pupil while the file is made
    // only the first time.
    if (!fs::exists(path)) recordmaker::makeRecord(path, lines);
    return path;
}

// What the pupils of one load did, together.
struct LoadFigures {
    int signedIn = 0;
    long asked = 0;
    long acknowledged = 0;
    std::vector<Micros> answerMicros;
    std::vector<std::string> failures;
    int refused = 0;  // of the failures, those the server replied to
};

// The window from..to narrows the answer times only; the counts of sign-ins, answers and failures
// cover the pupils' whole run. Rush relies on this by asking twice, once for the rush itself and
// once for everything. Each mode calls this after load.finish().
LoadFigures figuresOf(const Pupils& pupils, Clock::time_point from = Clock::time_point::min(),
                      Clock::time_point to = Clock::time_point::max()) {
    LoadFigures figures;
    for (const auto& pupil : pupils) {
        figures.signedIn += pupil->signedIn() ? 1 : 0;
        figures.asked += pupil->asked();
        figures.acknowledged += static_cast<long>(pupil->acknowledged().size());
        const std::vector<Micros> micros = microsOf(pupil->samples(), from, to);
        figures.answerMicros.insert(figures.answerMicros.end(), micros.begin(), micros.end());
        // An empty text means that the pupil met no failure, so the length of failures is the
        // number of pupils who failed and not of failed requests.
        if (!pupil->failure().empty()) figures.failures.push_back(pupil->failure());
        // Refused pupils are also in failures, so the number who got no reply is failures.size()
        // minus refused.
        figures.refused += pupil->refused() ? 1 : 0;
    }
    return figures;
}

// Prints how many pupils failed and the first few reasons.
void printFailures(const LoadFigures& figures) {
    if (figures.failures.empty()) return;
    std::printf(
        "pupils who met a failure: %zu (%d refused, the others had no reply in %lld "
        "s); the first:\n",
        figures.failures.size(), figures.refused, static_cast<long long>(REPLY_WAIT_SECONDS));
    // Three reasons at most, each cut to 160 characters, keep the output short when a thousand
    // pupils fail in the same way.
    for (std::size_t i = 0; i < figures.failures.size() && i < 3; ++i) {
        std::printf("  %s\n", figures.failures[i].substr(0, 160).c_str());
    }
}

// Downloads each pupil's record and compares its answers with the acknowledged ones: it
// must hold exactly them, in order, and may hold after them the one answer whose reply
// never came. Prints what it found; a lost, extra or reordered answer is a fault.
void checkRecords(Teacher& teacher, const Pupils& pupils, Verdict& verdict) {
    // The records come from the running server, so this must be called before stopServer and after
    // the pupils have stopped answering. Every pupil ends up in exactly one of the three groups
    // counted here.
    int exact = 0;
    int withUnacknowledged = 0;
    std::vector<std::string> differing;
    for (const auto& pupil : pupils) {
        const std::optional<std::string> csv = teacher.get("/api/record?name=" + pupil->name());
        // A failed download gives an empty list here, but each matching test below also asks for
        // csv. A pupil with no acknowledged answers is therefore not taken for exact when the
        // record could not be fetched.
        const std::vector<std::string> given =
            csv ? givenAnswers(*csv) : std::vector<std::string>{};
        // The second list that is accepted: all acknowledged answers and then the open one. With a
        // and b acknowledged and c open, a record of a, b is exact, a, b, c is accepted as well,
        // and a, c or b, a is a difference. Without an open answer the added text is empty, and
        // the test below leaves this list out.
        std::vector<std::string> plus = pupil->acknowledged();
        plus.push_back(pupil->unacknowledged());
        if (csv && given == pupil->acknowledged()) {
            ++exact;
        } else if (csv && !pupil->unacknowledged().empty() && given == plus) {
            ++withUnacknowledged;
        } else {
            // The two sizes show the kind of difference: fewer lines than acknowledged means lost
            // answers, more means extra ones, and equal numbers mean changed or reordered ones.
            differing.push_back(pupil->name() + " (" + std::to_string(given.size()) + " lines, " +
                                std::to_string(pupil->acknowledged().size()) + " acknowledged)");
        }
    }
    std::printf("records: %d of %zu hold exactly their acknowledged answers in order", exact,
                pupils.size());
    // An answer whose reply never came may or may not have been stored, and the client cannot know
    // which. These records are reported but are not a fault.
    if (withUnacknowledged > 0) {
        std::printf("; %d more hold them and then the one answer whose reply never came",
                    withUnacknowledged);
    }
    std::printf("\n");
    if (!differing.empty()) {
        // All differing records make one fault together, so one broken run adds one entry to the
        // verdict however many pupils it hit.
        verdict.fault(std::to_string(differing.size()) +
                      " records lost, gained or reordered answers, the first " + differing[0]);
    }
}

// Starts a mode's server on its class folder; null, and a fault, when it does not start.
std::unique_ptr<ServedClass> serve(Bench& bench, const std::string& dir) {
    std::unique_ptr<ServedClass> server = ServedClass::start(bench.uxa, dir);
    // The fault is recorded here, so a caller has only to return when it gets null.
    if (!server) bench.verdict.fault("the server did not start on " + dir);
    return server;
}

// Pupils answering as fast as the server replies at each number of pupils, each number
// its own pupils on fresh records; then static GETs alone as fast as the server sends
// them on as many connections, for the ratio of the two.
void steady(Bench& bench) {
    constexpr int LEVELS[] = {4, 30, 64};
    constexpr auto ANSWERING = std::chrono::seconds(5);
    constexpr auto STATIC_ALONE = std::chrono::seconds(3);
    std::printf("\n== steady: pupils answering back to back for %lld s, %s ==\n",
                static_cast<long long>(ANSWERING.count()), PROBE_BESIDE);
    const std::string dir = bench.work + "/steady";
    // One class holds the pupils of all levels, 4 + 30 + 64 = 98. P1 to P4 answer first, then P5
    // to P34, then P35 to P98, so no level adds to records that an earlier one has made longer.
    const int everyone = std::accumulate(std::begin(LEVELS), std::end(LEVELS), 0);
    if (!makeClass(bench.uxa, dir, namesOf("P", 1, everyone)))
        return bench.verdict.fault("no class");
    std::unique_ptr<ServedClass> server = serve(bench, dir);
    if (!server) return;
    const int port = server->port();

    Table table({"pupils", "answers", "answers/s", "answer median", "answer p99", "GET median",
                 "GET p99", "GETs beside", "GETs/s alone", "answers/GETs", "pupils failed",
                 "GETs failed"});
    LoadFigures failures;
    // The pupils of each level are kept until the end because their lists of acknowledged answers
    // are what checkRecords compares with the records.
    Pupils everybody;
    std::vector<long> answersPerSecond;
    std::vector<Micros> answerMedians;
    std::vector<Micros> getMedians;
    int first = 1;
    for (const int level : LEVELS) {
        Pupils pupils = pupilsOf(port, namesOf("P", first, level));
        first += level;
        Load load(pupils, backToBack(ANSWERING));
        StaticProbe beside(port);
        // The probe is stopped only after the load has finished, so static GETs are sent until the
        // last answers are in.
        load.finish();
        beside.stop();
        const LoadFigures figures = figuresOf(pupils);
        const std::vector<Micros> gets = microsOf(beside.samples());

        // Counted by all the client threads at once, hence atomic. This part begins after the
        // pupils and the probe have stopped, so the static GETs have the server to themselves.
        std::atomic<long> alone{0};
        const Clock::time_point began = Clock::now();
        // One client for each thread, kept alive, gives as many connections as there were pupils,
        // so the two rates are compared at the same concurrency.
        onThreads(level, [&](int) {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(REPLY_WAIT_SECONDS, 0);
            // The time is checked before each request, so the last one may end after the 3 s. The
            // rate is therefore taken over the time since began and not over the nominal 3 s.
            while (Clock::now() < began + STATIC_ALONE) {
                const httplib::Result reply = client.Get(STATIC_PATH);
                if (reply && reply->status == 200) ++alone;
            }
        });
        const long alonePerSecond = perSecond(alone, microsSince(began));

        // Acknowledged answers are counted, not those sent, so an answer without a good reply does
        // not raise the rate.
        const long perSecondHere = perSecond(figures.acknowledged, load.wallMicros());
        answersPerSecond.push_back(perSecondHere);
        answerMedians.push_back(percentile(figures.answerMicros, 50));
        getMedians.push_back(percentile(gets, 50));
        table.add({std::to_string(level), std::to_string(figures.acknowledged),
                   std::to_string(perSecondHere), millisAt(figures.answerMicros, 50),
                   millisAt(figures.answerMicros, 99), millisAt(gets, 50), millisAt(gets, 99),
                   std::to_string(gets.size()), std::to_string(alonePerSecond),
                   ratio(perSecondHere, alonePerSecond), std::to_string(figures.failures.size()),
                   std::to_string(beside.failed())});
        // Only the reasons and the refused count are added up over the levels, as printFailures
        // reads nothing else. The other fields of this sum stay at zero.
        failures.failures.insert(failures.failures.end(), figures.failures.begin(),
                                 figures.failures.end());
        failures.refused += figures.refused;
        // Moving leaves null pointers behind in pupils, so this has to come after figuresOf has
        // read them.
        for (auto& pupil : pupils) everybody.push_back(std::move(pupil));
    }
    std::printf(
        "(times in ms; GETs/s alone: static GETs back to back on as many connections "
        "as pupils, after the answers; answers/GETs: the ratio of the two rates)\n");
    table.print();
    printFailures(failures);
    // The rates were pushed in the order of LEVELS, so the front is the one at 4 pupils and the
    // back the one at 64. Reordering or extending LEVELS changes what the goals below compare.
    const long fewest = answersPerSecond.front();
    const long most = answersPerSecond.back();
    // The check for more than 0 keeps a run without answers from passing as 0 >= 2 * 0. With 3,000
    // answers/s at 4 pupils, 64 pupils need 6,000.
    bench.verdict.goal(
        fewest > 0 && most >= 2 * fewest,
        "answers/s at 64 pupils at least twice those at 4 (" + std::to_string(2 * fewest) + ")");
    bench.verdict.goal(most >= 10000, "at least 10,000 answers/s at 64 pupils");
    // Index 1 is the level of 30 pupils, the second in LEVELS. A static GET median of 0 means that
    // no GET was timed, and the goal is then missed instead of being compared with nothing.
    bench.verdict.goal(getMedians[1] > 0 && answerMedians[1] <= 3 * getMedians[1],
                       "answer median at most 3 times the static GET's at 30 pupils");
    bench.verdict.goal(failures.failures.empty(), "no answer refused or unanswered");
    Teacher teacher(port, server->token());
    checkRecords(teacher, everybody, bench.verdict);
    stopServer(*server, bench.verdict);
}

// Pupils who think: each signed in with its own cookie, pausing 1 to 3 s (uniform, drawn
// from a generator seeded by its place, so that a run replays) before each answer.
void thinking(Bench& bench) {
    constexpr int LEVELS[] = {100, 300, 1000};
    constexpr auto PRACTISING = std::chrono::seconds(30);
    constexpr Micros SHORTEST_PAUSE = 1000000;
    constexpr Micros LONGEST_PAUSE = 3000000;
    std::printf("\n== thinking: pupils pausing 1 to 3 s before each answer for %lld s, %s ==\n",
                static_cast<long long>(PRACTISING.count()), PROBE_BESIDE);
    const std::string dir = bench.work + "/thinking";
    const int everyone = std::accumulate(std::begin(LEVELS), std::end(LEVELS), 0);
    if (!makeClass(bench.uxa, dir, namesOf("P", 1, everyone)))
        return bench.verdict.fault("no class");
    std::unique_ptr<ServedClass> server = serve(bench, dir);
    if (!server) return;
    const int port = server->port();

    // What one pupil does after the release: pause, answer, and again, until the time is up or an
    // answer fails. Each pupil waits for its reply before the next pause begins, so a slow server
    // gets fewer answers and not a growing queue.
    const Answering thinker = [&](LoadPupil& pupil, Clock::time_point released, int index) {
        // The seed depends on index alone, so a pupil with the same index draws the same pauses at
        // every level and in every run of the same program.
        std::mt19937 random(static_cast<unsigned>(index) + 1);
        std::uniform_int_distribution<Micros> pause(SHORTEST_PAUSE, LONGEST_PAUSE);
        for (;;) {
            // The pause is counted from now, after the previous reply, so the time between two
            // answers is the pause and the reply time together.
            const Clock::time_point due = Clock::now() + std::chrono::microseconds(pause(random));
            // A pupil whose next answer would fall after the end leaves at once and does not sleep
            // first. If 28.5 s have passed and the pause drawn is 2 s, the answer would be due at
            // 30.5 s and is not sent.
            if (due > released + PRACTISING) return;
            std::this_thread::sleep_until(due);
            if (!pupil.answerOnce()) return;
        }
    };
    Table table({"pupils", "signed in", "sign-in s", "asked", "acknowledged", "refused", "no reply",
                 "answers/s", "answer median", "answer p99", "GET median", "GET p99",
                 "p99 answer/GET", "GETs failed"});
    Pupils everybody;
    LoadFigures failures;
    // One level's figures, kept so that the goals can be printed after the whole table and not
    // between its levels.
    struct Goal {
        int pupils;
        bool answered;
        Micros answerP99;
        Micros getP99;
        bool whole;
    };
    std::vector<Goal> goals;
    int first = 1;
    for (const int level : LEVELS) {
        Pupils pupils = pupilsOf(port, namesOf("P", first, level));
        first += level;
        Load load(pupils, thinker);
        StaticProbe beside(port);
        load.finish();
        beside.stop();
        const LoadFigures figures = figuresOf(pupils);
        const std::vector<Micros> gets = microsOf(beside.samples());
        // Both values are 0 when nothing was timed. The goals therefore carry answered separately,
        // or a level without answers would pass the 50 ms bound with a p99 of 0.
        const Micros answerP99 = percentile(figures.answerMicros, 99);
        const Micros getP99 = percentile(gets, 99);
        // Pupils with no reply are the failures less the refused: with 7 failures of which 5 were
        // refused, the table shows 5 and 2.
        table.add({std::to_string(level), std::to_string(figures.signedIn),
                   seconds(load.signInMicros()), std::to_string(figures.asked),
                   std::to_string(figures.acknowledged), std::to_string(figures.refused),
                   std::to_string(static_cast<int>(figures.failures.size()) - figures.refused),
                   std::to_string(perSecond(figures.acknowledged, load.wallMicros())),
                   millisAt(figures.answerMicros, 50), millisAt(figures.answerMicros, 99),
                   millisAt(gets, 50), millisAt(gets, 99), ratio(answerP99, getP99),
                   std::to_string(beside.failed())});
        // A level is whole only when three things hold: all its pupils signed in, as many answers
        // were acknowledged as were asked, and no pupil met a failure.
        goals.push_back({level, !figures.answerMicros.empty(), answerP99, getP99,
                         figures.signedIn == level && figures.asked == figures.acknowledged &&
                             figures.failures.empty()});
        failures.failures.insert(failures.failures.end(), figures.failures.begin(),
                                 figures.failures.end());
        failures.refused += figures.refused;
        for (auto& pupil : pupils) everybody.push_back(std::move(pupil));
    }
    std::printf(
        "(times in ms; asked: answers sent, acknowledged: those the server replied 200 "
        "to; refused, no reply: pupils who met a refusal or no reply in %lld s, and "
        "stopped)\n",
        static_cast<long long>(REPLY_WAIT_SECONDS));
    table.print();
    printFailures(failures);
    for (const Goal& goal : goals) {
        const std::string at = std::to_string(goal.pupils) + " pupils: ";
        bench.verdict.goal(goal.answered && goal.answerP99 <= 50000,
                           at + "answer p99 at most 50 ms");
        // This bound moves with the machine: if the static GET's p99 is 4 ms, the answers may take
        // 20 ms. On a busy machine both rise, while the 50 ms bound above stays fixed.
        bench.verdict.goal(goal.answered && goal.answerP99 <= 5 * goal.getP99,
                           at + "answer p99 at most 5 times the static GET's");
        bench.verdict.goal(goal.whole, at + "every pupil signed in, every answer acknowledged");
    }
    Teacher teacher(port, server->token());
    checkRecords(teacher, everybody, bench.verdict);
    stopServer(*server, bench.verdict);
}

// Slow clients holding connections open while a class answers back to back.
void slow(Bench& bench) {
    constexpr int SLOW = 1000;
    constexpr int PUPILS = 30;
    constexpr auto ANSWERING = std::chrono::seconds(10);
    std::printf(
        "\n== slow: %d connections from 127.0.0.2 and up sending a header byte every "
        "%lld s while %d pupils answer back to back for %lld s ==\n",
        SLOW, static_cast<long long>(SlowClients::SLOW_PAUSE.count()), PUPILS,
        static_cast<long long>(ANSWERING.count()));
    const std::string dir = bench.work + "/slow";
    if (!makeClass(bench.uxa, dir, namesOf("P", 1, PUPILS))) return bench.verdict.fault("no class");
    std::unique_ptr<ServedClass> server = serve(bench, dir);
    if (!server) return;
    const int port = server->port();

    // The slow connections are opened before any pupil signs in, so the sign-ins too have to get
    // through beside them.
    SlowClients slowClients(port, SLOW);
    // Every connection has sent its first byte before the pupils come.
    std::this_thread::sleep_for(SlowClients::SLOW_PAUSE + std::chrono::milliseconds(500));
    const int sendingBefore = slowClients.sending();
    // Connections cut while the slow clients were still starting up are taken off later, so that
    // the table shows only those closed while the pupils were there.
    const long cutBefore = slowClients.cutOff();
    Pupils pupils = pupilsOf(port, namesOf("P", 1, PUPILS));
    StaticProbe beside(port);  // from the sign-ins on, which the slow may hold up too
    Load load(pupils, backToBack(ANSWERING));
    load.finish();
    beside.stop();
    // Read before slowClients.stop(), since afterwards the number would no longer show how many
    // connections were still held open beside the pupils.
    const int sendingAfter = slowClients.sending();
    const long cutDuring = slowClients.cutOff() - cutBefore;
    slowClients.stop();
    const LoadFigures figures = figuresOf(pupils);
    const std::vector<Micros> gets = microsOf(beside.samples());
    const Micros answerP99 = percentile(figures.answerMicros, 99);

    Table table({"slow sending", "cut off", "failed opens", "signed in", "sign-in s", "answers",
                 "answers/s", "answer median", "answer p99", "GET median", "GET p99",
                 "GETs failed"});
    table.add({std::to_string(sendingBefore) + " / " + std::to_string(sendingAfter),
               std::to_string(cutDuring), std::to_string(slowClients.failedOpens()),
               std::to_string(figures.signedIn), seconds(load.signInMicros()),
               std::to_string(figures.acknowledged),
               std::to_string(perSecond(figures.acknowledged, load.wallMicros())),
               millisAt(figures.answerMicros, 50), millisAt(figures.answerMicros, 99),
               millisAt(gets, 50), millisAt(gets, 99), std::to_string(beside.failed())});
    std::printf(
        "(times in ms; slow sending: connections open and sending when the pupils came "
        "/ when they were done; cut off: closed by the server meanwhile, each opened "
        "again at once)\n");
    table.print();
    printFailures(figures);
    // The test for an empty list comes first because the p99 of no answers is 0, which would pass
    // the bound.
    bench.verdict.goal(!figures.answerMicros.empty() && answerP99 < 50000,
                       "pupils' answer p99 under 50 ms");
    bench.verdict.goal(figures.signedIn == PUPILS && figures.failures.empty(),
                       "every pupil signed in, every answer acknowledged");
    Teacher teacher(port, server->token());
    checkRecords(teacher, pupils, bench.verdict);
    stopServer(*server, bench.verdict);
}

// A morning rush: pupils of long records log in and start practice at once while others
// answer back to back, beside the same starts one after another on a fresh server.
void rush(Bench& bench) {
    constexpr int RUSHING = 300;
    constexpr std::uint64_t LINES = 100000;
    constexpr int ANSWERING = 30;
    constexpr auto WARMING = std::chrono::seconds(1);
    std::printf(
        "\n== rush: %d pupils of %llu lines log in and start practice at once while "
        "%d others answer back to back ==\n",
        RUSHING, static_cast<unsigned long long>(LINES), ANSWERING);
    const std::string dir = bench.work + "/rush";
    const std::string record = madeRecord(bench, LINES);
    const std::vector<std::string> rushing = namesOf("R", 1, RUSHING);
    // The class holds both groups under different prefixes, R for those who rush and P for those
    // who answer, so their names cannot collide.
    std::vector<std::string> everyone = rushing;
    for (const std::string& name : namesOf("P", 1, ANSWERING)) everyone.push_back(name);
    std::map<std::string, std::string> records;
    // Every rushing pupil is given the same made record, so all their starts have the same amount
    // to read. The P pupils have no entry in the map.
    for (const std::string& name : rushing) records[name] = record;
    if (!makeClass(bench.uxa, dir, everyone, records)) return bench.verdict.fault("no class");

    Table table({"what", "figure"});
    // One after another, on a fresh server: one that has read the records at most at its
    // start-up.
    std::unique_ptr<ServedClass> server = serve(bench, dir);
    if (!server) return;
    table.add({"server start-up, one after another (s)", seconds(server->startMicros())});
    std::vector<Micros> alone;
    int aloneFailed = 0;
    const Clock::time_point began = Clock::now();
    // Each pupil finishes its start before the next one begins, which gives the cost of the same
    // work without any competition.
    for (const std::string& name : rushing) {
        LoadPupil pupil(server->port(), name);
        const Clock::time_point asked = Clock::now();
        // Only successful starts are timed, so a start that failed quickly cannot lower the
        // median. Failures are counted apart and make the goal at the end fail.
        if (pupil.signIn()) {
            alone.push_back(microsSince(asked));
        } else {
            ++aloneFailed;
        }
    }
    // This is the whole loop, with the making of each client and the failed starts included, so it
    // can be a little more than the sum of the single starts.
    const Micros oneAfterAnother = microsSince(began);
    // The first server is stopped before the second starts, as both serve the same folder.
    stopServer(*server, bench.verdict, "the server of the starts one after another");
    // The time the starts would take if they were spread evenly over the cores. If 300 starts took
    // 60 s one after another on 8 cores, the share is 7.5 s, and the goal allows the rush twice
    // that, 15 s.
    const Micros share = oneAfterAnother / static_cast<Micros>(bench.cores);
    table.add(
        {std::to_string(RUSHING) + " starts one after another (s)", seconds(oneAfterAnother)});
    table.add({"  a start: median, p99 (ms)", millisAt(alone, 50) + ", " + millisAt(alone, 99)});
    table.add({"  divided by " + std::to_string(bench.cores) + " cores (s)", seconds(share)});

    // At once, on a fresh server again.
    server = serve(bench, dir);
    // The assignment above has already let go of the first server, so on a failure there is
    // nothing left to stop.
    if (!server) return;
    const int port = server->port();
    table.add({"server start-up, at once (s)", seconds(server->startMicros())});
    Pupils answering = pupilsOf(port, namesOf("P", 1, ANSWERING));
    // Ends the answering pupils' loops. It is declared before load, whose threads hold a reference
    // to it, so it also outlives load when the function returns.
    std::atomic<bool> over{false};
    // These pupils have no fixed time: they answer until the rush is over, because its length is
    // the very thing being measured. A pupil whose answer fails stops earlier.
    Load load(answering, [&over](LoadPupil& pupil, Clock::time_point, int) {
        while (!over && pupil.answerOnce()) {
        }
    });
    StaticProbe beside(port);
    // Sized before the threads start, so each thread writes only its own element and no lock is
    // needed. Growing the vector meanwhile would move the elements away under the writers.
    std::vector<Clock::time_point> firstQuestions(static_cast<std::size_t>(RUSHING));
    // Elements of type char and not bool: std::vector<bool> packs several flags into one byte, and
    // threads writing neighbouring flags would then race.
    std::vector<char> started(static_cast<std::size_t>(RUSHING), 0);
    // One place more than there are rushers is for this thread, so nobody is released before it
    // arrives too.
    StartLine line(RUSHING + 1);
    std::vector<std::thread> rushers;
    for (int i = 0; i < RUSHING; ++i) {
        // i is captured by value because the loop goes on changing it while the threads run;
        // everything else is shared by reference and lives until they are joined. Each client is
        // made before the line, so making it is not part of the measured time.
        rushers.emplace_back([&, i] {
            LoadPupil pupil(port, rushing[static_cast<std::size_t>(i)]);
            line.arriveAndWait();
            started[static_cast<std::size_t>(i)] = pupil.signIn() ? 1 : 0;
            // The time is noted for a failed start as well. The last first question then includes
            // it, and started keeps the failure so that the goal is missed whatever the time.
            firstQuestions[static_cast<std::size_t>(i)] = Clock::now();
        });
    }
    // During this second the rushers can reach the line and the 30 pupils can get into their
    // stride, so the rush meets a class already at work.
    std::this_thread::sleep_for(WARMING);
    // This thread is the last party expected, and the time returned is the common zero from which
    // all first questions are measured.
    const Clock::time_point rushed = line.arriveAndWait();
    for (std::thread& thread : rushers) thread.join();
    // Only after the joins are all the times written, so neither they nor the flags may be read
    // earlier.
    const Clock::time_point last = *std::max_element(firstQuestions.begin(), firstQuestions.end());
    // Set after the last rusher is through, so answers are still being sent until the end of the
    // measured window.
    over = true;
    load.finish();
    beside.stop();
    std::vector<Micros> firsts;
    for (const Clock::time_point at : firstQuestions) firsts.push_back(microsBetween(rushed, at));
    const long rushFailed = std::count(started.begin(), started.end(), 0);
    const Micros lastFirst = microsBetween(rushed, last);
    // Only answers and GETs between the release and the last first question count here. Those from
    // the quiet second before would pull the percentiles down.
    const LoadFigures figures = figuresOf(answering, rushed, last);
    const std::vector<Micros> gets = microsOf(beside.samples(), rushed, last);
    const Micros answerP99 = percentile(figures.answerMicros, 99);
    table.add({"last first question (s)", seconds(lastFirst)});
    table.add({"  a first question: median, p99 (ms)",
               millisAt(firsts, 50) + ", " + millisAt(firsts, 99)});
    table.add({"  starts failed, one after another / at once",
               std::to_string(aloneFailed) + " / " + std::to_string(rushFailed)});
    table.add({"the " + std::to_string(ANSWERING) + "'s answers during the rush",
               std::to_string(figures.answerMicros.size())});
    table.add({"  median, p99 (ms)",
               millisAt(figures.answerMicros, 50) + ", " + millisAt(figures.answerMicros, 99)});
    table.add({"static GETs during the rush", std::to_string(gets.size())});
    table.add({"  median, p99 (ms)", millisAt(gets, 50) + ", " + millisAt(gets, 99)});
    table.print();
    // Failures are taken from the whole run, warming included, because an answer that failed
    // outside the window still counts against the server.
    const LoadFigures whole = figuresOf(answering);
    printFailures(whole);
    // Failed starts are tested as well as the time: a start refused at once would otherwise make
    // the rush look fast.
    bench.verdict.goal(rushFailed == 0 && aloneFailed == 0 && lastFirst <= 2 * share,
                       "every start made, the last first question within twice the starts one "
                       "after another divided by the cores (" +
                           seconds(2 * share) + " s)");
    bench.verdict.goal(!figures.answerMicros.empty() && answerP99 <= 100000,
                       "the " + std::to_string(ANSWERING) +
                           " answering keep an answer p99 of at most 100 ms during the rush");
    bench.verdict.goal(whole.failures.empty(),
                       "no answer of the " + std::to_string(ANSWERING) + " refused or unanswered");
    // Only the P pupils are checked, as the rushers sign in here without giving answers through
    // this load.
    Teacher teacher(port, server->token());
    checkRecords(teacher, answering, bench.verdict);
    stopServer(*server, bench.verdict);
    // The class folder goes, but the made record lies beside it in the work folder and can be used
    // again by views.
    fs::remove_all(dir);
}

// Signs name in on client, timed into micros; the session's cookie, or none on a failure.
std::optional<httplib::Headers> timedLogin(httplib::Client& client, const std::string& name,
                                           std::vector<Micros>& micros) {
    const nlohmann::json login{{"name", name}, {"pin", ""}};
    const Clock::time_point sent = Clock::now();
    const httplib::Result reply = client.Post("/api/login", login.dump(), "application/json");
    // A failed login adds no sample, so the times describe successful requests only. The caller
    // sees the failure as an empty result.
    if (!reply || reply->status != 200) return std::nullopt;
    micros.push_back(microsSince(sent));
    const std::string cookie = reply->get_header_value("Set-Cookie");
    // A Set-Cookie header may carry attributes after the first semicolon, which a client does not
    // send back: "id=abc; Path=/" becomes "id=abc". Without a semicolon find returns npos and
    // substr keeps the whole text.
    return httplib::Headers{{"Cookie", cookie.substr(0, cookie.find(';'))}};
}

// Starts practice in the session of cookie, timed into micros; false on a failure.
bool timedStart(httplib::Client& client, const httplib::Headers& cookie,
                std::vector<Micros>& micros) {
    // The clock starts after the login has been answered, so login and session start are measured
    // apart although a pupil does them one after the other.
    const Clock::time_point sent = Clock::now();
    const httplib::Result reply = client.Post("/api/practice", cookie, "{}", "application/json");
    if (!reply || reply->status != 200) return false;
    micros.push_back(microsSince(sent));
    return true;
}

// The teacher's views and a pupil's login and session start at one length of records.
struct ViewTimes {
    // Each list holds the times of one kind of request. The first logins and starts have lists of
    // their own because the server has not served those pupils since it started.
    std::vector<Micros> firstLogin, firstStart, table, grid, login, start;
    int failed = 0;
};

ViewTimes viewTimes(Bench& bench, int pupils, std::uint64_t lines) {
    constexpr int MOST_VIEWS = 10;
    constexpr int FEWEST_VIEWS = 3;
    constexpr auto VIEWING = std::chrono::seconds(5);
    constexpr int ROUNDS = 2;
    ViewTimes times;
    const std::string dir = bench.work + "/views-" + std::to_string(lines);
    const std::vector<std::string> names = namesOf("P", 1, pupils);
    std::map<std::string, std::string> records;
    for (const std::string& name : names) records[name] = madeRecord(bench, lines);
    if (!makeClass(bench.uxa, dir, names, records)) {
        bench.verdict.fault("no class");
        // The empty times make the percentiles 0 and their cells "-". The fault recorded before
        // already decides the exit status.
        return times;
    }
    std::unique_ptr<ServedClass> server = serve(bench, dir);
    if (!server) return times;
    // One connection serves all pupils in turn, since the session is in the cookie passed with
    // each request and not in the client.
    httplib::Client client("127.0.0.1", server->port());
    client.set_keep_alive(true);
    // As a browser does: a body never waits on Nagle for its headers' acknowledgement.
    client.set_tcp_nodelay(true);
    client.set_read_timeout(REPLY_WAIT_SECONDS, 0);
    // Signs each pupil in and starts practice, one pupil at a time. If the login fails the start
    // is not tried, so a pupil adds at most one failure in each round.
    const auto signIn = [&](std::vector<Micros>& logins, std::vector<Micros>& starts) {
        for (const std::string& name : names) {
            const std::optional<httplib::Headers> cookie = timedLogin(client, name, logins);
            if (!cookie || !timedStart(client, *cookie, starts)) ++times.failed;
        }
    };
    // This has to stay ahead of the teacher's views and the later rounds; once those have run, a
    // login is no longer the first request that concerns the pupil's record.
    signIn(times.firstLogin, times.firstStart);
    Teacher teacher(server->port(), server->token());
    const auto view = [&](const std::string& path, std::vector<Micros>& micros) {
        const Clock::time_point began = Clock::now();
        // At least 3 and at most 10 samples; in between, the 5 s decide. Views of 100 ms stop at
        // 10 samples after 1 s, and views of 2 s stop at 3 samples after 6 s.
        while (micros.size() < MOST_VIEWS &&
               (micros.size() < FEWEST_VIEWS || Clock::now() < began + VIEWING)) {
            const Clock::time_point sent = Clock::now();
            // One failure ends this view, so a server that does not answer costs one wait and not
            // ten.
            if (!teacher.get(path)) {
                ++times.failed;
                return;
            }
            micros.push_back(microsSince(sent));
        }
    };
    view("/api/class", times.table);
    view("/api/grid?type=multiplication", times.grid);
    // Two more rounds go into the "read before" lists, so 30 pupils give 60 samples of each when
    // nothing fails.
    for (int round = 0; round < ROUNDS; ++round) signIn(times.login, times.start);
    stopServer(*server, bench.verdict, "the server of " + std::to_string(lines) + " lines");
    fs::remove_all(dir);
    return times;
}

// The teacher's class table and grid, a login and a session start, at short and at long
// records, each request alone.
void views(Bench& bench) {
    constexpr int PUPILS = 30;
    constexpr std::uint64_t SHORT = 100;
    constexpr std::uint64_t LONG = 100000;
    std::printf(
        "\n== views: the teacher's views, a login and a session start at %d pupils of "
        "%llu and of %llu lines, one request at a time ==\n",
        PUPILS, static_cast<unsigned long long>(SHORT), static_cast<unsigned long long>(LONG));
    const ViewTimes shortTimes = viewTimes(bench, PUPILS, SHORT);
    const ViewTimes longTimes = viewTimes(bench, PUPILS, LONG);
    Table table(
        {"request", "short median", "short p99", "long median", "long p99", "long/short medians"});
    // One line of the table. The pointer to member names a list of ViewTimes without an object, so
    // the same row picks matching lists from the short and the long run.
    struct Row {
        const char* what;
        std::vector<Micros> ViewTimes::*times;
        bool bounded;  // the goal: at most 3 times as long at long records
    };
    // The first login and start are shown without a bound. The goal of at most 3 times applies to
    // the other four, which come after the records have been asked for once.
    const Row rows[] = {
        {"first login", &ViewTimes::firstLogin, false},
        {"first session start", &ViewTimes::firstStart, false},
        {"GET /api/class", &ViewTimes::table, true},
        {"GET /api/grid", &ViewTimes::grid, true},
        {"login, read before", &ViewTimes::login, true},
        {"session start, read before", &ViewTimes::start, true},
    };
    for (const Row& row : rows) {
        const std::vector<Micros>& shorter = shortTimes.*row.times;
        const std::vector<Micros>& longer = longTimes.*row.times;
        table.add({row.what, millisAt(shorter, 50), millisAt(shorter, 99), millisAt(longer, 50),
                   millisAt(longer, 99), ratio(percentile(longer, 50), percentile(shorter, 50))});
    }
    // The counts printed are those of the long run, whose slower views may have stopped before the
    // tenth.
    std::printf(
        "(times in ms; short: %llu lines, long: %llu lines; the views %zu times, a "
        "login and a start once a pupil first, then %zu times)\n",
        static_cast<unsigned long long>(SHORT), static_cast<unsigned long long>(LONG),
        longTimes.table.size(), longTimes.login.size());
    table.print();
    // A second loop over the same rows, so that the goals are printed below the complete table.
    for (const Row& row : rows) {
        if (!row.bounded) continue;
        const Micros shorter = percentile(shortTimes.*row.times, 50);
        const Micros longer = percentile(longTimes.*row.times, 50);
        // A median of 0 means that no short request was timed, and the goal is then missed. With 2
        // ms at 100 lines, up to 6 ms is allowed at 100,000.
        bench.verdict.goal(shorter > 0 && longer <= 3 * shorter,
                           std::string(row.what) + " at most 3 times as long at " +
                               std::to_string(LONG) + " lines as at " + std::to_string(SHORT));
    }
    bench.verdict.goal(shortTimes.failed == 0 && longTimes.failed == 0, "no request failed");
}

// The server's memory with a school signed in, and after many logins of one pupil.
void memory(Bench& bench) {
    constexpr int PUPILS = 1000;
    constexpr int SIGNING_IN = 50;  // threads that sign the school in
    constexpr long FEW = 10;
    constexpr long MANY = 1000000;
    constexpr int CONNECTIONS = 64;
    std::printf(
        "\n== memory: the server with %d pupils signed in; one pupil logging in %ld "
        "and %ld times ==\n",
        PUPILS, FEW, MANY);
    Table table({"server", "VmRSS", "VmHWM", "took (s)"});
    const std::string school = bench.work + "/memory-school";
    if (!makeClass(bench.uxa, school, namesOf("P", 1, PUPILS)))
        return bench.verdict.fault("no class");
    std::unique_ptr<ServedClass> server = serve(bench, school);
    if (!server) return;
    table.add({std::to_string(PUPILS) + " pupils, none signed in",
               kilobytes(server->statusKb("VmRSS")), kilobytes(server->statusKb("VmHWM")), "-"});
    // The next pupil to sign in, shared by the 50 threads.
    std::atomic<int> next{0};
    std::atomic<int> failed{0};
    Clock::time_point began = Clock::now();
    onThreads(SIGNING_IN, [&](int) {
        // Each thread takes the next number in one atomic step, so every pupil is signed in by
        // exactly one thread, and a fast thread simply takes more. The numbers run from 0 to 999
        // for P1 to P1000; a thread that draws 1000 or more stops.
        for (int i = next++; i < PUPILS; i = next++) {
            LoadPupil pupil(server->port(), "P" + std::to_string(i + 1));
            if (!pupil.signIn()) ++failed;
        }
    });
    // VmRSS is the memory resident now and VmHWM its peak so far, so the second can stay high
    // after the first has fallen.
    table.add({std::to_string(PUPILS) + " pupils signed in, each practising",
               kilobytes(server->statusKb("VmRSS")), kilobytes(server->statusKb("VmHWM")),
               seconds(microsSince(began))});
    stopServer(*server, bench.verdict, "the school's server");
    fs::remove_all(school);

    const std::string one = bench.work + "/memory-one";
    // A new class of one pupil on a new server, so the memory of the thousand sessions is not part
    // of the figures that follow.
    if (!makeClass(bench.uxa, one, {"P1"})) return bench.verdict.fault("no class");
    server = serve(bench, one);
    if (!server) return;
    const nlohmann::json login{{"name", "P1"}, {"pin", ""}};
    // Sends the given number of logins over the given number of connections. The count is shared
    // by the connections, not given to each.
    const auto logIn = [&](long times, int connections) {
        std::atomic<long> done{0};
        onThreads(connections, [&](int) {
            httplib::Client client("127.0.0.1", server->port());
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(REPLY_WAIT_SECONDS, 0);
            const std::string body = login.dump();
            // The old value of done is compared, so exactly times logins are sent in all. With 10
            // on one connection the values 0 to 9 each send one, and 10 ends the loop. A failed
            // login uses up its turn and is not sent again.
            while (done++ < times) {
                const httplib::Result reply = client.Post("/api/login", body, "application/json");
                if (!reply || reply->status != 200) ++failed;
            }
        });
    };
    failed = 0;
    began = Clock::now();
    logIn(FEW, 1);
    // Read before the million logins begin, as it is the base they are compared with. The 10
    // logins before it let the server do once what a first login needs, so that is not counted as
    // growth.
    const long fewKb = server->statusKb("VmRSS");
    table.add({"one pupil, after " + std::to_string(FEW) + " logins", kilobytes(fewKb),
               kilobytes(server->statusKb("VmHWM")), seconds(microsSince(began))});
    began = Clock::now();
    // These come on top of the first 10 on the same server, so the second reading stands for
    // 1,000,010 logins.
    logIn(MANY, CONNECTIONS);
    const long manyKb = server->statusKb("VmRSS");
    table.add({"one pupil, after " + std::to_string(MANY) + " more on " +
                   std::to_string(CONNECTIONS) + " connections",
               kilobytes(manyKb), kilobytes(server->statusKb("VmHWM")),
               seconds(microsSince(began))});
    table.print();
    if (failed > 0) std::printf("logins failed: %d\n", failed.load());
    // A reading of 0 or less is no usable base and misses the goal. From 8,000 kB after 10 logins
    // the server may grow to 16,000 kB.
    bench.verdict.goal(fewKb > 0 && manyKb <= 2 * fewKb, "memory after " + std::to_string(MANY) +
                                                             " logins of one pupil within "
                                                             "twice that after " +
                                                             std::to_string(FEW));
    bench.verdict.goal(failed == 0, "every login acknowledged");
    stopServer(*server, bench.verdict);
    fs::remove_all(one);
}

// Ties a name on the command line to its function. Each function takes only the bench and reports
// through its verdict, so a new mode needs just its function and an entry in MODES.
struct Mode {
    const char* name;
    void (*run)(Bench&);
};

// The order here is the order in which the modes run when none is named, and also the order of the
// names in the usage text.
const Mode MODES[] = {
    {"steady", steady}, {"thinking", thinking}, {"slow", slow},
    {"rush", rush},     {"views", views},       {"memory", memory},
};

}  // namespace

// The arguments are checked in full before any mode starts, so a mistyped last mode is reported at
// once and not after minutes of load.
int main(int argc, char** argv) {
    std::vector<const Mode*> chosen;
    bool known = true;
    for (int i = 3; i < argc; ++i) {
        // Modes run in the order given, and one that is named twice runs twice.
        const Mode* mode = std::find_if(std::begin(MODES), std::end(MODES), [&](const Mode& m) {
            return std::string(m.name) == argv[i];
        });
        known = known && mode != std::end(MODES);
        // For an unknown name this is the end of MODES, which must not be dereferenced. known is
        // false in that case and main returns below before chosen is used.
        chosen.push_back(mode);
    }
    if (argc < 3 || !known) {
        std::string names;
        for (const Mode& mode : MODES) names += std::string(names.empty() ? "" : " ") + mode.name;
        std::fprintf(stderr, "usage: serve-load UXA WORKDIR [MODE...]   modes: %s\n",
                     names.c_str());
        // Status 2 keeps a wrong command line apart from 1, which means that a goal or a check was
        // missed.
        return 2;
    }
    if (chosen.empty()) {
        for (const Mode& mode : MODES) chosen.push_back(&mode);
    }
    // The client and the servers it starts hold a thousand connections and more.
    rlimit files{};
    // A process may raise its soft limit up to the hard one without privileges. Child processes
    // inherit limits, so this must come before a mode starts its server.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // By default, writing to a connection that the other side has closed kills the process.
    // Ignored, the write fails with an error instead, and the client can count it.
    std::signal(SIGPIPE, SIG_IGN);

    Bench bench;
    bench.uxa = argv[1];
    bench.work = argv[2];
    // hardware_concurrency returns 0 when it cannot tell, and rush divides by this number.
    bench.cores = std::max(1U, std::thread::hardware_concurrency());
    ::getrlimit(RLIMIT_NOFILE, &files);
    // The limit is read again just above, so the line shows what is really in force even if
    // raising it did not succeed.
    std::printf("serving: %s; cores: %u; open files: %llu\n", bench.uxa.c_str(), bench.cores,
                static_cast<unsigned long long>(files.rlim_cur));
    const Clock::time_point began = Clock::now();
    for (const Mode* mode : chosen) {
        const Clock::time_point started = Clock::now();
        // Another program's load on the machine shows in every figure.
        std::string load = readText("/proc/loadavg");
        // Keeps the first figure, the average over one minute: "0.52 0.58 0.59" becomes "0.52". If
        // there is no space find returns npos and min keeps the length, so an empty text stays
        // empty.
        load.resize(std::min(load.size(), load.find(' ')));
        std::printf("\n(%s: load average %s when it began)", mode->name, load.c_str());
        // Output to a pipe or file is buffered in blocks, so without this the heading could stay
        // unseen while the mode runs.
        std::fflush(stdout);
        // A mode that cannot go on records its fault and returns, and the modes after it still
        // run.
        mode->run(bench);
        std::printf("(%s took %s s)\n", mode->name, seconds(microsSince(started)).c_str());
        std::fflush(stdout);
    }
    std::printf("\nall took %s s; %zu goals or checks not met\n",
                seconds(microsSince(began)).c_str(), bench.verdict.missed());
    // The verdict covers every mode that ran, so a single missed goal or fault in one of them is
    // enough for status 1.
    return bench.verdict.clean() ? 0 : 1;
}
