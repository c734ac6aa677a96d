#include "PracticeRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* SHORT_WRITE = "short write";

// Appends one whole line; false (errno set) when the kernel took less or nothing.
bool appendLine(int fd, std::string_view line) {
    ssize_t written = 0;
    do {
        written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);  // nothing was written: the line is still whole
    return written == static_cast<ssize_t>(line.size());
}

std::string writeFailure(int savedErrno) {
    return savedErrno != 0 ? std::strerror(savedErrno) : SHORT_WRITE;
}


// Takes (F_RDLCK, F_WRLCK) or drops (F_UNLCK) a lock on the whole record, waiting for
// it. False when the file system has no locks; the record is then kept unguarded.
bool lockRecord(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    int result = 0;
    do {
        result = ::fcntl(fd, type == F_UNLCK ? F_SETLK : F_SETLKW, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

}  // namespace


PracticeRecord::~PracticeRecord() {
    if (fd_ >= 0) ::close(fd_);
}

std::string PracticeRecord::open(const std::string& path) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    failure_.clear();
    // Read and write on one descriptor: the header checked is the one of the file that
    // is appended to, even if the name is replaced meanwhile.
    const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);

    // Two tutors starting at once on a new file must not both write the header. A file
    // system without locks still gets the record; only that race is then unguarded.
    const bool locked = lockRecord(fd, F_WRLCK);

    std::string reason;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        reason = std::strerror(errno);
    } else if (status.st_size == 0) {
        std::string header(RECORD_HEADER);
        header += '\n';
        errno = 0;
        if (!appendLine(fd, header)) reason = writeFailure(errno);
    } else {
        // The first line must be the header; a file of the header alone may lack the
        // line end, as an editor that emptied the record may leave it.
        const std::size_t wanted = RECORD_HEADER.size() + 1;
        char first[RECORD_HEADER.size() + 1];
        const ssize_t got = ::pread(fd, first, wanted, 0);
        char last = '\n';
        if (got < 0) {
            reason = std::strerror(errno);
        } else if (static_cast<std::size_t>(got) < RECORD_HEADER.size() ||
                   std::string_view(first, RECORD_HEADER.size()) != RECORD_HEADER ||
                   (static_cast<std::size_t>(got) == wanted &&
                    first[RECORD_HEADER.size()] != '\n')) {
            reason = NOT_A_RECORD;
        } else if (::pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n') {
            // A tutor killed during a write left a torn line: end it, so that the next
            // line stands on its own instead of being glued to it.
            errno = 0;
            if (!appendLine(fd, "\n")) reason = writeFailure(errno);
        }
    }

    if (locked) lockRecord(fd, F_UNLCK);
    if (!reason.empty()) {
        ::close(fd);
        return reason;
    }
    fd_ = fd;
    return "";
}

bool PracticeRecord::append(const RecordLine& line) {
    if (fd_ < 0 || failed()) return false;
    const std::string text = formatRecordLine(line);
    // Shared with other writers, so that a tutor opening the record meanwhile never
    // takes a line still on its way for a torn one and ends it early.
    const bool locked = lockRecord(fd_, F_RDLCK);
    errno = 0;
    const bool written = appendLine(fd_, text);
    const int error = errno;
    if (locked) lockRecord(fd_, F_UNLCK);
    if (written) return true;
    failure_ = writeFailure(error);
    return false;
}
