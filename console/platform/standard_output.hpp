// Standard output as exact bytes (a file, a pipe, a terminal with no
// display), buffered and written out before every blocking read and at exit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace console::platform {

class StandardOutput {
  public:
    explicit StandardOutput(int fd) : fd_(fd) {}

    // Returns 0, or the errno of a failed write.
    int put(std::uint8_t c) {
        if (size_ == buffer_.size()) {
            if (const int error = flush(); error != 0 || size_ == buffer_.size()) {
                return error; // a signal that ends the program stopped the write
            }
        }
        buffer_[size_++] = c;
        return 0;
    }

    // Writes out what is buffered; returns 0 or the errno of the failure.
    // A write blocked on a full pipe gives way to a signal that ends the
    // program, leaving the rest buffered.
    int flush();

    // As flush(), but without blocking: gives up when the reader has taken
    // nothing for timeout_ms, leaving the rest unwritten.
    int flush_within(int timeout_ms);

  private:
    // Writes what a non-blocking write takes; false when it would block.
    bool write_ready(int& error);

    int fd_;
    std::array<std::uint8_t, 8192> buffer_{};
    std::size_t size_ = 0;
};

} // namespace console::platform
