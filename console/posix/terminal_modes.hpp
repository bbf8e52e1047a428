// A terminal's modes as found, the modes this program uses it in, and the
// hand-back.
#pragma once

#include <termios.h>

#include <cstdint>

namespace console::platform {

enum class TerminalUse {
    // Every byte as it is typed: no echo, no line editing, no signal keys,
    // no output translation, so that each key reaches the decoder.
    keyboard,
    // Shows the page but is not the keyboard: keys typed at it are not
    // echoed over the page.
    display,
};

// This process's group has terminal fd, not the shell nor another job.
// Async-signal-safe.
[[nodiscard]] bool in_foreground_on(int fd) noexcept;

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

    // After a stop, into the modes of its use again where the terminal has
    // those it was found in (the shell put them back meanwhile, or this
    // program handed them back); another program's are left alone.
    // Async-signal-safe.
    void resume() const noexcept;

    // Whose modes the terminal has now.
    enum class Holder : std::uint8_t { this_program, as_found, another_program, none };
    [[nodiscard]] Holder holder() const noexcept;

  private:
    int fd_;
    bool saved_ = false;
    termios original_{};
    termios used_{};
};

} // namespace console::platform
