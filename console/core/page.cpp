/*
 * Applies characters to the page one at a time, as a teletype would. A printed one fills the
 * cursor's cell and goes through advance(), which wraps past the last column into line_feed();
 * that scrolls only from the bottom row.
 */
#include "page.hpp"

#include "control_codes.hpp"

#include <algorithm>

namespace console::platform {

using namespace control;

// A blank page gives -1 wherever the cursor is. Otherwise a cursor below the text counts: text
// down to row 3 with the cursor on row 5 gives 5.
int Page::last_used_row() const noexcept {
    for (int row = page_rows - 1; row >= 0; --row) {
        if (!row_blank(static_cast<std::uint8_t>(row))) {
            return std::max<int>(row, std::min<int>(cursor_row_, page_rows - 1));
        }
    }
    return -1;
}

void Page::teletype_rules(std::uint8_t c) {
    // Output from outside the page starts from the nearest cell inside it.
    cursor_row_ = std::min<std::uint8_t>(cursor_row_, page_rows - 1);
    cursor_column_ = std::min<std::uint8_t>(cursor_column_, page_columns - 1);
    switch (c) {
    case bell:
        return; // the machine rings; the page is untouched
    case backspace:
        if (cursor_column_ > 0) {
            --cursor_column_;
        }
        return;
    case tab:
        // The blanks overwrite the cells they pass. A wrap ends the loop too, as column 0 is a
        // stop.
        do {
            teletype_rules(blank);
        } while (cursor_column_ % tab_stop != 0);
        return;
    case control::line_feed:
        line_feed();
        return;
    case carriage_return:
        cursor_column_ = 0;
        return;
    default:
        rows_[cursor_row_][cursor_column_].character = c;
        advance();
    }
}

void Page::advance() {
    if (++cursor_column_ < page_columns) {
        return;
    }
    cursor_column_ = 0;
    line_feed();
}

void Page::line_feed() {
    if (cursor_row_ + 1 < page_rows) {
        ++cursor_row_;
    } else {
        scroll_up();
    }
}

void Page::scroll_up() {
    // Top row first, so that each row is copied before it is overwritten.
    std::move(rows_.begin() + 1, rows_.end(), rows_.begin());
    rows_.back().fill(Cell{});
}

} // namespace console::platform
