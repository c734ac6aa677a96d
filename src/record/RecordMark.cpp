/*
 * Copies a file's stat fields into a RecordMark, from a status the caller holds or one looked up
 * by path.
 */
#include "RecordMark.h"

RecordMark markOf(const struct stat& status) {
    RecordMark mark;
    mark.device = static_cast<std::uint64_t>(status.st_dev);
    mark.inode = static_cast<std::uint64_t>(status.st_ino);
    mark.size = static_cast<std::int64_t>(status.st_size);
    mark.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    // A same-size edit in place within one second can show only here.
    mark.modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return mark;
}

std::optional<RecordMark> markAt(const std::string& path, Naming naming) {
    struct stat status {};
    if (lookAt(path, naming, status) != 0) return std::nullopt;
    return markOf(status);
}
