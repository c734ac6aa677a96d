#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "ProgressReport.h"
#include "RecordMaker.h"

namespace {

// A made record in a scratch file, removed when the benchmark ends.
class MadeRecord {
  public:
    explicit MadeRecord(std::uint64_t lines) {
        const char* base = std::getenv("TMPDIR");
        path_ = std::string(base != nullptr ? base : "/tmp") + "/uxa-report-bench-XXXXXX";
        const int fd = mkstemp(path_.data());
        if (fd >= 0) ::close(fd);
        recordmaker::makeRecord(path_, lines);
    }
    ~MadeRecord() { ::unlink(path_.c_str()); }
    MadeRecord(const MadeRecord&) = delete;
    MadeRecord& operator=(const MadeRecord&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The whole report over a record of state.range(0) lines: reading, checking every
// cell and tallying, then the text.
void report(benchmark::State& state) {
    const auto lines = static_cast<std::uint64_t>(state.range(0));
    const MadeRecord record(lines);
    for (auto _ : state) {
        Expected<std::string> text = progressReport(record.path(), BarStyle::Unicode);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
}

BENCHMARK(report)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
