/*
 * Turns one character into the terminal bytes that repeat what Page::teletype_rules() does to the
 * page's cursor. The constructor does all the work from the column before the character, and
 * bytes() hands out the result. The two must stay in step, or wraps and TAB stops on the terminal
 * drift from the page's.
 */
#include "line_mode.hpp"
#include "control_codes.hpp"

#include <algorithm>

#include "glyphs.hpp"
#include "page.hpp"
#include "utf8.hpp"

namespace console::platform {

namespace {
using namespace control;
constexpr std::string_view next_line = "\r\n";
} // namespace

LineModeBytes::LineModeBytes(std::uint8_t c, std::uint8_t column, const LineTerminal& terminal) {
    column = std::min<std::uint8_t>(column, page_columns - 1);
    switch (c) {
    case bell:
        add('\a');
        return;
    case carriage_return:
        add('\r');
        return;
    case backspace:
        if (column > 0) {
            add('\b');
        }
        return;
    case line_feed:
        add('\n');
        // At column 0 no move is needed, and ESC[0C would still go one column right. Column 42
        // gives ESC[42C.
        if (terminal.newline_returns && column > 0) {
            // Down only, as the PC's LF: back to the column the LF left.
            add("\033[");
            if (column >= 10) {
                add(static_cast<char>('0' + column / 10));
            }
            add(static_cast<char>('0' + column % 10));
            add('C');
        }
        return;
    case tab: {
        // On a stop the remainder is 0, so a TAB there gives tab_stop blanks, never none.
        const int blanks = tab_stop - column % tab_stop;
        for (int i = 0; i < blanks; ++i) {
            add(' ');
        }
        if (column + blanks == page_columns) {
            add(next_line); // the page wraps at column 79, whatever the terminal's width
        }
        return;
    }
    default:
        size_ = static_cast<std::size_t>(put_utf8(bytes_.data() + size_, glyph(c, terminal.utf8)) -
                                         bytes_.data());
        if (column == page_columns - 1) {
            add(next_line);
        }
    }
}

void LineModeBytes::add(std::string_view text) {
    for (const char c : text) {
        add(c);
    }
}

} // namespace console::platform
