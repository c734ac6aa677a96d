#ifndef UXA_RECORD_PATH_H
#define UXA_RECORD_PATH_H

#include <sys/stat.h>

#include <string>

// How a record is reached by its path. The console takes the path it is given as any
// program does, through symbolic links. A server takes a pupil's file of its folder as
// exactly what is at that name: a symbolic link there is refused, never followed, and a
// record kept open is that pupil's record only while its name still leads to it.
enum class Naming { Followed, Exact };

// What a symbolic link is called where Naming::Exact refuses it.
constexpr const char* A_SYMBOLIC_LINK = "a symbolic link, not a file";

// Looks at what is at path as naming takes it, without opening it: 0 with status filled
// in, else -1 with errno set, as stat does (lstat for Exact: the link, not its target).
int lookAt(const std::string& path, Naming naming, struct stat& status);

// The flags every open of a record by its path adds for naming: O_NOFOLLOW for Exact.
int openFlagsOf(Naming naming);

#endif
