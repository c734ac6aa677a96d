#ifndef UXA_RECORD_MARK_H
#define UXA_RECORD_MARK_H

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "RecordPath.h"

// What tells a record's file from the one last seen: which file it is (its device and
// inode), its size and its time of last change. A line appended, the file cut, edited or
// replaced: each gives another mark.
struct RecordMark {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const RecordMark& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds;
    }
    bool operator!=(const RecordMark& other) const { return !(*this == other); }
};

// The mark of the file that status describes.
RecordMark markOf(const struct stat& status);

// The mark of what is at path now, as naming takes it; none when nothing is there or it
// can't be looked at.
std::optional<RecordMark> markAt(const std::string& path, Naming naming = Naming::Followed);

#endif
