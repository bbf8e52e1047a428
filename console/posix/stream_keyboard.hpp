// Standard input from a file or pipe as the PC's keyboard: one byte is one
// key, read in blocks. Nothing here was typed at a terminal: no sequence
// is decoded, no Ctrl-C breaks, nothing typed ahead is discarded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input_wait.hpp"

namespace console::platform {

class StreamKeyboard {
  public:
    // Input is read in blocks of this many keys.
    static constexpr std::size_t block = 65536;

    explicit StreamKeyboard(int fd) : fd_(fd) {}

    [[nodiscard]] bool has_key() const { return next_ < end_; }
    // Callers test has_key() first.
    std::uint8_t take() { return bytes_[next_++]; }

    // Waits up to timeout_ms (0: not at all, -1: without limit) for the
    // next block and reads it.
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
    int fd_;
    std::array<std::uint8_t, block> bytes_{};
    std::size_t next_ = 0;
    std::size_t end_ = 0;
};

} // namespace console::platform
