// Standard output as exact bytes (a file, a pipe, a console in line mode),
// buffered and written out before every blocking read and at exit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "win32.hpp"

namespace console::platform {

class StandardOutput {
  public:
    explicit StandardOutput(HANDLE output) : output_(output) {}

    // True once the program is to end: a write then gives way.
    void watch(std::function<bool()> ending) { ending_ = std::move(ending); }

    [[nodiscard]] bool full() const { return size_ == buffer_.size(); }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    // Callers make room first: flush() when full().
    void append(std::uint8_t c) { buffer_[size_++] = c; }

    // Writes out what is buffered; returns 0 or the errno of the failure.
    // A write blocked on a reader that takes nothing is cancelled by a
    // console event, leaving the rest buffered.
    int flush();

    // As flush(), but gives up when the reader has taken nothing for
    // timeout_ms, leaving the rest unwritten.
    int flush_within(int timeout_ms);

  private:
    HANDLE output_;
    std::function<bool()> ending_;
    std::array<std::uint8_t, 8192> buffer_{};
    std::size_t size_ = 0;
};

} // namespace console::platform
