// libFuzzer target: the bytes are a run of requests to a class's API, as anyone on the
// network may send them. Every one must be answered without a crash, a hang or undefined
// behaviour, with a status a client expects (never 500: nothing here makes the server
// fail), and with a JSON body wherever the answer says JSON.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "ClassFolder.h"
#include "WebApi.h"

namespace {

void fail(const char* rule, const std::string& text) {
    std::fprintf(stderr, "broken rule: %s: %s\n", rule, text.c_str());
    std::abort();
}

std::int64_t fixedSeconds() { return 1799056800; }

// One class for the whole run, its folder removed at exit.
struct Class {
    Class() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/uxa-web-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) fail("mkdtemp", pattern);
        dir = pattern;
        Expected<ClassFolder> opened = ClassFolder::open(dir + "/class");
        if (!opened) fail("open", opened.reason());
        folder.emplace(std::move(*opened));
        (void)folder->add("Ada", "1234");
        (void)folder->add("Bo", "");
        WebSettings settings;
        settings.clock = fixedSeconds;
        settings.steadySeconds = [this] { return ++steady; };
        settings.token = [this] { return "session-" + std::to_string(++tokens); };
        settings.seed = [] { return 7u; };
        api.emplace(*folder, settings);
    }
    ~Class() {
        api.reset();
        folder.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    std::string dir;
    std::optional<ClassFolder> folder;
    std::optional<WebApi> api;
    std::int64_t steady = 0;
    int tokens = 0;
    std::string cookie;  // the last session signed in
    std::string step;    // the last step a reply named
};

const char* const METHODS[] = {"GET", "POST", "PATCH", "DELETE", "PUT", "HEAD", "OPTIONS"};
const char* const PATHS[] = {
    "/api/login",  "/api/answer", "/api/practice", "/api/lesson", "/api/review",    "/api/pupils",
    "/api/class",  "/api/grid",   "/api/report",   "/api/record", "/api/worksheet", "/api/me",
    "/api/logout", "/",           "/teacher",      "/app.css",    "/api/help"};
// In a body, the id of the last step a reply named, so that a run answers its questions.
constexpr std::string_view LAST_STEP = "@step";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Class theClass;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // Requests are separated by 0x1e; each opens with three bytes: the method, the path
    // and who sends it (bit 0: the session cookie, bit 1: the teacher's token, bit 2: a
    // query from the body's first line), then its body, where @step stands for the last
    // step named.
    for (int count = 0; !rest.empty() && count < 16; ++count) {
        const std::size_t end = std::min(rest.find('\x1e'), rest.size());
        std::string_view one = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (one.size() < 3) continue;
        WebRequest request;
        request.method = METHODS[static_cast<unsigned char>(one[0]) % std::size(METHODS)];
        request.path = PATHS[static_cast<unsigned char>(one[1]) % std::size(PATHS)];
        const auto who = static_cast<unsigned char>(one[2]);
        one.remove_prefix(3);
        if ((who & 4) != 0) {
            const std::size_t line = std::min(one.find('\n'), one.size());
            std::string query(one.substr(0, line));
            one.remove_prefix(std::min(line + 1, one.size()));
            const std::size_t equals = query.find('=');
            request.query.emplace(query.substr(0, equals),
                                  equals == std::string::npos ? "" : query.substr(equals + 1));
        }
        request.contentType = "application/json";
        if ((who & 1) != 0) request.cookie = theClass.cookie;
        if ((who & 2) != 0) request.authorization = "Bearer " + theClass.folder->teacherToken();
        request.body = std::string(one);
        for (std::size_t at = request.body.find(LAST_STEP); at != std::string::npos;
             at = request.body.find(LAST_STEP, at + theClass.step.size())) {
            request.body.replace(at, LAST_STEP.size(), theClass.step);
        }
        const WebResponse response = theClass.api->handle(request);
        if (response.status == 500 || response.status < 200 || response.status > 429) {
            fail("status", std::to_string(response.status) + " " + response.body);
        }
        if (response.contentType == "application/json" &&
            nlohmann::json::parse(response.body, nullptr, false).is_discarded()) {
            fail("JSON body", response.body);
        }
        if (!response.setCookie.empty() && response.setCookie.find("=;") == std::string::npos) {
            theClass.cookie = response.setCookie.substr(0, response.setCookie.find(';'));
        }
        const nlohmann::json step = nlohmann::json::parse(response.body, nullptr, false);
        if (step.is_object() && step.contains("step") && step["step"].is_string()) {
            theClass.step = step["step"].get<std::string>();
        }
    }
    return 0;
}
