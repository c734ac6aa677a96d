#ifndef UXA_WEB_API_H
#define UXA_WEB_API_H

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ClassFolder.h"
#include "Env.h"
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

// The class's pages and JSON API over its folder, one request at a time from any number
// of threads. A pupil's session acts on that pupil's record alone; the teacher's calls
// need the folder's token. Answers to a pupil's session are written to the record
// before the reply to them is made.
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

  private:
    // One pupil's place in the class: the session cookie that holds it now, its session,
    // and the wrong PINs so far. Found by the pupil's record, which a new name keeps.
    struct Desk {
        std::mutex mutex;  // held while the session or the record is used
        std::string token;
        std::unique_ptr<PupilSession> session;
        int wrongPins = 0;
        std::int64_t lockedUntil = 0;
        std::deque<std::string> oldTokens;
    };
    struct Seat {  // a pupil of the class as the teacher's views read one
        std::string name;
        bool pin;
        std::string path;  // the record
        std::shared_ptr<Desk> desk;
    };
    struct Sitting {  // the desk a session cookie names
        std::shared_ptr<Desk> desk;
        std::string name;
        std::string path;  // the pupil's record
        std::string token;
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
    WebResponse classTable();
    WebResponse grid(const WebRequest& request);
    WebResponse pupilText(const WebRequest& request, const std::string& what);
    WebResponse changePupils(const WebRequest& request);
    WebResponse teacherSignIn(const WebRequest& request);
    WebResponse roster(const WebRequest& request);
    WebResponse teacherSignOut(const WebRequest& request);

    // The desk of the request's session cookie, or the error to give.
    Expected<Sitting> sitting(const WebRequest& request, WebResponse& error);
    std::shared_ptr<Desk> deskOf(const std::string& record);
    // Every pupil of the class, in its order.
    std::vector<Seat> seats();
    // The teacher's token as a Bearer header, or a teacher's cookie still in use.
    bool isTeacher(const WebRequest& request);

    ClassFolder& folder_;
    WebSettings settings_;
    Env env_;                 // the system's files, on the settings' clock
    std::mutex classMutex_;   // the folder, the desks and the tokens
    std::mutex engineMutex_;  // the sessions' shared generator
    std::map<std::string, std::shared_ptr<Desk>> desks_;  // by record file
    std::map<std::string, std::string> tokens_;           // session cookie: record file
    TeacherSessions teacherSessions_;                     // the teacher's cookies
};

// Whether a and b are equal, in a time that does not tell where they differ.
bool sameSecret(const std::string& given, const std::string& expected);

#endif
