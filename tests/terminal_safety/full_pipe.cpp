/*
 * Makes a FIFO at a temporary path and holds both ends open without blocking, so that filling and
 * draining stop at a full or an empty pipe instead of hanging the test.
 */
#include "full_pipe.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "support/files.hpp"

namespace terminal_safety {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

FullPipe::FullPipe(Start start) : path_(test_support::unique_temporary_path("full.fifo")) {
    if (::mkfifo(path_.c_str(), 0600) != 0) {
        fail("cannot make " + path_);
    }
    // The read end comes first: opening a FIFO for writing with O_NONBLOCK fails while no one has
    // it open for reading.
    read_end_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    write_end_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (read_end_ < 0 || write_end_ < 0) {
        fail("cannot open " + path_);
    }
#ifdef F_SETPIPE_SZ
    ::fcntl(write_end_, F_SETPIPE_SZ, 4096); // the smallest, so it fills at once
#endif
    if (start == Start::full) {
        fill();
    }
}

void FullPipe::fill() {
    std::array<char, 4096> filler{};
    while (::write(write_end_, filler.data(), filler.size()) > 0) {
    }
    // A block of 4096 may be refused while a little room is left; with 100 bytes free, 100 single
    // writes take them.
    while (::write(write_end_, filler.data(), 1) > 0) {
    }
}

std::string FullPipe::drain() {
    std::string bytes;
    std::array<char, 4096> block{};
    for (ssize_t n = 0; (n = ::read(read_end_, block.data(), block.size())) > 0;) {
        bytes.append(block.data(), static_cast<std::size_t>(n));
    }
    return bytes;
}

FullPipe::~FullPipe() {
    ::close(write_end_);
    ::close(read_end_);
    ::unlink(path_.c_str());
}

} // namespace terminal_safety
