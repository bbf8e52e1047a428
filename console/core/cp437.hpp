// The PC's character set, code page 437, both ways.
#pragma once

#include <cstdint>
#include <optional>

namespace console::platform::cp437 {

// The glyph of every code: 0-31 and 127 as the PC's pictographs, 0 and 255 blank.
char32_t to_unicode(std::uint8_t code);

// The code 1-255 whose glyph is u, for a character typed or shown: the
// pictographs below 20h (§ 15h, ¶ 14h) and ⌂ 7Fh too.
std::optional<std::uint8_t> from_unicode(char32_t u);

} // namespace console::platform::cp437
