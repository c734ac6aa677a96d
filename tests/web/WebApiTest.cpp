// The class's JSON API as a page and a teacher use it, request by request, without a
// socket: errors, sign-in and its lockout, sessions taken over, and sessions that give
// the engine's own events and keep the record the console keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CivilDate.h"
#include "CommandLine.h"
#include "EventJson.h"
#include "FileSizeLimit.h"
#include "LessonChoices.h"
#include "PinLockout.h"
#include "PracticeRun.h"
#include "ProgressReport.h"
#include "PupilSession.h"
#include "PupilSummary.h"
#include "RecordLine.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "TypingTime.h"
#include "WebApi.h"
#include "WebRequests.h"
#include "ZipEntries.h"

using nlohmann::json;

namespace {

// 2027-01-04 10:00 UTC: the record's time of day in every test.
std::int64_t fixedSeconds() { return 1799056800; }

const std::string TEACHER = "Bearer teacher-token-of-this-test-0123456789abcdef";

// Holds a class of two pupils, Ada with PIN 1234 and Bo without one, and an API whose clocks,
// tokens and seeds the test decides. Requests go straight to handle. Bo is added second, so he is
// row 1 in the class table.
class WebApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.made());
        writeFile(dir_.file("class/teacher-token"), "");  // replaced below
        Expected<ClassFolder> opened = ClassFolder::open(dir_.file("class"));
        ASSERT_TRUE(opened) << opened.reason();
        folder_.emplace(std::move(*opened));
        ASSERT_EQ(folder_->add("Ada", "1234").reason(), "");
        ASSERT_EQ(folder_->add("Bo", "").reason(), "");
        WebSettings settings;
        settings.clock = fixedSeconds;
        // The lambda reads the member at each call, so adding to steady_ moves the time by which
        // the API counts idle sessions and wrong PINs. The time of day from fixedSeconds doesn't
        // move with it.
        settings.steadySeconds = [this] { return steady_; };
        // Tokens are session-1, session-2 and so on in the order they are drawn, which lets a test
        // name a cookie in advance.
        settings.token = [this] { return "session-" + std::to_string(++tokens_); };
        // A test's step at the draw of a seed, once the request's cookie is checked.
        settings.seed = [this] {
            // The hook is taken out of onSeed_ before it runs, so it runs once at most, even if a
            // request made from inside it draws a seed again.
            if (onSeed_) std::exchange(onSeed_, nullptr)();
            return 7u;
        };
        // Kept so that a test can put a new API on the same folder, with the same clocks but
        // nothing counted and nobody signed in.
        settings_ = settings;
        api_.emplace(*folder_, settings_);
        // The teacher's token is read from the opened folder, so the header fits whatever token
        // that folder holds.
        teacher_ = "Bearer " + folder_->teacherToken();
    }

    // The API's reply to the request; the step a session's reply names is kept as the one
    // the cookie's page is at.
    WebResponse call(const std::string& method, const std::string& target,
                     const std::string& body = "{}", const std::string& cookie = "",
                     const std::string& authorization = "") {
        WebResponse response = api_->handle(requestOf(method, target, body, cookie, authorization));
        // Parsed without exceptions, because replies may be pages, CSV or a zip archive. Those
        // give a discarded value, which is no object and leaves shown_ alone.
        const json step = json::parse(response.body, nullptr, false);
        // A refused request changes no step: the page stays at the one it was shown. When a
        // session has ended the reply names no step, and the empty string is kept.
        if (response.status == 200 && step.is_object() && step.contains("events")) {
            shown_[cookie] = step.value("step", "");
        }
        return response;
    }

    // Posts input to path as the page does: for the step the cookie's page is at.
    WebResponse atStep(const std::string& path, const std::string& input,
                       const std::string& cookie) {
        // The input is written without its step, and the step last shown to this cookie is put in
        // here. A cookie that was never shown one sends the body as it is, which is how requests
        // without a session are made.
        json body = json::parse(input);
        const auto shown = shown_.find(cookie);
        if (shown != shown_.end()) body["step"] = shown->second;
        return call("POST", path, body.dump(), cookie);
    }
    // For tests in which the page is up to date. A test of an old or a missing step builds the
    // body itself and sends it with call.
    WebResponse answer(const std::string& cookie, const std::string& input) {
        return atStep("/api/answer", input, cookie);
    }

    // Starts practice for the session cookie holds and types the copies the day's first
    // session opens with, each right at once; the reply after them, or to the start.
    WebResponse practise(const std::string& cookie, const std::string& body = "{}") {
        // Each right copy brings the next step, which may hold another copy, so the loop goes on
        // until a reply has none. Any reply that isn't a 200 with events is handed back at once
        // for the caller to check.
        WebResponse reply = call("POST", "/api/practice", body, cookie);
        for (;;) {
            const json step = json::parse(reply.body, nullptr, false);
            if (reply.status != 200 || !step.contains("events")) return reply;
            const auto copy = std::find_if(step["events"].begin(), step["events"].end(),
                                           [](const json& e) { return e["type"] == "copy"; });
            if (copy == step["events"].end()) return reply;
            reply =
                answer(cookie, json{{"text", std::to_string((*copy)["copy"].get<int>())}}.dump());
        }
    }

    // A sign-in from the client's address.
    WebResponse tryPin(const std::string& client, const std::string& name, const std::string& pin) {
        // Built by hand because call has no place for a client's address, which the lockout counts
        // by. It doesn't touch shown_ either.
        WebRequest request;
        request.method = "POST";
        request.path = "/api/login";
        request.contentType = "application/json";
        request.body = json{{"name", name}, {"pin", pin}}.dump();
        request.client = client;
        return api_->handle(request);
    }

    // Signs in and gives the cookie that holds the session.
    std::string signIn(const std::string& name, const std::string& pin = "") {
        // Failures are reported with EXPECT, since an ASSERT can't be used in a function that
        // returns a value. After a failed sign-in the cookie given back is just what the reply
        // held.
        const WebResponse response =
            call("POST", "/api/login", json{{"name", name}, {"pin", pin}}.dump());
        EXPECT_EQ(response.status, 200) << response.body;
        // Cuts the header at the first semicolon: from uxa_session=session-1; Path=/; HttpOnly it
        // keeps uxa_session=session-1, which is what a browser sends back.
        return response.setCookie.substr(0, response.setCookie.find(';'));
    }

    // Declared first and so destroyed last: the API and the folder are gone before the directory
    // they work in is removed.
    TempDir dir_;
    std::optional<ClassFolder> folder_;
    WebSettings settings_;
    std::optional<WebApi> api_;
    std::string teacher_;
    std::int64_t steady_ = 1000;
    int tokens_ = 0;
    // Set by a test that needs something to happen in the middle of a request, such as a removal
    // while a session is starting. Empty otherwise.
    std::function<void()> onSeed_;
    std::map<std::string, std::string> shown_;  // cookie: the step its page is at
};

// Gives an empty string when the reply isn't JSON or has no error, so a comparison with the
// expected words fails with a readable message and no exception is thrown.
std::string errorOf(const WebResponse& response) {
    const json body = json::parse(response.body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"].get<std::string>() : "";
}

// One request that must be refused, and how. The error is looked for as a part of the reply's
// words, so an empty one fits any reply and that row checks the status and the content type alone.
struct Refusal {
    const char* what;
    const char* method;
    const char* target;
    std::string body;
    const char* who;  // "", "pupil" (Bo's cookie) or "teacher"
    int status;
    const char* error;  // a part of the error's words
};

TEST_F(WebApiTest, EveryFaultGetsItsStatusAndAJsonError) {
    // The rows share one API and one signed-in Bo, and no row may succeed, or it would change what
    // later rows meet. The body over 64 KiB is 65537 blanks: the 413 shows that its size is judged
    // before its content, which would give 400. The name that looks like Ada begins with a
    // Cyrillic letter.
    const std::vector<Refusal> refusals = {
        {"malformed JSON", "POST", "/api/login", "{\"name\":", "", 400, "not JSON"},
        {"not an object", "POST", "/api/login", "[1]", "", 400, "not a JSON object"},
        {"a field of the wrong type", "POST", "/api/login", R"({"name":5})", "", 400, "'name'"},
        {"an unknown field", "POST", "/api/login", R"({"name":"Bo","admin":true})", "", 400,
         "unknown field 'admin'"},
        {"a field missing", "POST", "/api/login", "{}", "", 400, "'name' is missing"},
        {"nested too deep", "POST", "/api/login", std::string(40, '[') + std::string(40, ']'), "",
         400, "nests"},
        {"over 64 KiB", "POST", "/api/login", std::string(64 * 1024 + 1, ' '), "", 413, "64 KiB"},
        {"an unknown pupil", "POST", "/api/login", R"({"name":"Cy"})", "", 404, "no such pupil"},
        {"a wrong PIN", "POST", "/api/login", R"({"name":"Ada","pin":"0000"})", "", 401,
         "wrong PIN"},
        {"a PIN missing", "POST", "/api/login", R"({"name":"Ada"})", "", 401, "wrong PIN"},
        {"an unknown path", "GET", "/api/nothing", "", "", 404, "no such path"},
        {"an unknown page", "GET", "/secret.txt", "", "", 404, "no such page"},
        {"the wrong method", "GET", "/api/login", "", "", 405, "POST"},
        {"a page written to", "POST", "/", "{}", "", 405, "only read"},
        {"no session", "POST", "/api/answer", R"({"text":"5"})", "", 401, "sign in"},
        {"no session, nor a body", "POST", "/api/answer", "{}", "", 401, "sign in"},
        {"no session, to start one", "POST", "/api/lesson", R"({"level":0})", "", 401, "sign in"},
        {"no session in progress", "POST", "/api/answer", R"({"text":"5"})", "pupil", 409,
         "no session in progress"},
        {"two inputs at once", "POST", "/api/answer", R"({"text":"5","skip":true})", "pupil", 400,
         "one of"},
        {"skip false", "POST", "/api/answer", R"({"skip":false})", "pupil", 400, "'skip'"},
        // Who asks, then whether a session waits, and only then the step named.
        {"no session, a step named", "POST", "/api/answer", R"({"text":"5","step":"x-1"})", "", 401,
         "sign in"},
        {"no session in progress, a step named", "POST", "/api/answer",
         R"({"text":"5","step":"x-1"})", "pupil", 409, "no session in progress"},
        {"a step not a string", "POST", "/api/answer", R"({"text":"5","step":1})", "pupil", 400,
         "'step' must be a string"},
        {"help without a session", "POST", "/api/help", "{}", "", 401, "sign in"},
        {"help without a question", "POST", "/api/help", R"({"step":"x-1"})", "pupil", 409,
         "no question on the board"},
        {"nothing due", "POST", "/api/review", "{}", "pupil", 409, "nothing is due"},
        {"an unknown operation", "POST", "/api/practice", R"({"type":"roots"})", "pupil", 400,
         "'type'"},
        {"a level past the kind's", "POST", "/api/lesson",
         R"({"numbers":"fractions","level":100000})", "pupil", 400, "'level' must be from 1"},
        {"places for whole numbers", "POST", "/api/lesson", R"({"places":2})", "pupil", 400,
         "only for decimals"},
        {"hints out of bounds", "POST", "/api/lesson", R"({"hints":3})", "pupil", 400,
         "'hints' must be from 0 to 2"},
        {"terms as text", "POST", "/api/lesson", R"({"terms":"2"})", "pupil", 400,
         "'terms' must be a whole number"},
        {"a pupil's cookie on the teacher's API", "GET", "/api/class", "", "pupil", 401,
         "teacher's token"},
        {"no token", "GET", "/api/report?name=Bo", "", "", 401, "teacher's token"},
        {"a deletion without the token", "DELETE", "/api/pupils?name=Bo", "", "", 401,
         "teacher's token"},
        {"a history without the token", "GET", "/api/history?name=Bo", "", "", 401,
         "teacher's token"},
        {"the class's history without the token", "GET", "/api/history", "", "", 401,
         "teacher's token"},
        {"a pupil's cookie on a history", "GET", "/api/history?name=Bo", "", "pupil", 401,
         "teacher's token"},
        {"a history of nobody", "GET", "/api/history?name=Cy", "", "teacher", 404, "no such pupil"},
        {"a history written to", "POST", "/api/history", "{}", "teacher", 405, "GET"},
        {"a report of nobody", "GET", "/api/report?name=Cy", "", "teacher", 404, "no such pupil"},
        {"a report without a name", "GET", "/api/report", "", "teacher", 400, "'name'"},
        {"a report in no format the API has", "GET", "/api/report?name=Bo&format=pdf", "",
         "teacher", 400, "'format' must be text or json"},
        {"a JSON report without the token", "GET", "/api/report?name=Bo&format=json", "", "", 401,
         "teacher's token"},
        {"a worksheet of none", "GET", "/api/worksheet?name=Bo&count=0", "", "teacher", 400,
         "'count'"},
        {"a worksheet of 101", "GET", "/api/worksheet?name=Bo&count=101", "", "teacher", 400,
         "'count'"},
        {"a worksheet of words", "GET", "/api/worksheet?name=Bo&count=ten", "", "teacher", 400,
         "'count'"},
        {"a grid of nothing", "GET", "/api/grid?type=roots", "", "teacher", 400, "'type'"},
        {"the class's CSV without the token", "GET", "/api/class.csv", "", "", 401,
         "teacher's token"},
        {"the class's CSV on a pupil's cookie", "GET", "/api/class.csv", "", "pupil", 401,
         "teacher's token"},
        {"the class's CSV written to", "POST", "/api/class.csv", "{}", "teacher", 405, "GET"},
        {"the records without the token", "GET", "/api/records.zip", "", "", 401,
         "teacher's token"},
        {"the records on a pupil's cookie", "GET", "/api/records.zip", "", "pupil", 401,
         "teacher's token"},
        {"a worksheet's data without the token", "GET", "/api/worksheet?name=Bo&format=json", "",
         "", 401, "teacher's token"},
        {"a worksheet in no format the API has", "GET", "/api/worksheet?name=Bo&format=pdf", "",
         "teacher", 400, "'format' must be text or json"},
        {"a name taken regardless of case", "POST", "/api/pupils", R"({"name":"ADA","pin":""})",
         "teacher", 409, "taken"},
        {"a name that looks like another's", "POST", "/api/pupils",
         "{\"name\":\"\u0410da\",\"pin\":\"\"}", "teacher", 409, "looks like Ada"},
        {"a name of fillers", "POST", "/api/pupils", "{\"name\":\"\xE3\x85\xA4\",\"pin\":\"\"}",
         "teacher", 400, "a name has"},
        {"a name that is a path", "POST", "/api/pupils", R"({"name":"../x","pin":""})", "teacher",
         400, ""},
        {"a PIN of letters", "POST", "/api/pupils", R"({"name":"Cy","pin":"12a4"})", "teacher", 400,
         ""},
        {"a rename of nobody", "PATCH", "/api/pupils", R"({"name":"Cy","newName":"Di"})", "teacher",
         404, ""},
        {"a rename onto another", "PATCH", "/api/pupils", R"({"name":"Bo","newName":"ada"})",
         "teacher", 409, "taken"},
        {"a removal of nobody", "DELETE", "/api/pupils?name=Cy", "", "teacher", 404, ""},
    };
    // Signed in once and given no session to practise, so the rows that expect no session in
    // progress find Bo known but idle.
    const std::string bo = signIn("Bo");
    for (const Refusal& refusal : refusals) {
        ++steady_;  // a second apart: a pupil takes one wrong PIN a second
        const std::string who = refusal.who;
        // A pupil is known by the cookie and the teacher by the Authorization header. A row with
        // neither sends both empty.
        const WebResponse response =
            call(refusal.method, refusal.target, refusal.body, who == "pupil" ? bo : "",
                 who == "teacher" ? teacher_ : "");
        EXPECT_EQ(response.status, refusal.status) << refusal.what << ": " << response.body;
        EXPECT_EQ(response.contentType, "application/json") << refusal.what;
        EXPECT_NE(errorOf(response).find(refusal.error), std::string::npos)
            << refusal.what << ": " << response.body;
    }
}

// Gives each setting three ways: to the check itself, to the command line and to the API. The
// fault found by the check supplies the range that both messages must contain, so no bound is
// written here a second time.
TEST_F(WebApiTest, ALessonIsRefusedForTheReasonTheCommandLineGives) {
    // The same settings, as options and as a body: both refuse them for the fault the one
    // check finds, naming the setting and what it takes in their own words.
    struct Case {
        std::vector<std::string> options;
        const char* body;
        LessonSettings settings;
        bool placesChosen;
        const char* option;  // the words each names the setting in
        const char* field;
    };
    // Fills what the cases vary and leaves the rest at its defaults. Places are set for every
    // kind, also where they mean nothing.
    const auto lesson = [](NumberKind kind, int places, int level, int terms) {
        LessonSettings settings;
        settings.numbers = {kind, places};
        settings.level = level;
        settings.terms = terms;
        return settings;
    };
    // The flag placesChosen tells places that were asked for from the default. In the last row
    // places are 2 for whole numbers and chosen, which is a fault; in the first two they are 1 and
    // not chosen, and the level is at fault.
    const Case cases[] = {
        {{"--numbers=fractions", "--level=1001"},
         R"({"numbers":"fractions","level":1001})",
         lesson(NumberKind::Fraction, 1, 1001, 2),
         false,
         "--level",
         "'level'"},
        {{"--level=1000001"},
         R"({"level":1000001})",
         lesson(NumberKind::Whole, 1, 1000001, 2),
         false,
         "--level",
         "'level'"},
        {{"--terms=11"},
         R"({"terms":11})",
         lesson(NumberKind::Whole, 1, 1, 11),
         false,
         "--terms",
         "'terms'"},
        {{"--numbers=decimals", "--places=4"},
         R"({"numbers":"decimals","places":4})",
         lesson(NumberKind::Decimal, 4, 1, 2),
         true,
         "--places",
         "'places'"},
        {{"--places=2"},
         R"({"places":2})",
         lesson(NumberKind::Whole, 2, 1, 2),
         true,
         "'--places'",
         "'places'"},
    };
    const std::string bo = signIn("Bo");
    for (const Case& c : cases) {
        const std::string what = c.body;
        const std::optional<SettingFault> fault = checkLessonSettings(c.settings, c.placesChosen);
        ASSERT_TRUE(fault) << what;
        std::vector<std::string> words = {"uxa"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        // Takes pointers into the strings of words, so words must be complete before this and must
        // not change after it, or the pointers would dangle. The null at the end is what main's
        // argv has, and words.size() leaves it out of the count.
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const Expected<CommandLine> line =
            parseCommandLine(static_cast<int>(words.size()), argv.data());
        // The command line must fail as well, otherwise there would be no reason to compare the
        // API's words with.
        ASSERT_FALSE(line) << what;
        const WebResponse response = call("POST", "/api/lesson", c.body, bo);
        ASSERT_EQ(response.status, 400) << what << ": " << response.body;
        const std::string refused = errorOf(response);
        EXPECT_NE(line.reason().find(c.option), std::string::npos) << line.reason();
        EXPECT_NE(refused.find(c.field), std::string::npos) << refused;
        // Places given to numbers that have none break no range, so fault->range isn't used. Each
        // side says instead which numbers take places, in its own terms.
        if (fault->why == SettingFault::Why::NoPlaces) {
            EXPECT_NE(line.reason().find("--numbers=decimals"), std::string::npos) << what;
            EXPECT_NE(refused.find("only for decimals"), std::string::npos) << what;
            continue;
        }
        // The same words from one fault, such as from 1 to 1000 for the level of fractions, must
        // stand in both refusals.
        const std::string range =
            "from " + std::to_string(fault->range.low) + " to " + std::to_string(fault->range.high);
        EXPECT_NE(line.reason().find(range), std::string::npos) << line.reason();
        EXPECT_NE(refused.find(range), std::string::npos) << refused;
    }
}

TEST_F(WebApiTest, APostOrPatchNeedsAJsonBody) {
    // No type at all, and the three types a plain HTML form can send. The body is a good sign-in
    // each time, so the 415 can come from the type alone.
    for (const char* type : {"", "text/plain", "application/x-www-form-urlencoded",
                             "multipart/form-data; boundary=x"}) {
        WebRequest request;
        request.method = "POST";
        request.path = "/api/login";
        request.contentType = type;
        request.body = R"({"name":"Bo"})";
        EXPECT_EQ(api_->handle(request).status, 415) << type;
    }
    WebRequest request;
    request.method = "POST";
    request.path = "/api/login";
    // Neither the case of the type nor a parameter after it matters: this one is taken as JSON.
    request.contentType = "Application/JSON; charset=utf-8";
    request.body = R"({"name":"Bo"})";
    EXPECT_EQ(api_->handle(request).status, 200);
}

TEST_F(WebApiTest, WrongMethodNamesTheOnesThePathTakes) {
    const WebResponse response = call("PUT", "/api/pupils", "{}", "", teacher_);
    EXPECT_EQ(response.status, 405);
    // The Allow value lists the path's methods in a fixed order, compared here letter for letter.
    EXPECT_EQ(response.allow, "GET, POST, PATCH, DELETE");
}

TEST_F(WebApiTest, PupilsAreListedWithWhetherTheyHaveAPin) {
    // Asked without any sign-in, since the page needs the names to offer them. The list tells
    // whether a pupil has a PIN but not the PIN itself.
    const WebResponse response = call("GET", "/api/pupils", "");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(json::parse(response.body),
              json::parse(R"({"pupils":[{"name":"Ada","pin":true},{"name":"Bo","pin":false}]})"));
}

TEST_F(WebApiTest, SignInSetsAPrivateCookieAndTellsWhatIsDue) {
    // Signs in as ada and is answered as Ada: the name is found regardless of case, and the
    // class's own spelling goes back to the page.
    const WebResponse response = call("POST", "/api/login", R"({"name":"ada","pin":"1234"})");
    ASSERT_EQ(response.status, 200) << response.body;
    EXPECT_EQ(json::parse(response.body), json::parse(R"({"name":"Ada","due":0})"));
    // Unlike the teacher's cookie this one has no Max-Age, so the browser keeps it until it
    // closes. How long it counts is for the server to decide.
    EXPECT_EQ(response.setCookie, "uxa_session=session-1; Path=/; HttpOnly; SameSite=Strict");
}

TEST_F(WebApiTest, FiveWrongPinsLockTheirAddressOutOfThePupilForAMinuteEvenWithTheRightOne) {
    const std::string here = "192.0.2.7";
    // The tries are a second apart, because a second wrong PIN for the same pupil within one
    // second would get 429 instead of 401. The last of them still gets 401: the lock is seen from
    // the next try on.
    for (int i = 1; i <= PinLockout::WRONG_PINS; ++i) {
        ++steady_;
        EXPECT_EQ(tryPin(here, "Ada", "9999").status, 401) << i;
    }
    ++steady_;
    const WebResponse locked = tryPin(here, "Ada", "1234");
    EXPECT_EQ(locked.status, 429);
    // Let the last wrong PIN be at second t. This try is at t + 1, so of the 60 seconds of the
    // lock 59 are left.
    EXPECT_EQ(locked.retryAfter, PinLockout::LOCKOUT_SECONDS - 1);
    EXPECT_EQ(errorOf(locked), "too many wrong PINs from here: try again in 59 s");
    EXPECT_EQ(tryPin(here, "Bo", "").status, 200) << "others sign in from there";
    EXPECT_EQ(tryPin("198.51.100.1", "Ada", "1234").status, 200) << "Ada signs in elsewhere";
    // From t + 1 this moves to t + 59, where the right PIN is still refused. One second more makes
    // t + 60, and the lock is over. Ada's sign-in from elsewhere in between didn't lift it.
    steady_ += PinLockout::LOCKOUT_SECONDS - 2;
    EXPECT_EQ(tryPin(here, "Ada", "1234").status, 429);
    steady_ += 1;
    EXPECT_EQ(tryPin(here, "Ada", "1234").status, 200);
}

TEST_F(WebApiTest, APupilTakesOneWrongPinASecondFromAllAddressesTogether) {
    EXPECT_EQ(tryPin("192.0.2.7", "Ada", "9999").status, 401);
    // Within the second after a wrong PIN, both a wrong one and the right one are put off from any
    // address. The reply is the same for both, so it doesn't tell which PIN was right.
    for (const char* pin : {"9999", "1234"}) {
        const WebResponse soon = tryPin("198.51.100.1", "Ada", pin);
        EXPECT_EQ(soon.status, 429) << pin;
        EXPECT_EQ(soon.retryAfter, 1) << pin;
        EXPECT_EQ(errorOf(soon), "a PIN was tried for Ada just now: try again in a second");
    }
    // One second is enough, as the retryAfter of 1 promised, and the tries put off meanwhile
    // didn't make the wait longer.
    ++steady_;
    EXPECT_EQ(tryPin("198.51.100.1", "Ada", "1234").status, 200);
}

TEST_F(WebApiTest, ARightPinBetweenWrongOnesStartsTheCountAgain) {
    // One wrong PIN fewer than locks, twice, with a right one between. Added up they would be past
    // the limit, so the last sign-in succeeds only if the right PIN set the count back to nothing.
    for (int i = 1; i < PinLockout::WRONG_PINS; ++i) {
        ++steady_;
        EXPECT_EQ(call("POST", "/api/login", R"({"name":"Ada","pin":"9999"})").status, 401);
    }
    ++steady_;
    EXPECT_EQ(call("POST", "/api/login", R"({"name":"Ada","pin":"1234"})").status, 200);
    for (int i = 1; i < PinLockout::WRONG_PINS; ++i) {
        ++steady_;
        EXPECT_EQ(call("POST", "/api/login", R"({"name":"Ada","pin":"9999"})").status, 401);
    }
    ++steady_;
    EXPECT_EQ(call("POST", "/api/login", R"({"name":"Ada","pin":"1234"})").status, 200);
}

TEST_F(WebApiTest, APinForAPupilWithoutOneIsRefusedAndNeverCounted) {
    // Three times as many tries as would lock, all in the same second. Each gets 400 and none 429,
    // so neither the count nor the one-a-second rule applies to a pupil who has no PIN to guess.
    for (int i = 0; i < 3 * PinLockout::WRONG_PINS; ++i) {
        const WebResponse refused = tryPin("192.0.2.7", "Bo", "0000");
        EXPECT_EQ(refused.status, 400) << i;
        EXPECT_EQ(errorOf(refused), "Bo has no PIN") << i;
    }
    EXPECT_EQ(tryPin("192.0.2.7", "Bo", "").status, 200);
    EXPECT_EQ(call("POST", "/api/login", R"({"name":"Bo"})").status, 200);
}

// Sends the wrong PINs from one address and the right one from another, and tells by 429 or 200
// whether the two are counted as one client.
TEST_F(WebApiTest, AnIpv6AddressIsCountedByItsSlash64AndAMappedIpv4OneAsIpv4) {
    struct Case {
        const char* failing;  // sends five wrong PINs
        const char* other;    // then the right one
        bool locked;          // other is locked with failing
    };
    // The first two rows differ in where the addresses part: after the fourth group they are one
    // client, in the fourth group they are two. The mapped rows are tried in both directions, and
    // neighbouring IPv4 addresses stay apart even when written as mapped.
    const Case cases[] = {
        {"2001:db8:1:2::5", "2001:db8:1:2:ffff:ffff:ffff:9", true},
        {"2001:db8:1:2::5", "2001:db8:1:3::5", false},
        {"::ffff:192.0.2.7", "192.0.2.7", true},
        {"192.0.2.7", "::ffff:192.0.2.7", true},
        {"192.0.2.7", "192.0.2.8", false},
        {"::ffff:192.0.2.7", "::ffff:192.0.2.8", false},
    };
    for (const Case& c : cases) {
        // A new API on the same folder starts with empty counts, so a lock from one row can't
        // decide the next.
        api_.emplace(*folder_, settings_);  // nothing counted yet
        for (int i = 0; i < PinLockout::WRONG_PINS; ++i) {
            // Five wrong PINs in five different seconds, so that each is really counted and not
            // merely put off.
            ++steady_;
            ASSERT_EQ(tryPin(c.failing, "Ada", "9999").status, 401) << c.failing;
        }
        ++steady_;
        EXPECT_EQ(tryPin(c.other, "Ada", "1234").status, c.locked ? 429 : 200)
            << c.failing << " then " << c.other;
    }
}

TEST_F(WebApiTest, WrongPinsFromOneAddressLeaveEveryPupilAbleToSignInFromAnotherWithinASecond) {
    // Thirty pupils, each a PIN of their own; 450 wrong PINs from one address, fifteen for
    // each pupil, all at once or one round a second.
    std::vector<std::pair<std::string, std::string>> pupils;
    // The PINs run from 1001 to 1030, so the 0000 tried below is wrong for every one of these
    // pupils.
    for (int i = 1; i <= 30; ++i) {
        pupils.emplace_back("P" + std::to_string(i), std::to_string(1000 + i));
        ASSERT_EQ(folder_->add(pupils.back().first, pupils.back().second).reason(), "");
    }
    constexpr int rounds = 15;
    const std::string attacker = "203.0.113.9";
    const std::string child = "198.51.100.7";
    // With 0 the clock stands still through all fifteen rounds, and the rule of one wrong PIN a
    // second holds them back. With 1 each round is a second later, and the lock after five does.
    for (const int secondsPerRound : {0, 1}) {
        SCOPED_TRACE(secondsPerRound);
        // Nothing is carried from the first pace to the second: the locks and the last tries go
        // with the old API.
        api_.emplace(*folder_, settings_);
        int refused = 0;
        for (int round = 0; round < rounds; ++round) {
            steady_ += secondsPerRound;
            for (const auto& [name, pin] : pupils) {
                const int status = tryPin(attacker, name, "0000").status;
                EXPECT_TRUE(status == 401 || status == 429) << name << ": " << status;
                refused += status == 429 ? 1 : 0;
            }
        }
        // At once, a pupil takes one of them; a round a second, five, and the address is
        // locked out for the rest.
        const int taken = secondsPerRound == 0 ? 1 : PinLockout::WRONG_PINS;
        // For thirty pupils that makes 14 * 30 = 420 refusals when all come at once, and 10 * 30 =
        // 300 at a round a second.
        EXPECT_EQ(refused, (rounds - taken) * static_cast<int>(pupils.size()));
        // Needed for the pace of 0: the wrong PINs there were tried in this very second, and the
        // right ones would be put off too.
        ++steady_;
        for (const auto& [name, pin] : pupils) {
            EXPECT_EQ(tryPin(child, name, pin).status, 200) << name;
            if (secondsPerRound == 1) {
                // The fifth wrong PIN was taken in round five and the last round was fifteen, so
                // eleven seconds of the sixty have gone. The lock holds even for the right PIN,
                // while the other address gets in.
                EXPECT_EQ(tryPin(attacker, name, pin).status, 429) << "still locked: " << name;
            }
        }
    }
}

// A pupil has one session at a time, and the latest sign-in holds it. The older cookie is still
// known, so it gets 409 with words of its own and not the 401 of a cookie that has ended.
TEST_F(WebApiTest, SigningInAgainTakesTheSessionOver) {
    const std::string first = signIn("Bo");
    ASSERT_EQ(call("POST", "/api/practice", "{}", first).status, 200);
    const std::string second = signIn("Bo");
    const WebResponse older = answer(first, R"({"text":"1"})");
    EXPECT_EQ(older.status, 409);
    EXPECT_EQ(errorOf(older), "continued elsewhere");
    // The older page can't take the session back by starting practice again; it would have to sign
    // in.
    EXPECT_EQ(call("POST", "/api/practice", "{}", first).status, 409);
    // The new one starts afresh: the old session ended with the sign-in.
    EXPECT_EQ(errorOf(answer(second, R"({"text":"1"})")), "no session in progress");
    EXPECT_EQ(call("POST", "/api/practice", "{}", second).status, 200);
    // The second cookie works on undisturbed after the older one was turned away twice.
    EXPECT_EQ(answer(second, R"({"text":"1"})").status, 200);
}

TEST_F(WebApiTest, APupilSessionWritesOnlyThatPupilsRecord) {
    const std::string bo = signIn("Bo");
    ASSERT_EQ(call("POST", "/api/practice", "{}", bo).status, 200);
    ASSERT_EQ(answer(bo, R"({"text":"1"})").status, 200);
    // The paths are asked of the folder, which names the record files itself. Only after Bo's
    // answer does his file have to exist.
    const std::string boRecord = folder_->recordPath(*folder_->find("Bo"));
    const std::string adaRecord = folder_->recordPath(*folder_->find("Ada"));
    EXPECT_NE(readFile(boRecord).find("\n"), std::string::npos);
    // Opened directly, because a missing file is what is expected here: signing up a pupil makes
    // no record.
    std::ifstream ada(adaRecord);
    EXPECT_FALSE(ada.good()) << "Ada has answered nothing";
}

TEST_F(WebApiTest, TeachersChangesToTheClassShowInItsList) {
    // A pupil added gets 201, while a change or a removal gets 200.
    EXPECT_EQ(call("POST", "/api/pupils", R"({"name":"Cy","pin":""})", "", teacher_).status, 201);
    EXPECT_EQ(
        call("PATCH", "/api/pupils", R"({"name":"Ada","newName":"Ada L","pin":""})", "", teacher_)
            .body,
        R"({"name":"Ada L"})");
    EXPECT_EQ(call("DELETE", "/api/pupils?name=Bo", "", "", teacher_).status, 200);
    // Ada was given an empty PIN with her new name, so the list shows her without one. She keeps
    // her place before Cy, who was added last.
    EXPECT_EQ(
        json::parse(call("GET", "/api/pupils", "").body),
        json::parse(R"({"pupils":[{"name":"Ada L","pin":false},{"name":"Cy","pin":false}]})"));
}

TEST_F(WebApiTest, ASessionCookieEndsAfterTwoHoursWithoutARequest) {
    const std::string bo = signIn("Bo");
    // Three waits of one second less than the limit add up to far more than it. The cookie lives
    // on because each request starts the idle time again.
    for (int i = 0; i < 3; ++i) {
        steady_ += WebApi::SESSION_IDLE_SECONDS - 1;
        ASSERT_EQ(call("GET", "/api/me", "", bo).status, 200) << "each request keeps it, " << i;
    }
    ASSERT_EQ(call("POST", "/api/practice", "{}", bo).status, 200);
    // Exactly the limit is already too long, the same edge as for the teacher's cookie.
    steady_ += WebApi::SESSION_IDLE_SECONDS;
    // One body goes to every path, though most of them don't take a text. The 401 shows that the
    // cookie is judged before the fields are.
    const std::vector<std::pair<const char*, const char*>> requests = {
        {"GET", "/api/me"},      {"POST", "/api/answer"}, {"POST", "/api/help"},
        {"POST", "/api/review"}, {"POST", "/api/logout"},
    };
    for (const auto& [method, path] : requests) {
        const WebResponse ended = call(method, path, R"({"text":"1"})", bo);
        EXPECT_EQ(ended.status, 401) << path;
        EXPECT_EQ(errorOf(ended), "please sign in again") << path;
    }
    // The lapsed cookie is dropped and not merely refused, so it takes no more room.
    EXPECT_EQ(api_->sessionCookies(), 0u);
    EXPECT_EQ(call("GET", "/api/me", "", signIn("Bo")).status, 200);
}

TEST_F(WebApiTest, CookiesIdleTooLongAreForgottenAndEachPupilKeepsAFew) {
    // None of these cookies is idle long enough to lapse, so it is the limit for one pupil that
    // keeps them from piling up.
    for (int i = 0; i < 50; ++i) signIn("Bo");
    const std::size_t kept = api_->sessionCookies();
    EXPECT_LE(kept, 5u);
    signIn("Ada", "1234");
    // Ada's sign-in adds one cookie and takes none of Bo's away: the limit is counted for each
    // pupil apart.
    EXPECT_EQ(api_->sessionCookies(), kept + 1);
    // Now all the earlier cookies have lapsed. None of them is used again, yet the next sign-in
    // clears them out and leaves its own alone.
    steady_ += WebApi::SESSION_IDLE_SECONDS;
    signIn("Ada", "1234");
    EXPECT_EQ(api_->sessionCookies(), 1u) << "only the new sign-in's";
}

TEST_F(WebApiTest, SigningOutEndsTheCookieAndACookieNotKnownIsToldToSignInAgain) {
    const std::string bo = signIn("Bo");
    ASSERT_EQ(call("POST", "/api/logout", "{}", bo).status, 200);
    struct Case {
        const char* what;
        std::string cookie;
        const char* error;
    };
    // A cookie the server doesn't hold is told to sign in again, whether it was ended or never
    // given. A request without one is told to sign in first, so the page can tell a lapsed visit
    // from a new one.
    const Case cases[] = {
        {"signed out", bo, "please sign in again"},
        {"made up", "uxa_session=session-999", "please sign in again"},
        {"none", "", "sign in first"},
    };
    for (const Case& c : cases) {
        const WebResponse refused = call("GET", "/api/me", "", c.cookie);
        EXPECT_EQ(refused.status, 401) << c.what;
        EXPECT_EQ(errorOf(refused), c.error) << c.what;
    }
}

TEST_F(WebApiTest, APinSetChangedOrClearedARenameOrARemovalEndsEverySessionOfThePupil) {
    struct Case {
        const char* what;
        const char* pin;  // Cy's, before
        const char* method;
        const char* body;
        const char* after;  // Cy's name after, "" when gone
        bool ends;
    };
    // What ends a session is a change of who the pupil is or how they sign in. Sending the PIN or
    // name already held is no change, and a fluent time concerns neither, so in the last three
    // rows the session goes on.
    const Case cases[] = {
        {"a PIN set", "", "PATCH", R"({"name":"Cy","pin":"4321"})", "Cy", true},
        {"a PIN changed", "1234", "PATCH", R"({"name":"Cy","pin":"5678"})", "Cy", true},
        {"a PIN cleared", "1234", "PATCH", R"({"name":"Cy","pin":""})", "Cy", true},
        {"a rename", "", "PATCH", R"({"name":"Cy","newName":"Cy B"})", "Cy B", true},
        {"a rename with a PIN", "1234", "PATCH", R"({"name":"Cy","newName":"Cy B"})", "Cy B", true},
        {"a removal", "1234", "DELETE", "", "", true},
        {"the same PIN again", "1234", "PATCH", R"({"name":"Cy","pin":"1234"})", "Cy", false},
        {"the same name again", "", "PATCH", R"({"name":"Cy","newName":"Cy"})", "Cy", false},
        {"a fluent time", "1234", "PATCH", R"({"name":"Cy","fluent":5})", "Cy", false},
    };
    // Bo's cookie is there before any case and must outlive them all, since the changes are to Cy
    // alone.
    const std::string bo = signIn("Bo");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(
            call("POST", "/api/pupils", json{{"name", "Cy"}, {"pin", c.pin}}.dump(), "", teacher_)
                .status,
            201);
        // Two sign-ins, so that both kinds of cookie are tried: the one taken over and the one
        // that holds the session.
        const std::string older = signIn("Cy", c.pin);
        const std::string newer = signIn("Cy", c.pin);
        ASSERT_EQ(practise(newer).status, 200);
        const bool removal = std::string(c.method) == "DELETE";
        // A removal names the pupil in the address, the other changes name them in the body.
        const WebResponse changed =
            call(c.method, removal ? "/api/pupils?name=Cy" : "/api/pupils", c.body, "", teacher_);
        ASSERT_EQ(changed.status, 200) << changed.body;
        for (const std::string& cookie : {older, newer}) {
            const WebResponse me = call("GET", "/api/me", "", cookie);
            // When the change ends the sessions, both cookies get 401. When it doesn't, things
            // stay as the two sign-ins left them: 200 for the newer and 409, continued elsewhere,
            // for the older.
            EXPECT_EQ(me.status, c.ends ? 401 : cookie == newer ? 200 : 409) << cookie;
            if (c.ends) {
                EXPECT_EQ(errorOf(me), "please sign in again") << cookie;
            }
        }
        const WebResponse answered = answer(newer, R"({"text":"1"})");
        EXPECT_EQ(answered.status, c.ends ? 401 : 200) << answered.body;
        EXPECT_EQ(call("GET", "/api/me", "", bo).status, 200) << "another pupil's goes on";
        // Cy is removed under the name the case left, so that the next case can add the same name
        // again. After the removal case there is nobody left to remove.
        if (*c.after != '\0') {
            ASSERT_EQ(
                call("DELETE", std::string("/api/pupils?name=") + c.after, "", "", teacher_).status,
                200);
        }
    }
}

TEST_F(WebApiTest, ARemovedPupilsSessionEnds) {
    // The cookie alone doesn't carry the session: once the folder has lost the pupil, an answer to
    // a running practice is refused like any ended cookie.
    const std::string bo = signIn("Bo");
    ASSERT_EQ(call("POST", "/api/practice", "{}", bo).status, 200);
    ASSERT_EQ(call("DELETE", "/api/pupils?name=Bo", "", "", teacher_).status, 200);
    const WebResponse ended = answer(bo, R"({"text":"1"})");
    EXPECT_EQ(ended.status, 401);
    EXPECT_EQ(errorOf(ended), "please sign in again");
}

// Puts a removal into the narrow gap of a session's start, through onSeed_ and without threads, so
// the order is the same in every run. It is tried for all the three ways a session can start.
TEST_F(WebApiTest, ARemovalRacingASessionStartLeavesTheRemovedRecordSetAsideAndNoNewOne) {
    const std::vector<std::pair<const char*, const char*>> starts = {
        {"/api/practice", "{}"}, {"/api/lesson", R"({"type":"addition"})"}, {"/api/review", "{}"}};
    for (const auto& [path, body] : starts) {
        SCOPED_TRACE(path);
        ASSERT_EQ(call("POST", "/api/pupils", R"({"name":"Cy","pin":""})", "", teacher_).status,
                  201);
        // Copied now, because after the removal the folder no longer finds Cy and can't tell the
        // name of the file.
        const std::string record = folder_->find("Cy")->record;
        const std::string cy = signIn("Cy");
        ASSERT_EQ(call("POST", "/api/practice", "{}", cy).status, 200);
        ASSERT_EQ(answer(cy, R"({"text":"0"})").status, 200);
        // What the record holds before the race. The same bytes must be found in the removed
        // folder afterwards.
        const std::string answered = readFile(dir_.file("class/records/" + record));
        // The teacher removes Cy once the start has checked the cookie, before it opens the
        // record.
        onSeed_ = [this] {
            // This runs inside the handle of the start below, so the API is entered a second time
            // from the same thread. A start that held a lock the removal needs while drawing the
            // seed would hang here.
            EXPECT_EQ(call("DELETE", "/api/pupils?name=Cy", "", "", teacher_).status, 200);
        };
        const WebResponse started = call("POST", path, body, cy);
        // The start had already found the cookie good, so it must look again before it opens the
        // record. Otherwise it would get 200 and make a new file for a pupil who is gone.
        EXPECT_EQ(started.status, 401) << started.body;
        EXPECT_EQ(errorOf(started), "please sign in again");
        EXPECT_EQ(folder_->find("Cy"), nullptr);
        std::ifstream made(dir_.file("class/records/" + record));
        EXPECT_FALSE(made.good()) << "no record made again for the removed pupil";
        // The answers are kept, moved aside with their bytes unchanged and under the same file
        // name.
        EXPECT_EQ(readFile(dir_.file("class/removed/" + record)), answered);
    }
}

TEST_F(WebApiTest, ARecordChangedBesideTheServerIsReadAnewForTheViews) {
    const std::string bo = signIn("Bo");
    ASSERT_EQ(practise(bo, R"({"type":"addition"})").status, 200);
    // Six answers to questions. The copies typed by practise don't count among the answers, as the
    // final check for exactly 6 shows.
    for (int i = 0; i < 6; ++i) answer(bo, R"({"text":"3"})");
    const std::string path = folder_->recordPath(*folder_->find("Bo"));
    // Kept to put the record back at the end, when the file must be taken for a changed one though
    // its content is an old one.
    const std::string before = readFile(path);
    const std::int64_t today = LocalDays().dayOf(fixedSeconds());
    // The class table's row of Bo against a read of the file, and the grid's count of Bo.
    const auto expectAsRead = [&](const char* when) {
        const json table = json::parse(call("GET", "/api/class", "", "", teacher_).body);
        // Read straight from the file and past anything the server keeps, so a row made from an
        // old reading would differ from it.
        const Expected<PupilSummary> read = summarisePupil(path, today);
        ASSERT_TRUE(read) << read.reason();
        const json& row = table["pupils"][1];
        EXPECT_EQ(row["answersThisWeek"], read->answersThisWeek) << when;
        EXPECT_EQ(row["questionsThisWeek"], read->questionsThisWeek) << when;
        // The operations are numbered from 1 and the array from 0, hence the minus one.
        EXPECT_EQ(row["facts"]["addition"], read->fluent[ADDITION - 1]) << when;
        const json grid =
            json::parse(call("GET", "/api/grid?type=addition", "", "", teacher_).body);
        int fluent = 0;
        // The grid counts, for each fact, the pupils who know it. Ada has answered nothing, so the
        // sum over all cells is the number of facts Bo knows.
        for (const json& cells : grid["rows"]) {
            for (const json& cell : cells) fluent += cell.get<int>();
        }
        EXPECT_EQ(fluent, read->fluent[ADDITION - 1]) << when;
    };
    expectAsRead("as the page left it");
    // Two days of right answers by another tutor, on the same record.
    for (const std::int64_t day : {-2, -1}) {
        // The time is worked out by a static function and the day written into each lambda below,
        // because a lambda that captures nothing can become a plain function pointer. One that
        // captured day could not.
        struct Earlier {
            static std::int64_t on(std::int64_t day) { return fixedSeconds() + day * 86400; }
        };
        std::string typed;
        PracticeSettings settings;
        settings.seed = 7;
        settings.type = ADDITION;
        // Two lambdas are of two different types; both convert to the same function pointer, which
        // is what lets the conditional choose between them.
        Expected<std::unique_ptr<PupilSession>> console = PupilSession::practice(
            path, settings,
            day == -2 ? [] { return Earlier::on(-2); } : [] { return Earlier::on(-1); });
        ASSERT_TRUE(console) << console.reason();
        ASSERT_TRUE((*console)->start("console"));
        // Stops early when the session has no problem on the board. The answer is the board's own,
        // so each one is right.
        for (int i = 0; i < 30 && (*console)->board() != nullptr; ++i) {
            ASSERT_TRUE((*console)->next(ChildInput::line((*console)->board()->answerText())));
        }
    }
    expectAsRead("after the other tutor's answers");
    // More than the six given through the page, so the comparison above can't have passed on two
    // equal but outdated numbers.
    EXPECT_GT(json::parse(
                  call("GET", "/api/class", "", "", teacher_).body)["pupils"][1]["answersThisWeek"],
              6);
    // The record put back as it was, by another file renamed over it.
    writeFile(dir_.file("put-back.csv"), before);
    // The rename puts another file in the record's place in one step, so a reader sees either the
    // longer record or the old one whole.
    ASSERT_EQ(::rename(dir_.file("put-back.csv").c_str(), path.c_str()), 0);
    expectAsRead("put back");
    EXPECT_EQ(json::parse(
                  call("GET", "/api/class", "", "", teacher_).body)["pupils"][1]["answersThisWeek"],
              6);
}

TEST_F(WebApiTest, RecordsReadAheadAreNotReadAgainBySignInsAndSessionStarts) {
    // Bo's record made by a session of his own, beside the server.
    const std::string path = folder_->recordPath(*folder_->find("Bo"));
    PracticeSettings settings;
    settings.seed = 7;
    Expected<std::unique_ptr<PupilSession>> console =
        PupilSession::practice(path, settings, fixedSeconds);
    ASSERT_TRUE(console) << console.reason();
    ASSERT_TRUE((*console)->start("console"));
    // At most five right answers; the loop ends sooner if nothing is on the board.
    for (int i = 0; i < 5 && (*console)->board() != nullptr; ++i) {
        ASSERT_TRUE((*console)->next(ChildInput::line((*console)->board()->answerText())));
    }
    // Destroys the session itself, not just the variable's use of it, so the record is finished
    // with before the server reads it.
    console->reset();
    api_->readAhead(4);
    // Taken as the mark to compare with: what matters is that the count is the same at the end,
    // after sign-ins, a start, an answer and both of the teacher's tables.
    const std::uint64_t ahead = api_->recordReads();
    EXPECT_EQ(ahead, 2U);  // Ada's missing record and Bo's, once each
    const std::string bo = signIn("Bo");
    EXPECT_EQ(call("POST", "/api/practice", "{}", bo).status, 200);
    EXPECT_EQ(answer(bo, R"({"text":"1"})").status, 200);
    signIn("Ada", "1234");
    EXPECT_EQ(call("GET", "/api/class", "", "", teacher_).status, 200);
    EXPECT_EQ(call("GET", "/api/grid?type=addition", "", "", teacher_).status, 200);
    // Bo's answer was written to his record in between. The server knows what it wrote itself and
    // doesn't need to read the file again for the class table or the grid.
    EXPECT_EQ(api_->recordReads(), ahead);
}

// The number a step's copy shows; 0 without one.
int copyOf(const SessionStep& step) {
    // The first copy event of the step is the one used; a step that has none falls through to the
    // 0.
    for (const SessionEvent& event : step.events) {
        if (event.type == SessionEvent::Type::Copy) return event.copy;
    }
    return 0;
}

// A session's events through the API, beside the same session of the engine on a record
// of its own, fed the same input.
class SessionThroughApiTest : public WebApiTest {
  protected:
    // The engine's session runs first, then the API's: both draw from the one generator,
    // each after seeding it with the same seed.
    void expectSameSteps(const std::string& cookie, const std::string& path, PupilSession& engine,
                         int answers) {
        // Plays the engine to the end first and notes each input with the step it led to, then
        // sends the same inputs through the API. Running them in turns would mix their draws from
        // the shared generator, and the two would part.
        Expected<SessionStep> first = engine.start("engine");
        ASSERT_TRUE(first);
        SessionStep last = *first;
        std::vector<std::pair<json, json>> expected;  // what is sent, and the step it gets
        // Ends after the given number of inputs or when the engine waits for nothing more,
        // whichever comes first, so a short session is compared whole.
        for (int i = 0; i < answers && engine.waiting() != SessionStep::Waiting::Nothing; ++i) {
            // The same input in two forms: sent is the body for the API and input is what the
            // engine takes. Each branch below must set both alike; the value input starts with
            // already fits the first.
            json sent;
            ChildInput input = ChildInput::of(ChildInput::Kind::Continue);
            if (engine.waiting() == SessionStep::Waiting::Continue) {
                sent = {{"continue", true}};
            } else if (i % 4 == 1) {
                sent = {{"text", "0"}};  // mostly a miss
                input = ChildInput::line("0");
            } else if (i % 7 == 3) {
                sent = {{"skip", true}};
                input = ChildInput::of(ChildInput::Kind::Skip);
            } else {
                // A copy has no board: its number is typed.
                const std::string right = engine.board() != nullptr ? engine.board()->shownAnswer()
                                                                    : std::to_string(copyOf(last));
                sent = {{"text", right}};
                input = ChildInput::line(right);
            }
            Expected<SessionStep> step = engine.next(input);
            ASSERT_TRUE(step);
            last = *step;
            // The step is kept as JSON at once, in the form the API's reply will be compared in.
            expected.emplace_back(sent, stepJson(*step));
        }
        // Each step waited on is named by an id no earlier step had; the rest is the engine's.
        std::set<std::string> ids;
        // Takes the step's id out of the reply and compares the rest with the engine's step. The
        // ids are collected across the whole session, so one given twice is noticed however far
        // apart.
        const auto expectStep = [&ids](const WebResponse& reply, const json& step) {
            json given = json::parse(reply.body);
            const std::string id = given.value("step", "");
            // A step that waits for something must have an id, and one that waits for nothing must
            // have none.
            EXPECT_EQ(id.empty(), step["waiting"] == "nothing") << reply.body;
            EXPECT_TRUE(id.empty() || ids.insert(id).second) << "named twice: " << id;
            given.erase("step");
            return given == step;
        };
        // This start seeds the generator anew, so from here the API draws what the engine drew
        // before.
        const WebResponse opened = call("POST", path, body_, cookie);
        ASSERT_EQ(opened.status, 200) << opened.body;
        EXPECT_TRUE(expectStep(opened, stepJson(*first))) << opened.body;
        for (const auto& [sent, step] : expected) {
            const WebResponse answered = answer(cookie, sent.dump());
            ASSERT_EQ(answered.status, 200) << answered.body;
            // Stops at the first step that differs. Everything after it would differ as well and
            // only hide where the two parted.
            ASSERT_TRUE(expectStep(answered, step))
                << "after " << sent << ": " << answered.body << "\nnot " << step;
        }
    }
    // The body that starts the session. A test sets it to the same settings it gave the engine
    // before it calls expectSameSteps.
    std::string body_ = "{}";
};

TEST_F(SessionThroughApiTest, PracticeGivesTheEnginesEvents) {
    // These settings must match what the API makes of the body below: seed 7 is what the fixture's
    // seed gives, type 3 is multiplication, and the copies are what the page's practice opens
    // with.
    PracticeSettings settings;
    settings.seed = 7;
    settings.type = 3;
    settings.copies = true;
    auto engine = PupilSession::practice(dir_.file("engine.csv"), settings, fixedSeconds);
    ASSERT_TRUE(engine);
    body_ = R"({"type":"multiplication"})";
    expectSameSteps(signIn("Bo"), "/api/practice", **engine, 35);
}

TEST_F(SessionThroughApiTest, ALessonOfEachKindGivesTheEnginesEvents) {
    // Each body stands beside the same lesson for the engine: the kind with its places, then
    // level, type, terms, hints and seed. The first row is level 3, type 4 for division, two
    // terms, two hints, seed 7. The second body names no terms and so also checks that two is the
    // default.
    const std::vector<std::pair<std::string, LessonSettings>> lessons = {
        {R"({"numbers":"whole","type":"division","terms":2,"level":3,"hints":2})",
         {{NumberKind::Whole, 1}, 3, 4, 2, 2, 7}},
        {R"({"numbers":"decimals","places":2,"type":"mixed","level":4,"hints":1})",
         {{NumberKind::Decimal, 2}, 4, 5, 2, 1, 7}},
        {R"({"numbers":"fractions","type":"addition","terms":3,"level":5,"hints":1})",
         {{NumberKind::Fraction, 1}, 5, 1, 3, 1, 7}},
    };
    int pupil = 0;
    for (const auto& [body, settings] : lessons) {
        SCOPED_TRACE(body);
        // A new pupil for each lesson, Pupil A to Pupil C, so that the API's record starts as
        // empty as the engine's file.
        const std::string name = "Pupil " + std::string(1, static_cast<char>('A' + pupil++));
        ASSERT_EQ(folder_->add(name, "").reason(), "");
        auto engine = PupilSession::lesson(dir_.file(name + ".csv"), settings, fixedSeconds);
        ASSERT_TRUE(engine);
        body_ = body;
        expectSameSteps(signIn(name), "/api/lesson", **engine, 30);
    }
}

TEST_F(SessionThroughApiTest, AReviewGivesTheEnginesEvents) {
    // Bo misses problems in a lesson; then both review them.
    const std::string bo = signIn("Bo");
    // A lesson is used because its problems can be missed and so come back in a review.
    ASSERT_EQ(call("POST", "/api/lesson", R"({"type":"multiplication","level":2})", bo).status,
              200);
    // A wrong answer and then a skip, ten times over. The replies aren't checked, as all that is
    // needed is a record with misses in it.
    for (int i = 0; i < 10; ++i) {
        answer(bo, R"({"text":"0"})");
        answer(bo, R"({"skip":true})");
    }
    const std::string record = folder_->recordPath(*folder_->find("Bo"));
    // The engine gets a copy of Bo's record, so both reviews find the same problems due, and
    // neither writes into the other's file.
    writeFile(dir_.file("engine.csv"), readFile(record));
    // Missed today, they fall due on a later day: the review runs tomorrow.
    struct Tomorrow {
        // One day after the fixed time. The engine and the API are both given this clock, since
        // what is due depends on the day.
        static std::int64_t seconds() { return fixedSeconds() + 86400; }
    };
    WebSettings settings;
    settings.clock = Tomorrow::seconds;
    settings.steadySeconds = [] { return 0; };
    settings.token = [] { return std::string("tomorrow"); };
    settings.seed = [] { return 7u; };
    WebApi tomorrow(*folder_, settings);
    // The lesson's API is replaced, and Bo's old cookie and session go with it. That is why the
    // last line signs him in again.
    api_.emplace(*folder_, settings);
    auto engine = PupilSession::review(dir_.file("engine.csv"), 1, 7, Tomorrow::seconds);
    ASSERT_TRUE(engine) << engine.reason();
    expectSameSteps(signIn("Bo"), "/api/review", **engine, 30);
}

TEST_F(WebApiTest, ARecordKeptThroughThePageIsTheConsolesRecord) {
    // The same practice at the console and on the page, answer for answer.
    const std::vector<std::string> typed = {"1", "0", "7", "zz", "", "-100000"};
    // Must be the settings the API uses for a practice started with an empty body, or the two
    // records would hold different questions.
    PracticeSettings settings;
    settings.seed = 7;
    settings.copies = true;  // as the console and the page practise
    std::string console;
    // The console reads everything from one stream, so the copies come first, a line each, in the
    // order this seed shows them. On the page practise types them.
    for (const int copy : copyNumbers(settings.seed)) console += std::to_string(copy) + "\n";
    // The thirty answers go round 1, 0 and 7, and the page below is sent the same ones by the same
    // rule. Some may be right and most are not, which doesn't matter as long as they are alike.
    for (int i = 0; i < 30; ++i) console += typed[static_cast<std::size_t>(i) % 3] + "\n";
    std::istringstream in(console);
    std::ostringstream out;
    // The console writes its record to a file of its own. Its clock is the fixed one, as the API's
    // is, so the times of day in the two records agree.
    ASSERT_EQ(runPractice(
                  settings, dir_.file("console.csv"), in, out,
                  [](const std::string&, const std::string&) {}, fixedSeconds),
              0);
    const std::string bo = signIn("Bo");
    ASSERT_EQ(practise(bo).status, 200);
    for (int i = 0; i < 30; ++i) {
        const json sent = {{"text", typed[static_cast<std::size_t>(i) % 3]}};
        ASSERT_EQ(answer(bo, sent.dump()).status, 200);
    }
    // Lines without their seconds, which a test can't make alike.
    const auto withoutSeconds = [](const std::string& record) {
        // The seconds are the last cell of a line, so each line is cut at its last comma. The
        // other cells, with the time of day and the answer typed, stay in the comparison.
        std::istringstream lines(record);
        std::string line;
        std::string kept;
        while (std::getline(lines, line)) kept += line.substr(0, line.rfind(',')) + "\n";
        return kept;
    };
    const std::string page = readFile(folder_->recordPath(*folder_->find("Bo")));
    // Makes sure there is something to compare: two empty records would be equal too.
    EXPECT_GT(std::count(page.begin(), page.end(), '\n'), 20);
    EXPECT_EQ(withoutSeconds(page), withoutSeconds(readFile(dir_.file("console.csv"))));
}

TEST_F(WebApiTest, AnAnswerTheRecordCannotTakeIsNeverAcknowledged) {
    const std::string bo = signIn("Bo");
    ASSERT_EQ(practise(bo).status, 200);
    ASSERT_EQ(answer(bo, R"({"text":"1"})").status, 200);
    const std::string path = folder_->recordPath(*folder_->find("Bo"));
    // The record with one answer in it, kept to show that the refused one left no trace.
    const std::string before = readFile(path);
    {
        // Holds files to the size the record has now, so that not one more byte fits. The block
        // ends before the last steps, which need to write again.
        const FileSizeLimit full(before.size());
        const WebResponse refused = answer(bo, R"({"text":"1"})");
        // The page must not go on as though the answer counted, so it is told with a 500 and the
        // reason.
        EXPECT_EQ(refused.status, 500);
        EXPECT_NE(errorOf(refused).find("could not be recorded"), std::string::npos)
            << refused.body;
    }
    EXPECT_EQ(readFile(path), before) << "no torn line";
    // The session ended with the answer it could not keep; a new one starts on the record.
    EXPECT_EQ(errorOf(answer(bo, R"({"text":"1"})")), "no session in progress");
    // The failure ended that session but not the sign-in: the same cookie starts the next one.
    EXPECT_EQ(call("POST", "/api/practice", "{}", bo).status, 200);
}

TEST_F(WebApiTest, TheStopAndSkipValuesTypedAnswerNothing) {
    const std::string bo = signIn("Bo");
    // At a copy, they are no copy: it is shown again.
    ASSERT_EQ(call("POST", "/api/practice", "{}", bo).status, 200);
    // The last value is the second one with zeros in front, so it is the number that counts and
    // not how it is written.
    for (const char* typed : {"-100000", "-1000000", "-0001000000"}) {
        const json step = json::parse(answer(bo, json{{"text", typed}}.dump()).body);
        EXPECT_EQ(step["waiting"], "answer") << typed;
        ASSERT_EQ(step["events"].size(), 1U) << typed;
        EXPECT_EQ(step["events"][0]["type"], "copy") << typed;
        // Still copy number 1 after each of the three, so none of them moved the session on or
        // stopped it.
        EXPECT_EQ(step["events"][0]["number"], 1) << typed;
    }
    // Starts afresh and types the copies, to bring the same values to a question instead.
    ASSERT_EQ(practise(bo).status, 200);
    for (const char* typed : {"-100000", "-1000000", "-0001000000"}) {
        const json step = json::parse(answer(bo, json{{"text", typed}}.dump()).body);
        EXPECT_EQ(step["waiting"], "answer") << typed;
        ASSERT_EQ(step["events"].size(), 1U) << typed;
        // At a question the reply is a note and not a reply to an answer: the session waits on,
        // and the value was neither an answer, a skip nor a stop.
        EXPECT_EQ(step["events"][0]["type"], "note") << typed;
    }
}

TEST_F(WebApiTest, TheTeachersViewsOfAPupil) {
    const std::string bo = signIn("Bo");
    ASSERT_EQ(practise(bo, R"({"type":"addition"})").status, 200);
    for (int i = 0; i < 10; ++i) answer(bo, R"({"text":"3"})");

    const json table = json::parse(call("GET", "/api/class", "", "", teacher_).body);
    ASSERT_EQ(table["pupils"].size(), 2U);
    // The table holds null for a pupil without a record, which the page can tell from any date.
    EXPECT_EQ(table["pupils"][0]["lastPractised"], nullptr) << "Ada has not practised";
    const json& row = table["pupils"][1];
    EXPECT_EQ(row["name"], "Bo");
    EXPECT_EQ(row["lastPractised"], "2027-01-04");
    // As many as were typed after practise; the copies are not counted as answers.
    EXPECT_EQ(row["answersThisWeek"], 10);
    EXPECT_EQ(row["facts"]["addition"], 0) << "nothing is fluent on the first day";
    EXPECT_EQ(
        row["level"],
        json({{"group", "addition"}, {"numbers", "whole"}, {"type", "addition"}, {"level", 1}}))
        << "the group by its name and by the names the page words it by";

    const WebResponse report = call("GET", "/api/report?name=Bo", "", "", teacher_);
    EXPECT_EQ(report.contentType, "text/plain; charset=utf-8");
    const std::string path = folder_->recordPath(*folder_->find("Bo"));
    // Made here by the console's function from the same file, with the bars the environment
    // allows. The two must be equal to the letter, so the test holds in a UTF-8 environment and
    // outside one.
    EXPECT_EQ(report.body,
              *progressReport(path, environmentUsesUtf8() ? BarStyle::Unicode : BarStyle::Ascii));
    const WebResponse record = call("GET", "/api/record?name=Bo", "", "", teacher_);
    EXPECT_EQ(record.contentType, "text/csv; charset=utf-8");
    // The record is given as it is on disk, byte for byte.
    EXPECT_EQ(record.body, readFile(path));

    const WebResponse sheet = call("GET", "/api/worksheet?name=Bo&count=5", "", "", teacher_);
    EXPECT_EQ(sheet.status, 200);
    // Searching backwards from position 0 can match at the very start alone, so this checks what
    // the sheet begins with.
    EXPECT_EQ(sheet.body.rfind("Uxa practice worksheet, seed 7\nPractice: addition facts", 0), 0U)
        << sheet.body;
    // Five problems were asked for, so a line numbered 5 must be there.
    EXPECT_NE(sheet.body.find("5. "), std::string::npos);
    EXPECT_NE(sheet.body.find('\f'), std::string::npos) << "the key on a page of its own";

    const json grid = json::parse(call("GET", "/api/grid?type=addition", "", "", teacher_).body);
    EXPECT_EQ(grid["pupils"], 2);
    // Ten rows of ten cells, a fact for each pair of numbers from 1 to 10.
    ASSERT_EQ(grid["rows"].size(), 10U);
    EXPECT_EQ(grid["rows"][9].size(), 10U);
}

// The cells of a CSV line as a spreadsheet reads them: quoted cells unquoted, their doubled
// quotes single.
std::vector<std::string> csvCells(const std::string& line) {
    // Starts with one cell, since even an empty line has one. The cell being filled is the last
    // one in the list.
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // This must be looked at before the plain quote: inside quotes two in a row are one quote
        // of the text, and the second is stepped over. Otherwise the first would end the quoted
        // part.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            cells.back() += '"';
            ++i;
        } else if (c == '"') {
            // The quote itself isn't kept. While quoted is true a comma is text, so \"2,5,10\" in
            // quotes becomes one cell and not three.
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            cells.emplace_back();
        } else {
            cells.back() += c;
        }
    }
    return cells;
}

// Each line of a CSV file whose lines end in CR LF, without its line end.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    // Goes from one line end to the next. A file that ends in CR LF gives no empty line after it,
    // so the number of lines is the header and the rows.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            // A last line without its end is marked, not dropped, so the tests that compare cells
            // fail on it and show why.
            lines.push_back(text.substr(at) + " (no CR LF)");
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST_F(WebApiTest, TheClassTableAsACsvFileHoldsTheTablesRowsSafely) {
    // A name that a spreadsheet would take for a formula, and one of letters beyond ASCII.
    ASSERT_EQ(call("POST", "/api/pupils", R"({"name":"-Cy","pin":""})", "", teacher_).status, 201);
    ASSERT_EQ(
        call("POST", "/api/pupils", "{\"name\":\"Zo\u00EB\",\"pin\":\"\"}", "", teacher_).status,
        201);
    // A set with commas in it, so that Bo's row has a cell that must be quoted.
    ASSERT_EQ(
        call("PATCH", "/api/pupils", R"({"name":"Bo","facts":"2,5,10"})", "", teacher_).status,
        200);
    const std::string bo = signIn("Bo");
    ASSERT_EQ(practise(bo, R"({"type":"addition"})").status, 200);
    for (int i = 0; i < 10; ++i) call("POST", "/api/answer", R"({"text":"3"})", bo);

    const WebResponse csv = call("GET", "/api/class.csv", "", "", teacher_);
    ASSERT_EQ(csv.status, 200) << csv.body;
    EXPECT_EQ(csv.contentType, "text/csv; charset=utf-8");
    EXPECT_EQ(csv.fileName, "class.csv");
    const json table = json::parse(call("GET", "/api/class", "", "", teacher_).body)["pupils"];
    const std::vector<std::string> lines = crlfLines(csv.body);
    // One line for the headings and one for each pupil. Checked first, because the loops below use
    // lines[i + 1] for row i.
    ASSERT_EQ(lines.size(), table.size() + 1) << csv.body;
    const std::vector<std::string> header = csvCells(lines[0]);
    // Finds a column by its heading, so the test doesn't depend on the order. A heading that isn't
    // there gives header.size(), which is no column: the cells are checked against that before
    // use.
    const auto column = [&header](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    // Each row as the table's JSON gives it, by its heading.
    struct Cell {
        const char* heading;
        std::function<std::string(const json& row)> value;
    };
    // Makes a function that reads one number field, with null as an empty cell. The field's name
    // is captured by value, as the function is kept in the list below and used long after this
    // call.
    const auto number = [](const char* field) {
        return [field](const json& row) {
            return row[field].is_null() ? std::string() : std::to_string(row[field].get<int>());
        };
    };
    const std::vector<Cell> cells = {
        {"days this week", number("daysThisWeek")},
        {"minutes this week", number("minutesThisWeek")},
        {"answers this week", number("answersThisWeek")},
        {"questions this week", number("questionsThisWeek")},
        {"right first this week", number("rightFirstThisWeek")},
        {"questions in 2 weeks", number("questionsThisFortnight")},
        {"right first in 2 weeks", number("rightFirstThisFortnight")},
        {"facts known", number("factsKnown")},
        {"addition facts known",
         [](const json& row) { return std::to_string(row["facts"]["addition"].get<int>()); }},
        {"practises",
         [](const json& row) {
             return row["practises"].is_null() ? "" : row["practises"].get<std::string>();
         }},
        {"pin", [](const json& row) { return row["pin"].get<bool>() ? "yes" : "no"; }},
        {"fact set", [](const json& row) { return row["factSet"].get<std::string>(); }},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::vector<std::string> row = csvCells(lines[i + 1]);
        // A cell split in the wrong place, such as an unquoted set of facts, would show here as a
        // row longer than the headings.
        ASSERT_EQ(row.size(), header.size()) << lines[i + 1];
        for (const Cell& cell : cells) {
            // Keeps the next line from reading past the end of the row when a heading is missing.
            ASSERT_LT(column(cell.heading), header.size()) << cell.heading;
            EXPECT_EQ(row[column(cell.heading)], cell.value(table[i])) << cell.heading << ", " << i;
        }
    }
    // Names as the class keeps them, but for the apostrophe that keeps a formula out.
    const std::vector<std::string> names = {"Ada", "Bo", "'-Cy", "Zo\xC3\xAB"};
    // The pupils stand in the order they were added. The third name begins with a minus, which a
    // spreadsheet would take for a formula, so its cell has an apostrophe in front; the last is
    // compared by its UTF-8 bytes.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(csvCells(lines[i + 1])[column("name")], names[i]) << i;
    }
    // Looked for in the raw line, because csvCells takes the quotes away.
    EXPECT_NE(lines[2].find(",\"2,5,10\""), std::string::npos) << "a set in quotes: " << lines[2];
    // Ada has no record, and the cell says so in words where a pupil with answers gets advice or
    // nothing.
    EXPECT_EQ(csvCells(lines[1])[column("needs help")], "has not practised yet");
}

TEST_F(WebApiTest, TheRecordsAsAZipByTheServersOwnFileNamesWithTheirIndex) {
    const std::string bo = signIn("Bo");
    ASSERT_EQ(practise(bo, R"({"type":"addition"})").status, 200);
    for (int i = 0; i < 4; ++i) call("POST", "/api/answer", R"({"text":"3"})", bo);
    // A new name keeps the record, and the archive names it by its file alone.
    ASSERT_EQ(
        call("PATCH", "/api/pupils", R"({"name":"Bo","newName":"-Bo Li"})", "", teacher_).status,
        200);
    // Looked up after the rename, under the names they have now. The record's file name comes from
    // the pupil's entry in the class.
    const Pupil& ada = *folder_->find("Ada");
    const Pupil& boLi = *folder_->find("-Bo Li");
    const WebResponse zip = call("GET", "/api/records.zip", "", "", teacher_);
    ASSERT_EQ(zip.status, 200) << zip.body;
    EXPECT_EQ(zip.contentType, "application/zip");
    EXPECT_EQ(zip.fileName, "records.zip");
    std::string failure;
    // The archive is unpacked again here. Anything wrong with it is put into failure, which must
    // stay empty.
    const std::vector<std::pair<std::string, std::string>> entries = zipEntries(zip.body, failure);
    EXPECT_EQ(failure, "");
    // The whole archive, in order: each pupil's record in the class's order, then the index that
    // ties file names to names. In the index too a name that begins with a minus gets an
    // apostrophe.
    const std::vector<std::pair<std::string, std::string>> expected = {
        // Ada has not answered yet: her record's header alone, as GET /api/record gives it.
        {"records/" + ada.record, std::string(RECORD_HEADER) + "\n"},
        {"records/" + boLi.record, readFile(folder_->recordPath(boLi))},
        {"records/index.csv", "record,name\n" + ada.record + ",Ada\n" + boLi.record + ",'-Bo Li\n"},
    };
    EXPECT_EQ(entries, expected);
    // The file is named by the server's own scheme and not after the pupil, so a rename leaves it
    // alone and no name ends up in a path.
    EXPECT_EQ(ada.record.rfind("pupil-", 0), 0U);
    EXPECT_EQ(call("GET", "/api/record?name=Ada", "", "", teacher_).body, entries[0].second);
}

TEST_F(WebApiTest, AWorksheetsDataIsItsTextsProblemsWithTheSeedApart) {
    const std::string bo = signIn("Bo");
    ASSERT_EQ(practise(bo, R"({"type":"addition"})").status, 200);
    for (int i = 0; i < 10; ++i) call("POST", "/api/answer", R"({"text":"3"})", bo);
    // Asked for with a small b. Each of the two requests draws its seed from the fixture and gets
    // 7, which is why the text and the data can be compared at all.
    const std::string sheet = call("GET", "/api/worksheet?name=bo&count=6", "", "", teacher_).body;
    const WebResponse data =
        call("GET", "/api/worksheet?name=bo&count=6&format=json", "", "", teacher_);
    ASSERT_EQ(data.status, 200) << data.body;
    EXPECT_EQ(data.contentType, "application/json");
    const json made = json::parse(data.body);
    EXPECT_EQ(made["name"], "Bo") << "the name as the class keeps it";
    EXPECT_EQ(made["seed"], 7);
    ASSERT_EQ(made["problems"].size(), 6U);
    // The same problems, answers and hints as the text's, in order; nothing of the text's
    // title (its seed, the facts known) in them.
    const std::size_t key = sheet.find("\fAnswers\n\n");
    ASSERT_NE(key, std::string::npos);
    // Two places in the one text: at moves through the problems and keyAt through the answers
    // after the form feed. Each search begins where the last one matched, so the order is checked
    // along with the words.
    std::size_t at = 0;
    std::size_t keyAt = key;
    for (std::size_t i = 0; i < 6; ++i) {
        const json& problem = made["problems"][i];
        const std::string label = std::to_string(i + 1) + ". ";
        const std::string line = label + problem["problem"].get<std::string>() + " = ______\n";
        at = sheet.find(line, at);
        // Not found gives npos, which is larger than any position. So this one check says both
        // that the line is there and that it comes before the answers.
        EXPECT_LT(at, key) << line;
        EXPECT_FALSE(problem["remainder"].get<bool>());
        // Built with a line end before and after, so that only whole lines match. The end of one
        // answer is also the start of the next; that works because the next search starts at the
        // beginning of the last match and not after it.
        std::string answer = "\n" + label + problem["answer"].get<std::string>() + "\n";
        for (const json& hint : problem["hints"]) answer += "    " + hint.get<std::string>() + "\n";
        keyAt = sheet.find(answer, keyAt);
        EXPECT_NE(keyAt, std::string::npos) << answer;
        // The data is for a page shown to pupils as well, so what belongs in the title must not
        // slip into a problem or its answer.
        for (const char* field : {"problem", "answer"}) {
            const std::string words = problem[field];
            EXPECT_EQ(words.find("seed"), std::string::npos) << words;
            EXPECT_EQ(words.find("fluent"), std::string::npos) << words;
        }
    }
    EXPECT_EQ(data.body.find("fluent"), std::string::npos) << data.body;
}

TEST_F(WebApiTest, TheRulesThePagesShowAreTheTutorsOwn) {
    const WebResponse response = call("GET", "/api/rules", "");
    ASSERT_EQ(response.status, 200) << response.body;
    const json rules = json::parse(response.body);
    // The fact at row a, column b of each operation's grid, as the report writes it.
    const std::vector<std::pair<const char*, const char*>> operations = {
        {"addition", "a + b"},
        {"subtraction", "(a + b) - b"},
        {"multiplication", "a X b"},
        {"division", "(a X b) / b"}};
    // Checked before the loop, which would otherwise read past the operations the API gave.
    ASSERT_EQ(rules["operations"].size(), operations.size());
    for (std::size_t i = 0; i < operations.size(); ++i) {
        EXPECT_EQ(rules["operations"][i]["name"], operations[i].first) << i;
        EXPECT_EQ(rules["operations"][i]["fact"], operations[i].second) << i;
    }
    // Each grid has ten rows and ten columns, so 100 facts for an operation.
    EXPECT_EQ(rules["facts"], json({{"side", 10}, {"perOperation", 100}}));
    EXPECT_EQ(rules["pin"]["digits"], 4);
    EXPECT_EQ(rules["name"]["longest"], 40);
    EXPECT_EQ(rules["worksheet"], json({{"min", 1}, {"max", 100}, {"usual", 20}}));

    // The longest answer read is the longest the API takes: one more is no answer.
    const std::size_t longest = rules["longestAnswer"].get<std::size_t>();
    const std::string bo = signIn("Bo");
    // A lesson opens with a question and not with copies, so the first typed answer already goes
    // to a problem.
    ASSERT_EQ(call("POST", "/api/lesson", R"({"type":"addition"})", bo).status, 200);
    // The limit comes from the reply and is tried at the edge: exactly as long as allowed, and one
    // character more.
    for (const std::size_t size : {longest, longest + 1}) {
        // Blanks after a wrong answer: read within the limit, refused past it.
        const std::string typed = "1" + std::string(size - 1, ' ');
        const json step = json::parse(answer(bo, json{{"text", typed}}.dump()).body);
        ASSERT_FALSE(step["events"].empty()) << size;
        // Within the limit the blanks are ignored and the 1 is judged, which gives a reply. One
        // past it nothing is judged, and the session says so with a note.
        EXPECT_EQ(step["events"][0]["type"], size == longest ? "reply" : "note") << size;
    }

    // The lesson form's bounds and the hint modes' names.
    const json lesson = json::parse(call("GET", "/api/lesson", "").body);
    EXPECT_EQ(lesson["types"],
              json({"addition", "subtraction", "multiplication", "division", "mixed"}));
    EXPECT_EQ(lesson["terms"], json({{"min", 2}, {"max", 10}}));
    // The names stand at the place of their number: 0 is none, 1 standard and 2 extra. The usual
    // value is a number too and means standard.
    EXPECT_EQ(
        lesson["hints"],
        json({{"min", 0}, {"max", 2}, {"names", {"none", "standard", "extra"}}, {"usual", 1}}));
    // Three kinds, in the order the checks below rely on: decimals at 1 and fractions at 2.
    ASSERT_EQ(lesson["numbers"].size(), 3U);
    for (const json& kind : lesson["numbers"]) EXPECT_EQ(kind["lowestLevel"], 1) << kind;
    EXPECT_EQ(lesson["numbers"][2]["levels"], 1000) << "fractions";
    EXPECT_EQ(lesson["numbers"][1]["places"], json({{"min", 1}, {"max", 3}})) << "decimals";
}

TEST_F(WebApiTest, AReportAsJsonHoldsTheTallyOfTheRecord) {
    const std::string path = folder_->recordPath(*folder_->find("Bo"));
    // Nothing answered yet: no lines, and no days.
    const json none =
        json::parse(call("GET", "/api/report?name=Bo&format=json", "", "", teacher_).body);
    // Without a record the report is still a 200 with every part in it. Counts are 0, the days
    // null and the lists empty, so a page needs no special case.
    EXPECT_EQ(none["lines"], 0);
    EXPECT_EQ(none["firstDay"], nullptr);
    EXPECT_EQ(none["rows"], json::array());
    EXPECT_EQ(none["advice"]["code"], "answerMore");

    writeFile(path, std::string(RECORD_HEADER) + "\n" +
                        "2027-01-04T09:00:00Z,1,1,1,multiplication,2,2,0,6 X 7,42,48,wrong,9.0\n"
                        "2027-01-04T09:00:10Z,1,1,2,multiplication,2,2,0,6 X 7,42,42,right,4.0\n"
                        "2027-01-04T09:00:20Z,1,2,1,multiplication,2,2,0,3 X 4,12,12,right,2.0\n"
                        "2027-01-04T09:00:30Z,1,3,1,multiplication,2,2,0,5 X 5,25,,skip,1.0\n"
                        "2027-01-04T09:00:40Z,1,4,1,addition,2,3,0,1/2 + 1/3,5/6,5/6,right,7.0\n"
                        "not a line of a record\n");
    // The API has answered for this pupil already, when there was no file. The reply must come
    // from the record written since.
    const WebResponse response = call("GET", "/api/report?name=Bo&format=json", "", "", teacher_);
    ASSERT_EQ(response.status, 200) << response.body;
    EXPECT_EQ(response.contentType, "application/json");
    const json report = json::parse(response.body);
    // Five of the six lines after the header can be read. The last one is skipped and counted, and
    // it doesn't spoil the rest.
    EXPECT_EQ(report["lines"], 5);
    EXPECT_EQ(report["linesSkipped"], 1);
    EXPECT_EQ(report["rounds"], 1);
    // The questions answered are 6 X 7, 3 X 4 and the fraction sum. 6 X 7 took two attempts but is
    // one question, and the skipped 5 X 5 isn't counted.
    EXPECT_EQ(report["questions"], 3);
    // Every readable line adds its time, the wrong attempt and the skip too: 90 + 40 + 20 + 10 +
    // 70 tenths make 230.
    EXPECT_EQ(report["tenthsAnswering"], 230);
    EXPECT_EQ(report["firstDay"], "2027-01-04");
    EXPECT_EQ(report["lastDay"], "2027-01-04");
    EXPECT_EQ(report["fluentSeconds"], DEFAULT_FLUENT_SECONDS);
    ASSERT_EQ(report["rows"].size(), 2U) << report["rows"];
    // Of the two questions, 3 X 4 was right at the first attempt and 6 X 7 at the second, so
    // rightFirst is 1 and rightAny 2. The median of 30 tenths lies midway between their right
    // answers at 2.0 and 4.0 seconds.
    EXPECT_EQ(report["rows"][0], json({{"name", "multiplication"},
                                       {"numbers", "whole"},
                                       {"type", "multiplication"},
                                       {"terms", 2},
                                       {"places", nullptr},
                                       {"level", 2},
                                       {"questions", 2},
                                       {"rightFirst", 1},
                                       {"skips", 1},
                                       {"rightAny", 2},
                                       {"medianTenths", 30}}));
    // The same operation on fractions is a row of its own, named so that it can't be mistaken for
    // whole-number addition.
    EXPECT_EQ(report["rows"][1]["name"], "fraction addition");
    EXPECT_EQ(report["rows"][1]["medianTenths"], 70);
    // One grid only: the addition in the record was of fractions, and those are no facts of the
    // addition table.
    ASSERT_EQ(report["facts"].size(), 1U);
    const json& grid = report["facts"][0];
    EXPECT_EQ(grid["name"], "multiplication");
    EXPECT_EQ(grid["form"], "a X b");
    EXPECT_EQ(grid["fluent"], 0);
    EXPECT_EQ(grid["facts"], 100);
    ASSERT_EQ(grid["rows"].size(), 10U);
    EXPECT_EQ(grid["onTheirWay"], 1);
    // Rows and columns count from 0 and the facts from 1, so the fact a X b is at [a - 1][b - 1],
    // and 6 X 7 at [5][6]. Its right second attempt didn't help it.
    EXPECT_EQ(grid["rows"][5][6], "new") << "6 X 7: wrong at the first attempt, never right";
    EXPECT_EQ(grid["rows"][2][3], "fastOnce") << "3 X 4: in time on one day";
    EXPECT_EQ(grid["rows"][4][4], "new") << "5 X 5: skipped";
    // 7 X 6 is a different fact from 6 X 7, with a cell of its own.
    EXPECT_EQ(grid["rows"][6][5], "new") << "7 X 6: never asked";
    EXPECT_EQ(report["days"],
              json::parse(R"([{"day":"2027-01-04","questions":3,"rightFirst":2}])"));
    // A skip counts as missed, like a wrong first attempt. Both were missed once, and 5 X 5 comes
    // first although 6 X 7 was asked earlier, so the order isn't that of the record.
    EXPECT_EQ(report["missed"],
              json::parse(R"([{"problem":"5 X 5","times":1},{"problem":"6 X 7","times":1}])"));
    // Two questions of a kind are too few to advise on. The row is null because the advice isn't
    // about any one of them, and the two numbers are the rules the page words it with.
    EXPECT_EQ(report["advice"], json({{"code", "answerMore"},
                                      {"row", nullptr},
                                      {"questionsNeeded", 10},
                                      {"passPercent", 85}}));
    // The text is the console's, from the same tally.
    EXPECT_EQ(call("GET", "/api/report?name=Bo&format=text", "", "", teacher_).body,
              call("GET", "/api/report?name=Bo", "", "", teacher_).body);
}

TEST_F(WebApiTest, AHistoryGivesThePupilsWeeksAndDaysAndTheClasssSpread) {
    // Days and weeks are those of the local time zone. With UTC set for this test, a line of
    // 09:00Z falls on the day its date says wherever the test runs.
    const ScopedEnv zone("TZ", "UTC0");
    const auto recordOf = [this](const char* name) {
        return folder_->recordPath(*folder_->find(name));
    };
    // Asks with the teacher's token unless a cookie is given, and then with the cookie alone, so
    // that it is the cookie that opens the view.
    const auto history = [this](const std::string& target, const std::string& cookie = "") {
        const WebResponse response =
            call("GET", target, "", cookie, cookie.empty() ? teacher_ : "");
        EXPECT_EQ(response.status, 200) << target << ": " << response.body;
        return json::parse(response.body, nullptr, false);
    };
    // Nobody has answered: no weeks.
    EXPECT_EQ(history("/api/history?name=Bo"),
              json::parse(R"({"name":"Bo","factsPerOperation":100,"practised":[],)"
                          R"("weeks":[],"days":[]})"));
    // The class counts its two pupils even though it has no week to show. unread is empty, as a
    // record that isn't there yet is no failure to read.
    EXPECT_EQ(history("/api/history"),
              json::parse(R"({"pupils":2,"factsPerOperation":100,"weeks":[],"unread":[]})"));

    // 2 + 3 right in time on two days of the week across the year's end, then a miss of a
    // minute and a quarter the next Monday.
    writeFile(recordOf("Bo"),
              std::string(RECORD_HEADER) + "\n" +
                  "2026-12-31T09:00:00Z,1,1,1,addition,2,1,0,2 + 3,5,5,right,2.0\n"
                  "2027-01-01T09:00:00Z,1,1,1,addition,2,1,0,2 + 3,5,5,right,2.0\n"
                  "2027-01-04T09:00:00Z,1,1,1,multiplication,2,1,0,6 X 7,42,48,wrong,75.0\n");
    // The fact 2 + 3 became known with its second day in time, 1 January, and it stays known in
    // the week after, when it wasn't asked.
    const json known = {
        {"addition", 1}, {"subtraction", 0}, {"multiplication", 0}, {"division", 0}};
    // A week is named by its Monday, so 31 December and 1 January both belong to that of 28
    // December. The 75.0 s of the last answer count as 600 tenths: one answer adds a minute at
    // most.
    EXPECT_EQ(
        history("/api/history?name=Bo"),
        json({{"name", "Bo"},
              {"factsPerOperation", 100},
              {"practised", {"addition", "multiplication"}},
              {"weeks",
               {{{"week", "2026-12-28"}, {"known", known}, {"questions", 2}, {"rightFirst", 2}},
                {{"week", "2027-01-04"}, {"known", known}, {"questions", 1}, {"rightFirst", 0}}}},
              {"days",
               {{{"day", "2026-12-31"}, {"answers", 1}, {"tenths", 20}},
                {{"day", "2027-01-01"}, {"answers", 1}, {"tenths", 20}},
                {{"day", "2027-01-04"}, {"answers", 1}, {"tenths", 600}}}}}));

    // Ada begins the second week, knowing nothing yet: the median of 0 and 1 is 1.
    writeFile(recordOf("Ada"),
              std::string(RECORD_HEADER) + "\n" +
                  "2027-01-05T09:00:00Z,1,1,1,addition,2,1,0,4 + 4,8,8,right,2.0\n");
    // Builds the numbers for one week. Addition alone varies, as nobody in this class knows a fact
    // of the other operations.
    const auto spread = [](int low, int median, int high) {
        const json none = {{"low", 0}, {"median", 0}, {"high", 0}};
        return json{{"addition", {{"low", low}, {"median", median}, {"high", high}}},
                    {"subtraction", none},
                    {"multiplication", none},
                    {"division", none}};
    };
    const json classes = history("/api/history");
    // The first week has one pupil, because Ada hadn't begun; she isn't counted as knowing 0. In
    // the second she is, so the low is 0 and the high 1, and of two values the median is the upper
    // one.
    EXPECT_EQ(classes,
              json({{"pupils", 2},
                    {"factsPerOperation", 100},
                    {"unread", json::array()},
                    {"weeks",
                     {{{"week", "2026-12-28"}, {"pupils", 1}, {"known", spread(1, 1, 1)}},
                      {{"week", "2027-01-04"}, {"pupils", 2}, {"known", spread(0, 1, 1)}}}}}));
    // What the server keeps answers again without reading a record.
    const std::uint64_t reads = api_->recordReads();
    // Asked again with nothing changed on disk, the reply must be equal and the number of reads
    // the same.
    EXPECT_EQ(history("/api/history"), classes);
    EXPECT_EQ(api_->recordReads(), reads);

    // The teacher's cookie opens it as the token does.
    const WebResponse signedIn =
        call("POST", "/api/teacher/signin", json{{"token", folder_->teacherToken()}}.dump());
    ASSERT_EQ(signedIn.status, 200) << signedIn.body;
    const std::string cookie = signedIn.setCookie.substr(0, signedIn.setCookie.find(';'));
    // Ada's first answer is in the second week, and her history starts there and not with the
    // class's.
    EXPECT_EQ(history("/api/history?name=Ada", cookie)["weeks"].size(), 1U);
}

// Help gives the hint of the problem on the board with every step, even in a lesson
// without hints; with nothing on the board there is nothing to help with.
TEST_F(WebApiTest, HelpGivesTheWholeHintOfTheProblemOnTheBoard) {
    const std::string cookie = signIn("Bo");
    // Signed in but with nothing on the board, the request gets 409. Without a cookie it gets 401,
    // so who asks is settled first.
    EXPECT_EQ(call("POST", "/api/help", "{}", cookie).status, 409);
    EXPECT_EQ(call("POST", "/api/help", "{}").status, 401);
    const WebResponse started =
        call("POST", "/api/lesson",
             R"({"numbers":"whole","type":"addition","terms":2,"level":5,"hints":0})", cookie);
    ASSERT_EQ(started.status, 200) << started.body;
    json question;
    const json step = json::parse(started.body);
    // A step may hold several events; the question is copied out for its words and its hint.
    for (const json& event : step["events"]) {
        if (event["type"] == "question") question = event;
    }
    ASSERT_TRUE(question.is_object()) << started.body;
    // Hints are set to 0, so the question comes without any steps. Whatever help gives below is
    // therefore more than the lesson shows by itself.
    EXPECT_TRUE(question["hint"]["steps"].empty());
    Problem problem;
    // The problem is read back from its words, so that the hint expected can be made here by its
    // kind at the fullest setting and not taken from the API.
    ASSERT_TRUE(readRecordProblem(question["problem"].get<std::string>(), ADDITION, problem));
    const WebResponse helped = atStep("/api/help", "{}", cookie);
    ASSERT_EQ(helped.status, 200) << helped.body;
    const json hint = json::parse(helped.body)["hint"];
    EXPECT_EQ(hint, hintJson(problem.kind->hint(problem, MAX_HINTS)));
    EXPECT_FALSE(hint["steps"].empty()) << question["problem"];
    // Help takes no field but the step, and an unknown one is refused as everywhere.
    EXPECT_EQ(atStep("/api/help", R"({"more":true})", cookie).status, 400);
    // Help names the question it is for, as an answer does.
    const WebResponse unnamed = call("POST", "/api/help", "{}", cookie);
    EXPECT_EQ(unnamed.status, 400);
    EXPECT_EQ(errorOf(unnamed), "'step' is missing");
    // Kept before the answer, which moves the page to another step. With it the test can then ask
    // for help as a page left behind would.
    const std::string asked = shown_[cookie];
    // After this the session waits on a new step. Help for the old one is refused, and help for
    // the new one is given in the last line.
    ASSERT_EQ(answer(cookie, R"({"text":"0"})").status, 200);
    const WebResponse late = call("POST", "/api/help", json{{"step", asked}}.dump(), cookie);
    EXPECT_EQ(late.status, 409);
    EXPECT_EQ(errorOf(late), "that question was already answered");
    EXPECT_EQ(atStep("/api/help", "{}", cookie).status, 200);
}

// An input names the step it is for. One that names none is refused; one for a step the
// session is not at (answered in another tab, a retry, an earlier session's, another
// pupil's, one never given) is refused as answered; either changes nothing.
TEST_F(WebApiTest, AnInputForAnotherStepChangesNothing) {
    const std::string ada = signIn("Ada", "1234");
    ASSERT_EQ(practise(ada).status, 200);
    // Ada's practice is open at this step, so it is a real one, but it isn't Bo's.
    const std::string adas = shown_[ada];
    const std::string bo = signIn("Bo");
    ASSERT_EQ(practise(bo, R"({"type":"addition"})").status, 200);
    // The step of Bo's first session, which the practice started next replaces.
    const std::string earlier = shown_[bo];
    ASSERT_EQ(practise(bo, R"({"type":"addition"})").status, 200);
    // The step of the second session, used up by the answer that follows.
    const std::string answered = shown_[bo];
    ASSERT_FALSE(answered.empty());
    const WebResponse last = answer(bo, R"({"text":"0"})");
    ASSERT_EQ(last.status, 200) << last.body;
    const std::string path = folder_->recordPath(*folder_->find("Bo"));
    const std::string record = readFile(path);
    const std::string adaRecord = readFile(folder_->recordPath(*folder_->find("Ada")));
    // What the session waits on is the step the last reply gave, named as it named it.
    const auto current = [&] {
        // Asks the API what the session waits on. It is called again after every refusal, to see
        // that nothing has moved.
        return json::parse(call("GET", "/api/me", "", bo).body)["current"];
    };
    const json waited = current();
    // The page can be loaded again at any time: what it is then given is the whole last reply,
    // with its events and the same id.
    ASSERT_EQ(waited, json::parse(last.body));
    ASSERT_NE(waited["step"], answered);

    struct Case {
        const char* what;
        json step;  // null: none named
        int status;
        const char* error;
    };
    // Whatever the reason a step isn't the current one, the words are the same, so the reply
    // doesn't tell another pupil's step from one never given. An empty step counts as named, and
    // wrong; only a missing one gets 400.
    const Case cases[] = {
        {"the step answered", answered, 409, "that question was already answered"},
        {"a step of an earlier session", earlier, 409, "that question was already answered"},
        {"another pupil's step", adas, 409, "that question was already answered"},
        {"a step never given", "x-1", 409, "that question was already answered"},
        {"an empty step", "", 409, "that question was already answered"},
        {"no step", nullptr, 400, "'step' is missing"},
    };
    // Every kind of input, and one text that is no number. Even a stop for an old step must not
    // end the session, and a continue must not move it.
    const char* const inputs[] = {R"({"text":"0"})", R"({"text":"zz"})", R"({"skip":true})",
                                  R"({"stop":true})", R"({"continue":true})"};
    for (const Case& c : cases) {
        for (const char* input : inputs) {
            json body = json::parse(input);
            // A null in the table means that the field is left out, not that null is sent.
            if (!c.step.is_null()) body["step"] = c.step;
            const WebResponse refused = call("POST", "/api/answer", body.dump(), bo);
            EXPECT_EQ(refused.status, c.status) << c.what << ": " << input;
            EXPECT_EQ(errorOf(refused), c.error) << c.what << ": " << input;
            EXPECT_EQ(readFile(path), record) << c.what << ": " << input;
            EXPECT_EQ(current(), waited) << c.what << ": " << input;
        }
    }
    // Naming Ada's step with Bo's cookie touched her record no more than his.
    EXPECT_EQ(readFile(folder_->recordPath(*folder_->find("Ada"))), adaRecord);
    // The step waited on takes its input.
    const WebResponse taken =
        call("POST", "/api/answer", json{{"text", "0"}, {"step", waited["step"]}}.dump(), bo);
    EXPECT_EQ(taken.status, 200) << taken.body;
    // The thirty refusals before it did no harm: the step still waits, and its answer is recorded.
    EXPECT_GT(readFile(path).size(), record.size()) << taken.body;
    // Once the session ended, no step is one it waits on.
    ASSERT_EQ(answer(bo, R"({"stop":true})").status, 200);
    // After the stop the page's step is empty, yet the error isn't about the step: whether a
    // session is running is looked at first.
    EXPECT_EQ(errorOf(answer(bo, R"({"text":"0"})")), "no session in progress");
    EXPECT_EQ(current(), nullptr);
}

// Two tabs, or a retry, sending the answer to one step at the same moment: one of them is
// taken and recorded, the others are told the question was answered.
TEST_F(WebApiTest, AnswersSentAtOnceForOneStepRecordOne) {
    constexpr int TABS = 4;
    const std::string bo = signIn("Bo");
    ASSERT_EQ(practise(bo, R"({"type":"addition"})").status, 200);
    const std::string path = folder_->recordPath(*folder_->find("Bo"));
    // Counts the line ends of the record, so one more means one more answer written.
    const auto lines = [&path] {
        const std::string record = readFile(path);
        return std::count(record.begin(), record.end(), '\n');
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const json waited = json::parse(call("GET", "/api/me", "", bo).body)["current"];
        // Questions don't come in every round. If the session has ended a new one is started, and
        // if it waits to go on it is sent on; either uses up the round.
        if (waited.is_null()) {
            ASSERT_EQ(practise(bo, R"({"type":"addition"})").status, 200);
            continue;
        }
        if (waited["waiting"] == "continue") {
            ASSERT_EQ(answer(bo, R"({"continue":true})").status, 200);
            continue;
        }
        const auto before = lines();
        // One request, made before the threads and only read by them, so all four send the very
        // same step.
        const WebRequest sent = requestOf("POST", "/api/answer",
                                          json{{"text", "0"}, {"step", waited["step"]}}.dump(), bo);
        // Each thread reports here and waits until all four have, so that they enter handle as
        // nearly together as possible. Otherwise the first might be done before the last began.
        std::atomic<int> ready{0};
        // Made at full size beforehand: each thread writes its own element, so they need no lock
        // and nothing is moved while they run.
        std::vector<WebResponse> replies(TABS);
        std::vector<std::thread> tabs;
        for (std::size_t tab = 0; tab < replies.size(); ++tab) {
            // The number of the tab is captured by value because the loop changes it while the
            // threads run. The rest is captured by reference and outlives them, as they are joined
            // below.
            tabs.emplace_back([&, tab] {
                ++ready;
                while (ready.load() < TABS) std::this_thread::yield();
                replies[tab] = api_->handle(sent);
            });
        }
        // All must have finished before their replies are read.
        for (std::thread& tab : tabs) tab.join();
        const auto taken = std::count_if(replies.begin(), replies.end(),
                                         [](const WebResponse& r) { return r.status == 200; });
        // Which of the four wins is left open; that it is one and not two is what the step's id
        // must ensure.
        EXPECT_EQ(taken, 1);
        for (const WebResponse& reply : replies) {
            if (reply.status == 200) continue;
            EXPECT_EQ(reply.status, 409) << reply.body;
            EXPECT_EQ(errorOf(reply), "that question was already answered");
        }
        // The record bears the replies out: two answers written while one was acknowledged would
        // show here.
        EXPECT_EQ(lines(), before + 1) << "one answer recorded";
    }
}

// Each size the lesson form offers starts a lesson whose numbers are as big as its words
// say: operands up to upTo, or fractions of up to parts equal parts.
TEST_F(WebApiTest, EachLessonSizeDrawsTheNumbersItsWordsSay) {
    // The sizes are taken from the API, as the page's form does, so each one offered is really
    // started and checked.
    const json choices = json::parse(call("GET", "/api/lesson", "").body);
    const std::string cookie = signIn("Bo");
    std::size_t sizes = 0;
    for (const json& kind : choices["numbers"]) {
        ASSERT_FALSE(kind["sizes"].empty()) << kind;
        for (const json& size : kind["sizes"]) {
            ++sizes;
            // Addition without hints, so that the operands are drawn straight from the level the
            // size stands for.
            json settings = {{"numbers", kind["name"]},
                             {"type", "addition"},
                             {"terms", 2},
                             {"level", size["level"]},
                             {"hints", 0}};
            // Only decimals have places. One place is chosen, which the bound for their digits
            // below relies on.
            if (kind.contains("places")) settings["places"] = 1;
            const WebResponse started = call("POST", "/api/lesson", settings.dump(), cookie);
            ASSERT_EQ(started.status, 200) << started.body;
            const json step = json::parse(started.body);
            for (const json& event : step["events"]) {
                if (event["type"] != "question") continue;
                for (const json& operand : event["operands"]) {
                    if (size.contains("parts")) {
                        // For fractions the size limits the denominator. An operand without one is
                        // a whole number and counts as having 1.
                        EXPECT_LE(operand.value("denominator", 1), size["parts"].get<int>())
                            << size << operand;
                    } else if (operand.contains("whole")) {
                        EXPECT_LE(operand["whole"].get<int>(), size["upTo"].get<int>())
                            << size << operand;
                    } else {
                        const std::string digits = operand["digits"];
                        // A decimal is given by its digits without the point. With one place these
                        // count tenths, so a limit of 10 allows digits up to 100.
                        EXPECT_LE(std::stoll(digits), size["upTo"].get<long long>() * 10)
                            << size << operand;
                    }
                }
            }
        }
    }
    // Counts the sizes tried, so that a kind losing some of them, and with them their checks, is
    // noticed.
    EXPECT_EQ(sizes, 12U);
}

TEST_F(WebApiTest, PagesAreServedFromTheBinary) {
    const std::vector<std::pair<std::string, std::string>> pages = {
        {"/", "text/html"},
        {"/teacher", "text/html"},
        {"/app.css", "text/css"},
        {"/pupil.js", "text/javascript"},
        {"/common.js", "text/javascript"},
        {"/teacher.js", "text/javascript"},
        {"/i18n/en.json", "application/json"},
        {"/i18n/de.json", "application/json"},
        {"/i18n/fr.json", "application/json"},
        {"/i18n/es.json", "application/json"}};
    for (const auto& [path, type] : pages) {
        const WebResponse response = call("GET", path, "");
        EXPECT_EQ(response.status, 200) << path;
        // Compares the beginning alone, so a charset after the type is allowed.
        EXPECT_EQ(response.contentType.rfind(type, 0), 0U) << path;
        EXPECT_FALSE(response.body.empty()) << path;
    }
}

}  // namespace

namespace {

TEST_F(WebApiTest, APupilsFluentTimeAndSetOfFactsAreSetThroughTheApiAndEveryViewTakesThem) {
    // Sends a change to a pupil as the teacher. What the body leaves out stays as it was.
    const auto patch = [this](const json& body) {
        return call("PATCH", "/api/pupils", body.dump(), "", teacher_);
    };
    ASSERT_EQ(patch({{"name", "Bo"}, {"fluent", 6}, {"facts", "5"}}).status, 200);
    const std::string classCsv = readFile(dir_.file("class/class.csv"));
    // The two columns stand in the file as soon as one pupil uses them, and Ada's cells in them
    // are empty.
    EXPECT_EQ(classCsv, "name,pin,id,fluent,facts\nAda,1234,1,,\nBo,,2,6,5\n");
    const json table = json::parse(call("GET", "/api/class", "", "", teacher_).body);
    // An empty cell isn't 0 seconds in the table: the time that applies to Ada is worked out and
    // shown.
    EXPECT_EQ(table["pupils"][0]["fluentSeconds"], DEFAULT_FLUENT_SECONDS) << "Ada: the server's";
    EXPECT_EQ(table["pupils"][0]["factSet"], "");
    EXPECT_EQ(table["pupils"][1]["fluentSeconds"], 6);
    EXPECT_EQ(table["pupils"][1]["factSet"], "5");

    // Bo's practice poses the facts of 5 first.
    const std::string bo = signIn("Bo");
    // Gives back the reply after the copies, the one with the first question.
    const json step = json::parse(practise(bo, R"({"type":"multiplication"})").body);
    const auto question = std::find_if(step["events"].begin(), step["events"].end(),
                                       [](const json& e) { return e["type"] == "question"; });
    ASSERT_NE(question, step["events"].end()) << step;
    const std::string problem = (*question)["problem"];
    EXPECT_NE(problem.find('5'), std::string::npos) << problem;

    // 7 X 8 in 5.0 s on two days: fluent within Bo's 6 s, not within the server's 3.
    const std::string path = folder_->recordPath(*folder_->find("Bo"));
    writeFile(path, std::string(RECORD_HEADER) + "\n" +
                        "2027-01-02T09:00:00Z,1,1,1,multiplication,2,1,0,7 X 8,56,56,right,5.0\n"
                        "2027-01-03T09:00:00Z,1,1,1,multiplication,2,1,0,7 X 8,56,56,right,5.0\n");
    const auto report = [this] {
        return json::parse(call("GET", "/api/report?name=Bo&format=json", "", "", teacher_).body);
    };
    const auto fluentInClass = [this] {
        return json::parse(call("GET", "/api/class", "", "", teacher_)
                               .body)["pupils"][1]["facts"]["multiplication"];
    };
    EXPECT_EQ(report()["fluentSeconds"], 6);
    // A fact is fluent once it was right in time on two days. 5.0 s is within the 6 s set for Bo,
    // so both days count.
    EXPECT_EQ(report()["facts"][0]["fluent"], 1);
    EXPECT_EQ(fluentInClass(), 1);
    // Row 6 and column 7, counted from 0, are 7 X 8. The grid of the class uses each pupil's own
    // time.
    EXPECT_EQ(
        json::parse(
            call("GET", "/api/grid?type=multiplication", "", "", teacher_).body)["rows"][6][7],
        1);
    EXPECT_NE(call("GET", "/api/report?name=Bo", "", "", teacher_)
                  .body.find("multiplication facts: 1 of 100 fluent"),
              std::string::npos);

    // Back to the server's time and every fact: the columns go as well.
    ASSERT_EQ(patch({{"name", "Bo"}, {"fluent", 0}, {"facts", ""}}).status, 200);
    // The record hasn't changed, but 5.0 s is over the server's time now, and the same two answers
    // no longer make the fact fluent. What is known is worked out anew from the setting each time.
    EXPECT_EQ(report()["fluentSeconds"], DEFAULT_FLUENT_SECONDS);
    EXPECT_EQ(report()["facts"][0]["fluent"], 0);
    EXPECT_EQ(fluentInClass(), 0);
    // With nobody using them the columns are dropped, and the file is as it was before the first
    // change.
    EXPECT_EQ(readFile(dir_.file("class/class.csv")), "name,pin,id\nAda,1234,1\nBo,,2\n");

    struct Refused {
        json body;
        int status;
        const char* error;
    };
    // The bounds, the type, the name of a set and the pupil are each wrong once. The file is
    // compared after them all, so none may have been written even in part.
    const Refused refusals[] = {
        {{{"name", "Bo"}, {"fluent", 61}}, 400, "'fluent' must be from 0 to 60"},
        {{{"name", "Bo"}, {"fluent", "6"}}, 400, "'fluent' must be a whole number"},
        {{{"name", "Bo"}, {"facts", "triples"}},
         400,
         "'triples' is not a set of facts (numbers 1 to 10, doubles, make10)"},
        {{{"name", "Cy"}, {"fluent", 6}}, 404, "no such pupil"},
    };
    for (const Refused& r : refusals) {
        const WebResponse refused = patch(r.body);
        EXPECT_EQ(refused.status, r.status) << r.body;
        EXPECT_EQ(errorOf(refused), r.error) << r.body;
    }
    EXPECT_EQ(readFile(dir_.file("class/class.csv")), "name,pin,id\nAda,1234,1\nBo,,2\n");
    EXPECT_EQ(call("PATCH", "/api/pupils", R"({"name":"Bo","fluent":6})").status, 401)
        << "the teacher's alone";
}

}  // namespace

namespace {

// The answer to a whole-number fact as a question event gives it.
std::string factAnswer(const json& question) {
    // Reads the first two operands, so it fits facts of two whole numbers and nothing longer.
    // Anything that isn't one of the three named operations is divided, and the facts of division
    // leave no remainder: 56 / 8 gives 7.
    const long a = question["operands"][0]["whole"];
    const long b = question["operands"][1]["whole"];
    const std::string operation = question["operation"];
    const long answer = operation == "addition"         ? a + b
                        : operation == "subtraction"    ? a - b
                        : operation == "multiplication" ? a * b
                                                        : a / b;
    return std::to_string(answer);
}

// Gives a pointer into step, so it is good only while that value lives and isn't assigned to. Null
// means there is no such event. The last is wanted because a reply may hold several, and the last
// question is the one now on the board.
const json* lastOfType(const json& step, const char* type) {
    const json* found = nullptr;
    for (const json& event : step["events"]) {
        if (event["type"] == type) found = &event;
    }
    return found;
}

// In practice an answer given after the problem's help is recorded so, which keeps it from
// counting as fast; the next problem, with no help asked, is recorded as before.
TEST_F(WebApiTest, PracticeRecordsAnAnswerGivenAfterHelp) {
    const std::string cookie = signIn("Bo");
    const json first = json::parse(practise(cookie, R"({"type":"addition"})").body);
    // Points into first, which stays as it is to the end of the test, so the question can still be
    // compared with the record there.
    const json* helpedQuestion = lastOfType(first, "question");
    ASSERT_NE(helpedQuestion, nullptr) << first;
    // The help is asked for at the same step the answer is then given to: help doesn't use the
    // step up.
    ASSERT_EQ(atStep("/api/help", "{}", cookie).status, 200);
    const WebResponse afterHelp =
        answer(cookie, json{{"text", factAnswer(*helpedQuestion)}}.dump());
    ASSERT_EQ(afterHelp.status, 200) << afterHelp.body;
    const json second = json::parse(afterHelp.body);
    const json* plainQuestion = lastOfType(second, "question");
    ASSERT_NE(plainQuestion, nullptr) << second;
    // The second question is answered without help. The mark must belong to one problem and not
    // stay on for the session.
    ASSERT_EQ(answer(cookie, json{{"text", factAnswer(*plainQuestion)}}.dump()).status, 200);

    std::vector<std::vector<std::string>> answers;  // the answer lines' cells, in order
    std::istringstream lines(readFile(folder_->recordPath(*folder_->find("Bo"))));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream split(line);
        for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
        // Only full lines of thirteen cells with addition in the fifth are kept, which leaves out
        // the header.
        if (cells.size() == 13 && cells[4] == "addition") answers.push_back(cells);
    }
    ASSERT_EQ(answers.size(), 2U);
    // The eighth cell holds the number of hints for a plain answer and the word help for this one.
    EXPECT_EQ(answers[0][7], "help") << "the hints cell of the answer after help";
    EXPECT_EQ(answers[0][8], (*helpedQuestion)["problem"]);
    EXPECT_EQ(answers[1][7], "0") << "the hints cell of the answer without help";
}

TEST_F(WebApiTest, TheClassAndEachPupilAreDirectedAndThePupilsSettingWins) {
    const auto patchClass = [this](const json& body) {
        return call("PATCH", "/api/class", body.dump(), "", teacher_);
    };
    const auto patchPupil = [this](const json& body) {
        return call("PATCH", "/api/pupils", body.dump(), "", teacher_);
    };
    const auto table = [this] {
        return json::parse(call("GET", "/api/class", "", "", teacher_).body);
    };
    // With nothing set, the class's direction is all empty, and 0 stands for no fluent time.
    EXPECT_EQ(table()["direction"],
              json({{"operation", ""}, {"facts", ""}, {"questions", ""}, {"fluent", 0}}));
    // direction is what the teacher has set, practice is what comes of it for this pupil. Null
    // there means that no operation is laid down and the number of questions isn't limited.
    EXPECT_EQ(table()["pupils"][0]["practice"], json({{"operation", nullptr},
                                                      {"facts", ""},
                                                      {"questions", nullptr},
                                                      {"fluentSeconds", DEFAULT_FLUENT_SECONDS}}))
        << "nothing directed: the server's";

    // The questions go in as the number 20 and come back as the string 20, since the same field
    // also takes the word any.
    const WebResponse directed = patchClass(
        {{"operation", "multiplication"}, {"facts", "5"}, {"questions", 20}, {"fluent", 6}});
    ASSERT_EQ(directed.status, 200) << directed.body;
    const json classDirection = {
        {"operation", "multiplication"}, {"facts", "5"}, {"questions", "20"}, {"fluent", 6}};
    EXPECT_EQ(json::parse(directed.body)["direction"], classDirection);
    // The class's own settings are in a file apart from the pupils', with a heading line and one
    // line of values.
    EXPECT_EQ(readFile(dir_.file("class/practice.csv")),
              "fluent,facts,operation,questions\n6,5,multiplication,20\n");
    // A field left out keeps the class's setting.
    ASSERT_EQ(patchClass({{"questions", "30"}}).status, 200);
    // Set to 30 as a string just before and back to 20 as a number, so both forms are tried. The
    // equality below then shows that the other three fields were left alone.
    ASSERT_EQ(patchClass({{"questions", 20}}).status, 200);
    EXPECT_EQ(table()["direction"], classDirection);

    // For questions, any is a setting and not the lack of one: it frees Bo from the 20 of the
    // class, and his practice has null.
    ASSERT_EQ(patchPupil({{"name", "Bo"},
                          {"operation", "addition"},
                          {"facts", "doubles"},
                          {"questions", "any"},
                          {"fluent", 4}})
                  .status,
              200);
    ASSERT_EQ(patchPupil({{"name", "Ada"}, {"questions", 50}}).status, 200);
    EXPECT_EQ(readFile(dir_.file("class/class.csv")),
              "name,pin,id,fluent,facts,operation,questions\nAda,1234,1,,,,50\n"
              "Bo,,2,4,doubles,addition,any\n");
    const json rows = table()["pupils"];
    EXPECT_EQ(rows[0]["direction"],
              json({{"operation", ""}, {"facts", ""}, {"questions", "50"}, {"fluent", 0}}));
    // Filled in field by field: the 50 is Ada's, and the operation, the facts and the fluent time
    // come from the class.
    EXPECT_EQ(rows[0]["practice"], json({{"operation", "multiplication"},
                                         {"facts", "5"},
                                         {"questions", 50},
                                         {"fluentSeconds", 6}}))
        << "Ada: her questions, the class's rest";
    EXPECT_EQ(rows[1]["practice"], json({{"operation", "addition"},
                                         {"facts", "doubles"},
                                         {"questions", nullptr},
                                         {"fluentSeconds", 4}}))
        << "Bo: his own throughout";
    // The older fields of the row follow the same rule and show what applies, not what is set for
    // the pupil alone.
    EXPECT_EQ(rows[0]["fluentSeconds"], 6);
    EXPECT_EQ(rows[0]["factSet"], "5");
    EXPECT_EQ(rows[1]["factSet"], "doubles");

    // Back to the class's: Bo's columns go.
    ASSERT_EQ(
        patchPupil(
            {{"name", "Bo"}, {"operation", ""}, {"facts", ""}, {"questions", 0}, {"fluent", 0}})
            .status,
        200);
    // With all of his own settings emptied, Bo's practice is the class's again. The 0 sent for the
    // questions clears them as an empty string does for the others.
    EXPECT_EQ(table()["pupils"][1]["practice"], json({{"operation", "multiplication"},
                                                      {"facts", "5"},
                                                      {"questions", 20},
                                                      {"fluentSeconds", 6}}));
    // Of the four columns only questions is left, because Ada still uses it, and Bo's cell in it
    // is empty.
    EXPECT_EQ(readFile(dir_.file("class/class.csv")),
              "name,pin,id,questions\nAda,1234,1,50\nBo,,2,\n");

    const std::string QUESTIONS =
        "the questions of a session are empty, any or a whole number from 10 to 100";
    const std::string OPERATION =
        "an operation is empty, any, addition, subtraction, multiplication or division";
    struct Refused {
        const char* target;
        json body;
        int status;
        std::string error;
    };
    // The numbers 9 and 101 lie just outside the range of 10 to 100. true and 2.5 are neither
    // whole numbers nor strings and are refused for their type. A class has no name to change, so
    // that field is unknown there.
    const Refused refusals[] = {
        {"/api/class", {{"operation", "times"}}, 400, OPERATION},
        {"/api/class", {{"operation", 3}}, 400, "'operation' must be a string"},
        {"/api/class", {{"questions", 9}}, 400, QUESTIONS},
        {"/api/class", {{"questions", 101}}, 400, QUESTIONS},
        {"/api/class", {{"questions", -20}}, 400, QUESTIONS},
        {"/api/class", {{"questions", "lots"}}, 400, QUESTIONS},
        {"/api/class",
         {{"questions", true}},
         400,
         "'questions' must be a whole number or a string"},
        {"/api/class", {{"questions", 2.5}}, 400, "'questions' must be a whole number or a string"},
        {"/api/class", {{"fluent", 61}}, 400, "'fluent' must be from 0 to 60"},
        {"/api/class",
         {{"facts", "triples"}},
         400,
         "'triples' is not a set of facts (numbers 1 to 10, doubles, make10)"},
        {"/api/class", {{"name", "Bo"}}, 400, "unknown field 'name'"},
        {"/api/pupils", {{"name", "Bo"}, {"operation", "sums"}}, 400, OPERATION},
        {"/api/pupils", {{"name", "Bo"}, {"newName", "Bob"}, {"questions", 5}}, 400, QUESTIONS},
        {"/api/pupils", {{"name", "Cy"}, {"questions", 10}}, 404, "no such pupil"},
    };
    const std::string classCsv = readFile(dir_.file("class/class.csv"));
    const std::string practiceCsv = readFile(dir_.file("class/practice.csv"));
    for (const Refused& r : refusals) {
        const WebResponse refused = call("PATCH", r.target, r.body.dump(), "", teacher_);
        EXPECT_EQ(refused.status, r.status) << r.target << " " << r.body;
        EXPECT_EQ(errorOf(refused), r.error) << r.target << " " << r.body;
    }
    // One of the refused requests held a good new name beside bad questions. A request is taken
    // whole or not at all, so the name must not have been changed.
    EXPECT_EQ(readFile(dir_.file("class/class.csv")), classCsv) << "Bo is not renamed";
    EXPECT_EQ(readFile(dir_.file("class/practice.csv")), practiceCsv);
    EXPECT_EQ(call("PATCH", "/api/class", R"({"questions":10})").status, 401)
        << "the teacher's alone";
    EXPECT_EQ(call("GET", "/api/class", "").status, 401);

    // The rules the teacher's page offers.
    const json rules = json::parse(call("GET", "/api/rules", "").body);
    // What the page needs to offer the same choices: the word for no limit, the ranges with both
    // ends, the server's fluent time and the sets that have names.
    EXPECT_EQ(rules["direction"],
              json({{"any", "any"},
                    {"questions", {{"min", 10}, {"max", 100}}},
                    {"fluent", {{"min", 1}, {"max", 60}, {"server", DEFAULT_FLUENT_SECONDS}}},
                    {"sets", {"doubles", "make10"}}}));
}

TEST_F(WebApiTest, ThePupilsNextPracticeFollowsTheDirection) {
    // 5 X 7 right in 5.0 s on two days: known within 6 s, not within 4 s.
    const std::string fiveTimesSeven =
        std::string(RECORD_HEADER) + "\n" +
        "2027-01-02T09:00:00Z,1,1,1,multiplication,2,1,0,5 X 7,35,35,right,5.0\n"
        "2027-01-03T09:00:00Z,1,1,1,multiplication,2,1,0,5 X 7,35,35,right,5.0\n";
    // Both pupils get the same record, so whatever differs between them below comes from their
    // settings.
    for (const char* name : {"Ada", "Bo"}) {
        writeFile(folder_->recordPath(*folder_->find(name)), fiveTimesSeven);
    }
    // Set for the whole class. Ada is then given 4 s of her own and keeps the operation and the
    // facts from here.
    ASSERT_EQ(call("PATCH", "/api/class",
                   json({{"operation", "multiplication"}, {"facts", "5"}, {"fluent", 6}}).dump(),
                   "", teacher_)
                  .status,
              200);
    ASSERT_EQ(
        call("PATCH", "/api/pupils", json({{"name", "Ada"}, {"fluent", 4}}).dump(), "", teacher_)
            .status,
        200);

    // A worksheet of the pupil's practice poses what that practice will.
    const WebResponse sheet = call("GET", "/api/worksheet?name=Ada&count=5", "", "", teacher_);
    // Nobody named an operation for the worksheet or for Ada, so the multiplication it begins with
    // can only come from the class's direction.
    EXPECT_EQ(sheet.body.rfind("Uxa practice worksheet, seed 7\nPractice: multiplication facts", 0),
              0U)
        << sheet.body;

    struct Case {
        const char* name;
        const char* pin;
        int fluent;  // of the 100 facts, as the round opens
    };
    // The same 5.0 s answers: over Ada's 4 s they make no fact fluent, within the class's 6 s they
    // make one for Bo.
    for (const Case& c : {Case{"Ada", "1234", 0}, Case{"Bo", "", 1}}) {
        const std::string cookie = signIn(c.name, c.pin);
        json step = json::parse(practise(cookie).body);
        const json* round = lastOfType(step, "round");
        ASSERT_NE(round, nullptr) << c.name << ": " << step;
        EXPECT_EQ((*round)["operation"], "multiplication") << c.name;
        EXPECT_EQ((*round)["practisesFacts"], true) << c.name;
        // Taken from the event that opens the round, so the fluent time is seen at work in the
        // practice and not just in the teacher's tables.
        EXPECT_EQ((*round)["fluent"], c.fluent) << c.name << ": the fluent time applied";
        // The whole round poses the facts of 5 first.
        for (int asked = 0; asked < 10; ++asked) {
            // Looked up anew each time round, because step is assigned at the end of the loop and
            // a pointer into the old one would be left dangling.
            const json* question = lastOfType(step, "question");
            ASSERT_NE(question, nullptr) << c.name << ": " << step;
            const json& operands = (*question)["operands"];
            // The 5 may stand on either side of the sign: 5 X 7 and 7 X 5 both belong to the facts
            // of 5.
            EXPECT_TRUE(operands[0]["whole"] == 5 || operands[1]["whole"] == 5)
                << c.name << ": " << (*question)["problem"];
            step = json::parse(answer(cookie, json{{"text", factAnswer(*question)}}.dump()).body);
        }
    }

    // The operation is the teacher's: another is refused, the same taken.
    const std::string bo = signIn("Bo");
    // It is refused with 409 and not quietly changed, so the page can tell the pupil why. Naming
    // the operation the teacher set does no harm, as the next request shows.
    const WebResponse other = call("POST", "/api/practice", R"({"type":"addition"})", bo);
    EXPECT_EQ(other.status, 409);
    EXPECT_EQ(errorOf(other), "the teacher has set this practice to multiplication");
    EXPECT_EQ(call("POST", "/api/practice", R"({"type":"multiplication"})", bo).status, 200);
    // Left to any operation, the pupil's page may choose.
    ASSERT_EQ(call("PATCH", "/api/pupils", json({{"name", "Bo"}, {"operation", "any"}}).dump(), "",
                   teacher_)
                  .status,
              200);
    // For Bo, any wins over the class's multiplication, and the choice is his. The round then
    // started must be of the operation he asked for.
    const json added =
        json::parse(call("POST", "/api/practice", R"({"type":"addition"})", bo).body);
    ASSERT_NE(lastOfType(added, "round"), nullptr) << added;
    EXPECT_EQ((*lastOfType(added, "round"))["operation"], "addition");
}

// The test's clock, which a test moves to the next day.
std::int64_t testNow = 0;
// A plain function that reads a variable, so the test can move the day under an API that is
// already running. Each API made with it sees the change at once.
std::int64_t testSeconds() { return testNow; }

TEST_F(WebApiTest, ASessionsQuestionsEndTheDaysPracticeWithItsSummaryUntilThePupilGoesOn) {
    // Set here, since the variable belongs to the file and not to the test, and so keeps its value
    // from one test to the next.
    testNow = fixedSeconds();
    WebSettings settings;
    settings.clock = testSeconds;
    // The idle clock stands still, so the cookies are still good after the day is moved on below.
    settings.steadySeconds = [] { return 0; };
    settings.token = [this] { return "day-" + std::to_string(++tokens_); };
    settings.seed = [] { return 7u; };
    // The API is replaced before anyone signs in, so every cookie of this test comes from the new
    // one.
    api_.emplace(*folder_, settings);
    // Ten is the fewest a session can have, which keeps the test short. With the operation laid
    // down, the questions are facts that factAnswer can work out.
    ASSERT_EQ(
        call("PATCH", "/api/class", R"({"questions":10,"operation":"addition"})", "", teacher_)
            .status,
        200);
    const std::string bo = signIn("Bo");
    const std::string record = folder_->recordPath(*folder_->find("Bo"));

    // Answers every question right until the session ends; the questions asked.
    const auto playToTheEnd = [&](json step) {
        // Returns the count together with the last step, so that a caller can look at how the
        // session ended.
        int asked = 0;
        while (step["waiting"] != "nothing") {
            const json* question = lastOfType(step, "question");
            if (question == nullptr) {
                // The session waits but has no question, which can't be answered here. ADD_FAILURE
                // is used because an ASSERT can't leave a function that returns a value.
                ADD_FAILURE() << step;
                return std::make_pair(asked, step);
            }
            // Only first attempts count, so a question asked again would not be taken for another.
            if ((*question)["attempt"] == 1) ++asked;
            step = json::parse(answer(bo, json{{"text", factAnswer(*question)}}.dump()).body);
            // Keeps the loop from running for ever if the limit should not hold; the count of 200
            // then fails the check for 10.
            if (asked > 200) break;
        }
        return std::make_pair(asked, step);
    };
    const auto [asked, ended] = playToTheEnd(json::parse(practise(bo).body));
    EXPECT_EQ(asked, 10);
    ASSERT_NE(lastOfType(ended, "roundEnd"), nullptr) << ended;
    // The end comes last and carries the limit that was reached. A session stopped by the pupil
    // ends without one.
    EXPECT_EQ(ended["events"].back(), json({{"type", "end"}, {"limit", 10}}));
    EXPECT_EQ(answer(bo, R"({"text":"1"})").status, 409) << "no session in progress";

    // The rest of the day: the summary again, and nothing written, until Bo goes on.
    const std::string kept = readFile(record);
    for (int again = 0; again < 2; ++again) {
        // Starting again is no error: it gets 200 with the end and nothing to answer, and no
        // question is drawn. Asked twice, as the first time must not open the day again.
        const WebResponse done = call("POST", "/api/practice", "{}", bo);
        ASSERT_EQ(done.status, 200) << done.body;
        EXPECT_EQ(json::parse(done.body),
                  json({{"events", {{{"type", "end"}, {"limit", 10}}}}, {"waiting", "nothing"}}));
        EXPECT_EQ(answer(bo, R"({"text":"1"})").status, 409);
    }
    EXPECT_EQ(readFile(record), kept);
    EXPECT_EQ(call("POST", "/api/practice", R"({"goOn":false})", bo).status, 400)
        << "going on is said with true";
    // With goOn the limit starts anew, so ten more are asked and not an unlimited number.
    const auto [more, endedAgain] =
        playToTheEnd(json::parse(call("POST", "/api/practice", R"({"goOn":true})", bo).body));
    EXPECT_EQ(more, 10) << "a session as long, going on";
    EXPECT_EQ(endedAgain["events"].back(), json({{"type", "end"}, {"limit", 10}}));
    EXPECT_NE(readFile(record), kept);

    // A session stopped short leaves the day open; the next day opens it again.
    const std::string ada = signIn("Ada", "1234");
    json step = json::parse(practise(ada).body);
    // Three answers of the ten, so the day's questions are not done when Ada stops.
    for (int answered = 0; answered < 3; ++answered) {
        const json* question = lastOfType(step, "question");
        ASSERT_NE(question, nullptr) << step;
        step = json::parse(answer(ada, json{{"text", factAnswer(*question)}}.dump()).body);
    }
    const json stopped = json::parse(answer(ada, R"({"stop":true})").body);
    EXPECT_EQ(stopped["events"].back(), json({{"type", "end"}}));
    // Ada may practise again the same day, as her session was stopped short. The pointer is
    // compared with null and not kept, since the step it points into is gone after this line.
    EXPECT_NE(lastOfType(json::parse(practise(ada).body), "question"), nullptr);
    // Bo has finished for today, also after going on, so he gets the summary without a question.
    EXPECT_EQ(lastOfType(json::parse(practise(bo).body), "question"), nullptr);
    // One day in seconds. The API, the cookies and the records stay the same; the date alone opens
    // Bo's practice again.
    testNow += 86400;
    const json tomorrow = json::parse(practise(bo).body);
    EXPECT_NE(lastOfType(tomorrow, "question"), nullptr) << tomorrow;
}

}  // namespace
