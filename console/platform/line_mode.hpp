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

// Puts at out the bytes that take terminal fd's cursor to column 0 of a
// line of its own from wherever it stands: a row's width of blanks, then
// CR. The blanks end on the cursor's own line (the terminal waiting to wrap)
// only when it stood at column 0; otherwise they wrap onto a new line.
// Returns how many; 0 when the width is unknown. Async-signal-safe.
inline constexpr std::size_t max_line_start = 512;
std::size_t line_start(int fd, char* out) noexcept;

} // namespace console::platform
