// Standard input from a file or pipe, read with ReadFile.
#pragma once

#include "core/input_wait.hpp"
#include "core/stream_keys.hpp"
#include "win32.hpp"

namespace console::platform {

class StreamKeyboard : public StreamKeys {
  public:
    explicit StreamKeyboard(HANDLE input)
        : input_(input), file_(GetFileType(input) == FILE_TYPE_DISK) {}

    // Reads the next block: at once (0) only from a file or a pipe that
    // holds bytes, else (-1) waiting for it. A console event cancels the wait.
    Fill fill(int timeout_ms);

    // Gives a file back the bytes read ahead and not taken, so that whatever
    // reads the same file next starts where this program stopped.
    void return_unread() const;

  private:
    HANDLE input_;
    bool file_; // whose reads never wait
};

} // namespace console::platform
