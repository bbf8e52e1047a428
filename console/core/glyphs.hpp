// How a cell's character is drawn: its CP437 glyph where the terminal speaks
// UTF-8, elsewhere printable ASCII as is and '?' for the rest. Never a
// control byte, so no cell can move the terminal's cursor or change a mode.
#pragma once

#include <cstdint>

#include "cp437.hpp"

namespace console::platform {

inline char32_t glyph(std::uint8_t code, bool utf8) {
    const char32_t u = cp437::to_unicode(code);
    if (utf8 || (u >= 0x20 && u < 0x7F)) {
        return u;
    }
    return U'?';
}

} // namespace console::platform
