// A class at the API all at once, request by request on threads and without a socket:
// pupils practising side by side, one pupil signed in from many tabs at once, the teacher's
// views, a removal and a rename while they work. Each record keeps exactly the answers it
// acknowledged, the views agree with the files, and a pupil keeps few cookies however
// often signed in. Run under ThreadSanitizer by CI.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CivilDate.h"
#include "PupilSummary.h"
#include "RecordLines.h"
#include "TempDir.h"
#include "WebApi.h"
#include "WebPupil.h"

using nlohmann::json;

namespace {

// 2027-01-04 10:00 UTC.
std::int64_t fixedSeconds() { return 1799056800; }

class ClassAtOnceTest : public ::testing::Test {
  protected:
    static constexpr int PUPILS = 30;

    void SetUp() override {
        ASSERT_TRUE(dir_.made());
        Expected<ClassFolder> opened = ClassFolder::open(dir_.file("class"));
        ASSERT_TRUE(opened) << opened.reason();
        folder_.emplace(std::move(*opened));
        for (int i = 1; i <= PUPILS; ++i) ASSERT_TRUE(folder_->add(nameOf(i), ""));
        WebSettings settings;
        settings.clock = fixedSeconds;
        settings.steadySeconds = [] { return std::int64_t{1000}; };
        settings.token = [this] { return "session-" + std::to_string(++tokens_); };
        settings.seed = [this] { return ++seeds_; };
        api_.emplace(*folder_, settings);
        teacher_ = "Bearer " + folder_->teacherToken();
    }

    static std::string nameOf(int pupil) { return "Pupil " + std::to_string(pupil); }

  public:
    // A request of the page's or the teacher's, as the server hands it over.
    WebResponse call(const std::string& method, const std::string& path,
                     const std::string& body = "{}", const std::string& cookie = "",
                     const std::map<std::string, std::string>& query = {}) {
        WebRequest request;
        request.method = method;
        request.path = path;
        request.query = query;
        request.contentType = "application/json";
        request.body = body;
        request.cookie = cookie;
        request.authorization = teacher_;
        return api_->handle(request);
    }

    // The cookie of a sign-in, or "" when it was refused.
    std::string signIn(const std::string& name) {
        const WebResponse response = call("POST", "/api/login", json{{"name", name}}.dump());
        if (response.status != 200) return "";
        return response.setCookie.substr(0, response.setCookie.find(';'));
    }

  protected:
    std::string recordOf(const std::string& name) {
        return folder_->recordPath(*folder_->find(name));
    }

    TempDir dir_;
    std::optional<ClassFolder> folder_;
    std::optional<WebApi> api_;
    std::string teacher_;
    std::atomic<int> tokens_{0};
    std::atomic<unsigned int> seeds_{0};
};

// A pupil at practice through the API: the answer the board asks for, or a miss now and then.
class Practising {
  public:
    Practising(ClassAtOnceTest& test, std::string cookie)
        : test_(test), cookie_(std::move(cookie)) {}

    // Starts practice; false when it was refused.
    bool start() { return take(test_.call("POST", "/api/practice", "{}", cookie_)); }
    // Answers the board; false when the answer was refused.
    bool answer(int turn) {
        // A copy, which the record keeps as no answer, is typed right.
        const bool copy = copying_;
        const std::string typed =
            turn % 5 == 2 && !remembering_ && !copy ? wrongOf(expected_) : expected_;
        const bool taken = take(test_.call("POST", "/api/answer",
                                           json{{"text", typed}, {"step", step_}}.dump(), cookie_));
        if (copy && lastStatus_ == 200) --acknowledged_;
        return taken;
    }
    // The start and the answers the server replied 200 to, copies aside.
    int acknowledged() const { return acknowledged_; }
    int lastStatus() const { return lastStatus_; }

  private:
    static std::string wrongOf(const std::string& answer) { return answer == "1" ? "2" : "1"; }
    bool take(const WebResponse& response) {
        lastStatus_ = response.status;
        if (response.status != 200) return false;
        ++acknowledged_;
        const json step = json::parse(response.body);
        step_ = step.value("step", "");
        for (const json& event : step["events"]) {
            const std::string type = event.value("type", "");
            copying_ = type == "copy" || (copying_ && type != "question");
            if (type == "question") {
                expected_ = answerOf(event.value("problem", ""));
                remembering_ = false;
            } else if (type == "copy") {
                expected_ = std::to_string(event.value("copy", 0));
                remembering_ = false;
            } else if (type == "remember") {
                const std::string text = event.value("text", "");
                expected_ = text.substr(text.rfind(" = ") + 3);
                remembering_ = true;
            }
        }
        return step.value("waiting", "") == "answer";
    }

    ClassAtOnceTest& test_;
    std::string cookie_;
    std::string expected_;
    std::string step_;  // the id of the step the board waits on
    bool remembering_ = false;
    bool copying_ = false;
    int acknowledged_ = 0;
    int lastStatus_ = 0;
};

// Cookies the server still knows, of those given: each but the last refused as continued
// elsewhere, the last taken, the others not known at all.
int knownCookies(ClassAtOnceTest& test, const std::vector<std::string>& cookies, int& current) {
    int known = 0;
    current = 0;
    for (const std::string& cookie : cookies) {
        const WebResponse me = test.call("GET", "/api/me", "", cookie);
        EXPECT_TRUE(me.status == 200 || me.status == 401 || me.status == 409) << me.body;
        if (me.status != 401) ++known;
        if (me.status == 200) ++current;
    }
    return known;
}

}  // namespace

TEST_F(ClassAtOnceTest, TenThousandSignInsOfOnePupilAtOnceLeaveFiveCookiesAtMost) {
    constexpr int THREADS = 16;
    constexpr int EACH = 625;
    std::vector<std::vector<std::string>> cookies(THREADS);
    std::vector<std::thread> tabs;
    for (int t = 0; t < THREADS; ++t) {
        tabs.emplace_back([this, t, &cookies] {
            for (int i = 0; i < EACH; ++i)
                cookies[static_cast<std::size_t>(t)].push_back(signIn(nameOf(1)));
        });
    }
    for (std::thread& tab : tabs) tab.join();
    std::vector<std::string> all;
    for (const auto& some : cookies) all.insert(all.end(), some.begin(), some.end());
    ASSERT_EQ(all.size(), std::size_t{THREADS * EACH});
    for (const std::string& cookie : all) ASSERT_FALSE(cookie.empty()) << "a sign-in refused";
    int current = 0;
    EXPECT_LE(knownCookies(*this, all, current), 5);
    EXPECT_EQ(current, 1) << "the newest sign-in holds the desk";
}

TEST_F(ClassAtOnceTest, PupilsTheTeacherAndTheirChangesAllAtOnce) {
    constexpr int ANSWERS = 40;
    const int removed = PUPILS;      // taken out of the class halfway
    const int renamed = PUPILS - 1;  // renamed halfway, which ends the session
    const int manyTabs = 1;          // signed in again and again, never practising
    const std::string removedRecord = folder_->find(nameOf(removed))->record;
    std::atomic<int> halfway{0};     // pupils past half their answers
    std::atomic<int> practising{0};  // pupils not yet done
    std::vector<int> acknowledged(PUPILS + 1, 0);
    std::vector<std::thread> threads;
    for (int pupil = 2; pupil <= PUPILS; ++pupil) {
        ++practising;
        threads.emplace_back([this, pupil, removed, renamed, &halfway, &practising, &acknowledged] {
            Practising child(*this, signIn(nameOf(pupil)));
            bool going = child.start();
            for (int turn = 0; going && turn < ANSWERS; ++turn) {
                if (turn == ANSWERS / 2) ++halfway;
                going = child.answer(turn);
            }
            if (pupil == removed || pupil == renamed) {
                EXPECT_TRUE(going || child.lastStatus() == 401) << child.lastStatus();
            } else {
                EXPECT_TRUE(going) << nameOf(pupil) << ": " << child.lastStatus();
            }
            acknowledged[static_cast<std::size_t>(pupil)] = child.acknowledged();
            --practising;
        });
    }
    std::vector<std::string> tabs;
    std::thread signIns([this, manyTabs, &tabs, &practising] {
        do {
            tabs.push_back(signIn(nameOf(manyTabs)));
        } while (practising > 0);
    });
    std::thread teacher([this, &practising] {
        const std::map<std::string, std::string> grid = {{"type", "addition"}};
        const std::map<std::string, std::string> pupil = {{"name", nameOf(3)}, {"count", "5"}};
        while (practising > 0) {
            EXPECT_EQ(call("GET", "/api/class").status, 200);
            EXPECT_EQ(call("GET", "/api/grid", "", "", grid).status, 200);
            EXPECT_EQ(call("GET", "/api/report", "", "", pupil).status, 200);
            EXPECT_EQ(call("GET", "/api/worksheet", "", "", pupil).status, 200);
            EXPECT_EQ(call("GET", "/api/record", "", "", pupil).status, 200);
            EXPECT_EQ(call("GET", "/api/pupils").status, 200);
        }
    });
    std::thread changes([this, removed, renamed, &halfway] {
        while (halfway < PUPILS / 2) std::this_thread::yield();
        EXPECT_EQ(call("DELETE", "/api/pupils", "", "", {{"name", nameOf(removed)}}).status, 200);
        EXPECT_EQ(call("PATCH", "/api/pupils",
                       json{{"name", nameOf(renamed)}, {"newName", "Renamed"}}.dump())
                      .status,
                  200);
        EXPECT_EQ(call("POST", "/api/pupils", json{{"name", "Newcomer"}}.dump()).status, 201);
    });
    for (std::thread& thread : threads) thread.join();
    signIns.join();
    teacher.join();
    changes.join();

    // Every record holds the answers it acknowledged, a start aside, and the class table
    // says what the files say.
    const json table = json::parse(call("GET", "/api/class").body)["pupils"];
    ASSERT_EQ(table.size(), std::size_t{PUPILS});  // one removed, one added
    EXPECT_EQ(table[PUPILS - 2]["name"], "Renamed");
    EXPECT_EQ(table[PUPILS - 1]["name"], "Newcomer");
    const std::int64_t today = LocalDays().dayOf(fixedSeconds());
    for (int pupil = 2; pupil < removed; ++pupil) {
        const std::string name = pupil == renamed ? "Renamed" : nameOf(pupil);
        const std::string path = recordOf(name);
        const int acked = acknowledged[static_cast<std::size_t>(pupil)];
        const json& shown = table[static_cast<std::size_t>(pupil - 1)];
        if (acked == 0) {
            // Renamed before the session started: the old name's sign-in or start was
            // refused, and nothing was answered.
            EXPECT_EQ(pupil, renamed) << name;
            EXPECT_EQ(shown["answersThisWeek"], 0) << name;
            continue;
        }
        EXPECT_EQ(linesOf(path).size(), static_cast<std::size_t>(acked - 1)) << name;
        const Expected<PupilSummary> read = summarisePupil(path, today);
        ASSERT_TRUE(read) << read.reason();
        const json& row = table[static_cast<std::size_t>(pupil - 1)];
        EXPECT_EQ(row["name"], name);
        EXPECT_EQ(row["answersThisWeek"], read->answersThisWeek) << name;
        EXPECT_EQ(row["rightFirstThisWeek"], read->rightFirstThisWeek) << name;
    }
    // The removed pupil's record was set aside with every answer acknowledged, and nothing
    // made it again. A pupil removed before a session started had none to set aside.
    const int before = acknowledged[static_cast<std::size_t>(removed)];
    const std::string aside = dir_.file("class/removed/" + removedRecord);
    EXPECT_EQ(::access(dir_.file("class/records/" + removedRecord).c_str(), F_OK), -1);
    if (before > 0) {
        EXPECT_EQ(linesOf(aside).size(), static_cast<std::size_t>(before - 1));
    } else {
        EXPECT_EQ(::access(aside.c_str(), F_OK), -1);
    }
    int current = 0;
    EXPECT_LE(knownCookies(*this, tabs, current), 5);
    EXPECT_EQ(current, 1);
}
