#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

Expected<std::optional<std::string>> readWhole(const std::string& path) {
    // O_NONBLOCK: a FIFO in the file's place must not stall the server.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return std::optional<std::string>();
        return Failure{std::strerror(errno)};
    }
    struct stat status {};
    const bool looked = ::fstat(fd, &status) == 0;
    if (!looked || !S_ISREG(status.st_mode)) {
        const int error = looked ? 0 : errno;
        ::close(fd);
        if (!looked) return Failure{std::strerror(error)};
        if (S_ISDIR(status.st_mode)) return Failure{std::strerror(EISDIR)};
        return Failure{"not a regular file"};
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
        bytes.append(block.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    return std::optional<std::string>(std::move(bytes));
}
