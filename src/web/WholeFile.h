#ifndef UXA_WHOLE_FILE_H
#define UXA_WHOLE_FILE_H

#include <optional>
#include <string>

#include "Expected.h"
#include "RecordPath.h"

// The whole of a small regular file at path as naming takes it (a class list, an index, a
// token, a record to send); nullopt when there is none. Never waits on a FIFO in the file's
// place. The reason, on failure, is the system's, "not a regular file" or, for Exact,
// A_SYMBOLIC_LINK.
Expected<std::optional<std::string>> readWhole(const std::string& path,
                                               Naming naming = Naming::Followed);

#endif
