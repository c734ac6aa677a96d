#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <utility>

#include "FolderLock.h"
#include "TempDir.h"

namespace {

// The permission bits of path; -1 when it is missing.
int modeOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return -1;
    return static_cast<int>(status.st_mode & 07777);
}

// Whether another process is refused the lock of dir now.
bool refusedElsewhere(const std::string& dir) {
    const pid_t child = fork();
    if (child == 0) _exit(FolderLock::take(dir) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(FolderLockTest, MakesAMissingFolderAndItsLockFileForTheClassAlone) {
    TempDir tmp;
    ASSERT_TRUE(tmp.made());
    const std::string dir = tmp.file("class");
    const mode_t before = umask(0);  // modes must not depend on the umask
    const Expected<FolderLock> held = FolderLock::take(dir);
    umask(before);
    ASSERT_TRUE(held) << held.reason();
    EXPECT_EQ(modeOf(dir), 0700);
    EXPECT_EQ(modeOf(dir + "/" + FolderLock::FILE_NAME), 0600);
}

TEST(FolderLockTest, AHeldFolderIsRefusedUntilItsHolderLetsGo) {
    TempDir tmp;
    ASSERT_TRUE(tmp.made());
    const std::string dir = tmp.file("class");
    std::optional<Expected<FolderLock>> held(FolderLock::take(dir));
    ASSERT_TRUE(*held) << held->reason();

    const Expected<FolderLock> second = FolderLock::take(dir);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.reason(), "in use by another uxa --serve");
    EXPECT_EQ(second.code(), ErrorCode::Busy);
    EXPECT_TRUE(refusedElsewhere(dir)) << "another process took a held folder";

    // Moved, the lock stays held; gone, anyone may take it.
    std::optional<FolderLock> moved(std::move(**held));
    held.reset();
    EXPECT_FALSE(FolderLock::take(dir)) << "a moved-from lock let go";
    moved.reset();
    EXPECT_FALSE(refusedElsewhere(dir)) << "the folder was still held after its lock went";
    EXPECT_TRUE(FolderLock::take(dir));
}

TEST(FolderLockTest, AFolderThatCannotBeMadeOrOpenedSaysWhy) {
    TempDir tmp;
    ASSERT_TRUE(tmp.made());
    writeFile(tmp.file("plain-file"), "not a folder\n");
    struct Case {
        std::string dir;
        const char* reason;
    };
    const Case cases[] = {
        {tmp.file("plain-file"), "Not a directory"},
        {tmp.file("plain-file") + "/class", "Not a directory"},
        {tmp.file("missing") + "/class", "No such file or directory"},
    };
    for (const Case& c : cases) {
        const Expected<FolderLock> held = FolderLock::take(c.dir);
        ASSERT_FALSE(held) << c.dir;
        EXPECT_EQ(held.reason(), c.reason) << c.dir;
    }
}

}  // namespace
