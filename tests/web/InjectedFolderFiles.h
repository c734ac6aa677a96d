// The class folder's file calls with one of them made to fail, or to die there as a killed
// server would. Each call is named by its kind and its file within the folder, with digits
// as N ("rename records/pupil-N.csv removed/pupil-N.csv"), so that a test can tell which
// calls it has stopped at.
#ifndef UXA_INJECTED_FOLDER_FILES_H
#define UXA_INJECTED_FOLDER_FILES_H

#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FolderFiles.h"

class InjectedFolderFiles : public FolderFiles {
  public:
    enum class At { Nothing, Fails, Dies };

    // Call number at (from 0) fails with EIO and the others are the system's (Fails), or
    // the writer dies there (Dies): that call does nothing (a write, half of itself) and
    // neither does any later call, each failing with EIO.
    InjectedFolderFiles(std::string dir, At what, long at)
        : dir_(std::move(dir)), what_(what), at_(at) {}

    const std::vector<std::string>& calls() const { return calls_; }
    // From now on, call number at (counted from the first) is the one that fails or dies.
    void stopAt(At what, long at) {
        what_ = what;
        at_ = at;
    }
    bool dead() const { return dead_; }
    // A kill loses nothing the kernel holds, unlike a power cut: with this set, syncs are
    // counted but not made, which keeps a long run quick.
    void skipSyncs() { skipSyncs_ = true; }

    int create(const std::string& path, mode_t mode) override {
        if (!allowed("create", path)) return -1;
        const int fd = system().create(path, mode);
        if (fd >= 0) paths_[fd] = path;
        return fd;
    }
    bool write(int fd, std::string_view bytes) override {
        if (!allowed("write", paths_[fd])) {
            if (dead_) (void)system().write(fd, bytes.substr(0, bytes.size() / 2));
            errno = EIO;
            return false;
        }
        return system().write(fd, bytes);
    }
    int fsync(int fd) override {
        if (!allowed("fsync", paths_[fd])) return -1;
        return skipSyncs_ ? 0 : system().fsync(fd);
    }
    int close(int fd) override {
        // A dead writer's descriptors are closed all the same, as the kernel would.
        const std::string path = paths_[fd];
        paths_.erase(fd);
        if (!allowed("close", path)) {
            ::close(fd);
            errno = EIO;
            return -1;
        }
        return system().close(fd);
    }
    int rename(const std::string& from, const std::string& to) override {
        if (!allowed("rename", from, to)) return -1;
        return system().rename(from, to);
    }
    int unlink(const std::string& path) override {
        if (!allowed("unlink", path)) return -1;
        return system().unlink(path);
    }
    int mkdir(const std::string& path, mode_t mode) override {
        if (!allowed("mkdir", path)) return -1;
        return system().mkdir(path, mode);
    }
    int chmod(const std::string& path, mode_t mode) override {
        if (!allowed("chmod", path)) return -1;
        return system().chmod(path, mode);
    }
    int syncFolder(const std::string& folder) override {
        if (!allowed("syncFolder", folder)) return -1;
        return skipSyncs_ ? 0 : system().syncFolder(folder);
    }

  private:
    static FolderFiles& system() { return systemFolderFiles(); }

    // The path within the folder, its digits as N.
    std::string shown(const std::string& path) const {
        std::string within =
            path.compare(0, dir_.size(), dir_) == 0 ? path.substr(dir_.size()) : path;
        if (!within.empty() && within.front() == '/') within.erase(0, 1);
        std::string named;
        for (const char c : within) {
            const bool digit = c >= '0' && c <= '9';
            if (!digit || named.empty() || named.back() != 'N') named += digit ? 'N' : c;
        }
        return named.empty() ? "." : named;
    }

    // Counts the call; false, errno EIO, when it is the one to fail or the writer is dead.
    bool allowed(const char* kind, const std::string& path, const std::string& to = "") {
        const long number = static_cast<long>(calls_.size());
        calls_.push_back(std::string(kind) + " " + shown(path) +
                         (to.empty() ? "" : " " + shown(to)));
        if (number == at_ && what_ == At::Dies) dead_ = true;
        if (dead_ || (number == at_ && what_ == At::Fails)) {
            errno = EIO;
            return false;
        }
        return true;
    }

    std::string dir_;
    At what_;
    long at_;
    bool dead_ = false;
    bool skipSyncs_ = false;
    std::vector<std::string> calls_;
    std::map<int, std::string> paths_;  // each open descriptor's file
};

#endif
