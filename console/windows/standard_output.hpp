// Standard output as exact bytes (a file, a pipe, a console in line mode),
// buffered and written out before every blocking read and at exit.
#pragma once

#include <functional>

#include "core/output_buffer.hpp"

#include "win32.hpp"

namespace console::platform {

// The errno whose text says what a failed write's system error does.
int errno_of(DWORD error);

class StandardOutput : public OutputBuffer {
  public:
    explicit StandardOutput(HANDLE output) : output_(output) {}

    // True once the program is to end: a write then gives way.
    void watch(std::function<bool()> ending) { ending_ = std::move(ending); }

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
};

} // namespace console::platform
