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
#include "PinLockout.h"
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
    std::string client;  // the client's address as the transport gives it; "" for none
};

struct WebResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string setCookie;  // "" for none
    std::string allow;      // with 405: the methods the path takes
    int retryAfter = 0;     // with 429: the seconds to wait before trying again; 0 for none
    std::string fileName;   // a download's name, of the server's own making; "" for none
};

// What the API needs of the world, so that a test can set it.
struct WebSettings {
    bool secure = false;  // served over TLS: the session cookie is Secure
    int fluentSeconds = DEFAULT_FLUENT_SECONDS;
    SecondsClock clock = systemSeconds;  // the record's time of day
    // Seconds on a clock that never goes back, for the lockout after wrong PINs and the
    // sessions' idle time.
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
// when the file changed beside it. A record is the file at its exact name in the folder's
// records: one that can't be read is its pupil's error (500 with the reason, a class
// table's row that tells it), and one changed beside a session ends the session before its
// next answer is written (409), the pupil signing in again.
class WebApi {
  public:
    // The request body's largest size; the server refuses a longer one before it is read.
    static constexpr std::size_t MAX_BODY = std::size_t{64} * 1024;
    // A pupil's session cookie ends after this long without a request.
    static constexpr std::int64_t SESSION_IDLE_SECONDS = std::int64_t{2} * 60 * 60;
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
    // The pupils' session cookies known: signed in, not signed out nor ended, and idle
    // for less than SESSION_IDLE_SECONDS when last pruned.
    std::size_t sessionCookies();

  private:
    // One pupil's place in the class: the record as the server keeps it, the session
    // cookie that holds the desk now, and its session. Found by the pupil's record, which
    // a new name keeps.
    struct Desk {
        Desk(std::string path, int fluentSeconds) : record(std::move(path), fluentSeconds) {}
        KeptRecord record;  // first, so that it outlives the session that writes it
        std::mutex mutex;   // held while what follows is used
        std::string token;  // "" when no cookie holds the desk
        // Cookies of older sign-ins still known, the newest last, so that their tabs hear
        // why they were let go. Each of them and token is in the class's tokens until it
        // has been idle too long.
        std::deque<std::string> oldTokens;
        std::unique_ptr<PupilSession> session;
        bool removed = false;  // the pupil left the class: the record is no longer theirs
        // The last day the pupil's practice reached its session's questions: no more that
        // day unless the pupil chooses to go on.
        std::optional<std::int64_t> practiceDoneOn;
    };
    struct Seat {  // a pupil of the class as the teacher's views read one
        std::string name;
        bool pin;
        std::shared_ptr<Desk> desk;
        int fluentSeconds;   // the pupil's, else the class's, else the server's
        std::string facts;   // the set practised first; "" or ANY_SETTING: none
        Direction own;       // the pupil's direction as set
        Direction practice;  // the pupil's, else the class's: what the pupil practises
    };
    struct Ticket {  // what a session cookie holds
        std::string record;
        std::int64_t lastUse = 0;  // on the steady clock
    };
    struct Sitting {  // the desk a session cookie names
        std::shared_ptr<Desk> desk;
        std::string name;
        std::string token;
        int fluentSeconds = DEFAULT_FLUENT_SECONDS;
        std::string facts;
        Direction practice;  // the pupil's, else the class's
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
    // Each pupil's row of the class table, in the class's order; a row whose record can't
    // be read says why in its "error".
    nlohmann::json classRows();
    // Every pupil's record in one ZIP file, with an index of whose each is.
    WebResponse recordsZip();
    WebResponse grid(const WebRequest& request);
    // A pupil's series with ?name=, else the class's.
    WebResponse historySeries(const WebRequest& request);
    WebResponse pupilText(const WebRequest& request, const std::string& what);
    WebResponse changePupils(const WebRequest& request);
    WebResponse directClass(const WebRequest& request);
    WebResponse removePupil(const std::string& name);
    WebResponse teacherSignIn(const WebRequest& request);
    WebResponse roster(const WebRequest& request);
    WebResponse teacherSignOut(const WebRequest& request);

    // The desk of the request's session cookie, or the error to give; the cookie's idle
    // time starts again.
    Expected<Sitting> sitting(const WebRequest& request, WebResponse& error);
    // The refusal of a request whose cookie token no longer holds the desk, none when it
    // does; called with the desk's lock held.
    static std::optional<WebResponse> unseated(const Desk& desk, const std::string& token);
    // Ends every session cookie of the desk and the session it holds; called with the
    // desk's lock held.
    void endSessions(Desk& desk);
    // The pupil whose record it is; called with classMutex_ held.
    const Pupil* pupilOf(const std::string& record) const;
    // The pupil's desk, made when first asked for; called with classMutex_ held.
    std::shared_ptr<Desk> deskOf(const Pupil& pupil);
    // Every pupil of the class, in its order.
    std::vector<Seat> seats();
    // The pupil as the teacher's views read one; called with classMutex_ held.
    Seat seatOf(const Pupil& pupil);
    // The teacher's token as a Bearer header, or a teacher's cookie still in use.
    bool isTeacher(const WebRequest& request);
    // Today's local day on the settings' clock.
    std::int64_t today() const;
    // The pupil's direction where set, else the class's; called with classMutex_ held.
    Direction directionOf(const Pupil& pupil) const;
    // The pupil's fluent time, else the class's, else the server's; the same.
    int fluentSecondsOf(const Pupil& pupil) const;

    // Locks are taken in this order, each held only for what it guards: a desk's, then
    // the class's, the tokens' or the lockout's. None is held while another pupil's desk
    // is used, and the class's never while a record is read or written.
    ClassFolder& folder_;
    WebSettings settings_;
    Env env_;                // the system's files, on the settings' clock
    bool utf8_;              // the environment's locale at start-up uses UTF-8: the report's bars
    std::mutex classMutex_;  // the folder and the desks
    std::map<std::string, std::shared_ptr<Desk>> desks_;  // by record file
    std::mutex tokensMutex_;                              // the tokens
    std::unordered_map<std::string, Ticket> tokens_;      // by session cookie
    TeacherSessions teacherSessions_;                     // the teacher's cookies
    PinLockout lockout_;                                  // the wrong PINs, by record file
};

// Whether a and b are equal, in a time that does not tell where they differ.
bool sameSecret(const std::string& given, const std::string& expected);

#endif
