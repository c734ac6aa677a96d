#ifndef UXA_FOLDER_FILES_H
#define UXA_FOLDER_FILES_H

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "Expected.h"

// The calls by which the class folder changes its files, each as the system call of its
// name behaves (-1, or false, with errno set on failure): the system's, or a test's
// stand-in that stops at any one of them as a killed server would.
class FolderFiles {
  public:
    FolderFiles() = default;
    FolderFiles(const FolderFiles&) = delete;
    FolderFiles& operator=(const FolderFiles&) = delete;
    FolderFiles(FolderFiles&&) = delete;
    FolderFiles& operator=(FolderFiles&&) = delete;
    virtual ~FolderFiles() = default;

    // A new file at path, open for writing, made with mode: never one already there, never
    // through a link.
    virtual int create(const std::string& path, mode_t mode) = 0;
    // All of bytes, however the system splits the write.
    virtual bool write(int fd, std::string_view bytes) = 0;
    virtual int fsync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const std::string& from, const std::string& to) = 0;
    virtual int unlink(const std::string& path) = 0;
    virtual int mkdir(const std::string& path, mode_t mode) = 0;
    virtual int chmod(const std::string& path, mode_t mode) = 0;
    // Syncs a folder, so that a rename in it outlives a crash.
    virtual int syncFolder(const std::string& folder) = 0;
};

// The system's calls.
FolderFiles& systemFolderFiles();

// Which file is at a path, and its size and time of change as last written: a file written
// beside us, in its place or renamed over it, has another stamp.
struct FileStamp {
    bool present = false;  // false: nothing there, or nothing that can be looked at
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t changedNs = 0;  // the time of the last write, in nanoseconds

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The stamp of the file at path, following a link as reading it does.
FileStamp stampOf(const std::string& path);

// Replaces folder/name by bytes, whole or not at all: a new file beside it (folder/.NAME.new,
// mode 0600) is written, synced and renamed over it, and the folder synced. written, when
// given, gets the stamp of the new file. The reason, on failure, is the system's.
Status replaceWhole(FolderFiles& files, const std::string& folder, const std::string& name,
                    std::string_view bytes, FileStamp* written = nullptr);

// Makes folder with mode 0700 when it is missing; an existing folder is left as it is. The
// reason, on failure, is the system's.
Status makeFolder(FolderFiles& files, const std::string& folder);

#endif
