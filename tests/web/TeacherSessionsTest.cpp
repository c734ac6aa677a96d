// The teacher's cookie: made from the token link, kept while in use, lapsing after twelve
// idle hours on an injected clock, ended by signing out; the Bearer token still works.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "TeacherSessions.h"
#include "TempDir.h"
#include "WebApi.h"

namespace {

// An hour in seconds, 64 bits wide like the times it is added to. Twelve of them make 43200, the
// same number the cookie tests below expect as Max-Age.
constexpr std::int64_t HOUR = std::int64_t{60} * 60;

TEST(TeacherSessionsTest, ACookieLapsesAfterTwelveHoursWithoutARequest) {
    struct Case {
        const char* what;
        std::vector<std::int64_t> uses;  // seconds after sign-in, in order
        std::vector<bool> accepted;
    };
    // The two middle rows pin the edge: 43199 idle seconds are accepted, 43200 are not. In the
    // last row 16 h lies 11 h after the use at 5 h but 12 h after the one at 4 h, so it passes
    // only if the earlier reading didn't move the last use back.
    const Case cases[] = {
        {"used at once", {0}, {true}},
        {"a second before twelve idle hours", {12 * HOUR - 1}, {true}},
        {"at twelve idle hours", {12 * HOUR}, {false}},
        {"each use starts the idle time again",
         {11 * HOUR, 22 * HOUR, 33 * HOUR},
         {true, true, true}},
        {"a lapsed cookie stays lapsed", {12 * HOUR, 12 * HOUR + 1}, {false, false}},
        {"a clock read late never shortens the span",
         {5 * HOUR, 4 * HOUR, 16 * HOUR},
         {true, true, true}},
    };
    for (const Case& c : cases) {
        // Each case has sessions of its own, begun at 1000 rather than 0, so the offsets are
        // measured from the sign-in. The uses within a case must run in order, since each accepted
        // one moves the start of the idle time.
        TeacherSessions sessions;
        sessions.start("cookie", 1000);
        for (std::size_t i = 0; i < c.uses.size(); ++i) {
            EXPECT_EQ(sessions.use("cookie", 1000 + c.uses[i]), c.accepted[i])
                << c.what << " #" << i;
        }
    }
}

TEST(TeacherSessionsTest, OnlyACookieStartedAndNotEndedIsSignedIn) {
    TeacherSessions sessions;
    sessions.start("a", 0);
    sessions.start("b", 0);
    EXPECT_FALSE(sessions.use("c", 1));
    EXPECT_FALSE(sessions.use("", 1));
    sessions.end("a");
    EXPECT_FALSE(sessions.use("a", 1));
    EXPECT_TRUE(sessions.use("b", 1));
    // Ending a cookie nobody started changes nothing for the others: b is still signed in
    // afterwards.
    sessions.end("never started");
    EXPECT_TRUE(sessions.use("b", 2));
}

// Fills the sessions to MOST_KEPT, cookie c0 last used at 0, c1 at 1 and so on, then starts one
// more. The one dropped is chosen by last use and not by sign-in: c0 is the oldest but was used at
// 100, so c1 goes.
TEST(TeacherSessionsTest, TooManyBrowsersEndTheOneIdleLongest) {
    TeacherSessions sessions;
    for (std::size_t i = 0; i < TeacherSessions::MOST_KEPT; ++i) {
        sessions.start("c" + std::to_string(i), static_cast<std::int64_t>(i));
    }
    EXPECT_TRUE(sessions.use("c0", 100));  // c1 is now the idlest
    sessions.start("new", 101);
    EXPECT_TRUE(sessions.use("new", 102));
    EXPECT_TRUE(sessions.use("c0", 102));
    EXPECT_FALSE(sessions.use("c1", 102));
    EXPECT_TRUE(sessions.use("c2", 102));
}

TEST(TeacherSessionsTest, ACookieIsFoundByItsNameAlone) {
    struct Case {
        const char* header;
        const char* value;
    };
    // The name must match as a whole: one that merely ends or begins with it gives no value. The
    // blank after a semicolon may be missing, and an empty value reads the same as no cookie.
    const Case cases[] = {
        {"", ""},
        {"uxa_teacher=abc", "abc"},
        {"uxa_session=s1; uxa_teacher=abc", "abc"},
        {"uxa_teacher=abc;uxa_session=s1", "abc"},
        {"x_uxa_teacher=abc", ""},
        {"uxa_teacherx=abc", ""},
        {"uxa_teacher=", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cookieNamed(c.header, "uxa_teacher"), c.value) << c.header;
}

// Runs the whole API on a class folder in a temporary directory. The members are destroyed in
// reverse order, so the API goes before the folder and the folder before its directory.
class TeacherCookieTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.made());
        Expected<ClassFolder> opened = ClassFolder::open(dir_.file("class"));
        ASSERT_TRUE(opened) << opened.reason();
        folder_.emplace(std::move(*opened));
        ASSERT_EQ(folder_->add("Ada", "").reason(), "");
    }
    // Must run before call, which uses api_. A second serve replaces the API but not made_, so the
    // cookie numbers go on: the first sign-in gets cookie-1, the one after the next serve
    // cookie-2.
    void serve(bool secure) {
        WebSettings settings;
        settings.secure = secure;
        settings.clock = [] { return std::int64_t{1799056800}; };
        // Reads the member at each call, so a test that adds to steady_ moves the API's idle
        // clock. The time of day above stands still throughout.
        settings.steadySeconds = [this] { return steady_; };
        settings.token = [this] { return "cookie-" + std::to_string(++made_); };
        settings.seed = [] { return 7u; };
        api_.emplace(*folder_, settings);
    }
    WebResponse call(const std::string& method, const std::string& path,
                     const std::string& body = "{}", const std::string& cookie = "",
                     const std::string& authorization = "") {
        WebRequest request;
        request.method = method;
        request.path = path;
        request.contentType = "application/json";
        request.body = body;
        request.cookie = cookie;
        request.authorization = authorization;
        return api_->handle(request);
    }
    WebResponse signIn(const std::string& token) {
        return call("POST", "/api/teacher/signin", nlohmann::json{{"token", token}}.dump());
    }

    TempDir dir_;
    std::optional<ClassFolder> folder_;
    std::optional<WebApi> api_;
    std::int64_t steady_ = 5000;
    int made_ = 0;
};

TEST_F(TeacherCookieTest, TheTokenLinkMakesAPrivateCookieOfItsOwn) {
    for (const bool secure : {false, true}) {
        serve(secure);
        const WebResponse response = signIn(folder_->teacherToken());
        ASSERT_EQ(response.status, 200) << response.body;
        // Read after the sign-in, made_ is the number of the token just drawn. The value comes
        // from the token source, and the search below checks that the teacher's own token is
        // nowhere in the cookie.
        const std::string expected = "uxa_teacher=cookie-" + std::to_string(made_) +
                                     "; Path=/; Max-Age=43200; HttpOnly; SameSite=Strict" +
                                     (secure ? "; Secure" : "");
        EXPECT_EQ(response.setCookie, expected) << secure;
        EXPECT_EQ(response.setCookie.find(folder_->teacherToken()), std::string::npos);
    }
}

TEST_F(TeacherCookieTest, AWrongTokenMakesNoCookie) {
    serve(false);
    struct Case {
        std::string body;
        int status;
    };
    // A string that isn't the token is refused with 401, a body of the wrong shape with 400. The
    // token with one letter more shows that a matching beginning isn't enough.
    const std::vector<Case> cases = {
        {nlohmann::json{{"token", "not-the-token"}}.dump(), 401},
        {nlohmann::json{{"token", folder_->teacherToken() + "x"}}.dump(), 401},
        {R"({"token":5})", 400},
        {"{}", 400},
    };
    for (const Case& c : cases) {
        const WebResponse response = call("POST", "/api/teacher/signin", c.body);
        EXPECT_EQ(response.status, c.status) << c.body;
        EXPECT_EQ(response.setCookie, "") << c.body;
    }
    // The name cookie-1 is what the first successful sign-in would have been given, so it must
    // open nothing here.
    EXPECT_EQ(call("GET", "/api/class", "", "uxa_teacher=cookie-1").status, 401);
}

TEST_F(TeacherCookieTest, TheCookieOpensTheTeachersViewsUntilTwelveIdleHoursOrSignOut) {
    serve(false);
    const std::string cookie = "uxa_teacher=" + std::string("cookie-1");
    ASSERT_EQ(signIn(folder_->teacherToken()).status, 200);
    WebResponse used = call("GET", "/api/class", "", cookie);
    EXPECT_EQ(used.status, 200) << used.body;
    // Each use sends the cookie again with its full Max-Age, so the browser's span starts anew
    // along with the server's.
    EXPECT_EQ(used.setCookie,
              "uxa_teacher=cookie-1; Path=/; Max-Age=43200; HttpOnly; SameSite=Strict");
    // 43199 s after the last use the cookie still works, and that use counts: the 43200 s added
    // next are measured from it, and end it.
    steady_ += 12 * HOUR - 1;
    EXPECT_EQ(call("GET", "/api/class", "", cookie).status, 200);
    steady_ += 12 * HOUR;
    EXPECT_EQ(call("GET", "/api/class", "", cookie).status, 401);

    ASSERT_EQ(signIn(folder_->teacherToken()).status, 200);
    const std::string second = "uxa_session=x; uxa_teacher=cookie-2";
    EXPECT_EQ(call("GET", "/api/class", "", second).status, 200);
    // Signing out finds the teacher's cookie behind the pupil's in the same header. The reply
    // empties it with Max-Age=0, and the server forgets it too, as the last request with it shows.
    const WebResponse out = call("POST", "/api/teacher/signout", "{}", second);
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.setCookie, "uxa_teacher=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict");
    EXPECT_EQ(call("GET", "/api/class", "", second).status, 401);
    // The Bearer token needs no cookie, and a pupil's cookie is never the teacher's.
    EXPECT_EQ(call("GET", "/api/class", "", "", "Bearer " + folder_->teacherToken()).status, 200);
    EXPECT_EQ(call("GET", "/api/class", "", "uxa_session=cookie-3").status, 401);
}

}  // namespace
