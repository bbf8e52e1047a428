// UTF-8 for the glyphs sent to a terminal; every CP437 glyph lies in the BMP.
#pragma once

namespace console::platform {

inline constexpr int max_glyph_bytes = 3;

// Writes u at out and returns the end. Async-signal-safe.
inline char* put_utf8(char* out, char32_t u) noexcept {
    if (u < 0x80) {
        *out++ = static_cast<char>(u);
    } else if (u < 0x800) {
        *out++ = static_cast<char>(0xC0 | (u >> 6));
        *out++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        *out++ = static_cast<char>(0xE0 | (u >> 12));
        *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

} // namespace console::platform
