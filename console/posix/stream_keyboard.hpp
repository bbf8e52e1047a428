// Standard input from a file or pipe, read with read(2).
#pragma once

#include "core/input_wait.hpp"
#include "core/stream_keys.hpp"

namespace console::platform {

class StreamKeyboard : public StreamKeys {
  public:
    explicit StreamKeyboard(int fd) : fd_(fd) {}

    // Waits up to timeout_ms (0: not at all, -1: without limit) for the
    // next block and reads it.
    Fill fill(int timeout_ms);

    // Gives a file back the bytes read ahead and not taken, so that whatever
    // reads the same file next starts where this program stopped.
    void return_unread() const;

  private:
    int fd_;
};

} // namespace console::platform
