// The console's keyboard: its key events as the PC's codes, on the core's
// key path. Events are read only as the program or a look for a break needs
// them, so that what is typed after the program's last read stays in the
// console's buffer for the next program (cmd). A Ctrl-C typed comes as a key
// (3), which the machine sees waiting.
#pragma once

#include <cstdint>
#include <optional>

#include "core/input_wait.hpp"
#include "core/key_path.hpp"
#include "win32.hpp"

namespace console::platform {

class ConsoleKeyboard {
  public:
    // wake: an event that ends a wait for keys.
    ConsoleKeyboard(HANDLE input, HANDLE wake) : input_(input), wake_(wake) {}

    [[nodiscard]] bool has_key() const { return keys_.has_key(); }
    // Callers test has_key() first.
    std::uint8_t take() { return keys_.take(); }

    // Waits up to timeout_ms (0: not at all, -1: without limit) for an
    // event and reads it, one at a time.
    Fill fill(int timeout_ms);

    // Reads every event that waits, without waiting.
    void poll_terminal();

    [[nodiscard]] bool ctrl_c_waiting() const { return keys_.ctrl_c_waiting(); }
    void discard() {
        poll_terminal();
        keys_.discard();
    }

    static void return_unread() {}
    [[nodiscard]] static bool sequence_begun() { return false; }
    [[nodiscard]] static int escape_timeout_ms() { return 0; }
    static void expire() {}

  private:
    // Reads up to most of the events that wait: how many it read, nothing
    // when the console can no longer be read.
    std::optional<DWORD> read_events(DWORD most);
    void arrive(const KEY_EVENT_RECORD& event);

    HANDLE input_;
    HANDLE wake_;
    bool ended_ = false;
    KeyPath keys_;
};

} // namespace console::platform
