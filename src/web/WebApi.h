#ifndef UXA_WEB_API_H
#define UXA_WEB_API_H

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ClassFolder.h"
#include "Env.h"
#include "KeptRecord.h"
#include "PupilSession.h"
#include "RecordClock.h"
#include "TeacherSessions.h"

// A request as the server hands it over: nothing in it is trusted.
struct WebRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;  // each parameter's first value
    std::string contentType;
    std::string authorization;
    std::string cookie;
    std::string body;
};

struct WebResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string setCookie;  // "" for none
    std::string allow;      // with 405: the methods the path takes
    std::string fileName;   // a download's name, of the server's own making; "" for none
};

// What the API needs of the world, so that a test can set it.
struct WebSettings {
    bool secure = false;  // served over TLS: the session cookie is Secure
    int fluentSeconds = DEFAULT_FLUENT_SECONDS;
    SecondsClock clock = systemSeconds;  // the record's time of day
    // Seconds on a clock that never goes back, for the lockout after wrong PINs.
    std::function<std::int64_t()> steadySeconds;
    // A new unguessable token of URL-safe characters.
    std::function<std::string()> token;
    // A seed for a session's draws.
    std::function<unsigned int()> seed;
};

// The class's pages and JSON API over its folder, requests from any number of threads at
// once. A pupil's session acts on that pupil's record alone, and pupils' requests wait on
// nothing of one another's; the teacher's calls need the folder's token. Answers to a
// pupil's session are written to the record and synced before the reply to them is made.
// The teacher's views come from what the server keeps of each record, read again only
// when the file changed beside it.
class WebApi {
  public:
    // The request body's largest size; the server refuses a longer one before it is read.
    static constexpr std::size_t MAX_BODY = std::size_t{64} * 1024;
    // Wrong PINs in a row that lock a pupil's logins, and for how long.
    static constexpr int WRONG_PINS = 5;
    static constexpr std::int64_t LOCKOUT_SECONDS = 60;
    // The cookie that keeps the teacher signed in.
    static constexpr const char* TEACHER_COOKIE = "uxa_teacher";

    WebApi(ClassFolder& folder, WebSettings settings);

    WebResponse handle(const WebRequest& request);

    // Reads every pupil's record into what the server keeps of it, on threads side by
    // side, so that the first requests of a class that signs in at once read nothing.
    // A record that can't be read is left for its pupil's requests to tell.
    void readAhead(unsigned int threads);
    // How many times the pupils' records have been read whole so far.
    std::uint64_t recordReads();

  private:
    // One pupil's place in the class: the record as the server keeps it, the session
    // cookie that holds the desk now, its session, and the wrong PINs so far. Found by the
    // pupil's record, which a new name keeps.
    struct Desk {
        Desk(std::string path, int fluentSeconds) : record(std::move(path), fluentSeconds) {}
        KeptRecord record;  // first, so that it outlives the session that writes it
        std::mutex mutex;   // held while what follows is used
        std::string token;  // "" when no cookie holds the desk
        // Cookies of older sign-ins still known, the newest last, so that their tabs hear
        // why they were let go; every one of them and token are in the class's tokens.
        std::deque<std::string> oldTokens;
        std::unique_ptr<PupilSession> session;
        int wrongPins = 0;
        std::int64_t lockedUntil = 0;
        bool removed = false;  // the pupil left the class: the record is no longer theirs
    };
    struct Seat {  // a pupil of the class as the teacher's views read one
        std::string name;
        bool pin;
        std::shared_ptr<Desk> desk;
        int fluentSeconds;  // the pupil's, else the server's
        std::string facts;  // the set practised first; "": none
    };
    struct Sitting {  // the desk a session cookie names
        std::shared_ptr<Desk> desk;
        std::string name;
        std::string token;
        int fluentSeconds = DEFAULT_FLUENT_SECONDS;
        std::string facts;
    };

    WebResponse route(const WebRequest& request);
    WebResponse pupils();
    WebResponse login(const WebRequest& request);
    WebResponse logout(const WebRequest& request);
    WebResponse me(const WebRequest& request);
    WebResponse lessonChoices();
    WebResponse help(const WebRequest& request);
    WebResponse rules();
    WebResponse start(const WebRequest& request, const std::string& what);
    WebResponse answer(const WebRequest& request);
    // The class table as JSON, or format "csv" as a file.
    WebResponse classTable(const std::string& format);
    // Each pupil's row of the class table, in the class's order; null with failed set.
    std::optional<nlohmann::json> classRows(WebResponse& failed);
    // Every pupil's record in one ZIP file, with an index of whose each is.
    WebResponse recordsZip();
    WebResponse grid(const WebRequest& request);
    WebResponse pupilText(const WebRequest& request, const std::string& what);
    WebResponse changePupils(const WebRequest& request);
    WebResponse removePupil(const std::string& name);
    WebResponse teacherSignIn(const WebRequest& request);
    WebResponse roster(const WebRequest& request);
    WebResponse teacherSignOut(const WebRequest& request);

    // The desk of the request's session cookie, or the error to give.
    Expected<Sitting> sitting(const WebRequest& request, WebResponse& error);
    // The pupil's desk, made when first asked for; called with classMutex_ held.
    std::shared_ptr<Desk> deskOf(const Pupil& pupil);
    // Every pupil of the class, in its order.
    std::vector<Seat> seats();
    // The teacher's token as a Bearer header, or a teacher's cookie still in use.
    bool isTeacher(const WebRequest& request);
    // Today's local day on the settings' clock.
    std::int64_t today() const;
    // The pupil's fluent time, else the server's.
    int fluentSecondsOf(const Pupil& pupil) const;

    // Locks are taken in this order, each held only for what it guards: a desk's, then
    // the class's or the tokens'. None is held while another pupil's desk is used, and
    // the class's never while a record is read or written.
    ClassFolder& folder_;
    WebSettings settings_;
    Env env_;                // the system's files, on the settings' clock
    bool utf8_;              // the environment's locale at start-up uses UTF-8: the report's bars
    std::mutex classMutex_;  // the folder and the desks
    std::map<std::string, std::shared_ptr<Desk>> desks_;   // by record file
    std::mutex tokensMutex_;                               // the tokens
    std::unordered_map<std::string, std::string> tokens_;  // session cookie: record file
    TeacherSessions teacherSessions_;                      // the teacher's cookies
};

// Whether a and b are equal, in a time that does not tell where they differ.
bool sameSecret(const std::string& given, const std::string& expected);

#endif
