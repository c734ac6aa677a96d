#ifndef UXA_FOLDER_LOCK_H
#define UXA_FOLDER_LOCK_H

#include <string>

#include "Expected.h"

// A class folder held by one server: an advisory lock (flock) on DIR/serve.lock, kept for
// as long as the object lives and let go by the kernel when the process dies, however it
// dies. Move-only.
class FolderLock {
  public:
    // The file in the folder whose lock marks the folder as served.
    static constexpr const char* FILE_NAME = "serve.lock";

    // Takes the lock of dir, making dir (mode 0700) when missing and the lock file (mode
    // 0600) in it. Busy "in use by another uxa --serve" when another holder has it, else
    // the system's reason; the reason names no path.
    static Expected<FolderLock> take(const std::string& dir);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

  private:
    explicit FolderLock(int fd) : fd_(fd) {}

    int fd_ = -1;
};

#endif
