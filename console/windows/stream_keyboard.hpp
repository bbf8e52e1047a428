// Standard input from a file or pipe as the PC's keyboard: one byte is one
// key, read in blocks. Nothing here was typed at the console: no key is
// decoded, no Ctrl-C breaks, nothing typed ahead is discarded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input_wait.hpp"
#include "win32.hpp"

namespace console::platform {

class StreamKeyboard {
  public:
    static constexpr std::size_t block = 65536;

    explicit StreamKeyboard(HANDLE input)
        : input_(input), pipe_(GetFileType(input) == FILE_TYPE_PIPE) {}

    [[nodiscard]] bool has_key() const { return next_ < end_; }
    // Callers test has_key() first.
    std::uint8_t take() { return bytes_[next_++]; }

    // Reads the next block: at once (0) only from a pipe that holds bytes
    // or a file, else (-1) waiting for it. A console event cancels the wait.
    Fill fill(int timeout_ms);

    // Gives a file back the bytes read ahead and not taken, so that whatever
    // reads the same file next starts where this program stopped.
    void return_unread() const;

    [[nodiscard]] static bool ctrl_c_waiting() { return false; }
    static void poll_terminal() {}
    [[nodiscard]] static bool sequence_begun() { return false; }
    [[nodiscard]] static int escape_timeout_ms() { return 0; }
    static void expire() {}
    static void discard() {}

  private:
    HANDLE input_;
    bool pipe_;
    std::array<std::uint8_t, block> bytes_{};
    std::size_t next_ = 0;
    std::size_t end_ = 0;
};

} // namespace console::platform
