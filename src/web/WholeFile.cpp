/*
 * Looks at the path's name first, then opens it and checks the open descriptor again before
 * reading to the end. The second check decides, since another file can take the name between the
 * look and the open.
 */
#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "RecordLine.h"

Expected<std::optional<std::string>> readWhole(const std::string& path, Naming naming) {
    // A device or FIFO is not even opened, as that alone may wake or block on it.
    struct stat named {};
    // A failed look is passed over: the open below then tells a missing file from an error.
    if (lookAt(path, naming, named) == 0) {
        if (S_ISLNK(named.st_mode)) return Failure{A_SYMBOLIC_LINK};
        // A directory passes here so that the check after the open can give the system's own
        // reason for it.
        if (!S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) return Failure{NOT_A_REGULAR_FILE};
    }
    // O_NONBLOCK: a FIFO put in the file's place since must not stall the server.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | openFlagsOf(naming));
    if (fd < 0) {
        if (errno == ENOENT) return std::optional<std::string>();
        return Failure{std::strerror(errno)};
    }
    struct stat status {};
    const bool looked = ::fstat(fd, &status) == 0;
    if (!looked || !S_ISREG(status.st_mode)) {
        // Kept before close, which may change errno.
        const int error = looked ? 0 : errno;
        ::close(fd);
        if (!looked) return Failure{std::strerror(error)};
        if (S_ISDIR(status.st_mode)) return Failure{std::strerror(EISDIR)};
        return Failure{NOT_A_REGULAR_FILE};
    }
    std::string bytes;
    std::array<char, 4096> block{};
    for (;;) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return Failure{std::strerror(error)};
        }
        if (got == 0) break;
        // Only the bytes got: 904 left in the file add 904, not the block's 4096. An empty file
        // gives an empty string, not nullopt.
        bytes.append(block.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return std::optional<std::string>(std::move(bytes));
}
