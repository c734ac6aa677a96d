/*
 * A ZIP archive of the records is built in memory in two passes. The first only looks at sizes and
 * refuses a total over the bound; the second adds an entry for each record and then the index.
 * Adding an entry reads no record: libzip calls readRecord for that during zip_close, so the
 * sources, the header and the index text must stay alive and unchanged until then. Once the
 * archive is closed, bytesOf copies the finished bytes out of the buffer source.
 */
#include "RecordsZip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <memory>

#include "ClassTableCsv.h"
#include "RecordLine.h"

namespace {

constexpr std::uint64_t MIB = std::uint64_t{1024} * 1024;
constexpr const char* FOLDER = "records/";
constexpr const char* INDEX = "records/index.csv";

// A record read for the archive when the archive is written: opened then, never waiting on
// a FIFO in its place, and read to the size it had when it was added, so that a line
// appended meanwhile stays out whole.
struct RecordSource {
    std::string path;
    std::uint64_t size = 0;
    std::time_t modified = 0;
    // -1 while no file is open, which makes closeRecord harmless when called again.
    int fd = -1;
    // Bytes given to libzip since the last open; never more than size.
    std::uint64_t done = 0;
    zip_error_t error{};
};

void closeRecord(RecordSource& source) {
    if (source.fd >= 0) ::close(source.fd);
    source.fd = -1;
}

// Keeps the error in the source, where libzip fetches it with ZIP_SOURCE_ERROR, and returns the -1
// that tells it to ask.
zip_int64_t failed(RecordSource& source, int code, int systemError) {
    zip_error_set(&source.error, code, systemError);
    return -1;
}

// libzip's callback for a RecordSource.
zip_int64_t readRecord(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    RecordSource& source = *static_cast<RecordSource*>(state);
    switch (command) {
        case ZIP_SOURCE_OPEN: {
            // O_NONBLOCK lets the open of a FIFO return at once, and O_NOFOLLOW makes a symbolic
            // link fail. The file may have been replaced since lstat, so its type is checked again
            // on the open descriptor.
            source.fd = ::open(source.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
            if (source.fd < 0) return failed(source, ZIP_ER_OPEN, errno);
            struct stat status {};
            if (::fstat(source.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
                closeRecord(source);
                return failed(source, ZIP_ER_OPEN, EINVAL);
            }
            source.done = 0;
            return 0;
        }
        case ZIP_SOURCE_READ: {
            // Capped at the size noted earlier: a record of 100 bytes that has grown to 130 is
            // read to byte 100, after which want is 0 and the read returns 0, the end of the
            // entry.
            const std::uint64_t want = std::min<std::uint64_t>(length, source.size - source.done);
            ssize_t got = 0;
            do {
                got = ::read(source.fd, data, want);
            } while (got < 0 && errno == EINTR);
            if (got < 0) return failed(source, ZIP_ER_READ, errno);
            // The file ended before the size promised in ZIP_SOURCE_STAT, so the archive fails
            // instead of holding a cut record.
            if (got == 0 && want > 0) return failed(source, ZIP_ER_INCONS, 0);  // it shrank
            source.done += static_cast<std::uint64_t>(got);
            return got;
        }
        case ZIP_SOURCE_CLOSE:
        // Free may come after close or without it; closeRecord copes with both.
        case ZIP_SOURCE_FREE:
            closeRecord(source);
            return 0;
        case ZIP_SOURCE_STAT: {
            // The macro checks that length fits a zip_stat_t and sets the error if it doesn't.
            auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source.error);
            if (stat == nullptr) return -1;
            zip_stat_init(stat);
            stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            stat->size = source.size;
            stat->mtime = source.modified;
            return sizeof(*stat);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source.error, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE;
        default:
            return failed(source, ZIP_ER_OPNOTSUPP, 0);
    }
}

// Discarding drops the archive without writing it, as wanted on every early return.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct SourceFreer {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Source = std::unique_ptr<zip_source_t, SourceFreer>;

Failure archiveFailure(const std::string& what, zip_error_t* error) {
    return Failure{what + ": " + zip_error_strerror(error)};
}

// Adds source (taken whether or not it is added) to archive as name.
Status addEntry(zip_t* archive, const std::string& name, zip_source_t* source) {
    if (source == nullptr) return archiveFailure(name, zip_get_error(archive));
    if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
        // libzip takes the source over only when the add succeeds; after a failure it is still the
        // caller's to free.
        zip_source_free(source);
        return archiveFailure(name, zip_get_error(archive));
    }
    return Done{};
}

// The bytes written into a buffer source.
Expected<std::string> bytesOf(zip_source_t* written) {
    if (zip_source_open(written) != 0)
        return archiveFailure("the archive", zip_source_error(written));
    std::string bytes;
    // The size is found by seeking to the end and asking the position; a failed seek or short read
    // leaves bytes empty, which stands for failure below.
    if (zip_source_seek(written, 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(written);
        if (size >= 0 && zip_source_seek(written, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<std::size_t>(size));
            if (zip_source_read(written, bytes.data(), bytes.size()) != size) bytes.clear();
        }
    }
    const bool whole = !bytes.empty();
    // Taken before the close, while the source's error is still that of the seek or read.
    Failure failure = archiveFailure("the archive", zip_source_error(written));
    zip_source_close(written);
    if (!whole) return failure;
    return bytes;
}

}  // namespace

Expected<std::string> recordsZip(const std::vector<ArchivedRecord>& records,
                                 std::uint64_t maxBytes) {
    // Each record's size first, so that an archive past the bound is refused unwritten.
    std::deque<RecordSource> sources;  // each at its place while the archive is written
    std::uint64_t total = 0;
    for (const ArchivedRecord& record : records) {
        RecordSource& source = sources.emplace_back();
        source.path = record.path;
        zip_error_init(&source.error);
        struct stat status {};
        // lstat doesn't follow a symbolic link, so a link is refused below as not a regular file.
        if (::lstat(record.path.c_str(), &status) != 0) {
            if (errno != ENOENT) return Failure{record.file + ": " + std::strerror(errno)};
            source.size = 0;  // none yet: the header alone
            continue;
        }
        if (!S_ISREG(status.st_mode)) return Failure{record.file + ": not a regular file"};
        source.size = static_cast<std::uint64_t>(status.st_size);
        source.modified = status.st_mtime;
        total += source.size;
        // A total of exactly maxBytes still passes. With the default bound the message says 256
        // MiB, from 268435456 / 1048576.
        if (total > maxBytes) {
            return Failure{"the records are over " + std::to_string(maxBytes / MIB) + " MiB in all",
                           ErrorCode::Invalid};
        }
    }

    zip_error_t error;
    zip_error_init(&error);
    Source written(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!written) return archiveFailure("the archive", &error);
    Archive archive(zip_open_from_source(written.get(), ZIP_TRUNCATE, &error));
    if (!archive) return archiveFailure("the archive", &error);
    zip_source_keep(written.get());  // the archive's until it is closed, ours after

    const std::string header = std::string(RECORD_HEADER) + "\n";
    std::string index = "record,name\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ArchivedRecord& record = records[i];
        RecordSource& source = sources[i];
        // A record that lstat did not find has both at 0 and gets the header alone; an empty file
        // with a time other than 0 is archived as it is.
        const bool made = source.size > 0 || source.modified != 0;
        zip_source_t* entry =
            made ? zip_source_function(archive.get(), readRecord, &source)
                 : zip_source_buffer(archive.get(), header.data(), header.size(), 0);
        const Status added = addEntry(archive.get(), FOLDER + record.file, entry);
        if (!added) return added.failure();
        index += record.file + "," + csvCell(record.pupil) + "\n";
    }
    // The buffer source points into index without copying it, so the index is added only after its
    // last line is in place.
    const Status indexed = addEntry(
        archive.get(), INDEX, zip_source_buffer(archive.get(), index.data(), index.size(), 0));
    if (!indexed) return indexed.failure();
    // A failed close leaves the archive open, and its owner then discards it.
    if (zip_close(archive.get()) != 0)
        return archiveFailure("the archive", zip_get_error(archive.get()));
    (void)archive.release();  // closed, and so freed
    return bytesOf(written.get());
}
