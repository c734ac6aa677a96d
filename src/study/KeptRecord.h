#ifndef UXA_KEPT_RECORD_H
#define UXA_KEPT_RECORD_H

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CivilDate.h"
#include "Expected.h"
#include "PracticeHistory.h"
#include "PracticeSeries.h"
#include "PupilProgress.h"
#include "PupilSummary.h"
#include "RecordFiles.h"
#include "RecordLine.h"
#include "RecordMark.h"
#include "ReviewPlan.h"

// One pupil's record in the system's files as a server keeps it in memory: its practice
// history, its summary's counts and its missed problems, as of every line the file holds.
// The file is taken by its exact name (Naming::Exact): a symbolic link, a FIFO, a device or
// a directory there is no record, and the reason why is given instead, without waiting.
// A line written through files() is kept as it is written; the file is read again only
// when it changed beside it (its inode, size or time of change differ from those last
// seen) or when facts are asked for by another fluency time than it was read by. Safe
// from any number of threads: the file is read by one of them at a time, and the others
// wait for that read rather than read it too.
class KeptRecord {
  public:
    // The record at path, read when first asked for, facts judged by fluentSeconds.
    KeptRecord(std::string path, int fluentSeconds);
    KeptRecord(const KeptRecord&) = delete;
    KeptRecord& operator=(const KeptRecord&) = delete;
    KeptRecord(KeptRecord&&) = delete;
    KeptRecord& operator=(KeptRecord&&) = delete;
    ~KeptRecord();

    const std::string& path() const { return path_; }
    // The system's files by exact names, through which a session's lines appended to this
    // record are kept as they are synced; such a session writes no more once the file
    // changed beside it (PracticeRecord::RECORD_CHANGED).
    const RecordFiles& files() const;

    // Each as of the record now, today being a local day; a missing record is an empty
    // one. The reason instead when it can't be read or is not a record.
    // The summary, facts judged by fluentSeconds.
    Expected<PupilSummary> summary(std::int64_t today, int fluentSeconds);
    // The record week by week and day by day, facts judged by fluentSeconds.
    Expected<PracticeSeries> series(int fluentSeconds);
    // The history practice chooses by, read to the record's end.
    Expected<PracticeHistory> history(int fluentSeconds);
    // What the pupil's practice has come to today, facts judged by fluentSeconds.
    Expected<PupilProgress> progress(std::int64_t today, int fluentSeconds);
    // The problems due for review today.
    Expected<std::uint64_t> dueCount(std::int64_t today);
    Expected<ReviewPlan> reviewPlan(std::int64_t today);

    // How many times the file has been read whole.
    std::uint64_t reads() const;

  private:
    class Files;
    // What the lines of the file told, in order.
    struct Kept {
        explicit Kept(int fluent) : fluentSeconds(fluent), history(fluent) {}
        int fluentSeconds;
        PracticeHistory history;  // not ended: the next line continues its round
        SummaryTally tally;
        ReviewMisses misses;
        std::uint64_t skipped = 0;  // lines that did not read
        RecordLineReader lines;     // where the lines read leave the next, copies and all
        LocalDays days;
        void add(const RecordLine& line) {
            const std::int64_t day = days.dayOf(line.time);
            history.add(line, day);
            tally.add(line, day, history.facts());
            misses.add(line, day);
        }
    };

    // Calls use with what is kept, once it holds every line of the file as it is now
    // (facts judged by fluentSeconds, or as they were when none is given), holding the
    // lock on it; the reason instead when the file can't be read.
    template <class Use>
    auto withKept(std::optional<int> fluentSeconds, Use&& use)
        -> Expected<decltype(use(std::declval<Kept&>()))>;
    // Whether kept_ holds the file marked now (none: missing) judged by fluentSeconds.
    // Called with mutex_ held.
    bool holds(const std::optional<RecordMark>& now, std::optional<int> fluentSeconds) const;
    // Reads the file whole into what is kept.
    Status read(int fluentSeconds);
    // Told by a record of files() of the lines it wrote.
    void wrote(const std::vector<std::string>& lines, const RecordMark& before,
               const RecordMark& after);

    const std::string path_;
    std::unique_ptr<Files> files_;
    std::mutex readMutex_;      // held while the file is read
    mutable std::mutex mutex_;  // held while what follows is used
    std::unique_ptr<Kept> kept_;
    int fluentSeconds_;               // what kept_ is judged by, or the first read will be
    std::optional<RecordMark> seen_;  // the file kept_ holds; none: it was missing
    bool current_ = false;            // kept_ holds every line of the file seen_ marks
    std::uint64_t reads_ = 0;
};

#endif
