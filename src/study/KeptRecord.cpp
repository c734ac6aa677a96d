/*
 * Answers questions about one record from memory, going back to the file when its mark no longer
 * matches. Each question passes through withKept, which compares marks, calls read if needed and
 * runs a small function on kept_ under mutex_. Writes arrive from the other side: a record opened
 * through Files calls wrote, which adds the lines and moves seen_ on. Where both locks are held,
 * readMutex_ is taken before mutex_, and the file is read without mutex_ so that answers and
 * writes need not wait for it.
 */
#include "KeptRecord.h"

#include <utility>

#include "PracticeRecord.h"
#include "RecordReader.h"

// The system's files, each path taken by its exact name, and a record opened at the kept
// one's path tells it of each write.
class KeptRecord::Files : public RecordFiles {
  public:
    explicit Files(KeptRecord& kept) : kept_(kept) {}

    Expected<std::unique_ptr<RecordSink>> append(const std::string& path,
                                                 SecondsClock clock) const override {
        auto record = std::make_unique<PracticeRecord>();
        record->setClock(clock);
        // Paths are compared as text. A record opened at another path works the same but reports
        // nothing here.
        if (path == kept_.path_) {
            KeptRecord& kept = kept_;
            // The callback holds a reference to the kept record, which must therefore outlive the
            // records it is set on.
            record->setWritten(
                [&kept](const std::vector<std::string>& lines, const RecordMark& before,
                        const RecordMark& after) { kept.wrote(lines, before, after); });
        }
        if (const Status opened = record->open(path, Naming::Exact); !opened) {
            return opened.failure();
        }
        return std::unique_ptr<RecordSink>(std::move(record));
    }
    bool missing(const std::string& path) const override {
        return exactRecordFiles().missing(path);
    }
    Expected<std::uint64_t> read(const std::string& path, const Visit& visit) const override {
        return exactRecordFiles().read(path, visit);
    }

  private:
    KeptRecord& kept_;
};

KeptRecord::KeptRecord(std::string path, int fluentSeconds)
    : path_(std::move(path)),
      files_(std::make_unique<Files>(*this)),
      fluentSeconds_(fluentSeconds) {}

// Defined here because destroying files_ needs the full definition of Files, which the header only
// declares.
KeptRecord::~KeptRecord() = default;

const RecordFiles& KeptRecord::files() const { return *files_; }

// A missing file matches too: no mark equals no mark, and what is kept is then an empty record.
// With no fluency time given, any that kept_ was judged by will do.
bool KeptRecord::holds(const std::optional<RecordMark>& now,
                       std::optional<int> fluentSeconds) const {
    return kept_ != nullptr && current_ && seen_ == now &&
           kept_->fluentSeconds == fluentSeconds.value_or(kept_->fluentSeconds);
}

// The function given runs with mutex_ held, so it must not call back into this object's public
// questions, which lock the same mutex, and should return a value rather than a reference into
// kept_.
template <class Use>
auto KeptRecord::withKept(std::optional<int> fluentSeconds, Use&& use)
    -> Expected<decltype(use(std::declval<Kept&>()))> {
    {
        // The file is looked at before the lock is taken. A write told in between makes this mark
        // older than seen_, which costs a second look, not a wrong answer.
        const std::optional<RecordMark> now = markAt(path_, Naming::Exact);
        std::lock_guard<std::mutex> lock(mutex_);
        if (holds(now, fluentSeconds)) return use(*kept_);
    }
    std::lock_guard<std::mutex> reading(readMutex_);
    int judgedBy = 0;
    {
        // Another thread's read may have made it whole while this one waited.
        const std::optional<RecordMark> now = markAt(path_, Naming::Exact);
        std::lock_guard<std::mutex> lock(mutex_);
        if (holds(now, fluentSeconds)) return use(*kept_);
        // Questions that don't depend on fluency keep the time already in use, so that they don't
        // force the next summary to read the file again.
        judgedBy = fluentSeconds.value_or(kept_ != nullptr ? kept_->fluentSeconds : fluentSeconds_);
    }
    if (const Status made = read(judgedBy); !made) return made.failure();
    std::lock_guard<std::mutex> lock(mutex_);
    // No third check is made: the answer is as of the read just done, plus lines told since. kept_
    // is set, as read succeeded and readMutex_ keeps other reads out.
    return use(*kept_);
}

// Called with readMutex_ held. Everything is built aside in fresh, so a failure leaves the earlier
// state alone and the next question that finds it stale tries again.
Status KeptRecord::read(int fluentSeconds) {
    auto fresh = std::make_unique<Kept>(fluentSeconds);
    std::optional<RecordMark> mark;
    Expected<RecordReader> reader = RecordReader::open(path_, Naming::Exact);
    if (reader) {
        // Only the bytes the mark counts are read: a line appended since is told by its
        // writer, or found by the next look at the file.
        Status lines = reader->eachLine([&fresh](const RecordLine& line) { fresh->add(line); });
        if (!lines) return lines;
        fresh->skipped = reader->skipped();
        // Lets wrote take an appended line just as if this read had gone on to it.
        fresh->lines = reader->lineReader();
        // When the file is not found this is passed by, and an empty record is kept with no mark.
        mark = reader->mark();
    } else if (reader.code() != ErrorCode::NotFound) {
        return reader.failure();
    }
    // A write told during the read went to the old kept_ or cleared current_, and both are
    // replaced here. If the mark read is behind that write, the next look at the file finds the
    // difference and reads again.
    std::lock_guard<std::mutex> lock(mutex_);
    kept_ = std::move(fresh);
    fluentSeconds_ = fluentSeconds;
    seen_ = mark;
    current_ = true;
    ++reads_;
    return Done{};
}

void KeptRecord::wrote(const std::vector<std::string>& lines, const RecordMark& before,
                       const RecordMark& after) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Another writer came between, or the file changed since it was read: read it again.
    if (kept_ == nullptr || !current_ || seen_ != before) {
        current_ = false;
        return;
    }
    RecordLine line;
    for (const std::string& text : lines) {
        // Drops the line's last character, its line end; the test for empty text keeps size() - 1
        // from wrapping around.
        const std::string_view whole(text.data(), text.empty() ? 0 : text.size() - 1);
        // As a read of the file takes it: a copy line sets the typing of the answers after.
        switch (kept_->lines.read(whole, line)) {
            case RecordLineReader::Read::Answer:
                kept_->add(line);
                break;
            case RecordLineReader::Read::Copy:
                break;
            case RecordLineReader::Read::Unread:
                ++kept_->skipped;
                break;
        }
    }
    // Moved on together with kept_, under one lock, so the next question finds the file's mark
    // matching and needs no read.
    seen_ = after;
}

Expected<PupilSummary> KeptRecord::summary(std::int64_t today, int fluentSeconds) {
    return withKept(fluentSeconds,
                    [today](const Kept& kept) { return kept.tally.summary(kept.history, today); });
}

Expected<PracticeSeries> KeptRecord::series(int fluentSeconds) {
    return withKept(fluentSeconds, [](const Kept& kept) { return practiceSeries(kept.tally); });
}

Expected<PracticeHistory> KeptRecord::history(int fluentSeconds) {
    return withKept(fluentSeconds, [](const Kept& kept) {
        // Ended on a copy, since the kept history must stay open for the next line to continue its
        // round.
        PracticeHistory ended = kept.history;
        ended.endOfRecord();
        return ended;
    });
}

Expected<PupilProgress> KeptRecord::progress(std::int64_t today, int fluentSeconds) {
    return withKept(fluentSeconds, [today](const Kept& kept) {
        return progressOf(kept.history, kept.tally, today);
    });
}

Expected<std::uint64_t> KeptRecord::dueCount(std::int64_t today) {
    // Takes Kept without const because dueCount stores the day's count for the next call.
    return withKept(std::nullopt, [today](Kept& kept) { return kept.misses.dueCount(today); });
}

Expected<ReviewPlan> KeptRecord::reviewPlan(std::int64_t today) {
    return withKept(std::nullopt,
                    [today](const Kept& kept) { return kept.misses.plan(today, kept.skipped); });
}

std::uint64_t KeptRecord::reads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reads_;
}
