#include "page_text.hpp"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>

#include "core/glyphs.hpp"
#include "core/utf8.hpp"

namespace console::platform {

namespace {

constexpr std::size_t max_line_start = 512;

// The blanks that start a line of its own, then the rows.
std::array<char, max_line_start + page_rows*(page_columns* max_glyph_bytes + 2)> text_buffer;

// Puts at out the bytes that take terminal fd's cursor to column 0 of a
// line of its own from wherever it stands: a row's width of blanks, then
// CR. The blanks end on the cursor's own line (the terminal waiting to wrap)
// only when it stood at column 0; otherwise they wrap onto a new line.
// Returns how many; 0 when the width is unknown.
std::size_t line_start(int fd, char* out) noexcept {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
        return 0;
    }
    const std::size_t blanks = std::min<std::size_t>(size.ws_col, max_line_start - 1);
    std::fill_n(out, blanks, ' ');
    out[blanks] = '\r';
    return blanks + 1;
}

} // namespace

void write_page_text(int fd, const Page& page, bool utf8) noexcept {
    const int last_row = page.last_used_row();
    if (last_row < 0) {
        return;
    }
    // A terminal that turns LF into CR LF itself gets LF alone.
    termios modes{};
    const bool newline_returns =
        tcgetattr(fd, &modes) == 0 && (modes.c_oflag & OPOST) != 0 && (modes.c_oflag & ONLCR) != 0;
    char* out = text_buffer.data();
    out += line_start(fd, out);
    for (int row = 0; row <= last_row; ++row) {
        const Page::Row& cells = page.row(static_cast<std::uint8_t>(row));
        const auto end =
            std::find_if_not(cells.rbegin(), cells.rend(), std::mem_fn(&Cell::is_blank)).base();
        for (auto cell = cells.begin(); cell != end; ++cell) {
            out = put_utf8(out, glyph(cell->character, utf8));
        }
        if (!newline_returns) {
            *out++ = '\r';
        }
        *out++ = '\n';
    }
    const char* next = text_buffer.data();
    while (next < out) {
        const ssize_t n = write(fd, next, static_cast<std::size_t>(out - next));
        if (n <= 0) {
            return;
        }
        next += n;
    }
}

} // namespace console::platform
