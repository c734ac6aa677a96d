// A ZIP archive read back with libzip, as an unzip would: each entry's name and bytes.
#ifndef UXA_ZIP_ENTRIES_H
#define UXA_ZIP_ENTRIES_H

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

// The entries of the archive in bytes, in its order; none when it is no archive, with
// failure saying why.
inline std::vector<std::pair<std::string, std::string>> zipEntries(const std::string& bytes,
                                                                   std::string& failure) {
    std::vector<std::pair<std::string, std::string>> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source == nullptr
                         ? nullptr
                         : zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        failure = zip_error_strerror(&error);
        if (source != nullptr) zip_source_free(source);
        zip_error_fini(&error);
        return entries;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto at = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        zip_file_t* file =
            zip_stat_index(archive, at, 0, &stat) == 0 ? zip_fopen_index(archive, at, 0) : nullptr;
        if (file == nullptr) {
            failure = zip_strerror(archive);
            break;
        }
        std::string content(static_cast<std::size_t>(stat.size), '\0');
        const zip_int64_t read = zip_fread(file, content.data(), content.size());
        zip_fclose(file);
        if (read != static_cast<zip_int64_t>(content.size())) {
            failure = "entry " + std::string(stat.name) + " read short";
            break;
        }
        entries.emplace_back(stat.name, std::move(content));
    }
    zip_close(archive);
    zip_error_fini(&error);
    return entries;
}

#endif
