/*
 * Answers the requests of an arithmetic tutor for a class: pages, pupils' sessions and the
 * teacher's tables. handle bounds the body and route checks method, content type and the teacher's
 * right before it runs a method. A pupil's request goes through sitting, from cookie to ticket to
 * Desk, and is checked again by unseated once the desk's mutex is held. The desk carries the
 * record, the running session and its cookies. Locks nest one way: a desk's mutex first, then
 * classMutex_ or tokensMutex_, and those two are not held together; another order could deadlock.
 */
#include "WebApi.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "ClassRowJson.h"
#include "ClassTableCsv.h"
#include "EventJson.h"
#include "FactSets.h"
#include "HistoryJson.h"
#include "LessonChoices.h"
#include "NumberKinds.h"
#include "PracticeDirection.h"
#include "PracticePreview.h"
#include "ProgressReport.h"
#include "PupilProgress.h"
#include "PupilRecord.h"
#include "RecordLine.h"
#include "RecordPath.h"
#include "RecordsZip.h"
#include "ReportJson.h"
#include "Roster.h"
#include "WebAssets.h"
#include "WholeFile.h"
#include "Worksheet.h"
#include "WorksheetJson.h"

using nlohmann::json;

namespace {

const char* const SESSION_COOKIE = "uxa_session";
// What a request hears whose session cookie has ended: signed out, idle too long, or
// ended by the teacher's change of the pupil.
const char* const SIGN_IN_AGAIN = "please sign in again";
// Why a session ends when its record changed beside the server: the pupil signs in again,
// and the record is read anew.
const std::string RECORD_CHANGED = std::string("the record changed; ") + SIGN_IN_AGAIN;
// The hint mode of a review, and the one the lesson form starts at, unless asked.
constexpr int STANDARD_HINTS = 1;
// The problems of a worksheet unless asked.
constexpr int USUAL_WORKSHEET = 20;
// Session cookies kept per pupil after a newer sign-in, so that their tabs hear why.
constexpr std::size_t OLD_TOKENS_KEPT = 4;
// The longest answer line read; a longer one holds no answer.
constexpr std::size_t LONGEST_ANSWER = 100;
// Nesting of arrays and objects refused before parsing: no request needs more than 2.
constexpr int DEEPEST_JSON = 8;
// The refusal of an input for a step the session has left.
const char* const ANSWERED = "that question was already answered";

WebResponse reply(int status, const json& body) {
    WebResponse response;
    response.status = status;
    // Every text is the tutor's own or was read as UTF-8; a stray byte still never throws.
    response.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    return response;
}

WebResponse error(int status, const std::string& message) {
    return reply(status, {{"error", message}});
}

WebResponse text(const std::string& contentType, std::string body) {
    WebResponse response;
    response.contentType = contentType;
    response.body = std::move(body);
    return response;
}

// Counts the brackets open outside strings, so the depth is bounded before the parser builds
// anything. Text that is not JSON may be miscounted, even below zero, and is left for the parser
// to refuse.
bool nestedTooDeep(const std::string& body) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string.
            if (c == '\\') ++i;
            if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Eight open brackets pass, the ninth is refused.
            if (++depth > DEEPEST_JSON) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// A JSON body's fields, read strictly: an object whose fields are all known, each of its
// own type. The first fault found is kept for the 400 reply.
class Fields {
  public:
    // Each return leaves a fault behind, after which object_ may not be an object at all; has
    // tests the fault first, so the readers below do not touch it then.
    Fields(const std::string& body, std::initializer_list<const char*> known) {
        if (nestedTooDeep(body)) {
            fault_ = "the body nests too deeply";
            return;
        }
        // Parsed without exceptions: a syntax error gives a discarded value instead of a throw.
        object_ = json::parse(body, nullptr, false);
        if (object_.is_discarded()) {
            fault_ = "the body is not JSON";
            return;
        }
        if (!object_.is_object()) {
            fault_ = "the body is not a JSON object";
            return;
        }
        const auto items = object_.items();
        // The unknown field is named in the fault, so a misspelt setting is told rather than
        // passed over.
        const auto unknown = std::find_if(items.begin(), items.end(), [&known](const auto& item) {
            return std::none_of(known.begin(), known.end(),
                                [&item](const char* name) { return item.key() == name; });
        });
        if (unknown != items.end()) fault_ = "unknown field '" + unknown.key() + "'";
    }
    const std::string& fault() const { return fault_; }
    // False once there is a fault. Every reader asks this first, so after one fault the later
    // reads give nothing and the first fault is the one reported.
    bool has(const char* name) const { return fault_.empty() && object_.contains(name); }

    // A field left out gives nothing and no fault; a caller that needs the field calls require
    // before this.
    std::optional<std::string> string(const char* name) {
        if (!has(name)) return std::nullopt;
        const json& value = object_.at(name);
        if (!value.is_string()) return wrongType(name, "a string");
        return value.get<std::string>();
    }
    // A setting written as a string, or a whole number as its digits (0: not given, "").
    std::optional<std::string> setting(const char* name) {
        if (!has(name)) return std::nullopt;
        const json& value = object_.at(name);
        if (value.is_string()) return value.get<std::string>();
        if (!value.is_number_integer()) return wrongType(name, "a whole number or a string");
        // Kept as text from here on, so 20 and "20" are the same setting to the rules that read
        // it.
        const auto number = value.get<std::int64_t>();
        return number == 0 ? std::string() : std::to_string(number);
    }
    std::optional<int> integer(const char* name, int low, int high) {
        if (!has(name)) return std::nullopt;
        const json& value = object_.at(name);
        if (!value.is_number_integer()) return wrongType(name, "a whole number");
        // Read in 64 bits before the range test, so 4294967297 is refused as out of range instead
        // of being cut down to 1.
        const auto number = value.get<std::int64_t>();
        if (number < low || number > high) {
            fault_ = "'" + std::string(name) + "' must be from " + std::to_string(low) + " to " +
                     std::to_string(high);
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    // True when the field is there and true; a field of another value is a fault.
    bool flag(const char* name) {
        if (!has(name)) return false;
        const json& value = object_.at(name);
        // An explicit false is refused too: a flag is either left out or true, which lets answer
        // count the flags given.
        if (!value.is_boolean() || !value.get<bool>()) {
            wrongType(name, "true");
            return false;
        }
        return true;
    }
    // Notes only that the field is absent; its type is checked by the reader called after. A
    // caller may use the value without a test of its own once fault() is empty.
    void require(const char* name) {
        if (fault_.empty() && !object_.contains(name))
            fault_ = "'" + std::string(name) + "' is missing";
    }

  private:
    // The return value converts to an empty optional of any type, so each reader can note the
    // fault and return nothing in one statement.
    std::nullopt_t wrongType(const char* name, const char* what) {
        fault_ = "'" + std::string(name) + "' must be " + what;
        return std::nullopt;
    }

    json object_;
    std::string fault_;
};

// The settings of a direction a body gives: each as its text (the questions a whole number
// too), the fluent time in seconds (0: the one above).
struct DirectionFields {
    std::optional<std::string> operation;
    std::optional<std::string> facts;
    std::optional<std::string> questions;
    std::optional<int> fluent;

    // Asks whether a setting is there, not what it holds: "" and 0 count as given, since they are
    // how a setting is cleared.
    bool any() const { return operation || facts || questions || fluent; }
    // Sets each one given over direction; the rule one breaks instead.
    std::optional<std::string> over(Direction& direction) const {
        // Stops at the first broken rule, when the settings before it are already written. So
        // callers pass a probe or a copy and drop it on a fault.
        if (operation) {
            if (auto fault = readOperation(*operation, direction)) return fault;
        }
        if (facts) {
            if (auto fault = readFacts(*facts, direction)) return fault;
        }
        if (questions) {
            if (auto fault = readQuestions(*questions, direction)) return fault;
        }
        if (fluent) direction.fluentSeconds = *fluent;
        return std::nullopt;
    }
};

DirectionFields directionFields(Fields& fields) {
    DirectionFields given;
    given.operation = fields.string("operation");
    given.facts = fields.string("facts");
    // Read by setting rather than string, so a body may hold the number itself.
    given.questions = fields.setting("questions");
    given.fluent = fields.integer("fluent", 0, MAX_FLUENT_SECONDS);
    return given;
}

// A direction as the API gives it, each setting as the class's files write it ("": not
// given), the fluent time in seconds (0: not given).
json directionJson(const Direction& direction) {
    return {{"operation", operationText(direction)},
            {"facts", direction.facts},
            {"questions", questionsText(direction)},
            {"fluent", direction.fluentSeconds}};
}

// What a pupil practises, the pupil's direction over the class's: the operation (null: as
// the tutor chooses), the set of facts first ("": none), the questions of a session (null:
// no limit) and the fluent time.
json practiceJson(const Direction& practice, int fluentSeconds) {
    // An operation left out and one of 0 both come out as null, and the questions likewise.
    const bool operation = practice.operation && *practice.operation != 0;
    const bool questions = practice.questions && *practice.questions != 0;
    return {{"operation", operation ? json(operationName(*practice.operation)) : json(nullptr)},
            {"facts", practice.facts == ANY_SETTING ? "" : practice.facts},
            {"questions", questions ? json(*practice.questions) : json(nullptr)},
            {"fluentSeconds", fluentSeconds}};
}

// The step of a practice asked for once the day's is done: its end, at its questions.
SessionStep practiceDone(int questions) {
    // Made without a session: the event keeps its default type, and start sends the step without a
    // name, as there is nothing to answer.
    SessionEvent end;  // SessionEvent::Type::End
    end.questions = questions;
    SessionStep step;
    step.events.push_back(std::move(end));
    return step;
}

// Whether step ends a practice session at its questions.
bool reachesQuestions(const SessionStep& step) {
    // An end whose questions are 0 does not count, so a session that stopped some other way does
    // not mark the day's practice as done.
    return std::any_of(step.events.begin(), step.events.end(), [](const SessionEvent& event) {
        return event.type == SessionEvent::Type::End && event.questions > 0;
    });
}

// The place of name among names, as the API spells them.
template <typename Names>
std::optional<int> placeOf(const Names& names, const std::string& name) {
    // Places count from 0, while types and number kinds count from 1, so callers add 1 to what
    // they get.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

bool isJson(const std::string& contentType) {
    // Parameters, spaces and case do not matter: "Application/JSON; charset=utf-8" becomes
    // "application/json".
    const std::string type = contentType.substr(0, contentType.find(';'));
    std::string lower;
    for (const char c : type) {
        if (c != ' ') lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower == "application/json";
}

// Each name as a JSON string, in order.
template <typename Names>
json names(const Names& all) {
    return jsonArray(all, [](std::string_view name) { return std::string(name); });
}

// The reply to a change of the class that failed, by its kind.
WebResponse refused(const Status& change) {
    // The first three kinds are the caller's to put right and get a 4xx; any other kind is
    // reported as a failure of the server.
    switch (change.code()) {
        case ErrorCode::Invalid:
            return error(400, change.reason());
        case ErrorCode::Taken:
            return error(409, change.reason());
        case ErrorCode::NotFound:
            return error(404, change.reason());
        default:
            return error(500, change.reason());
    }
}

// The refusal of an input that names no step, or another than the one session waits on
// (one it has left, or one it never had); none for an input for that step.
std::optional<WebResponse> notThisStep(const PupilSession& session,
                                       const std::optional<std::string>& named) {
    if (!named) return error(400, "'step' is missing");
    // The empty step is tested by itself, or a body with "step": "" would match a session that has
    // no step to answer.
    if (session.step().empty() || *named != session.step()) return error(409, ANSWERED);
    return std::nullopt;
}

// Whether anything is at path, a symbolic link included.
bool exists(const std::string& path) {
    // Any result but 0 counts as nothing there.
    struct stat status {};
    return lookAt(path, Naming::Exact, status) == 0;
}

// The Set-Cookie that drops the pupil's session cookie.
std::string droppedSessionCookie() {
    // A browser replaces a cookie of the same name and path, so the name and Path=/ must stay as
    // login sets them, or the old cookie would remain.
    return std::string(SESSION_COOKIE) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict";
}

}  // namespace

// Gathers the differences instead of returning at the first, so the time taken does not tell how
// many leading bytes were right. Unequal lengths differ from the start; a short guess is filled up
// with zero bytes, and what a long one has beyond the expected length is not read.
bool sameSecret(const std::string& given, const std::string& expected) {
    // Every byte of the expected secret is read whatever was given.
    unsigned char differ = given.size() == expected.size() ? 0 : 1;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const char other = i < given.size() ? given[i] : '\0';
        differ |= static_cast<unsigned char>(other ^ expected[i]);
    }
    return differ == 0;
}

// env_ is made from settings_.clock after settings has been moved from, so the member settings_
// must be initialised before env_; the order of the members in the class decides that.
WebApi::WebApi(ClassFolder& folder, WebSettings settings)
    : folder_(folder),
      settings_(std::move(settings)),
      env_(systemEnv(settings_.clock)),
      utf8_(environmentUsesUtf8()) {}

// The size is tested before anything reads the body. An exception from any method below ends as a
// 500 reply to that one request.
WebResponse WebApi::handle(const WebRequest& request) {
    if (request.body.size() > MAX_BODY) return error(413, "the body is over 64 KiB");
    try {
        return route(request);
    } catch (const std::exception& failure) {
        return error(500, failure.what());
    }
}

// Refuses in a fixed order: 404 for an unknown path, 405 for a wrong method, 415 for a body that
// is not JSON, 401 without the teacher's right. Only then does the route's method run, so the
// methods below can count on all four.
WebResponse WebApi::route(const WebRequest& request) {
    const std::string& path = request.path;
    const std::string& method = request.method;
    if (path.compare(0, 5, "/api/") != 0) {
        // Anything outside /api/ is looked up as a page, and an unknown one is a 404 whatever the
        // method.
        const WebAsset* asset = findAsset(path);
        if (asset == nullptr) return error(404, "no such page");
        if (method != "GET" && method != "HEAD") {
            WebResponse refused = error(405, "a page is only read");
            refused.allow = "GET, HEAD";
            return refused;
        }
        return text(std::string(asset->contentType), std::string(asset->body));
    }
    {
        // A class.csv changed by hand is the class from this request on; one refused is
        // told by the folder, and its changes fail with the reason.
        std::lock_guard<std::mutex> lock(classMutex_);
        (void)folder_.refresh();
    }

    // Each path with the methods it takes, and what it does.
    struct Route {
        const char* path;
        const char* method;
        std::function<WebResponse()> run;
    };
    // Built for each request, because the lambdas hold this request by reference; they must not
    // outlive the call. A path has one line for each method it takes, and changePupils tells its
    // three methods apart itself.
    const std::vector<Route> routes = {
        {"/api/pupils", "GET", [&] { return pupils(); }},
        {"/api/pupils", "POST", [&] { return changePupils(request); }},
        {"/api/pupils", "PATCH", [&] { return changePupils(request); }},
        {"/api/pupils", "DELETE", [&] { return changePupils(request); }},
        {"/api/login", "POST", [&] { return login(request); }},
        {"/api/logout", "POST", [&] { return logout(request); }},
        {"/api/me", "GET", [&] { return me(request); }},
        {"/api/rules", "GET", [&] { return rules(); }},
        {"/api/lesson", "GET", [&] { return lessonChoices(); }},
        {"/api/lesson", "POST", [&] { return start(request, "lesson"); }},
        {"/api/practice", "POST", [&] { return start(request, "practice"); }},
        {"/api/review", "POST", [&] { return start(request, "review"); }},
        {"/api/answer", "POST", [&] { return answer(request); }},
        {"/api/help", "POST", [&] { return help(request); }},
        {"/api/class", "GET", [&] { return classTable("json"); }},
        {"/api/class", "PATCH", [&] { return directClass(request); }},
        {"/api/class.csv", "GET", [&] { return classTable("csv"); }},
        {"/api/records.zip", "GET", [&] { return recordsZip(); }},
        {"/api/grid", "GET", [&] { return grid(request); }},
        {"/api/history", "GET", [&] { return historySeries(request); }},
        {"/api/report", "GET", [&] { return pupilText(request, "report"); }},
        {"/api/record", "GET", [&] { return pupilText(request, "record"); }},
        {"/api/worksheet", "GET", [&] { return pupilText(request, "worksheet"); }},
        {"/api/roster", "POST", [&] { return roster(request); }},
        {"/api/teacher/signin", "POST", [&] { return teacherSignIn(request); }},
        {"/api/teacher/signout", "POST", [&] { return teacherSignOut(request); }},
    };
    // Gathers the methods of every line with this path, in the table's order, for the 405 reply:
    // "GET, POST, PATCH, DELETE" for /api/pupils. Still empty after the loop, it means the path is
    // unknown.
    std::string allow;
    const Route* found = nullptr;
    for (const Route& candidate : routes) {
        if (path != candidate.path) continue;
        allow += (allow.empty() ? "" : ", ") + std::string(candidate.method);
        if (method == candidate.method) found = &candidate;
    }
    if (allow.empty()) return error(404, "no such path");
    if (found == nullptr) {
        WebResponse refused = error(405, "use " + allow);
        refused.allow = allow;
        return refused;
    }
    // No form of another site can send JSON, so a JSON body proves the page sent it.
    if ((method == "POST" || method == "PATCH") && !isJson(request.contentType)) {
        return error(415, "the body must be application/json");
    }
    // A new route for the teacher needs its path here as well as in the table, or it runs without
    // the token. Reading /api/pupils stays open to all; it tells the names and whether each has a
    // PIN.
    const bool teachers = path == "/api/class" || path == "/api/class.csv" ||
                          path == "/api/records.zip" || path == "/api/grid" ||
                          path == "/api/history" || path == "/api/report" ||
                          path == "/api/record" || path == "/api/worksheet" ||
                          path == "/api/roster" || (path == "/api/pupils" && method != "GET");
    if (teachers && !isTeacher(request)) return error(401, "the teacher's token is needed");
    // Anything the method changed is done by now; what follows only adds a cookie to the reply.
    WebResponse response = found->run();
    // Each request by the teacher's cookie keeps it for another idle span.
    const std::string cookie = cookieNamed(request.cookie, TEACHER_COOKIE);
    // A cookie the method set itself is left as it is. A request with an Authorization header gets
    // none either: a Bearer token is judged alone, so the cookie's idle time on the server was not
    // renewed and the browser's must not run ahead of it.
    if (teachers && response.setCookie.empty() && !cookie.empty() &&
        request.authorization.empty()) {
        response.setCookie =
            privateCookie(TEACHER_COOKIE, cookie, TeacherSessions::IDLE_SECONDS, settings_.secure);
    }
    return response;
}

// More than a test: a good cookie has its idle time renewed by use. With a Bearer header the token
// alone decides, so a wrong token is refused even beside a good cookie.
bool WebApi::isTeacher(const WebRequest& request) {
    const std::string bearer = "Bearer ";
    if (request.authorization.compare(0, bearer.size(), bearer) == 0) {
        return sameSecret(request.authorization.substr(bearer.size()), folder_.teacherToken());
    }
    const std::string cookie = cookieNamed(request.cookie, TEACHER_COOKIE);
    return !cookie.empty() && teacherSessions_.use(cookie, settings_.steadySeconds());
}

// Trades the teacher's token for a cookie made for this browser, so the token itself is not stored
// as a cookie. The cookie is known only to teacherSessions_, in memory, and so ends with the
// process.
WebResponse WebApi::teacherSignIn(const WebRequest& request) {
    Fields fields(request.body, {"token"});
    fields.require("token");
    const std::optional<std::string> given = fields.string("token");
    if (!fields.fault().empty()) return error(400, fields.fault());
    // given holds a value here, because a missing or mistyped token has already returned 400.
    if (!sameSecret(*given, folder_.teacherToken())) {
        return error(401, "this is not the teacher's address: use the one uxa --serve printed");
    }
    const std::string cookie = settings_.token();
    teacherSessions_.start(cookie, settings_.steadySeconds());
    WebResponse response = reply(200, json::object());
    response.setCookie =
        privateCookie(TEACHER_COOKIE, cookie, TeacherSessions::IDLE_SECONDS, settings_.secure);
    return response;
}

// Without apply this is a trial: the same lines and refusals come back, nothing is added and added
// is 0. With it each good line is added by itself, so one the folder refuses is marked with the
// reason and the rest still go in.
WebResponse WebApi::roster(const WebRequest& request) {
    Fields fields(request.body, {"text", "apply"});
    fields.require("text");
    const std::optional<std::string> text = fields.string("text");
    const bool apply = fields.flag("apply");
    if (!fields.fault().empty()) return error(400, fields.fault());
    // Held from the reading of the names to the last add, so no other request can add a name
    // between the check and the change.
    std::lock_guard<std::mutex> lock(classMutex_);
    const std::vector<Pupil>& inFolder = folder_.pupils();
    // Copied out before the loop, since folder_.add may change the list that inFolder refers to.
    std::vector<std::string> inClass;
    std::transform(inFolder.begin(), inFolder.end(), std::back_inserter(inClass),
                   [](const Pupil& pupil) { return pupil.name; });
    std::vector<RosterLine> lines = readRoster(*text, inClass);
    // Comes before the first add, so a list that is too long adds nobody.
    if (lines.size() > ROSTER_LINES_MAX) {
        return error(400, "a list has at most " + std::to_string(ROSTER_LINES_MAX) + " names");
    }
    int added = 0;
    json list = json::array();
    for (RosterLine& line : lines) {
        if (apply && line.refused.empty()) {
            const Status change = folder_.add(line.name, line.pin);
            if (change) {
                ++added;
            } else {
                line.refused = change.reason();
            }
        }
        // The PIN is not sent back, only whether the line had one; refused is null for a line that
        // was or would be added.
        list.push_back({{"line", line.line},
                        {"name", line.name},
                        {"pin", !line.pin.empty()},
                        {"refused", line.refused.empty() ? json() : json(line.refused)}});
    }
    return reply(200, {{"lines", list}, {"added", added}});
}

// Ends only the cookie that was sent, so it asks for no token, and it replies 200 even when there
// was none. The empty value with a Max-Age of 0 makes the browser drop its copy.
WebResponse WebApi::teacherSignOut(const WebRequest& request) {
    const std::string cookie = cookieNamed(request.cookie, TEACHER_COOKIE);
    if (!cookie.empty()) teacherSessions_.end(cookie);
    WebResponse response = reply(200, json::object());
    response.setCookie = privateCookie(TEACHER_COOKIE, "", 0, settings_.secure);
    return response;
}

// Copies the names and settings and shares the desk, so a seat can still be used after classMutex_
// is released. The caller must hold that mutex, as the folder and the desks are read here.
WebApi::Seat WebApi::seatOf(const Pupil& pupil) {
    const Direction practice = directionOf(pupil);
    return Seat{pupil.name,     !pupil.pin.empty(), deskOf(pupil), fluentSecondsOf(pupil),
                practice.facts, pupil.direction,    practice};
}

// A picture of the class at one moment, in the folder's order. A pupil removed later still has a
// live desk in it through the shared pointer, so callers can read records without holding up the
// class.
std::vector<WebApi::Seat> WebApi::seats() {
    std::lock_guard<std::mutex> lock(classMutex_);
    const std::vector<Pupil>& inClass = folder_.pupils();
    std::vector<Seat> seated;
    std::transform(inClass.begin(), inClass.end(), std::back_inserter(seated),
                   [this](const Pupil& pupil) { return seatOf(pupil); });
    return seated;
}

// Reads the records before anyone asks, several at a time. The calling thread reads along with the
// others: 4 threads and 30 pupils start 3 more, and 0 threads count as 1. With no pupils none is
// started and read returns at once.
void WebApi::readAhead(unsigned int threads) {
    const std::vector<Seat> seated = seats();
    // Each index is handed to one thread, so a long record holds up only the thread that took it.
    // The counter may run past the end, by one for each reader, which the loop's test allows for.
    std::atomic<std::size_t> next{0};
    const auto read = [&seated, &next] {
        // A record that can't be read does not stop the others: its result is dropped here, and
        // the request that needs it tells why.
        for (std::size_t i = next++; i < seated.size(); i = next++) {
            (void)seated[i].desk->record.history(seated[i].fluentSeconds);
        }
    };
    std::vector<std::thread> readers;
    const std::size_t count = std::min<std::size_t>(std::max(threads, 1U), seated.size());
    for (std::size_t i = 1; i < count; ++i) readers.emplace_back(read);
    read();
    // The threads use seated and next on this stack, so all must be joined before the return.
    for (std::thread& reader : readers) reader.join();
}

// Adds up the desks of the pupils now in the class; the reads of a removed pupil drop out of the
// sum.
std::uint64_t WebApi::recordReads() {
    const std::vector<Seat> seated = seats();
    return std::accumulate(
        seated.begin(), seated.end(), std::uint64_t{0},
        [](std::uint64_t reads, const Seat& seat) { return reads + seat.desk->record.reads(); });
}

// Counts lapsed tickets too, until a login sweeps them out or a request with that cookie finds it
// lapsed.
std::size_t WebApi::sessionCookies() {
    std::lock_guard<std::mutex> lock(tokensMutex_);
    return tokens_.size();
}

// Gives every request for a record the same desk, and so the same mutex and session; two desks
// would let two sessions write one record. The caller must hold classMutex_, as desks_ has no lock
// of its own.
std::shared_ptr<WebApi::Desk> WebApi::deskOf(const Pupil& pupil) {
    // A reference into the map: a first look makes an empty entry, which the next line fills in
    // place.
    std::shared_ptr<Desk>& desk = desks_[pupil.record];
    if (!desk) desk = std::make_shared<Desk>(folder_.recordPath(pupil), fluentSecondsOf(pupil));
    return desk;
}

std::int64_t WebApi::today() const { return todayOf(env_); }

// Reads the folder, so the caller must hold classMutex_; the same goes for fluentSecondsOf, which
// calls this.
Direction WebApi::directionOf(const Pupil& pupil) const {
    return directed(pupil.direction, folder_.direction());
}

// The time of the direction that applies to the pupil, or the server's when that is 0, which
// stands for not given.
int WebApi::fluentSecondsOf(const Pupil& pupil) const {
    const int seconds = directionOf(pupil).fluentSeconds;
    return seconds > 0 ? seconds : settings_.fluentSeconds;
}

WebResponse WebApi::pupils() {
    const std::vector<Seat> seated = seats();
    json list = json::array();
    std::transform(seated.begin(), seated.end(), std::back_inserter(list), [](const Seat& seat) {
        return json{{"name", seat.name}, {"pin", seat.pin}};
    });
    return reply(200, {{"pupils", list}});
}

// Finds the desk under classMutex_, lets that go and takes the desk's mutex, because the locks
// nest in that order only; what was found is then checked again. The older sign-in is replaced
// only after every check has passed, so a wrong PIN or an unreadable record leaves a running
// session alone.
WebResponse WebApi::login(const WebRequest& request) {
    Fields fields(request.body, {"name", "pin"});
    fields.require("name");
    const std::optional<std::string> name = fields.string("name");
    const std::string pin = fields.string("pin").value_or("");
    if (!fields.fault().empty()) return error(400, fields.fault());

    std::shared_ptr<Desk> desk;
    std::string record;
    {
        std::lock_guard<std::mutex> lock(classMutex_);
        const Pupil* pupil = folder_.find(*name);
        if (pupil == nullptr) return error(404, "no such pupil");
        desk = deskOf(*pupil);
        // The pointer is good only under the lock; the record's name is what finds the same pupil
        // again after it, even under a new name.
        record = pupil->record;
    }
    const std::string client = pinClient(request.client);
    const std::int64_t now = settings_.steadySeconds();
    std::string token;
    std::string pupilName;
    std::uint64_t due = 0;
    {
        std::lock_guard<std::mutex> lock(desk->mutex);
        // removePupil sets this under the same mutex, so a sign-in that waited for a removal stops
        // here.
        if (desk->removed) return error(404, "no such pupil");
        std::string expectedPin;
        {
            // Read with the desk held: a PIN changed meanwhile has ended the sessions and
            // is the one checked.
            std::lock_guard<std::mutex> inClass(classMutex_);
            const Pupil* pupil = pupilOf(record);
            if (pupil == nullptr) return error(404, "no such pupil");
            expectedPin = pupil->pin;
            pupilName = pupil->name;
        }
        if (expectedPin.empty()) {
            // Nothing to guess, so nothing counted: no try locks a pupil without a PIN.
            if (!pin.empty()) return error(400, pupilName + " has no PIN");
        } else {
            // Asked before the PIN is compared: while a wait runs even the right PIN is refused,
            // so a reply in that time does not tell whether the guess was good.
            const PinLockout::Wait wait = lockout_.wait(record, client, now);
            if (wait) {
                WebResponse refused =
                    error(429, wait.why == PinLockout::Wait::Why::Locked
                                   ? "too many wrong PINs from here: try again in " +
                                         std::to_string(wait.seconds) + " s"
                                   : "a PIN was tried for " + pupilName +
                                         " just now: try again in a second");
                refused.retryAfter = static_cast<int>(wait.seconds);
                return refused;
            }
            if (!sameSecret(pin, expectedPin)) {
                lockout_.wrong(record, client, now);
                return error(401, "wrong PIN");
            }
            lockout_.right(record, client);
        }
        // A record that can't be read is told now, before a session could be begun on it.
        const Expected<std::uint64_t> dueNow = desk->record.dueCount(today());
        if (!dueNow) return error(500, "the record can't be read: " + dueNow.reason());
        due = *dueNow;
        token = settings_.token();
        // Kept so that unseated can tell an older tab that the session went on elsewhere, instead
        // of only asking it to sign in again.
        if (!desk->token.empty()) desk->oldTokens.push_back(desk->token);
        desk->token = token;
        desk->session.reset();  // taken over: the older tab's next request hears so
        std::lock_guard<std::mutex> known(tokensMutex_);
        // The idle ones go: the table holds only cookies that still sign someone in.
        for (auto at = tokens_.begin(); at != tokens_.end();) {
            // erase returns the entry after the one it removes; an iterator to an erased entry
            // must not be advanced.
            at = now - at->second.lastUse >= SESSION_IDLE_SECONDS ? tokens_.erase(at)
                                                                  : std::next(at);
        }
        // The ticket names the record, not the pupil, so sitting reads the name and the settings
        // anew for each request.
        tokens_[token] = Ticket{record, now};
        // The oldest goes first: at a fifth older token the front one leaves both the desk and
        // tokens_, and its tab is then asked to sign in again.
        while (desk->oldTokens.size() > OLD_TOKENS_KEPT) {
            tokens_.erase(desk->oldTokens.front());
            desk->oldTokens.pop_front();
        }
    }
    WebResponse response = reply(200, {{"name", pupilName}, {"due", due}});
    // No Max-Age is given, so the browser holds the cookie for its own session, and the idle limit
    // is kept here by the ticket's lastUse.
    response.setCookie = std::string(SESSION_COOKIE) + "=" + token +
                         "; Path=/; HttpOnly; SameSite=Strict" +
                         (settings_.secure ? "; Secure" : "");
    return response;
}

// Goes from the cookie to its ticket under tokensMutex_, then from the ticket's record to the
// pupil under classMutex_. On failure refusal holds the reply to send, and the Failure only tells
// the caller to send it. The desk is not locked here, so a caller that touches its session must
// compare the token again once it holds the desk's mutex.
Expected<WebApi::Sitting> WebApi::sitting(const WebRequest& request, WebResponse& refusal) {
    const std::string token = cookieNamed(request.cookie, SESSION_COOKIE);
    if (token.empty()) {
        refusal = error(401, "sign in first");
        return Failure{"no session"};
    }
    std::string record;
    {
        const std::int64_t now = settings_.steadySeconds();
        std::lock_guard<std::mutex> lock(tokensMutex_);
        const auto at = tokens_.find(token);
        // A lapsed ticket is erased and leaves record empty, so it ends in the same refusal as a
        // cookie that is not known.
        if (at != tokens_.end() && now - at->second.lastUse >= SESSION_IDLE_SECONDS) {
            tokens_.erase(at);
        } else if (at != tokens_.end()) {
            // now was read before the lock, so another request may already have stored a later
            // time; max keeps it from going back.
            at->second.lastUse = std::max(at->second.lastUse, now);
            record = at->second.record;
        }
    }
    Sitting found;
    if (!record.empty()) {
        // Looked up for every request, so a change of the class's or the pupil's direction counts
        // from the next request on. A pupil no longer in the class leaves desk null and is refused
        // below.
        std::lock_guard<std::mutex> lock(classMutex_);
        if (const Pupil* seated = pupilOf(record)) {
            found.desk = deskOf(*seated);
            found.name = seated->name;
            found.token = token;
            found.fluentSeconds = fluentSecondsOf(*seated);
            found.practice = directionOf(*seated);
            found.facts = found.practice.facts;
        }
    }
    if (found.desk == nullptr) {
        // A cookie the server does not know is one it forgot: ended, or from before a
        // restart.
        refusal = error(401, SIGN_IN_AGAIN);
        return Failure{"no session"};
    }
    return found;
}

// The caller holds desk.mutex. After a second sign-in the first tab's token is among oldTokens and
// gets 409; after endSessions neither token is known to the desk, and both tabs get 401.
std::optional<WebResponse> WebApi::unseated(const Desk& desk, const std::string& token) {
    if (desk.token == token) return std::nullopt;
    const bool older =
        std::find(desk.oldTokens.begin(), desk.oldTokens.end(), token) != desk.oldTokens.end();
    return older ? error(409, "continued elsewhere") : error(401, SIGN_IN_AGAIN);
}

// The caller holds desk.mutex and must not hold tokensMutex_, which is taken here.
void WebApi::endSessions(Desk& desk) {
    desk.session.reset();
    std::lock_guard<std::mutex> known(tokensMutex_);
    // The desk's tokens are the keys of the tickets, so the tickets are erased before the desk
    // forgets them.
    if (!desk.token.empty()) tokens_.erase(desk.token);
    for (const std::string& old : desk.oldTokens) tokens_.erase(old);
    desk.token.clear();
    desk.oldTokens.clear();
}

// The pointer goes into the folder's own list: it is good only while classMutex_ is held and the
// class is not changed.
const Pupil* WebApi::pupilOf(const std::string& record) const {
    const std::vector<Pupil>& inClass = folder_.pupils();
    const auto seated = std::find_if(inClass.begin(), inClass.end(), [&record](const Pupil& pupil) {
        return pupil.record == record;
    });
    return seated == inClass.end() ? nullptr : &*seated;
}

// Signs out the one cookie that was sent. From the newest tab this also ends the session; from an
// older one it only forgets that tab's token, and the session goes on in the newer tab.
WebResponse WebApi::logout(const WebRequest& request) {
    WebResponse refusal;
    Expected<Sitting> seat = sitting(request, refusal);
    if (!seat) return refusal;
    {
        Desk& desk = *seat->desk;
        std::lock_guard<std::mutex> lock(desk.mutex);
        if (desk.token == seat->token) {
            desk.token.clear();
            desk.session.reset();
        }
        desk.oldTokens.erase(std::remove(desk.oldTokens.begin(), desk.oldTokens.end(), seat->token),
                             desk.oldTokens.end());
        std::lock_guard<std::mutex> known(tokensMutex_);
        tokens_.erase(seat->token);
    }
    WebResponse response = reply(200, json::object());
    response.setCookie = droppedSessionCookie();
    return response;
}

// Moves nothing in the session: it tells what the session waits on and repeats the step, so that a
// page loaded again can carry on with it. The progress is read from the record after the desk is
// let go.
WebResponse WebApi::me(const WebRequest& request) {
    WebResponse refusal;
    Expected<Sitting> seat = sitting(request, refusal);
    if (!seat) return refusal;
    const char* waiting = "nothing";
    json current = nullptr;  // the step waited on, for a page that did not see it
    {
        std::lock_guard<std::mutex> lock(seat->desk->mutex);
        if (std::optional<WebResponse> refused = unseated(*seat->desk, seat->token)) {
            return *refused;
        }
        // The pointer is good only inside this block: once the desk's mutex is released another
        // request may end the session.
        const PupilSession* session = seat->desk->session.get();
        if (session != nullptr && session->waiting() == SessionStep::Waiting::Answer) {
            waiting = "answer";
        }
        if (session != nullptr && session->waiting() == SessionStep::Waiting::Continue) {
            waiting = "continue";
        }
        // Without a session, or with one that has no step to answer, current stays null.
        if (session != nullptr && !session->step().empty()) {
            current = stepJson(session->current(), session->step());
        }
    }
    // One day for both reads, so the due count and the progress agree even when midnight falls
    // between them.
    const std::int64_t day = today();
    const Expected<std::uint64_t> due = seat->desk->record.dueCount(day);
    if (!due) return error(500, due.reason());
    const Expected<PupilProgress> progress = seat->desk->record.progress(day, seat->fluentSeconds);
    if (!progress) return error(500, progress.reason());
    return reply(200, {{"name", seat->name},
                       {"due", *due},
                       {"waiting", waiting},
                       {"current", current},
                       {"daysInARow", progress->daysInARow},
                       {"factsKnown", progress->factsKnown},
                       {"factsOnTheirWay", progress->factsOnTheirWay}});
}

namespace {

// The levels a child chooses from, each with what it means in their words: whole numbers
// and decimals reach ten times the level, fractions have denominators up to the level + 1.
json lessonSizes(const ProblemKind& kind) {
    constexpr std::array<int, 4> numberLevels = {1, 2, 10, 100};
    constexpr std::array<int, 4> fractionLevels = {1, 3, 9, 11};
    const bool fractions = kind.id() == NumberKind::Fraction;
    const SettingRange range = settingRange(LessonSetting::Level, kind.id());
    json sizes = json::array();
    for (const int level : fractions ? fractionLevels : numberLevels) {
        // The lists are the same for every kind that uses them; a level outside this kind's range
        // is not offered.
        if (level < range.low || level > range.high) continue;
        if (fractions) {
            // Level 3 is sent with 4 parts, level 9 with 10.
            sizes.push_back({{"level", level}, {"parts", level + 1}});
        } else {
            // Level 10 is sent as reaching 100, level 100 as reaching 1000.
            sizes.push_back({{"level", level}, {"upTo", level * 10}});
        }
    }
    return sizes;
}

}  // namespace

// Builds the lesson form's choices from the same ranges and name lists that start reads a lesson
// with, so a choice offered here falls within what start accepts.
WebResponse WebApi::lessonChoices() {
    const auto bounds = [](LessonSetting setting) {
        const SettingRange range = settingRange(setting);
        return json{{"min", range.low}, {"max", range.high}};
    };
    json kinds = json::array();
    for (const ProblemKind* kind : numberKinds()) {
        json entry = {{"name", std::string(kind->name())},
                      {"levels", settingRange(LessonSetting::Level, kind->id()).high},
                      {"lowestLevel", settingRange(LessonSetting::Level, kind->id()).low}};
        // The field is left out for a kind without places, for which start refuses a 'places'
        // setting.
        if (kind->hasPlaces()) entry["places"] = bounds(LessonSetting::Places);
        entry["sizes"] = lessonSizes(*kind);
        kinds.push_back(std::move(entry));
    }
    json hints = bounds(LessonSetting::Hints);
    hints["names"] = names(HINT_NAMES);
    hints["usual"] = STANDARD_HINTS;
    return reply(200, {{"numbers", kinds},
                       {"types", names(TYPE_NAMES)},
                       {"terms", bounds(LessonSetting::Terms)},
                       {"hints", hints}});
}

// Sends the limits and names the server itself checks by, straight from the constants, so a page
// need not carry numbers of its own that could drift from them.
WebResponse WebApi::rules() {
    json operations = json::array();
    const ProblemKind* facts = factKind();
    // Relies on the operations being consecutive numbers from ADDITION to DIVISION, as the loops
    // over them in classRows and grid do.
    for (int operation = ADDITION; operation <= DIVISION; ++operation) {
        json entry = {{"name", std::string(operationName(operation))}};
        if (facts != nullptr) entry["fact"] = factForm(*facts, operation);
        operations.push_back(std::move(entry));
    }
    return reply(
        200,
        {{"operations", operations},
         {"facts", {{"side", FACT_SIDE}, {"perOperation", FACTS_PER_OPERATION}}},
         {"pin", {{"digits", PIN_DIGITS}}},
         {"name", {{"longest", NAME_MAX_CHARACTERS}}},
         {"longestAnswer", LONGEST_ANSWER},
         {"worksheet", {{"min", 1}, {"max", MAX_WORKSHEET_PROBLEMS}, {"usual", USUAL_WORKSHEET}}},
         {"direction",
          {{"any", ANY_SETTING},
           {"questions", {{"min", MIN_SESSION_QUESTIONS}, {"max", MAX_SESSION_QUESTIONS}}},
           {"fluent",
            {{"min", MIN_FLUENT_SECONDS},
             {"max", MAX_FLUENT_SECONDS},
             {"server", settings_.fluentSeconds}}},
           {"sets", names(std::array<std::string_view, 2>{DOUBLES_NAME, MAKE_TEN_NAME})}}}});
}

// Works in two halves. The first reads the body for its kind of session and packs the settings
// into make, with no desk held; the second locks the desk, checks the cookie again and runs make
// on the record. So a body with a fault leaves the running session as it was. Any what other than
// "practice" and "lesson" is a review.
WebResponse WebApi::start(const WebRequest& request, const std::string& what) {
    WebResponse refusal;
    Expected<Sitting> seat = sitting(request, refusal);
    if (!seat) return refusal;
    std::function<Expected<std::unique_ptr<PupilSession>>(KeptRecord&)> make;
    int questions = 0;  // of a practice session given a length
    bool goOn = false;  // practice past the day's session
    if (what == "practice") {
        Fields fields(request.body, {"type", "goOn"});
        // The type is only read here; it is matched to a name after the teacher's direction has
        // been applied, which it may not contradict.
        const std::optional<std::string> type = fields.string("type");
        goOn = fields.flag("goOn");
        if (!fields.fault().empty()) return error(400, fields.fault());
        PracticeSettings settings;
        // The teacher's operation, set of facts (a name the operation's facts lack holds
        // none of them), questions and fluent time.
        applyDirection(seat->practice, settings_.fluentSeconds, settings);
        settings.seed = settings_.seed();
        settings.copies = true;
        if (type) {
            const std::optional<int> place = placeOf(TYPE_NAMES, *type);
            if (!place) return error(400, "'type' must name an operation or mixed");
            // The pupil may name the operation the teacher set, or any when none is set; another
            // one is refused with a 409 instead of being quietly replaced.
            if (settings.type && *settings.type != *place + 1) {
                return error(409, "the teacher has set this practice to " +
                                      std::string(operationName(*settings.type)));
            }
            settings.type = *place + 1;
        }
        // 0 when the practice has no set length, and then the test for a day already done is
        // passed over below.
        questions = settings.questions;
        // The settings are captured by value: they go out of scope before make is called.
        make = [settings, this](KeptRecord& record) {
            return PupilSession::practice(record, settings, settings_.clock);
        };
    } else if (what == "lesson") {
        Fields fields(request.body, {"numbers", "type", "terms", "level", "hints", "places"});
        const std::string numbers = fields.string("numbers").value_or("whole");
        const std::string type = fields.string("type").value_or("addition");
        const auto number = [&fields](const char* name, LessonSetting setting) {
            const SettingRange range = settingRange(setting);
            return fields.integer(name, range.low, range.high);
        };
        LessonSettings settings;
        // A value with a fault takes its default here as well, but the fault check below returns
        // before the settings are used.
        settings.terms = number("terms", LessonSetting::Terms).value_or(MIN_TERMS);
        settings.hints = number("hints", LessonSetting::Hints).value_or(MIN_HINTS);
        // Stays optional, because places given for a kind that has none is a fault while places
        // left out is not, and a default would hide which it was.
        const std::optional<int> places = number("places", LessonSetting::Places);
        settings.level = number("level", LessonSetting::Level).value_or(MIN_LEVEL);
        if (!fields.fault().empty()) return error(400, fields.fault());
        const std::optional<int> kind = placeOf(kindNames(), numbers);
        if (!kind) return error(400, "'numbers' must be whole, decimals or fractions");
        // The kinds count from 1 in the order of kindNames, hence the 1 added to the place.
        settings.numbers.kind = static_cast<NumberKind>(*kind + 1);
        settings.numbers.places = places.value_or(MIN_PLACES);
        if (const std::optional<SettingFault> fault =
                checkLessonSettings(settings, places.has_value())) {
            if (fault->why == SettingFault::Why::NoPlaces) {
                return error(400, "'places' is only for decimals");
            }
            // The others were read within the ranges of every kind; a level is the kind's.
            return error(400, "'level' must be from " + std::to_string(fault->range.low) + " to " +
                                  std::to_string(fault->range.high));
        }
        const std::optional<int> typePlace = placeOf(TYPE_NAMES, type);
        if (!typePlace) return error(400, "'type' must name an operation or mixed");
        // The first of TYPE_NAMES is type 1; classRows goes the other way and takes 1 off.
        settings.type = *typePlace + 1;
        settings.seed = settings_.seed();
        make = [settings, this](KeptRecord& record) {
            return PupilSession::lesson(record, settings, settings_.clock);
        };
    } else {
        Fields fields(request.body, {"hints"});
        // Left out, the hints are STANDARD_HINTS; the lesson above falls back to MIN_HINTS
        // instead.
        const int hints = fields.integer("hints", MIN_HINTS, MAX_HINTS).value_or(STANDARD_HINTS);
        if (!fields.fault().empty()) return error(400, fields.fault());
        const unsigned int seed = settings_.seed();
        make = [hints, seed, this](KeptRecord& record) {
            return PupilSession::review(record, hints, seed, settings_.clock);
        };
    }

    Desk& desk = *seat->desk;
    std::lock_guard<std::mutex> lock(desk.mutex);
    // Ended since the cookie was checked: a record set aside stays as it was left.
    if (std::optional<WebResponse> refused = unseated(desk, seat->token)) return *refused;
    // A day's practice that reached its questions goes on only when the pupil chooses.
    if (questions > 0 && !goOn && desk.practiceDoneOn == today()) {
        // Replies with an end made on the spot and leaves the desk without a session. A request
        // with "goOn": true passes this test and starts a practice as usual.
        desk.session.reset();
        return reply(200, stepJson(practiceDone(questions)));
    }
    desk.session.reset();  // a new session ends the one before: one writer a record
    // The old session is already gone, so when this fails the desk has none and the pupil has to
    // start again.
    Expected<std::unique_ptr<PupilSession>> made = make(desk.record);
    if (!made) {
        // Having nothing to review is an ordinary state of a record, so it gets a 409 with its
        // reason instead of a server error.
        if (made.code() == ErrorCode::NothingDue) return error(409, made.reason());
        return error(500, "the record can't be used: " + made.reason());  // no server path
    }
    // Its own name: no step of an earlier session, nor of another pupil's, is one of its.
    Expected<SessionStep> step = (*made)->start(settings_.token());
    if (!step) return error(500, step.reason());
    // Kept only once its first step is there, so a session that failed to start does not stay on
    // the desk.
    desk.session = std::move(*made);
    return reply(200, stepJson(*step, desk.session->step()));
}

// Gives the hint for the problem on the board without using up the step: the same step still waits
// for its answer afterwards.
WebResponse WebApi::help(const WebRequest& request) {
    WebResponse refusal;
    Expected<Sitting> seat = sitting(request, refusal);
    if (!seat) return refusal;
    Fields fields(request.body, {"step"});
    const std::optional<std::string> named = fields.string("step");
    if (!fields.fault().empty()) return error(400, fields.fault());
    Desk& desk = *seat->desk;
    std::lock_guard<std::mutex> lock(desk.mutex);
    if (std::optional<WebResponse> refused = unseated(desk, seat->token)) return *refused;
    PupilSession* session = desk.session.get();
    if (session == nullptr || session->waiting() == SessionStep::Waiting::Nothing) {
        return error(409, "no question on the board");
    }
    if (std::optional<WebResponse> refused = notThisStep(*session, named)) return *refused;
    const Problem* board = session->board();
    // There is no hint while the session waits for a continue, nor for a step without a board,
    // such as a copy.
    if (board == nullptr || session->waiting() != SessionStep::Waiting::Answer) {
        return error(409, "no question on the board");
    }
    // Tells the session that help was given for this problem. The hint asks for MAX_HINTS whatever
    // hint mode the session runs in.
    session->helpShown();
    return reply(200, {{"hint", hintJson(board->kind->hint(*board, MAX_HINTS))}});
}

// Takes one input for the step waited on and moves the session forward. The checks run from the
// outside in: who asks, the body, the seat, the session, the step's name, and last the text typed.
// The session is not moved until all have passed.
WebResponse WebApi::answer(const WebRequest& request) {
    // Who asks comes first: a stranger learns nothing of what the body should hold.
    WebResponse refusal;
    Expected<Sitting> seat = sitting(request, refusal);
    if (!seat) return refusal;
    Fields fields(request.body, {"text", "skip", "stop", "continue", "step"});
    const std::optional<std::string> typed = fields.string("text");
    const bool skip = fields.flag("skip");
    const bool stop = fields.flag("stop");
    const bool go = fields.flag("continue");
    const std::optional<std::string> named = fields.string("step");
    if (!fields.fault().empty()) return error(400, fields.fault());
    // Each flag counts as 0 or 1, so {} adds up to 0 and {"text": "7", "skip": true} to 2; both
    // are refused. The step's name is not counted.
    if (static_cast<int>(typed.has_value()) + skip + stop + go != 1) {
        return error(400, "give one of 'text', 'skip', 'stop' or 'continue'");
    }
    Desk& desk = *seat->desk;
    std::lock_guard<std::mutex> lock(desk.mutex);
    if (std::optional<WebResponse> refused = unseated(desk, seat->token)) return *refused;
    PupilSession* session = desk.session.get();
    if (session == nullptr || session->waiting() == SessionStep::Waiting::Nothing) {
        return error(409, "no session in progress");
    }
    // A second tab, or a retry, answers a step gone: nothing of it is taken.
    if (std::optional<WebResponse> refused = notThisStep(*session, named)) return *refused;
    // For a typed text this is only a starting value; the block below replaces it.
    ChildInput input = ChildInput::of(skip   ? ChildInput::Kind::Skip
                                      : stop ? ChildInput::Kind::Stop
                                             : ChildInput::Kind::Continue);
    if (typed) {
        input = ChildInput::line(*typed);
        const Problem* board = session->board();
        // The stop and skip values are buttons on the page; typed, they answer nothing, as
        // a line a console could not have sent answers nothing.
        const auto status = board != nullptr && typed->size() <= LONGEST_ANSWER
                                ? board->readTyped(*typed).status
                                : TypedAnswer::Status::Unreadable;
        // The cast matters: where char is signed, the bytes of a UTF-8 letter are negative and
        // would count as below 0x20.
        const bool control = std::any_of(typed->begin(), typed->end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        });
        // A copy has no board: the values read as a whole number.
        const std::string_view word = trimmedLine(*typed);
        const bool value = board != nullptr ? status == TypedAnswer::Status::Stop ||
                                                  status == TypedAnswer::Status::Skip
                                            : isStopText(word) || isSkipText(word);
        // All three cases, too long, a control character, or a stop or skip value, become one kind
        // of input that carries no text.
        if (typed->size() > LONGEST_ANSWER || control || value) {
            input = ChildInput::of(ChildInput::Kind::TooLong);
        }
    }
    Expected<SessionStep> step = session->next(input);
    if (!step) {
        // A session whose step failed is not used again. After an error other than Changed the
        // cookie stays good, so the pupil can start a new session without signing in.
        desk.session.reset();
        if (step.code() != ErrorCode::Changed) return error(500, step.reason());
        // The answer went into no file: the cookie goes too, and the next sign-in reads the
        // record anew.
        desk.token.clear();
        std::lock_guard<std::mutex> known(tokensMutex_);
        tokens_.erase(seat->token);
        WebResponse changed = error(409, RECORD_CHANGED);
        changed.setCookie = droppedSessionCookie();
        return changed;
    }
    // The day is read after the answer was taken, so a practice that runs past midnight counts for
    // the day it ends on. start compares this with its own day.
    if (reachesQuestions(*step)) desk.practiceDoneOn = today();
    return reply(200, stepJson(*step, session->step()));
}

// Both formats are made from the same rows, so the CSV and the page show the same figures for the
// same records.
WebResponse WebApi::classTable(const std::string& format) {
    // Comes before the lock below: classRows takes classMutex_ itself through seats, and a
    // std::mutex must not be locked twice by one thread.
    const json rows = classRows();
    if (format == "csv") {
        WebResponse table = text("text/csv; charset=utf-8", classTableCsv(rows));
        table.fileName = "class.csv";
        return table;
    }
    Direction whole;
    {
        std::lock_guard<std::mutex> lock(classMutex_);
        whole = folder_.direction();
    }
    return reply(200, {{"pupils", rows}, {"direction", directionJson(whole)}});
}

// Takes the seats first and reads the summaries with classMutex_ released, so a long read does not
// keep other requests from the class.
json WebApi::classRows() {
    const std::vector<Seat> rows = seats();
    // One day for the whole table, so that all rows count the same week even when midnight passes
    // between them.
    const std::int64_t day = today();
    json list = json::array();
    for (const Seat& row : rows) {
        // These fields need no record and are there even in a row with an error. direction is what
        // was set for the pupil alone; practice is what results over the class's.
        json fields = {{"name", row.name},
                       {"pin", row.pin},
                       {"fluentSeconds", row.fluentSeconds},
                       {"factSet", row.practice.facts == ANY_SETTING ? "" : row.practice.facts},
                       {"direction", directionJson(row.own)},
                       {"practice", practiceJson(row.practice, row.fluentSeconds)}};
        Expected<PupilSummary> summary = row.desk->record.summary(day, row.fluentSeconds);
        if (!summary) {
            // That pupil's row tells why; the rest of the class is served.
            fields["error"] = row.desk->record.path() + ": " + summary.reason();
            // The row ends here with its error and without the fields below, so a reader of the
            // rows must allow for their absence.
            list.push_back(std::move(fields));
            continue;
        }
        json facts = json::object();
        for (int operation = ADDITION; operation <= DIVISION; ++operation) {
            // Operations count from 1 and the summary's array from 0, hence the 1 taken off.
            facts[std::string(operationName(operation))] =
                summary->fluent[static_cast<std::size_t>(operation - 1)];
        }
        // Stays null as long as the summary has no last group.
        json level = nullptr;
        if (summary->lastGroup) {
            const PracticeGroup& group = *summary->lastGroup;
            level = {{"group", group.name()},
                     {"numbers", std::string(kindOf(group.kind).name())},
                     {"type", std::string(TYPE_NAMES.at(static_cast<std::size_t>(group.type - 1)))},
                     {"level", summary->lastLevel}};
        }
        fields.update(
            {{"lastPractised", summary->lastDay ? json(isoDate(*summary->lastDay)) : json(nullptr)},
             {"answersThisWeek", summary->answersThisWeek},
             {"questionsThisWeek", summary->questionsThisWeek},
             {"rightFirstThisWeek", summary->rightFirstThisWeek},
             {"facts", facts},
             {"level", level}});
        fields.update(helpFields(*summary, day));
        list.push_back(std::move(fields));
    }
    return list;
}

// Copies the paths and names under the lock and builds the archive after it, so the class is not
// held up by the reading of all the files. The call below needs its leading "::", or it would mean
// this method instead of the free function.
WebResponse WebApi::recordsZip() {
    std::vector<ArchivedRecord> records;
    {
        std::lock_guard<std::mutex> lock(classMutex_);
        const std::vector<Pupil>& inClass = folder_.pupils();
        std::transform(
            inClass.begin(), inClass.end(), std::back_inserter(records),
            [this](const Pupil& pupil) {
                return ArchivedRecord{pupil.record, folder_.recordPath(pupil), pupil.name};
            });
    }
    // The records' lines are each written whole: a read beside a writer needs no lock.
    Expected<std::string> archive = ::recordsZip(records);
    if (!archive) {
        // Invalid here means an archive that can't be made from these records, so it gets a 507
        // and the advice to copy them; other failures are plain 500s.
        return error(archive.code() == ErrorCode::Invalid ? 507 : 500,
                     archive.code() == ErrorCode::Invalid
                         ? archive.reason() + ": copy the class folder's records instead"
                         : archive.reason());
    }
    WebResponse zip = text("application/zip", std::move(*archive));
    zip.fileName = "records.zip";
    return zip;
}

// Counts, for every fact of one operation, the pupils who are fluent in it, and lays the counts
// out as a square. A pupil whose record can't be read is listed in unread and left out of the
// counts.
WebResponse WebApi::grid(const WebRequest& request) {
    const auto asked = request.query.find("type");
    const std::string type = asked == request.query.end() ? "" : asked->second;
    const int operation = operationNamed(type);
    // 0 stands for no such operation. The reply lists the valid names, with commas between them
    // and "or" before the last.
    if (operation == 0) {
        std::string names;
        for (int other = ADDITION; other <= DIVISION; ++other) {
            names += (other == ADDITION   ? ""
                      : other == DIVISION ? " or "
                                          : ", ") +
                     std::string(operationName(other));
        }
        return error(400, "'type' must be " + names);
    }
    const std::vector<Seat> records = seats();
    const std::int64_t day = today();
    std::array<int, FACTS_PER_OPERATION> counts{};
    int counted = 0;
    json unread = json::array();  // the pupils whose records can't be read, each with why
    for (const Seat& seat : records) {
        Expected<PupilSummary> summary = seat.desk->record.summary(day, seat.fluentSeconds);
        if (!summary) {
            unread.push_back({{"name", seat.name},
                              {"error", seat.desk->record.path() + ": " + summary.reason()}});
            continue;
        }
        // Sent as pupils, this is what each count is out of: with 25 pupils in the class and 2
        // unread, no cell can be above 23.
        ++counted;
        const auto& fluent = summary->fluentFacts[static_cast<std::size_t>(operation - 1)];
        // Relies on the summary holding one entry for each fact, in the order in which counts is
        // laid out.
        for (std::size_t i = 0; i < counts.size(); ++i) counts[i] += fluent[i] ? 1 : 0;
    }
    json rows = json::array();
    const auto side = static_cast<std::size_t>(FACT_SIDE);
    for (std::size_t a = 0; a < side; ++a) {
        json row = json::array();
        // Row by row: were the side 10, the cell for 3 and 7 would be entry 37.
        for (std::size_t b = 0; b < side; ++b) row.push_back(counts[a * side + b]);
        rows.push_back(std::move(row));
    }
    return reply(200, {{"type", type}, {"pupils", counted}, {"rows", rows}, {"unread", unread}});
}

// With a name it gives that pupil's series, and a record that can't be read fails the request.
// Without one it gives the whole class's, and such a record is only listed in unread.
WebResponse WebApi::historySeries(const WebRequest& request) {
    const auto named = request.query.find("name");
    if (named != request.query.end()) {
        // Optional because the seat can be filled only under the lock but is used after it; the
        // record is read with the class free for others.
        std::optional<Seat> seat;
        {
            std::lock_guard<std::mutex> lock(classMutex_);
            const Pupil* pupil = folder_.find(named->second);
            if (pupil == nullptr) return error(404, "no such pupil");
            seat = seatOf(*pupil);
        }
        const Expected<PracticeSeries> series = seat->desk->record.series(seat->fluentSeconds);
        if (!series) return error(500, seat->name + ": " + series.reason());
        return reply(200, pupilHistoryJson(seat->name, *series));
    }
    const std::vector<Seat> seated = seats();
    std::vector<PracticeSeries> everyone;
    json unread = json::array();  // as the grid's
    for (const Seat& seat : seated) {
        Expected<PracticeSeries> series = seat.desk->record.series(seat.fluentSeconds);
        if (!series) {
            unread.push_back({{"name", seat.name},
                              {"error", seat.desk->record.path() + ": " + series.reason()}});
            continue;
        }
        everyone.push_back(std::move(*series));
    }
    // The number given is that of the pupils whose records were read, not of the class.
    json history = classHistoryJson(everyone.size(), classSeries(everyone));
    history["unread"] = std::move(unread);
    return reply(200, history);
}

// Copies all it needs from the class under classMutex_ and reads the record after letting it go.
// what picks the reply: the record as it stands, a report tallied from it, or a worksheet of the
// problems to come.
WebResponse WebApi::pupilText(const WebRequest& request, const std::string& what) {
    const auto named = request.query.find("name");
    if (named == request.query.end()) return error(400, "'name' is missing");
    std::string path;
    std::string name;
    std::shared_ptr<Desk> desk;
    int fluentSeconds = 0;
    Direction practice;  // the pupil's over the class's
    {
        std::lock_guard<std::mutex> lock(classMutex_);
        const Pupil* pupil = folder_.find(named->second);
        if (pupil == nullptr) return error(404, "no such pupil");
        // Copied out, as the pointer to the pupil is of no use once the lock is gone.
        path = folder_.recordPath(*pupil);
        name = pupil->name;
        desk = deskOf(*pupil);
        fluentSeconds = fluentSecondsOf(*pupil);
        practice = directionOf(*pupil);
    }
    bool asJson = false;
    // A record has one form only, so a format asked for it is not looked at.
    if (what == "report" || what == "worksheet") {
        const auto format = request.query.find("format");
        const std::string asked = format == request.query.end() ? "text" : format->second;
        if (asked != "text" && asked != "json") return error(400, "'format' must be text or json");
        asJson = asked == "json";
    }
    int count = 0;
    if (what == "worksheet") {
        const auto asked = request.query.find("count");
        // The usual count goes through the same check as one asked for.
        const std::string given =
            asked == request.query.end() ? std::to_string(USUAL_WORKSHEET) : asked->second;
        // At most three digits reach stoi, so it can neither throw nor overflow. "", "-5" and
        // "1000" all become 0 and fail the lower bound.
        const bool digits =
            !given.empty() && given.size() <= 3 &&
            std::all_of(given.begin(), given.end(), [](char c) { return c >= '0' && c <= '9'; });
        count = digits ? std::stoi(given) : 0;
        if (count < 1 || count > MAX_WORKSHEET_PROBLEMS) {
            return error(400,
                         "'count' must be from 1 to " + std::to_string(MAX_WORKSHEET_PROBLEMS));
        }
    }
    // The record's lines are each written whole: a read beside a writer needs no lock.
    if (what == "record") {
        // Two layers: a read that failed gives a 500, while a file not there yet is an empty
        // optional and is sent as the header line alone.
        Expected<std::optional<std::string>> record = readWhole(path, Naming::Exact);
        if (!record) return error(500, record.failure(path + ": ").reason);
        // A pupil who has not answered yet has an empty record.
        return text("text/csv; charset=utf-8", record->value_or(std::string(RECORD_HEADER) + "\n"));
    }
    if (what == "report") {
        // Tested before the tally, so a pupil without a record gets an empty report instead of an
        // error.
        if (!exists(path)) {
            ReportTally none;  // no answers yet
            none.fluentSeconds = fluentSeconds;
            if (asJson) return reply(200, reportJson(none));
            return text("text/plain; charset=utf-8", "No answers yet.\n");
        }
        Expected<ReportTally> tally = tallyRecord(path, fluentSeconds, Naming::Exact);
        if (!tally) return error(500, path + ": " + tally.reason());
        if (asJson) return reply(200, reportJson(*tally));
        const BarStyle bars = utf8_ ? BarStyle::Unicode : BarStyle::Ascii;
        return text("text/plain; charset=utf-8", reportText(*tally, bars));
    }
    PracticeSettings settings;
    // The problems the pupil's next practice poses, as the teacher set it.
    applyDirection(practice, settings_.fluentSeconds, settings);
    // The seed drawn here is sent with the sheet, in the title or in the JSON, so a printed sheet
    // can be told from another.
    settings.seed = settings_.seed();
    // Uses the fluent time just applied, so facts are judged as the next practice would judge
    // them.
    Expected<PracticeHistory> history = desk->record.history(settings.fluentSeconds);
    if (!history) return error(500, path + ": " + history.reason());
    // Works on a history of its own and not on the desk's session, so printing a worksheet leaves
    // a running session where it is.
    const PracticePreview preview = previewPractice(std::move(*history), settings, today(), count);
    const std::vector<WorksheetProblem> sheet = worksheetProblems(preview.problems, MAX_HINTS);
    if (asJson) return reply(200, worksheetJson(name, settings.seed, sheet));
    return text("text/plain; charset=utf-8",
                worksheetText(practiceWorksheetTitle(preview, settings.seed), sheet));
}

// Removes, adds or changes a pupil by the request's method. For a change the desk is found under
// classMutex_, which is let go before the desk is locked, and the pupil is then looked up again,
// as anything may have happened between the two. If the name no longer leads to the same record,
// the loop starts over.
WebResponse WebApi::changePupils(const WebRequest& request) {
    if (request.method == "DELETE") {
        // A DELETE carries its name in the query, since route asks for a JSON body only from POST
        // and PATCH.
        const auto named = request.query.find("name");
        if (named == request.query.end()) return error(400, "'name' is missing");
        return removePupil(named->second);
    }
    const bool adding = request.method == "POST";
    Fields fields(request.body,
                  adding ? std::initializer_list<const char*>{"name", "pin"}
                         : std::initializer_list<const char*>{"name", "newName", "pin", "fluent",
                                                              "facts", "operation", "questions"});
    fields.require("name");
    const std::optional<std::string> name = fields.string("name");
    // For a POST, newName and the direction's settings are unknown fields and already a fault, so
    // from here on they are simply not given.
    const std::optional<std::string> newName = fields.string("newName");
    const std::optional<std::string> pin = fields.string("pin");
    // Each "" (0 for the fluent time): the class's.
    const DirectionFields direction = directionFields(fields);
    if (!fields.fault().empty()) return error(400, fields.fault());
    Direction probe;  // a setting out of bounds changes nothing, not even the name
    if (const auto fault = direction.over(probe)) return error(400, *fault);
    for (;;) {
        // The name to look the pupil up by after the change. It is set anew in each round, because
        // the end of a round overwrites it.
        std::string result = adding ? *name : newName.value_or(*name);
        // A pupil changed is changed with their desk held, so that no sign-in checks the
        // PIN the change replaces once it is made.
        std::shared_ptr<Desk> desk;
        std::string record;
        if (!adding) {
            std::lock_guard<std::mutex> lock(classMutex_);
            // An unknown name leaves desk null and record empty; folder_.change is then called all
            // the same and supplies the refusal.
            if (const Pupil* pupil = folder_.find(*name)) {
                desk = deskOf(*pupil);
                record = pupil->record;
            }
        }
        // Holds nothing when there is no desk, as for a new pupil. Declared after desk, so it
        // unlocks before the desk can be let go.
        std::unique_lock<std::mutex> seated;
        if (desk != nullptr) seated = std::unique_lock<std::mutex>(desk->mutex);
        bool ended = false;
        {
            std::lock_guard<std::mutex> lock(classMutex_);
            const Pupil* before = adding ? nullptr : folder_.find(*name);
            // An unknown name in both looks goes on to be refused. A name that vanished since the
            // first look, that has only now appeared, or that now has another record goes round
            // again, as the desk held is not the right one.
            if (!adding && (before == nullptr ? !record.empty() : before->record != record)) {
                continue;  // removed or added meanwhile
            }
            // Copied before the change, which may alter or move what before points to; after it
            // before is only tested for null.
            const std::string pinBefore = before == nullptr ? "" : before->pin;
            const std::string nameBefore = before == nullptr ? "" : before->name;
            // A new pupil without a pin gets "", which is none. For a change the pin stays
            // optional, so one left out can be told from one emptied.
            Status change = adding ? folder_.add(*name, pin.value_or(""))
                                   : folder_.change(*name, newName.value_or(""), pin);
            const Pupil* pupil = folder_.find(result);
            if (change && pupil != nullptr && direction.any()) {
                // Starts from the pupil's present direction, so settings the body does not give
                // stay as they are.
                Direction changed = pupil->direction;
                (void)direction.over(changed);
                change = folder_.setDirection(result, changed);
                // Looked up again, since setDirection may have changed the list that pupil pointed
                // into.
                pupil = folder_.find(result);
            }
            if (!change) return refused(change);
            // Replies with the name as the folder keeps it, which may not be letter for letter
            // what was sent.
            if (pupil != nullptr) result = pupil->name;
            // A new PIN, none, or a new name: whoever is signed in as the pupil signs in
            // again.
            ended = before != nullptr &&
                    (pupil == nullptr || pupil->pin != pinBefore || pupil->name != nameBefore);
        }
        // Called with the class released but the desk still held, as endSessions requires. ended
        // needs a pupil found before the change, whose record matched the one the desk was found
        // by, so desk is set.
        if (ended) endSessions(*desk);
        return reply(adding ? 201 : 200, {{"name", result}});
    }
}

// Changes the class's own direction; settings the body leaves out keep their value. No session is
// ended: start reads the direction when it makes a practice, so one already running goes on with
// what it began with.
WebResponse WebApi::directClass(const WebRequest& request) {
    Fields fields(request.body, {"operation", "facts", "questions", "fluent"});
    // Each "" (0 for the fluent time): the server's.
    const DirectionFields given = directionFields(fields);
    if (!fields.fault().empty()) return error(400, fields.fault());
    Direction direction;
    {
        std::lock_guard<std::mutex> lock(classMutex_);
        // A copy, so a setting that breaks a rule changes nothing in the folder. Reading, changing
        // and storing under one lock keeps two such requests from undoing each other.
        direction = folder_.direction();
        if (const auto fault = given.over(direction)) return error(400, *fault);
        if (Status change = folder_.setClassDirection(direction); !change) return refused(change);
    }
    return reply(200, {{"direction", directionJson(direction)}});
}

// Looks the pupil up twice, like changePupils: once to find the desk, and again with the desk held
// to make sure the name still leads to the same record.
WebResponse WebApi::removePupil(const std::string& name) {
    for (;;) {
        std::shared_ptr<Desk> desk;
        std::string record;
        {
            std::lock_guard<std::mutex> lock(classMutex_);
            const Pupil* pupil = folder_.find(name);
            if (pupil == nullptr) return error(404, "no such pupil");
            desk = deskOf(*pupil);
            record = pupil->record;
        }
        // The pupil's desk first: no session or sign-in of the pupil runs while the record
        // is set aside, and none starts on it after.
        std::lock_guard<std::mutex> seated(desk->mutex);
        Status change = Done{};
        {
            std::lock_guard<std::mutex> lock(classMutex_);
            const Pupil* pupil = folder_.find(name);
            if (pupil == nullptr) return error(404, "no such pupil");
            // Leaves both locks and starts over, since the desk held belongs to the earlier
            // record.
            if (pupil->record != record) continue;  // removed and added again meanwhile
            desk->session.reset();  // the record is set aside: nothing may write it now
            change = folder_.remove(name);
            // The desk leaves the map only when the removal succeeded, so a record of this name
            // made later gets a new one. When it failed the pupil keeps the desk and the cookies,
            // and only the session is gone.
            if (change) desks_.erase(record);
        }
        if (!change) return refused(change);
        // Set before the desk's mutex is released: a login that already holds this desk and waits
        // on that mutex finds the flag and replies 404.
        desk->removed = true;
        endSessions(*desk);
        return reply(200, json::object());
    }
}
