#include "RecordReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace {

constexpr std::size_t READ_BLOCK = std::size_t{256} * 1024;

}  // namespace

RecordReader::RecordReader() : block_(READ_BLOCK) { carried_.reserve(RECORD_MAX_LINE); }

RecordReader::RecordReader(RecordReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      mark_(other.mark_),
      left_(other.left_),
      lines_(std::move(other.lines_)),
      read_(std::move(other.read_)),
      skipped_(other.skipped_),
      block_(std::move(other.block_)),
      begin_(other.begin_),
      end_(other.end_),
      carried_(std::move(other.carried_)),
      carriedGiven_(other.carriedGiven_),
      overlong_(other.overlong_),
      atEnd_(other.atEnd_) {}

Expected<RecordReader> RecordReader::open(const std::string& path, Naming naming) {
    // A device or FIFO is refused before it is opened, as opening alone may wake or
    // block on it; the descriptor is checked again, as the name may have changed since.
    struct stat named {};
    if (lookAt(path, naming, named) == 0 && !S_ISREG(named.st_mode)) {
        if (S_ISLNK(named.st_mode)) return Failure{A_SYMBOLIC_LINK};
        // By its exact name a folder is called what a record opened to append calls it.
        if (naming == Naming::Exact && S_ISDIR(named.st_mode)) {
            return Failure{std::strerror(EISDIR)};
        }
        return Failure{NOT_A_REGULAR_FILE};
    }
    RecordReader reader;
    reader.fd_ =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | openFlagsOf(naming));
    if (reader.fd_ < 0) {
        const int error = errno;
        return Failure{std::strerror(error), error == ENOENT ? ErrorCode::NotFound : ErrorCode::Io};
    }
    struct stat opened {};
    if (::fstat(reader.fd_, &opened) != 0) return Failure{std::strerror(errno)};
    if (!S_ISREG(opened.st_mode)) return Failure{NOT_A_REGULAR_FILE};
    reader.mark_ = markOf(opened);
    reader.left_ = static_cast<std::uint64_t>(opened.st_size);
    std::string_view first;
    const bool got = reader.nextText(first);
    if (!reader.read_) return Failure{reader.read_.reason()};
    // An overlong first line was counted as skipped: it cannot have been the header.
    if (reader.skipped_ > 0 || !isRecordStart(got ? std::optional(first) : std::nullopt)) {
        return Failure{NOT_A_RECORD};
    }
    return reader;
}

RecordReader::~RecordReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool RecordReader::next(RecordLine& line) {
    std::string_view text;
    while (read_ && nextText(text)) {
        // Lines as a spreadsheet saves them read alike: CRLF ends, and blank lines that
        // are no answer, so not skipped ones either.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (text.empty()) continue;
        const RecordLineReader::Read read = lines_.read(text, line);
        if (read == RecordLineReader::Read::Answer) return true;
        if (read == RecordLineReader::Read::Unread && !isRecordStart(text)) ++skipped_;
    }
    return false;
}

bool RecordReader::nextText(std::string_view& text) {
    if (carriedGiven_) {
        carried_.clear();
        carriedGiven_ = false;
    }
    for (;;) {
        if (begin_ < end_) {
            const char* start = block_.data() + begin_;
            const std::size_t available = end_ - begin_;
            const void* found = std::memchr(start, '\n', available);
            if (found != nullptr) {
                const auto length =
                    static_cast<std::size_t>(static_cast<const char*>(found) - start);
                begin_ += length + 1;
                if (overlong_ || carried_.size() + length > RECORD_MAX_LINE) {
                    overlong_ = false;
                    carried_.clear();
                    ++skipped_;
                    continue;
                }
                if (carried_.empty()) {
                    text = std::string_view(start, length);
                    return true;
                }
                carried_.append(start, length);
                carriedGiven_ = true;
                text = carried_;
                return true;
            }
            // The line runs on into the next block; past the bound only its end is sought.
            if (!overlong_ && carried_.size() + available <= RECORD_MAX_LINE) {
                carried_.append(start, available);
            } else {
                overlong_ = true;
                carried_.clear();
            }
            begin_ = end_;
        }
        if (atEnd_) {
            if (overlong_) {
                overlong_ = false;
                ++skipped_;
                return false;
            }
            if (carried_.empty()) return false;
            carriedGiven_ = true;
            text = carried_;
            return true;
        }
        if (!fill()) return false;
    }
}

bool RecordReader::fill() {
    for (;;) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(block_.size(), left_));
        const ssize_t got = wanted == 0 ? 0 : ::read(fd_, block_.data(), wanted);
        if (got > 0) {
            begin_ = 0;
            end_ = static_cast<std::size_t>(got);
            left_ -= static_cast<std::uint64_t>(got);
            return true;
        }
        if (got == 0) {
            atEnd_ = true;
            return true;
        }
        if (errno != EINTR) {
            read_ = Failure{std::strerror(errno)};
            return false;
        }
    }
}
