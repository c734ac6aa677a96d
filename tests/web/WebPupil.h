#ifndef UXA_TESTS_WEB_PUPIL_H
#define UXA_TESTS_WEB_PUPIL_H

// A pupil practising at the served tutor over one keep-alive connection, sending what
// the page would send. The process tests and the load bench share it.

#include <httplib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

// The answer of a whole-number problem as the tutor writes it: "7 X 8", "56 / 8",
// "12 + 30 - 4", multiplication and division before addition and subtraction.
inline std::string answerOf(const std::string& problem) {
    std::int64_t sum = 0;
    char sign = '+';  // joins the term under way to sum
    std::int64_t term = 0;
    char joins = 0;  // the X or / that joins the next number to term
    for (std::size_t at = 0; at < problem.size();) {
        const char c = problem[at];
        if (c >= '0' && c <= '9') {
            std::size_t used = 0;
            const std::int64_t number = std::stoll(problem.substr(at), &used);
            at += used;
            term = joins == 'X' ? term * number : joins == '/' ? term / number : number;
            joins = 0;
            continue;
        }
        if (c == 'X' || c == '/') joins = c;
        if (c == '+' || c == '-') {
            sum += sign == '+' ? term : -term;
            sign = c;
        }
        ++at;
    }
    return std::to_string(sum + (sign == '+' ? term : -term));
}

class WebPupil {
  public:
    WebPupil(const std::string& host, int port, std::string name)
        : client_(host, port), name_(std::move(name)) {
        client_.set_keep_alive(true);
        // As a browser does: a request's body never waits on Nagle for its headers' ACK.
        client_.set_tcp_nodelay(true);
        client_.set_connection_timeout(5, 0);
        client_.set_read_timeout(10, 0);
    }

    // Signs in (no PIN) and starts practice; false, with failure() saying why, when
    // either fails.
    bool start() {
        const nlohmann::json login{{"name", name_}, {"pin", ""}};
        const httplib::Result reply = client_.Post("/api/login", login.dump(), "application/json");
        if (!reply || reply->status != 200) return fail("sign-in", reply);
        const std::string cookie = reply->get_header_value("Set-Cookie");
        session_ = {{"Cookie", cookie.substr(0, cookie.find(';'))}};
        return take("practice",
                    client_.Post("/api/practice", session_, "{}", "application/json")) &&
               ready();
    }

    // Sends typed as the answer to the board. A round's end is continued and a session
    // that ended is started again, so that the board waits for an answer once more.
    bool answer(const std::string& typed) { return send(typed) && ready(); }

    // Sends typed as the answer to the board and reads the reply alone, so that its round
    // trip can be timed apart from what follows; ready() then brings the board back.
    bool send(const std::string& typed) {
        const nlohmann::json sent{{"text", typed}, {"step", step_}};
        httplib::Result reply =
            client_.Post("/api/answer", session_, sent.dump(), "application/json");
        if (reply && reply->status == 200) ++acknowledged_;
        return take("answer", std::move(reply));
    }

    // Continues a round's end and starts a session that ended again, until the board
    // waits for an answer.
    bool ready() {
        while (waiting_ != "answer") {
            const bool goOn = waiting_ == "continue";
            httplib::Result reply =
                goOn ? client_.Post("/api/answer", session_,
                                    nlohmann::json{{"continue", true}, {"step", step_}}.dump(),
                                    "application/json")
                     : client_.Post("/api/practice", session_, "{}", "application/json");
            if (!take(goOn ? "continue" : "practice again", std::move(reply))) return false;
        }
        return true;
    }

    // The answer the board asks for: the problem's, after a miss the one that the
    // `Remember:` line shows, or the number a copy shows.
    const std::string& expected() const { return expected_; }
    bool remembering() const { return remembering_; }
    // Answers the server replied 200 to.
    int acknowledged() const { return acknowledged_; }
    const std::string& failure() const { return failure_; }
    // The status of the reply that failed; 0 when none came (or none failed).
    int failedStatus() const { return failedStatus_; }
    httplib::Client& client() { return client_; }

  private:
    // Reads the step of reply: the answer the board asks for, what it waits for and the
    // step's id.
    bool take(const char* what, httplib::Result reply) {
        waiting_.clear();
        if (!reply || reply->status != 200) return fail(what, reply);
        const nlohmann::json step = nlohmann::json::parse(reply->body, nullptr, false);
        if (!step.is_object() || !step.contains("events")) return fail(what, reply);
        for (const nlohmann::json& event : step["events"]) {
            const std::string type = event.value("type", "");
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
        waiting_ = step.value("waiting", "");
        step_ = step.value("step", "");
        return true;
    }

    bool fail(const char* what, const httplib::Result& reply) {
        failedStatus_ = reply ? reply->status : 0;
        failure_ = name_ + ": " + what + ": " +
                   (reply ? std::to_string(reply->status) + " " + reply->body
                          : httplib::to_string(reply.error()));
        return false;
    }

    httplib::Client client_;
    std::string name_;
    httplib::Headers session_;
    std::string expected_;
    std::string waiting_;  // what the board waits for: "answer", "continue" or "nothing"
    std::string step_;     // the id of the step the board waits on, which an input names
    bool remembering_ = false;
    int acknowledged_ = 0;
    std::string failure_;
    int failedStatus_ = 0;
};

#endif
