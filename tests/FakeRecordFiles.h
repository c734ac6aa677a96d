// Records kept in memory behind RecordFiles, for tests that hand a session a world of
// their own: each record's lines as the record writes them, writes that fail on demand,
// and records that can't be read.
#ifndef UXA_TESTS_FAKE_RECORD_FILES_H
#define UXA_TESTS_FAKE_RECORD_FILES_H

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RecordFiles.h"

class FakeRecordFiles : public RecordFiles {
  public:
    // Each record's lines, whole, as formatRecordLine writes them (without the header).
    mutable std::map<std::string, std::vector<std::string>> records;
    // Writes that still succeed, then every write fails until it is raised again; below 0
    // none fails.
    mutable int writesLeft = -1;
    // Records that can't be opened, and those that can't be read, with the reason given.
    std::set<std::string> unopenable;
    std::set<std::string> unreadable;
    static constexpr const char* FULL = "No space left on device";
    static constexpr const char* REFUSED = "Permission denied";

    Expected<std::unique_ptr<RecordSink>> append(const std::string& path,
                                                 SecondsClock clock) const override {
        if (unopenable.count(path) > 0) return Failure{REFUSED};
        return std::unique_ptr<RecordSink>(new Sink(*this, records[path], clock));
    }

    bool missing(const std::string& path) const override { return records.count(path) == 0; }

    Expected<std::uint64_t> read(const std::string& path, const Visit& visit) const override {
        if (unreadable.count(path) > 0) return Failure{REFUSED};
        const auto found = records.find(path);
        if (found == records.end()) return Failure{"No such file or directory"};
        std::uint64_t skipped = 0;
        RecordLine line;
        for (const std::string& text : found->second) {
            if (parseRecordLine(text.substr(0, text.size() - 1), line)) {
                visit(line);
            } else {
                ++skipped;
            }
        }
        return skipped;
    }

  private:
    class Sink : public RecordSink {
      public:
        Sink(const FakeRecordFiles& files, std::vector<std::string>& lines, SecondsClock clock)
            : files_(files), lines_(lines), clock_(clock) {}
        Status append(const RecordLine& line) override {
            kept_.push_back(formatRecordLine(line));
            return flush();
        }
        Status flush() override {
            while (!kept_.empty()) {
                if (files_.writesLeft == 0) return Failure{FULL};
                if (files_.writesLeft > 0) --files_.writesLeft;
                lines_.push_back(kept_.front());
                kept_.pop_front();
            }
            return Done{};
        }
        std::size_t unwritten() const override { return kept_.size(); }
        std::int64_t now() const override { return clock_(); }

      private:
        const FakeRecordFiles& files_;
        std::vector<std::string>& lines_;
        SecondsClock clock_;
        std::deque<std::string> kept_;
    };
};

#endif
