// Standard input from a file or pipe, read with ReadFile.
#pragma once

#include "core/input_wait.hpp"
#include "core/stream_keys.hpp"
#include "win32.hpp"

namespace console::platform {

class StreamKeyboard : public StreamKeys {
  public:
    explicit StreamKeyboard(HANDLE input)
        : input_(input), file_(GetFileType(input) == FILE_TYPE_DISK), peeked_(peeks(input)) {}

    // Reads the next block: at once (0) only from a file or a pipe that
    // holds bytes, else (-1) waiting for it. A console event cancels the wait.
    Fill fill(int timeout_ms);

    // A handle that cannot be peeked (a device, or a pipe of Wine's host)
    // shows whether a key waits only by a read, which may wait.
    [[nodiscard]] bool looks_only_by_reading() const { return !file_ && !peeked_; }

    // Gives a file back the bytes read ahead and not taken, so that whatever
    // reads the same file next starts where this program stopped.
    void return_unread() const;

  private:
    static bool peeks(HANDLE input);

    HANDLE input_;
    bool file_;   // whose reads never wait
    bool peeked_; // a pipe that says how much it holds
};

} // namespace console::platform
