// A terminal's modes as found, the modes this program uses it in, and the
// hand-back.
#pragma once

#include <termios.h>

namespace console::platform {

enum class TerminalUse {
    // Every byte as it is typed: no echo, no line editing, no signal keys,
    // no output translation, so that each key reaches the decoder.
    keyboard,
    // Shows the page but is not the keyboard: keys typed at it are not
    // echoed over the page.
    display,
};

class TerminalModes {
  public:
    // Remembers fd's modes; does nothing when fd is no terminal.
    TerminalModes(int fd, TerminalUse use);

    [[nodiscard]] bool is_terminal() const { return saved_; }

    // Into the modes of its use. Async-signal-safe, as resuming after a
    // stop needs.
    void enter() const noexcept;

    // Back to the modes as found, unless another process changed them since
    // (one beside it in a pipeline, say): they are its to restore.
    // Async-signal-safe.
    void restore() const noexcept;

  private:
    int fd_;
    bool saved_ = false;
    termios original_{};
    termios used_{};
};

} // namespace console::platform
