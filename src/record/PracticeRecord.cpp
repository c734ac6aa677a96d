#include "PracticeRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr const char* DANGLING_LINK = "dangling symbolic link";
constexpr const char* IN_USE = "in use by another program";
constexpr const char* REPLACED = "replaced while being opened";
constexpr const char* NOT_OPEN = "not open";

// Short enough that a lock held for one line's write costs no noticeable time.
constexpr std::chrono::milliseconds LOCK_POLL{20};

Failure systemFailure(int error) { return Failure{std::strerror(error)}; }

// Done for a regular file, else why a file of this kind can't be a record: a FIFO
// would make the tutor its own reader, and a device swallows or refuses the lines.
Status checkKind(const struct stat& file) {
    if (S_ISREG(file.st_mode)) return Done{};
    if (S_ISDIR(file.st_mode)) return systemFailure(EISDIR);
    return Failure{NOT_A_REGULAR_FILE};
}

// Done unless the file is a standard stream, which names it: the record must never be
// the dialogue.
Status checkNotAStream(const struct stat& file) {
    struct Stream {
        int fd;
        const char* reason;
    };
    static constexpr Stream STREAMS[] = {
        {STDIN_FILENO, "the same file as standard input"},
        {STDOUT_FILENO, "the same file as standard output"},
        {STDERR_FILENO, "the same file as standard error"},
    };
    for (const Stream& stream : STREAMS) {
        struct stat status {};
        if (::fstat(stream.fd, &status) == 0 && status.st_dev == file.st_dev &&
            status.st_ino == file.st_ino) {
            return Failure{stream.reason};
        }
    }
    return Done{};
}

// Done when a file of this size can be a record by its first line (isRecordStart),
// else NOT_A_RECORD or the system's reason. Reads the longest first line a record
// can have and one byte more: a first line longer than that is no header.
Status checkHeader(int fd, off_t size) {
    if (size == 0) return isRecordStart(std::nullopt) ? Status(Done{}) : Failure{NOT_A_RECORD};
    std::array<char, RECORD_START_MAX + 1> start{};
    const ssize_t got = ::pread(fd, start.data(), start.size(), 0);
    if (got < 0) return systemFailure(errno);
    const std::string_view read(start.data(), static_cast<std::size_t>(got));
    const std::string_view firstLine = read.substr(0, read.find('\n'));
    if (!isRecordStart(firstLine)) return Failure{NOT_A_RECORD};
    return Done{};
}

// Done when the file looked at through the read-only readFd can be a record, else why not.
Status checkRecord(int readFd, const struct stat& file) {
    Status checked = checkKind(file);
    if (checked) checked = checkNotAStream(file);
    if (checked) checked = checkHeader(readFd, file.st_size);
    return checked;
}

// Opens for appending the file at name that readFd looks at read-only, once that file
// is checked to be a record; the descriptor, or why not.
Expected<int> openChecked(const char* name, int readFd, Naming naming) {
    struct stat looked {};
    if (::fstat(readFd, &looked) != 0) return systemFailure(errno);
    if (const Status checked = checkRecord(readFd, looked); !checked) {
        return Failure{checked.reason()};
    }
    const int fd =
        ::open(name, O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | openFlagsOf(naming));
    if (fd < 0) return systemFailure(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != looked.st_dev ||
        opened.st_ino != looked.st_ino) {
        ::close(fd);
        return Failure{REPLACED};  // the name now leads to a file that was never checked
    }
    ::fcntl(fd, F_SETFL, O_APPEND);  // O_NONBLOCK was for the open alone
    return fd;
}

// Syncs the folder that holds path, so that a record just made is still named there after
// a crash. A folder that can't be synced is as safe as its file system makes it.
void syncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Opens the record at path, as naming takes it, for appending, creating it when missing;
// the descriptor, or why it can't be or must not be. An existing file is checked through
// a read-only descriptor first, so a file that is no record is never opened for writing.
Expected<int> openForAppend(const std::string& path, Naming naming) {
    const char* name = path.c_str();
    struct stat named {};
    // A FIFO or device is not even opened: that alone may wake a program waiting on it.
    if (lookAt(path, naming, named) == 0) {
        if (S_ISLNK(named.st_mode)) return Failure{A_SYMBOLIC_LINK};
        if (const Status kind = checkKind(named); !kind) return Failure{kind.reason()};
    }

    const int LOOK = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | openFlagsOf(naming);
    int readFd = ::open(name, LOOK);
    if (readFd < 0 && errno == ENOENT) {
        // O_EXCL follows no symbolic link: a dangling one fails rather than create its
        // target wherever it points.
        const int created =
            ::open(name, O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (created >= 0) {
            syncFolderOf(path);
            return created;
        }
        if (errno != EEXIST) return systemFailure(errno);
        // Another tutor has just created it, or the name is a link to nowhere.
        readFd = ::open(name, LOOK);
        if (readFd < 0 && errno == ENOENT && ::lstat(name, &named) == 0 && S_ISLNK(named.st_mode)) {
            return Failure{DANGLING_LINK};
        }
    }
    if (readFd < 0) return systemFailure(errno);

    Expected<int> fd = openChecked(name, readFd, naming);
    // Closed before any lock is taken: where the system has only locks of the process,
    // closing any descriptor of a file drops them all.
    ::close(readFd);
    return fd;
}

enum class Lock { Held, Busy, Unsupported };

// Sets or clears a lock on the whole record: one of the open file, which no other
// descriptor's close drops and which holds between threads too, where the system has
// such locks, else one of the process. Both kinds exclude each other.
int setLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    const int set = ::fcntl(fd, F_OFD_SETLK, &lock);
    if (set == 0 || errno != EINVAL) return set;
    return ::fcntl(fd, F_SETLK, &lock);
}

// Takes the exclusive lock on the whole record, trying again until wait has passed.
// Unsupported when the file system has no locks; the record is then kept unguarded.
Lock lockRecord(int fd, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (setLock(fd, F_WRLCK) != 0) {
        if (errno != EACCES && errno != EAGAIN) return Lock::Unsupported;
        if (std::chrono::steady_clock::now() >= deadline) return Lock::Busy;
        std::this_thread::sleep_for(LOCK_POLL);
    }
    return Lock::Held;
}

void unlockRecord(int fd) { setLock(fd, F_UNLCK); }

// Appends all of text, continuing a write that the system cut short. When it refuses
// the rest, the part that went out is taken back and the system's reason returned;
// Done when all is out. Called with the exclusive lock held, so that no other writer's
// line can follow the part to take back.
Status writeWhole(int fd, std::string_view text) {
    struct stat before {};
    if (::fstat(fd, &before) != 0) return systemFailure(errno);
    std::size_t done = 0;
    int error = 0;
    while (done < text.size() && error == 0) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written == 0) {
            error = EIO;  // a file that takes nothing would otherwise spin here
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (error == 0) return Done{};
    // Cut only when the file ends with our part: a program that ignores the lock may
    // have written after it. A part that stays is ended by the next tutor to open it.
    struct stat after {};
    if (done > 0 && ::fstat(fd, &after) == 0 &&
        after.st_size == before.st_size + static_cast<off_t>(done)) {
        while (::ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
        }
    }
    return systemFailure(error);
}

// Writes the header into a file found empty, as opening does: a record emptied while
// a tutor had it open stays a record. Called with the exclusive lock held.
Status writeHeaderIfEmpty(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return systemFailure(errno);
    if (status.st_size > 0) return Done{};
    return writeWhole(fd, std::string(RECORD_HEADER) + '\n');
}

// A record whose last line lacks its line end: a tutor killed during a write tore it.
// A torn line is taken back, so that every line stays whole; a whole one (as a program
// that saves without a last line end leaves it) is ended, so that the next line stands
// on its own. Called with the exclusive lock held, on a record of size bytes.
Status mendLastLine(int fd, off_t size) {
    std::array<char, 4096> tail{};
    const off_t from =
        size > static_cast<off_t>(tail.size()) ? size - static_cast<off_t>(tail.size()) : 0;
    const ssize_t got = ::pread(fd, tail.data(), static_cast<std::size_t>(size - from), from);
    if (got < 0) return systemFailure(errno);
    const std::string_view read(tail.data(), static_cast<std::size_t>(got));
    if (read.empty() || read.back() == '\n') return Done{};
    const std::size_t end = read.rfind('\n');
    std::string_view last = read.substr(end == std::string_view::npos ? 0 : end + 1);
    if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
    RecordLine line;
    // The header alone, or a tail longer than any line: only end it.
    if (end == std::string_view::npos || parseRecordLine(last, line)) return writeWhole(fd, "\n");
    const off_t whole = from + static_cast<off_t>(end) + 1;
    while (::ftruncate(fd, whole) != 0) {
        if (errno != EINTR) return systemFailure(errno);
    }
    return Done{};
}

}  // namespace

PracticeRecord::PracticeRecord() : opened_(Failure{NOT_OPEN}) {}

PracticeRecord::~PracticeRecord() {
    if (fd_ >= 0) ::close(fd_);
}

Status PracticeRecord::open(const std::string& path, Naming naming) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    opened_ = Failure{NOT_OPEN};
    unwritten_.clear();
    path_ = path;
    naming_ = naming;
    const Expected<int> fd = openForAppend(path, naming);
    if (!fd) {
        opened_ = Failure{fd.reason()};
        return opened_;
    }

    // Two tutors starting at once on a new file must not both write the header.
    const Lock lock = lockRecord(*fd, lockWait_);
    if (lock == Lock::Busy) {
        ::close(*fd);
        opened_ = Failure{IN_USE, ErrorCode::Busy};
        return opened_;
    }
    // Looked at again under the lock: another tutor may have written since.
    struct stat status {};
    Status ready = ::fstat(*fd, &status) != 0 ? Status(systemFailure(errno))
                   : status.st_size == 0      ? writeWhole(*fd, std::string(RECORD_HEADER) + '\n')
                                              : checkHeader(*fd, status.st_size);
    if (ready && status.st_size > 0) ready = mendLastLine(*fd, status.st_size);
    if (ready && ::fstat(*fd, &status) != 0) ready = systemFailure(errno);
    left_ = status.st_size;
    if (lock == Lock::Held) unlockRecord(*fd);
    opened_ = ready;
    if (!ready) {
        ::close(*fd);
        return ready;
    }
    fd_ = *fd;
    return ready;
}

Status PracticeRecord::append(const RecordLine& line) {
    if (!opened_) return opened_;
    unwritten_.push_back(formatRecordLine(line));
    return flush();
}

Status PracticeRecord::append(const CopyLine& line) {
    if (!opened_) return opened_;
    unwritten_.push_back(formatCopyLine(line));
    return flush();
}

Status PracticeRecord::flush() {
    if (!opened_) return opened_;
    if (unwritten_.empty()) return Done{};
    // Exclusive even among tutors: only then does the line begin where the file ends,
    // and a line cut short can be taken back without cutting another writer's.
    const Lock lock = lockRecord(fd_, lockWait_);
    if (lock == Lock::Busy) return Failure{IN_USE, ErrorCode::Busy};
    struct stat before {};
    Status written = ::fstat(fd_, &before) == 0 ? checkNamed(before) : Status(systemFailure(errno));
    if (written) written = writeHeaderIfEmpty(fd_);
    std::size_t lines = 0;  // of unwritten_, from the front, written by this flush
    while (written && lines < unwritten_.size()) {
        written = writeWhole(fd_, unwritten_[lines]);
        if (written) ++lines;
    }
    struct stat after {};
    if (lines > 0 && (::fdatasync(fd_) != 0 || ::fstat(fd_, &after) != 0)) {
        // Not known to be on the disk: taken back, when the file still ends with them,
        // and kept to be written again.
        const int error = errno;
        off_t ours = before.st_size == 0 ? static_cast<off_t>(RECORD_HEADER.size() + 1) : 0;
        for (std::size_t i = 0; i < lines; ++i) ours += static_cast<off_t>(unwritten_[i].size());
        struct stat grown {};
        if (::fstat(fd_, &grown) == 0 && grown.st_size == before.st_size + ours) {
            while (::ftruncate(fd_, before.st_size) != 0 && errno == EINTR) {
            }
        }
        lines = 0;
        written = systemFailure(error);
    }
    if (lines > 0) left_ = after.st_size;
    const auto end = unwritten_.begin() + static_cast<std::ptrdiff_t>(lines);
    if (lines > 0 && written_) {
        written_(std::vector<std::string>(unwritten_.begin(), end), markOf(before), markOf(after));
    }
    if (lock == Lock::Held) unlockRecord(fd_);
    unwritten_.erase(unwritten_.begin(), end);
    return written;
}

Status PracticeRecord::checkNamed(const struct stat& file) {
    if (naming_ != Naming::Exact) return Done{};
    struct stat named {};
    const bool same = lookAt(path_, naming_, named) == 0 && named.st_dev == file.st_dev &&
                      named.st_ino == file.st_ino;
    if (same && file.st_size >= left_) return Done{};
    // Cut short beside this record: the line the cut tore is taken back, as opening does.
    if (same) (void)mendLastLine(fd_, file.st_size);
    return Failure{RECORD_CHANGED, ErrorCode::Changed};
}
