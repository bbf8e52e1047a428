// The console's keyboard: its key events as the PC's codes, on the core's
// key path. The program takes one event at a time, as it needs keys; a look
// for a break peeks at what waits and reads only as far as a Ctrl-C among
// it, so that everything typed after the program's last read, or after the
// Ctrl-C that breaks it, stays in the console's buffer for the next program
// (cmd). A Ctrl-C typed comes as a key (3), which the machine sees waiting.
#pragma once

#include <cstdint>
#include <vector>

#include "core/absent_parts.hpp"
#include "core/input_wait.hpp"
#include "core/key_path.hpp"
#include "win32.hpp"

namespace console::platform {

class ConsoleKeyboard : public WholeKeys, public KeysNotReturned {
  public:
    // wake: an event that ends a wait for keys.
    ConsoleKeyboard(HANDLE input, HANDLE wake) : input_(input), wake_(wake) {}

    [[nodiscard]] bool has_key() const { return keys_.has_key(); }
    // Callers test has_key() first.
    std::uint8_t take() { return keys_.take(); }

    // Waits up to timeout_ms (0: not at all, -1: without limit) for an
    // event and reads it.
    Fill fill(int timeout_ms);

    // Looks among the events that wait for a Ctrl-C, and reads them up to
    // it when there is one; else leaves them there.
    void look_at_source();
    // The same right after a read, for what came with the key.
    void look_behind_read() { look_at_source(); }

    [[nodiscard]] bool ctrl_c_waiting() const { return keys_.ctrl_c_waiting(); }
    void discard();

  private:
    void arrive(const INPUT_RECORD& record);

    HANDLE input_;
    HANDLE wake_;
    bool ended_ = false;
    KeyPath keys_;
    std::vector<INPUT_RECORD> peeked_; // a look's copy of what waits, kept for the next
};

} // namespace console::platform
