// The served class's views and a pupil's sign-in and start through the API alone, no
// socket: the teacher's class table and grid, and a login and a practice start of a pupil
// signed in before, for a class of state.range(0) pupils whose records hold
// state.range(1) lines each.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ClassFolder.h"
#include "RecordMaker.h"
#include "WebApi.h"

namespace {

// 2026-12-10 10:00 UTC: days after the made records' last.
std::int64_t benchSeconds() { return 1797069600; }

// A class folder in a scratch folder, each pupil's record made alike; removed at the end.
class MadeClass {
  public:
    MadeClass(int pupils, std::uint64_t lines) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/uxa-views-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir_ = pattern;
        Expected<ClassFolder> opened = ClassFolder::open(dir_ + "/class");
        if (!opened) std::abort();
        folder_.emplace(std::move(*opened));
        const std::string made = dir_ + "/made.csv";
        recordmaker::makeRecord(made, lines);
        for (int i = 1; i <= pupils; ++i) {
            const std::string name = "P" + std::to_string(i);
            if (!folder_->add(name, "")) std::abort();
            std::filesystem::copy_file(made, folder_->recordPath(*folder_->find(name)));
        }
        WebSettings settings;
        settings.clock = benchSeconds;
        settings.steadySeconds = [] { return std::int64_t{0}; };
        settings.token = [this] { return "bench-session-" + std::to_string(++tokens_); };
        settings.seed = [] { return 7u; };
        api_ = std::make_unique<WebApi>(*folder_, settings);
    }
    ~MadeClass() {
        api_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    MadeClass(const MadeClass&) = delete;
    MadeClass& operator=(const MadeClass&) = delete;

    WebResponse call(const std::string& method, const std::string& path,
                     const std::string& body = "{}", const std::string& cookie = "",
                     std::map<std::string, std::string> query = {}) {
        WebRequest request;
        request.method = method;
        request.path = path;
        request.query = std::move(query);
        request.contentType = "application/json";
        request.body = body;
        request.cookie = cookie;
        request.authorization = "Bearer " + folder_->teacherToken();
        return api_->handle(request);
    }
    std::string signIn(const std::string& name) {
        const WebResponse response = call("POST", "/api/login", R"({"name":")" + name + "\"}");
        if (response.status != 200) std::abort();
        return response.setCookie.substr(0, response.setCookie.find(';'));
    }

  private:
    std::string dir_;
    std::optional<ClassFolder> folder_;
    std::unique_ptr<WebApi> api_;
    int tokens_ = 0;
};

void expectOk(benchmark::State& state, const WebResponse& response) {
    if (response.status != 200) state.SkipWithError(response.body.c_str());
}

void classTable(benchmark::State& state) {
    MadeClass made(static_cast<int>(state.range(0)), static_cast<std::uint64_t>(state.range(1)));
    expectOk(state, made.call("GET", "/api/class"));  // every record read once
    for (auto _ : state) expectOk(state, made.call("GET", "/api/class"));
}

void grid(benchmark::State& state) {
    MadeClass made(static_cast<int>(state.range(0)), static_cast<std::uint64_t>(state.range(1)));
    const std::map<std::string, std::string> query = {{"type", "multiplication"}};
    expectOk(state, made.call("GET", "/api/grid", "{}", "", query));
    for (auto _ : state) expectOk(state, made.call("GET", "/api/grid", "{}", "", query));
}

void login(benchmark::State& state) {
    MadeClass made(static_cast<int>(state.range(0)), static_cast<std::uint64_t>(state.range(1)));
    made.signIn("P1");
    for (auto _ : state) benchmark::DoNotOptimize(made.signIn("P1"));
}

void practiceStart(benchmark::State& state) {
    MadeClass made(static_cast<int>(state.range(0)), static_cast<std::uint64_t>(state.range(1)));
    const std::string cookie = made.signIn("P1");
    for (auto _ : state) expectOk(state, made.call("POST", "/api/practice", "{}", cookie));
}

BENCHMARK(classTable)->Args({30, 100})->Args({30, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(grid)->Args({30, 100})->Args({30, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(login)->Args({1, 100})->Args({1, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(practiceStart)->Args({1, 100})->Args({1, 100000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
