// The console's keyboard: its key events as the PC's codes, in a ring as
// the PC's keyboard buffer. A Ctrl-C typed comes as a key (3), which the
// machine sees waiting.
#pragma once

#include <cstdint>

#include "core/input_wait.hpp"
#include "core/key_queue.hpp"
#include "win32.hpp"

namespace console::platform {

class ConsoleKeyboard {
  public:
    // wake: an event that ends a wait for keys.
    ConsoleKeyboard(HANDLE input, HANDLE wake) : input_(input), wake_(wake) {}

    [[nodiscard]] bool has_key() const { return !queue_.empty(); }
    // Callers test has_key() first.
    std::uint8_t take() { return queue_.pop(); }

    // Waits up to timeout_ms (0: not at all, -1: without limit) for events
    // and reads them.
    Fill fill(int timeout_ms);

    // Reads the events that wait, without waiting.
    void poll_terminal();

    [[nodiscard]] bool ctrl_c_waiting() const { return queue_.holds_ctrl_c(); }
    void discard() {
        poll_terminal();
        queue_.clear();
    }

    static void return_unread() {}
    [[nodiscard]] static bool sequence_begun() { return false; }
    [[nodiscard]] static int escape_timeout_ms() { return 0; }
    static void expire() {}

  private:
    // False when the console can no longer be read.
    bool read_events();
    void push(const KEY_EVENT_RECORD& event);

    HANDLE input_;
    HANDLE wake_;
    bool ended_ = false;
    KeyQueue<> queue_;
};

} // namespace console::platform
