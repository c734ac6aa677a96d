/*
 * Makes looking and opening agree on whether a symbolic link ending the path is followed.
 */
#include "RecordPath.h"

#include <fcntl.h>

int lookAt(const std::string& path, Naming naming, struct stat& status) {
    return naming == Naming::Exact ? ::lstat(path.c_str(), &status) : ::stat(path.c_str(), &status);
}

int openFlagsOf(Naming naming) { return naming == Naming::Exact ? O_NOFOLLOW : 0; }
