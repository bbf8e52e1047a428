// The PC's key codes for a key pressed in a browser: the physical key
// (KeyboardEvent.code) with its modifiers, or the character it typed
// (KeyboardEvent.key). Pure, so that the whole table is tested natively.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace console::platform::web {

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// What one key press gives the program.
struct PcKey {
    std::uint8_t count = 0; // 0: nothing; 1: a code; 2: 0, then a scan code
    std::array<std::uint8_t, 2> codes{};
    bool ctrl_c = false;     // the 3 is Ctrl-C (a break at a break test), not a scan code
    bool ctrl_break = false; // the console break itself

    friend bool operator==(const PcKey&, const PcKey&) = default;
};

// code: KeyboardEvent.code ("KeyA", "F4", "Numpad7"; empty for pasted
// text); key: KeyboardEvent.key ("a", "é", "Home", "Enter").
PcKey pc_key(std::string_view code, std::string_view key, Modifiers modifiers);

} // namespace console::platform::web
