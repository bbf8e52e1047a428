// A terminal's modes as found, raw mode for key input, and the hand-back.
#pragma once

#include <termios.h>

namespace console::platform {

class TerminalModes {
  public:
    // Remembers fd's modes; does nothing when fd is no terminal.
    explicit TerminalModes(int fd);

    [[nodiscard]] bool is_terminal() const { return saved_; }

    // Every byte as it is typed: no echo, no line editing, no signal keys,
    // no output translation, so that each key reaches the decoder.
    // Async-signal-safe, as resuming after a stop needs.
    void enter_raw() const noexcept;

    // Back to the modes as found. Async-signal-safe.
    void restore() const noexcept;

  private:
    int fd_;
    bool saved_ = false;
    termios original_{};
    termios raw_{};
};

} // namespace console::platform
