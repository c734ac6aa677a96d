// A served class's records are files and nothing else, each a pupil's own: a FIFO, a
// symbolic link or a folder in a record's place is that pupil's error, never a wait or
// another file, and the rest of the class is served. A record changed beside the server
// mid-session ends that session before it writes, the answer acknowledged nowhere. The
// API over a class folder of real files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CivilDate.h"
#include "ClassFolder.h"
#include "PupilSession.h"
#include "PupilSummary.h"
#include "RecordLine.h"
#include "RecordPath.h"
#include "TempDir.h"
#include "WebApi.h"
#include "WebRequests.h"

using nlohmann::json;

namespace {

// 2027-01-04 10:00 UTC: the record's time of day in every test.
std::int64_t fixedSeconds() { return 1799056800; }

std::string errorOf(const WebResponse& response) {
    const json body = json::parse(response.body, nullptr, false);
    return body.is_object() && body.contains("error") ? body["error"].get<std::string>() : "";
}

class ServedRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.made());
        Expected<ClassFolder> opened = ClassFolder::open(dir_.file("class"));
        ASSERT_TRUE(opened) << opened.reason();
        folder_.emplace(std::move(*opened));
        for (const char* name : {"Ada", "Bo", "Cy"}) ASSERT_EQ(folder_->add(name, "").reason(), "");
        WebSettings settings;
        settings.clock = fixedSeconds;
        settings.steadySeconds = [] { return 1000; };
        settings.token = [this] { return "session-" + std::to_string(++tokens_); };
        settings.seed = [] { return 7u; };
        api_.emplace(*folder_, settings);
        teacher_ = "Bearer " + folder_->teacherToken();
    }

    WebResponse call(const std::string& method, const std::string& target,
                     const std::string& body = "{}", const std::string& cookie = "",
                     const std::string& authorization = "") {
        return api_->handle(requestOf(method, target, body, cookie, authorization));
    }
    WebResponse teacher(const std::string& target) { return call("GET", target, "", "", teacher_); }

    WebResponse signInAs(const std::string& name) {
        return call("POST", "/api/login", json{{"name", name}}.dump());
    }
    // Signs in and gives the cookie that holds the session.
    std::string signIn(const std::string& name) {
        const WebResponse response = signInAs(name);
        EXPECT_EQ(response.status, 200) << name << ": " << response.body;
        return response.setCookie.substr(0, response.setCookie.find(';'));
    }

    // Answers the step the last reply showed: a copy with its number, a problem with text.
    WebResponse answer(const std::string& cookie, const std::string& text = "1") {
        const json shown = json::parse(last_.body, nullptr, false);
        json sent = {{"text", text}};
        if (shown.is_object() && shown.contains("events")) {
            for (const json& event : shown["events"]) {
                if (event["type"] == "copy")
                    sent["text"] = std::to_string(event["copy"].get<int>());
            }
        }
        if (shown.is_object() && shown.contains("step")) sent["step"] = shown["step"];
        last_ = call("POST", "/api/answer", sent.dump(), cookie);
        return last_;
    }
    // Starts practice and answers count problems, every copy before them typed right.
    void practise(const std::string& cookie, int count) {
        last_ = call("POST", "/api/practice", "{}", cookie);
        ASSERT_EQ(last_.status, 200) << last_.body;
        for (int answered = 0; answered < count;) {
            const bool copy = last_.body.find("\"copy\"") != std::string::npos;
            ASSERT_EQ(answer(cookie).status, 200) << last_.body;
            if (!copy) ++answered;
        }
    }

    std::string recordOf(const std::string& name) {
        return folder_->recordPath(*folder_->find(name));
    }

    TempDir dir_;
    std::optional<ClassFolder> folder_;
    std::optional<WebApi> api_;
    std::string teacher_;
    int tokens_ = 0;
    WebResponse last_;
};

// A thing put in a record's place, and the reason every server view gives for it.
struct NoFile {
    const char* what;
    std::function<bool(const std::string& path, const std::string& outside)> make;
    std::string reason;
};

const std::vector<NoFile>& noFiles() {
    static const std::vector<NoFile> kinds = {
        {"a FIFO",
         [](const std::string& path, const std::string&) {
             return mkfifo(path.c_str(), 0600) == 0;
         },
         NOT_A_REGULAR_FILE},
        {"a symbolic link to a record outside the folder",
         [](const std::string& path, const std::string& outside) {
             return symlink(outside.c_str(), path.c_str()) == 0;
         },
         A_SYMBOLIC_LINK},
        {"a folder",
         [](const std::string& path, const std::string&) { return mkdir(path.c_str(), 0700) == 0; },
         std::strerror(EISDIR)},
    };
    return kinds;
}

// A record of the server's own, as the link's target: a link must not make it Bo's.
std::string outsideRecord() {
    return std::string(RECORD_HEADER) + "\n" +
           "2027-01-03 09:00:00,1,1,1,addition,2,1,0,2 + 3,5,5,right,2\n";
}

TEST_F(ServedRecordsTest, ARecordThatIsNoFileIsThatPupilsErrorWithTheReasonNeverAWait) {
    for (const NoFile& kind : noFiles()) {
        SCOPED_TRACE(kind.what);
        const std::string path = recordOf("Bo");
        const std::string bo = signIn("Bo");  // while the record is missing: a new pupil's
        const std::string outside = dir_.file("outside.csv");
        writeFile(outside, outsideRecord());
        ASSERT_TRUE(kind.make(path, outside));
        const std::string reason = path + ": " + kind.reason;

        for (const char* view : {"/api/record?name=Bo", "/api/report?name=Bo",
                                 "/api/report?name=Bo&format=json", "/api/worksheet?name=Bo"}) {
            const WebResponse refused = teacher(view);
            EXPECT_EQ(refused.status, 500) << view << ": " << refused.body.substr(0, 200);
            EXPECT_EQ(errorOf(refused), reason) << view;
        }
        const WebResponse signedIn = signInAs("Bo");
        EXPECT_EQ(signedIn.status, 500) << signedIn.body;
        EXPECT_EQ(errorOf(signedIn), std::string("the record can't be read: ") + kind.reason);
        EXPECT_EQ(signedIn.setCookie, "") << "no session on a record that can't be read";
        for (const char* start : {"/api/practice", "/api/lesson", "/api/review"}) {
            const WebResponse refused = call("POST", start, "{}", bo);
            EXPECT_EQ(refused.status, 500) << start << ": " << refused.body;
            EXPECT_NE(errorOf(refused).find(kind.reason), std::string::npos)
                << start << ": " << refused.body;
        }
        const WebResponse me = call("GET", "/api/me", "", bo);
        EXPECT_EQ(me.status, 500) << me.body;
        EXPECT_NE(errorOf(me).find(kind.reason), std::string::npos) << me.body;

        // Nothing was made, followed or written: the thing and the outside record stay.
        EXPECT_EQ(readFile(outside), outsideRecord());
        struct stat status {};
        ASSERT_EQ(lstat(path.c_str(), &status), 0);
        EXPECT_FALSE(S_ISREG(status.st_mode));
        // The others are served as ever.
        const std::string ada = signIn("Ada");
        EXPECT_EQ(call("POST", "/api/practice", "{}", ada).status, 200);
        EXPECT_EQ(teacher("/api/record?name=Ada").status, 200);

        // Once the thing is gone, Bo signs in and practises.
        std::filesystem::remove_all(path);
        EXPECT_EQ(call("POST", "/api/practice", "{}", signIn("Bo")).status, 200);
        std::filesystem::remove(path);
    }
}

TEST_F(ServedRecordsTest, AClassWithOneRecordThatCantBeReadShowsItsRowWithTheReason) {
    practise(signIn("Ada"), 4);
    practise(signIn("Cy"), 6);
    const std::int64_t today = LocalDays().dayOf(fixedSeconds());
    for (const NoFile& kind : noFiles()) {
        SCOPED_TRACE(kind.what);
        const std::string path = recordOf("Bo");
        writeFile(dir_.file("outside.csv"), outsideRecord());
        ASSERT_TRUE(kind.make(path, dir_.file("outside.csv")));
        api_->readAhead(2);  // leaves the record for its views to tell

        const WebResponse table = teacher("/api/class");
        ASSERT_EQ(table.status, 200) << table.body.substr(0, 200);
        const json rows = json::parse(table.body)["pupils"];
        ASSERT_EQ(rows.size(), 3U);
        EXPECT_EQ(rows[1]["name"], "Bo");
        EXPECT_EQ(rows[1]["error"], path + ": " + kind.reason);
        EXPECT_FALSE(rows[1].contains("answersThisWeek")) << "no figures of a record not read";
        for (const std::size_t at : {std::size_t{0}, std::size_t{2}}) {
            const json& row = rows[at];
            const std::string name = row["name"];
            EXPECT_FALSE(row.contains("error")) << name;
            const Expected<PupilSummary> read = summarisePupil(recordOf(name), today);
            ASSERT_TRUE(read) << read.reason();
            EXPECT_EQ(row["answersThisWeek"], read->answersThisWeek) << name;
            EXPECT_EQ(row["questionsThisWeek"], read->questionsThisWeek) << name;
        }
        EXPECT_EQ(rows[0]["answersThisWeek"], 4);
        EXPECT_EQ(rows[2]["answersThisWeek"], 6);

        const WebResponse grid = teacher("/api/grid?type=addition");
        ASSERT_EQ(grid.status, 200) << grid.body.substr(0, 200);
        const json counted = json::parse(grid.body);
        EXPECT_EQ(counted["pupils"], 2) << "Ada and Cy";
        const json unread =
            json::array({json{{"name", "Bo"}, {"error", path + ": " + kind.reason}}});
        EXPECT_EQ(counted["unread"], unread);
        const WebResponse history = teacher("/api/history");
        ASSERT_EQ(history.status, 200) << history.body.substr(0, 200);
        const json weeks = json::parse(history.body);
        EXPECT_EQ(weeks["pupils"], 2) << "Ada and Cy";
        EXPECT_EQ(weeks["unread"], unread);
        const WebResponse hers = teacher("/api/history?name=Bo");
        EXPECT_EQ(hers.status, 500);
        EXPECT_EQ(errorOf(hers), "Bo: " + kind.reason);
        std::filesystem::remove_all(path);
    }
    // Put right, the class is whole again.
    const json grid = json::parse(teacher("/api/grid?type=addition").body);
    EXPECT_EQ(grid["pupils"], 3);
    EXPECT_EQ(grid["unread"], json::array());
    const json history = json::parse(teacher("/api/history").body);
    EXPECT_EQ(history["pupils"], 3);
    EXPECT_EQ(history["unread"], json::array());
}

// How a record is changed beside the server.
struct Change {
    const char* what;
    bool inPlace;  // path still leads to the file the server has open
    // Changes the record at path, whose bytes were before; the bytes then at path, or
    // nullopt when nothing is there.
    std::function<std::optional<std::string>(const std::string& path, const std::string& before,
                                             const TempDir& dir)>
        make;
};

TEST_F(ServedRecordsTest, ARecordChangedBesideTheServerMidSessionEndsItAndTheAnswerIsNowhere) {
    const std::vector<Change> changes = {
        {"unlinked", false,
         [](const std::string& path, const std::string&, const TempDir&) {
             EXPECT_EQ(unlink(path.c_str()), 0);
             return std::optional<std::string>();
         }},
        {"renamed over by another record", false,
         [](const std::string& path, const std::string&, const TempDir& dir) {
             const std::string other = std::string(RECORD_HEADER) + "\n";
             writeFile(dir.file("other.csv"), other);
             EXPECT_EQ(rename(dir.file("other.csv").c_str(), path.c_str()), 0);
             return std::optional<std::string>(other);
         }},
        {"truncated mid-line", true,
         [](const std::string& path, const std::string& before, const TempDir&) {
             // Ten bytes off the end tear the last line in its result: it reads as nothing.
             const std::size_t cut = before.size() - 10;
             EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(cut)), 0);
             // The torn line is taken back, to the end of the line before it.
             return std::optional<std::string>(before.substr(0, before.rfind('\n', cut - 1) + 1));
         }},
    };
    const std::int64_t today = LocalDays().dayOf(fixedSeconds());
    int pupil = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::string name = "Pupil " + std::to_string(++pupil);
        ASSERT_EQ(folder_->add(name, "").reason(), "");
        const std::string path = recordOf(name);
        const std::string cookie = signIn(name);
        practise(cookie, 3);
        const std::string before = readFile(path);
        // The file the server has open, still reached by this name whatever is done to path.
        const std::string held = dir_.file("held-" + std::to_string(pupil) + ".csv");
        ASSERT_EQ(link(path.c_str(), held.c_str()), 0);
        const std::optional<std::string> after = change.make(path, before, dir_);

        const WebResponse refused = answer(cookie);
        EXPECT_EQ(refused.status, 409) << refused.body;
        EXPECT_EQ(errorOf(refused), "the record changed; please sign in again");
        EXPECT_EQ(refused.setCookie.rfind("uxa_session=;", 0), 0U) << refused.setCookie;
        EXPECT_NE(refused.setCookie.find("Max-Age=0"), std::string::npos) << refused.setCookie;
        // The answer is in no file: neither the one the server had open nor the one at path.
        EXPECT_EQ(readFile(held), change.inPlace ? *after : before);
        struct stat status {};
        EXPECT_EQ(lstat(path.c_str(), &status) == 0, after.has_value());
        EXPECT_EQ(readFile(path), after.value_or(""));
        // The cookie went with the session.
        EXPECT_EQ(answer(cookie).status, 401);
        EXPECT_EQ(call("GET", "/api/me", "", cookie).status, 401);

        // Signed in again, the record is read anew from its path, and the next answers
        // follow what is there, each line whole.
        const std::string again = signIn(name);
        const json rows = json::parse(teacher("/api/class").body)["pupils"];
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&name](const json& r) { return r["name"] == name; });
        ASSERT_NE(row, rows.end());
        const Expected<PupilSummary> read = summarisePupil(path, today);
        ASSERT_TRUE(read) << read.reason();
        EXPECT_EQ((*row)["answersThisWeek"], read->answersThisWeek);
        practise(again, 2);
        const std::string now = readFile(path);
        const std::string start = after.value_or(std::string(RECORD_HEADER) + "\n");
        EXPECT_EQ(now.substr(0, start.size()), start);
        // A line glued onto a torn one would read as nothing: each of the two reads.
        const Expected<PupilSummary> whole = summarisePupil(path, today);
        ASSERT_TRUE(whole) << whole.reason();
        EXPECT_EQ(whole->answersThisWeek, read->answersThisWeek + 2);
    }
}

TEST_F(ServedRecordsTest, AnotherTutorsLinesAppendedBesideTheServerAreNoChangeOfTheRecord) {
    const std::string path = recordOf("Bo");
    const std::string bo = signIn("Bo");
    practise(bo, 2);
    // A console practising on the same record, its lines appended under the record's lock.
    PracticeSettings settings;
    settings.seed = 7;
    Expected<std::unique_ptr<PupilSession>> console =
        PupilSession::practice(path, settings, fixedSeconds);
    ASSERT_TRUE(console) << console.reason();
    ASSERT_TRUE((*console)->start("console"));
    for (int i = 0; i < 8 && (*console)->waiting() == SessionStep::Waiting::Answer; ++i) {
        ASSERT_TRUE((*console)->next(ChildInput::line("1")));
    }
    const std::int64_t today = LocalDays().dayOf(fixedSeconds());
    const Expected<PupilSummary> between = summarisePupil(path, today);
    ASSERT_TRUE(between) << between.reason();
    ASSERT_GT(between->answersThisWeek, 2) << "the console wrote nothing";

    EXPECT_EQ(answer(bo).status, 200) << last_.body;
    EXPECT_EQ(answer(bo).status, 200) << last_.body;
    const Expected<PupilSummary> after = summarisePupil(path, today);
    ASSERT_TRUE(after) << after.reason();
    EXPECT_EQ(after->answersThisWeek, between->answersThisWeek + 2);
}

}  // namespace
