#ifndef UXA_WHOLE_FILE_H
#define UXA_WHOLE_FILE_H

#include <optional>
#include <string>

#include "Expected.h"

// The whole of a small regular file (a class list, an index, a token, a record to send);
// nullopt when there is none. Never waits on a FIFO in the file's place. The reason, on
// failure, is the system's or "not a regular file".
Expected<std::optional<std::string>> readWhole(const std::string& path);

#endif
