// libFuzzer target: the bytes are a whole practice record file. Reading it and
// reporting on it must end without a crash or undefined behaviour, every line the
// reader takes must be written back byte for byte, and the report must fit 80 columns.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "PracticeRecord.h"
#include "ProgressReport.h"

namespace {

void fail(const char* rule, std::string_view text) {
    std::fprintf(stderr, "broken rule: %s: %.*s\n", rule, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

// One scratch file for the whole run, rewritten for every input and removed at exit.
class Scratch {
  public:
    Scratch() {
        const char* base = std::getenv("TMPDIR");
        path_ = std::string(base != nullptr ? base : "/tmp") + "/uxa-record-fuzz-XXXXXX";
        fd_ = mkstemp(path_.data());
        if (fd_ < 0) fail("mkstemp", path_);
    }
    ~Scratch() {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::string& hold(const std::uint8_t* data, std::size_t size) {
        if (::ftruncate(fd_, 0) != 0 ||
            ::pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size)) {
            fail("writing the scratch file", path_);
        }
        return path_;
    }

  private:
    std::string path_;
    int fd_ = -1;
};

std::size_t codePoints(std::string_view line) {
    std::size_t count = 0;
    for (const char c : line) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // A line that reads is in the one form the tutor writes: formatting it gives it back.
    RecordLine line;
    for (std::size_t start = 0; start <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        const std::string_view text = bytes.substr(start, end - start);
        if (parseRecordLine(text, line) && formatRecordLine(line) != std::string(text) + "\n") {
            fail("a line read does not write back the same", text);
        }
        start = end + 1;
    }

    const std::string& path = scratch.hold(data, size);
    for (const BarStyle bars : {BarStyle::Ascii, BarStyle::Unicode}) {
        const Expected<std::string> text = progressReport(path, bars);
        if (!text) {
            if (text.reason().empty()) fail("no report and no reason", "");
            continue;
        }
        std::istringstream report(*text);
        for (std::string shown; std::getline(report, shown);) {
            if (codePoints(shown) > 80) fail("a line wider than 80 columns", shown);
        }
    }
    return 0;
}
