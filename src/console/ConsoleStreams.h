#ifndef UXA_CONSOLE_STREAMS_H
#define UXA_CONSOLE_STREAMS_H

#include <array>
#include <streambuf>

// Stream buffers over a file descriptor that remember why the system refused them,
// so the program can name the reason ("Is a directory", "No space left on device")
// once the lesson is over. Both retry reads and writes interrupted by a signal.

// Reads fd in blocks. A failed read ends the input; error() then holds its errno.
class FdInputBuf : public std::streambuf {
  public:
    explicit FdInputBuf(int fd) : fd_(fd) {}
    int error() const { return error_; }

  protected:
    int_type underflow() override;

  private:
    int fd_;
    int error_ = 0;
    std::array<char, 65536> block_{};
};

// Collects output and writes it to fd when full and on every flush. After the first
// failed write every later one fails too; error() holds the first errno.
class FdOutputBuf : public std::streambuf {
  public:
    explicit FdOutputBuf(int fd);
    ~FdOutputBuf() override;
    FdOutputBuf(const FdOutputBuf&) = delete;
    FdOutputBuf& operator=(const FdOutputBuf&) = delete;
    FdOutputBuf(FdOutputBuf&&) = delete;
    FdOutputBuf& operator=(FdOutputBuf&&) = delete;

    int error() const { return error_; }

  protected:
    int_type overflow(int_type ch) override;
    int sync() override;

  private:
    bool writeOut();

    int fd_;
    int error_ = 0;
    std::array<char, 4096> block_{};
};

#endif
