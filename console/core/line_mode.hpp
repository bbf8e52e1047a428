// Console output in line mode, straight into the terminal's normal flow:
// the bytes that move the terminal's cursor as the PC's teletype moves the
// page's, each character drawn as its CP437 glyph.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console::platform {

struct LineTerminal {
    bool utf8 = true;             // glyphs in UTF-8, else ASCII and '?'
    bool newline_returns = false; // the terminal turns LF into CR LF itself (ONLCR)
    // 80 columns wide: its own wrap after the last column is the page's
    // after column 79, whichever column a line of glyphs began at.
    bool wraps_as_the_page = false;
};

// The terminal's bytes for one character written at column (the page's
// cursor column before it).
class LineModeBytes {
  public:
    LineModeBytes(std::uint8_t c, std::uint8_t column, const LineTerminal& terminal);
    [[nodiscard]] std::string_view bytes() const { return {bytes_.data(), size_}; }

  private:
    void add(std::string_view text);
    void add(char c) { bytes_[size_++] = c; }

    std::array<char, 16> bytes_{};
    std::size_t size_ = 0;
};

} // namespace console::platform
