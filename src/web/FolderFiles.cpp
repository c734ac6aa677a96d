/*
 * Replaces files, makes folders and takes stamps of files on disk. The steps that change the disk
 * go through FolderFiles, whose system version reports a failure as the system calls do, by its
 * result and errno. replaceWhole writes a temporary file, syncs it and renames it over the old
 * one, so whoever opens the name finds the old bytes or the new, not a part. A stamp kept from
 * then can be compared with a later stampOf to see whether the file has changed.
 */
#include "FolderFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

class SystemFolderFiles : public FolderFiles {
  public:
    int create(const std::string& path, mode_t mode) override {
        return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY,
                      mode);
    }
    bool write(int fd, std::string_view bytes) override {
        while (!bytes.empty()) {
            // The system may take fewer bytes than asked: with 4 of 10 written, the next turn goes
            // on with the other 6. A signal that comes before any byte is written only means
            // trying again.
            const ssize_t written = ::write(fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written == 0) errno = EIO;  // no progress and no reason: call it an I/O error
            if (written <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }
    int fsync(int fd) override { return ::fsync(fd); }
    int close(int fd) override { return ::close(fd); }
    int rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str());
    }
    int unlink(const std::string& path) override { return ::unlink(path.c_str()); }
    int mkdir(const std::string& path, mode_t mode) override { return ::mkdir(path.c_str(), mode); }
    int chmod(const std::string& path, mode_t mode) override { return ::chmod(path.c_str(), mode); }
    int syncFolder(const std::string& folder) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return -1;
        const int synced = ::fsync(fd);
        // close may change errno, and the caller is to see the error of fsync.
        const int error = errno;
        ::close(fd);
        errno = error;
        return synced;
    }
};

FileStamp stampFrom(const struct stat& status) {
    FileStamp stamp;
    stamp.present = true;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    // Seconds and nanoseconds in one number: 1.5 s is 1,500,000,000.
    stamp.changedNs =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return stamp;
}

}  // namespace

FolderFiles& systemFolderFiles() {
    // Made at the first call and shared by all callers, who don't own it; it holds no state.
    static SystemFolderFiles files;
    return files;
}

bool FileStamp::operator==(const FileStamp& other) const {
    return present == other.present && device == other.device && inode == other.inode &&
           size == other.size && changedNs == other.changedNs;
}

FileStamp stampOf(const std::string& path) {
    struct stat status {};
    // Any failure, not just a missing file, gives the stamp of an absent file.
    if (::stat(path.c_str(), &status) != 0) return FileStamp{};
    return stampFrom(status);
}

Status replaceWhole(FolderFiles& files, const std::string& folder, const std::string& name,
                    std::string_view bytes, FileStamp* written) {
    // In the same folder, since a rename can't cross file systems. The name is fixed, so two calls
    // for the same file must not run at once.
    const std::string temp = folder + "/." + name + ".new";
    // A temporary file a crash left behind is ours; O_EXCL then makes the one written new,
    // with its mode set here whatever the umask or the old file's.
    if (files.unlink(temp) != 0 && errno != ENOENT) return Failure{std::strerror(errno)};
    const int fd = files.create(temp, 0600);
    if (fd < 0) return Failure{std::strerror(errno)};
    struct stat status {};
    // The bytes are synced before the rename, or a crash could leave the name on a file without
    // them. The status is read after the last write; renaming keeps the inode, size and time, so
    // the stamp holds for the final name.
    bool done = ::fchmod(fd, 0600) == 0 && files.write(fd, bytes) && files.fsync(fd) == 0 &&
                ::fstat(fd, &status) == 0;
    int error = errno;
    // The file is closed whatever happened before, but an earlier error is the one told.
    if (files.close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && files.rename(temp, folder + "/" + name) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        // The old file, if there was one, is still in place under its name.
        files.unlink(temp);
        return Failure{std::strerror(error)};
    }
    // Not every file system syncs a folder; the rename is then as safe as that system
    // makes it, and no failure is told.
    files.syncFolder(folder);
    if (written != nullptr) *written = stampFrom(status);
    return Done{};
}

Status makeFolder(FolderFiles& files, const std::string& folder) {
    if (files.mkdir(folder, 0700) == 0) {
        // mkdir's mode passes through the umask; the folder is the class's alone.
        if (files.chmod(folder, 0700) != 0) return Failure{std::strerror(errno)};
        return Done{};
    }
    // A folder that is already there counts as done, and its mode is left as it is. stat follows
    // links, so a link to a folder passes too.
    if (errno != EEXIST) return Failure{std::strerror(errno)};
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return Failure{std::strerror(errno)};
    if (!S_ISDIR(status.st_mode)) return Failure{std::strerror(ENOTDIR)};
    return Done{};
}
