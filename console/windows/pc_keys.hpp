// A console key event as the PC's keyboard gives it: the codes read_key
// returns, an extended key as 0 and its code.
#pragma once

#include <cstdint>

#include "core/pc_keys.hpp"

namespace console::platform {

// What a console KEY_EVENT says of its key.
struct ConsoleKey {
    bool key_down = true;            // bKeyDown
    std::uint16_t virtual_key = 0;   // wVirtualKeyCode
    std::uint16_t scan_code = 0;     // wVirtualScanCode: the key's place on the keyboard
    char16_t character = 0;          // uChar.UnicodeChar: what the layout made of it
    std::uint32_t control_state = 0; // dwControlKeyState
};

// Nothing (count 0) for a key the PC gives no code for: a modifier alone,
// a released key, a character outside code page 437.
PcKey pc_key(const ConsoleKey& key);

} // namespace console::platform
