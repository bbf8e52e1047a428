// The PC's key codes for a key pressed in a browser: the physical key
// (KeyboardEvent.code) with its modifiers, or the character it typed
// (KeyboardEvent.key). Pure, so that the whole table is tested natively.
#pragma once

#include <string_view>

#include "core/pc_keys.hpp"

namespace console::platform::web {

using platform::Modifiers;
using platform::PcKey;

// code: KeyboardEvent.code ("KeyA", "F4", "Numpad7"; empty for pasted
// text); key: KeyboardEvent.key ("a", "é", "Home", "Enter").
PcKey pc_key(std::string_view code, std::string_view key, Modifiers modifiers);

} // namespace console::platform::web
