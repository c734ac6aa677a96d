#ifndef UXA_RECORDS_ZIP_H
#define UXA_RECORDS_ZIP_H

#include <cstdint>
#include <string>
#include <vector>

#include "Expected.h"

// A pupil's record to archive: the name of its file in the class folder's records/
// (pupil-N.csv, the folder's own), where the file is, and the pupil's name.
struct ArchivedRecord {
    std::string file;
    std::string path;
    std::string pupil;
};

// The most bytes of records one archive takes, in all.
constexpr std::uint64_t MAX_ARCHIVED_BYTES = std::uint64_t{256} * 1024 * 1024;

// A ZIP archive made in memory of each record as records/FILE, in order: as much of it as
// there was when it was first looked at (a record not made yet: its header alone); then
// records/index.csv, the header "record,name" and a line of each record's file and its
// pupil's name as csvCell writes it. Each file is read in its turn, one open at a time.
// The reason instead: records over maxBytes in all (Invalid); a record that is not a
// regular file, or the system's or the archive's error (Io).
Expected<std::string> recordsZip(const std::vector<ArchivedRecord>& records,
                                 std::uint64_t maxBytes = MAX_ARCHIVED_BYTES);

#endif
