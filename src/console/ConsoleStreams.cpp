/*
 * Moves bytes between a stream's buffer and a file descriptor. underflow refills the input block
 * once it is used up; overflow, sync and the destructor empty the output block through writeOut,
 * and an errno kept in error_ bars further system calls.
 */
#include "ConsoleStreams.h"

#include <unistd.h>

#include <cerrno>

FdInputBuf::int_type FdInputBuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (error_ != 0) return traits_type::eof();
    for (;;) {
        const ssize_t got = ::read(fd_, block_.data(), block_.size());
        if (got > 0) {
            setg(block_.data(), block_.data(), block_.data() + got);
            return traits_type::to_int_type(*gptr());
        }
        // End of file is not kept in error_, so error() stays 0 and a later call reads again.
        if (got == 0) return traits_type::eof();
        if (errno != EINTR) {
            error_ = errno;
            return traits_type::eof();
        }
    }
}

FdOutputBuf::FdOutputBuf(int fd) : fd_(fd) { setp(block_.data(), block_.data() + block_.size()); }

FdOutputBuf::~FdOutputBuf() { writeOut(); }

FdOutputBuf::int_type FdOutputBuf::overflow(int_type ch) {
    if (!writeOut()) return traits_type::eof();
    // An eof argument asks for a flush alone; not_eof turns it into a value that doesn't signal
    // failure.
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
}

int FdOutputBuf::sync() { return writeOut() ? 0 : -1; }

bool FdOutputBuf::writeOut() {
    const char* next = pbase();
    while (error_ == 0 && next < pptr()) {
        // One write may take only part of the block, so next moves on by what was taken.
        const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
        if (written > 0) {
            next += written;
        } else if (written == 0) {
            error_ = EIO;  // a device that takes nothing would otherwise spin here
        } else if (errno != EINTR) {
            error_ = errno;
        }
    }
    // What could not be written is dropped: the reader of a dead stream is gone.
    setp(block_.data(), block_.data() + block_.size());
    return error_ == 0;
}
