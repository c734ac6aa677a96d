#ifndef UXA_FILE_SIZE_LIMIT_H
#define UXA_FILE_SIZE_LIMIT_H

#include <sys/resource.h>

#include <csignal>

// Sets the process's file size limit for as long as it lives. The limit binds root too,
// so it makes a write fail where a read-only folder would not.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    FileSizeLimit(FileSizeLimit&&) = delete;
    FileSizeLimit& operator=(FileSizeLimit&&) = delete;

  private:
    struct rlimit old_ {};
    void (*oldHandler_)(int) = nullptr;
};

#endif
