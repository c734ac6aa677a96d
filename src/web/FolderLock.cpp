#include "FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

Failure systemFailure(int error) { return Failure{std::strerror(error)}; }

// The folder opened for openat, made first when it is missing; -1 with errno set.
int openFolder(const std::string& dir) {
    constexpr int FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const int fd = ::open(dir.c_str(), FLAGS);
    if (fd >= 0 || errno != ENOENT) return fd;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    // mkdir's mode passes through the umask; the folder is the class's alone.
    if (::chmod(dir.c_str(), 0700) != 0) return -1;
    return ::open(dir.c_str(), FLAGS);
}

}  // namespace

Expected<FolderLock> FolderLock::take(const std::string& dir) {
    const int folder = openFolder(dir);
    if (folder < 0) return systemFailure(errno);
    const int fd = ::openat(folder, FILE_NAME, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    const int openError = errno;
    ::close(folder);
    if (fd < 0) return systemFailure(openError);
    // A lock taken without waiting: a second server must say so at once, not queue.
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int lockError = errno;
        ::close(fd);
        if (lockError == EWOULDBLOCK) {
            return Failure{"in use by another uxa --serve", ErrorCode::Busy};
        }
        return systemFailure(lockError);
    }
    return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}
