/*
 * Mirrors the page into a rectangle of the console's screen buffer and keeps what it last showed,
 * to write only differences. open() has to come first: it fixes origin_, fills the page from the
 * screen and starts frame_ from that. Each present() then measures the window, moves the view to
 * the cursor, takes the changes and writes cells before the cursor. Window row r is page row top_
 * + r and buffer row origin_.Y + r; columns go the same way with left_ and origin_.X.
 */
#include "console_page.hpp"

#include <algorithm>
#include <array>

#include "core/cp437.hpp"
#include "core/page_window.hpp"

namespace console::platform {

namespace {

// A character the console shows, as the page holds it; '?' for one that
// code page 437 lacks.
std::uint8_t page_code(wchar_t shown) {
    if (shown < 0x80) {
        return static_cast<std::uint8_t>(shown);
    }
    return cp437::from_unicode(static_cast<char32_t>(shown)).value_or('?');
}

} // namespace

bool ConsolePage::open(Page& page) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output_, &info) || !GetConsoleCursorInfo(output_, &cursor_)) {
        return false;
    }
    origin_ = {info.srWindow.Left, info.srWindow.Top};
    normal_attribute_ = info.wAttributes;
    measure();
    std::array<wchar_t, page_columns> text{};
    for (int row = 0; row < rows_; ++row) {
        DWORD read = 0;
        const COORD from{origin_.X, static_cast<SHORT>(origin_.Y + row)};
        ReadConsoleOutputCharacterW(output_, text.data(), static_cast<DWORD>(columns_), from,
                                    &read);
        for (DWORD column = 0; column < read; ++column) {
            page.set_cursor(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
            page.put_cell(page_code(text[column]));
        }
    }
    // The console's cursor may lie outside the window when the user has scrolled: with the origin
    // at row 100 and the cursor at row 130, the difference of 30 becomes 24, the page's last row.
    const auto inside = [](int at, int count) {
        return static_cast<std::uint8_t>(std::clamp(at, 0, count - 1));
    };
    page.set_cursor(inside(info.dwCursorPosition.Y - origin_.Y, page_rows),
                    inside(info.dwCursorPosition.X - origin_.X, page_columns));
    // Taken only after the cells and the cursor are in the page, so that what the console already
    // shows does not count as a change.
    frame_ = FrameDiff(page);
    return true;
}

bool ConsolePage::measure() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(output_, &info)) {
        return true; // the last look's stands
    }
    // The window's size, wherever it is scrolled to: the page stays where
    // it started in the buffer.
    const COORD window{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                       static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
    // The buffer may end before the window's height is used up: a window of 30 rows with the
    // origin at row 290 of a 300-row buffer leaves 10. A buffer that shrank to above the origin
    // gives 0, and no cell is written.
    rows_ = std::clamp<int>(std::min<int>(window.Y, info.dwSize.Y - origin_.Y), 0, page_rows);
    columns_ = std::clamp<int>(std::min<int>(window.X, info.dwSize.X - origin_.X), 0, page_columns);
    const bool same = window.X == window_.X && window.Y == window_.Y && info.dwSize.X == size_.X &&
                      info.dwSize.Y == size_.Y;
    window_ = window;
    size_ = info.dwSize;
    return same;
}

void ConsolePage::follow_cursor(const Page& page) {
    const int top = follow(page.cursor_row(), top_, rows_, page_rows);
    const int left = follow(page.cursor_column(), left_, columns_, page_columns);
    // A moved view shifts every cell on the console, also those the page did not change, so the
    // changed runs alone would leave stale text.
    if (top != top_ || left != left_) {
        top_ = top;
        left_ = left;
        redraw_all_ = true;
    }
}

void ConsolePage::present(const Page& page) {
    if (!measure()) {
        redraw_all_ = true;
    }
    follow_cursor(page);
    // Needed before a full redraw too, since note_colours() works from these changes; it in turn
    // has to run before the writes, so that the first coloured cell goes out with its attribute.
    const FrameChanges changes = frame_.next(page);
    note_colours(page, changes);
    if (redraw_all_) {
        for (int row = 0; row < rows_; ++row) {
            write_cells(page, row, 0, columns_);
        }
        redraw_all_ = false;
    } else {
        for (const ChangedRun& run : changes.changed_runs()) {
            const int row = run.row - top_;
            if (row >= 0 && row < rows_) {
                // Cuts the run to the window. With left_ 20 and 40 columns, a run of 10 from page
                // column 70 becomes 50 to 40, which write_cells() drops as empty.
                write_cells(page, row, std::max(run.first - left_, 0),
                            std::min(run.first + run.length - left_, columns_));
            }
        }
    }
    show_cursor(page);
}

// A cell in another attribute than the normal is always among the cells a
// frame changes when it first appears.
void ConsolePage::note_colours(const Page& page, const FrameChanges& changes) {
    for (const ChangedRun& run : changes.changed_runs()) {
        const Page::Row& cells = page.row(run.row);
        // Once true it stays true: every later write then carries attributes, even if the page is
        // back to the normal one.
        colours_ = colours_ ||
                   std::any_of(cells.begin() + run.first, cells.begin() + run.first + run.length,
                               [](const Cell& cell) { return cell.attribute != normal_attribute; });
    }
}

void ConsolePage::write_cells(const Page& page, int row, int first, int end) const {
    if (first >= end) {
        return;
    }
    std::array<wchar_t, page_columns> text{};
    std::array<WORD, page_columns> attributes{};
    const Page::Row& cells = page.row(static_cast<std::uint8_t>(top_ + row));
    for (int column = first; column < end; ++column) {
        // The cell is found by its page column, but the buffers fill from index 0, as the write
        // starts at first. An attribute of 9Eh goes out as 1Eh.
        const Cell& cell = cells[left_ + column];
        text[column - first] = static_cast<wchar_t>(cp437::to_unicode(cell.character));
        // The console's bit 7 is an intense background: the PC's blink is
        // not shown, as on the page in a browser.
        attributes[column - first] = cell.attribute == normal_attribute
                                         ? normal_attribute_
                                         : static_cast<WORD>(cell.attribute & 0x7F);
    }
    DWORD written = 0;
    const COORD at{static_cast<SHORT>(origin_.X + first), static_cast<SHORT>(origin_.Y + row)};
    const auto count = static_cast<DWORD>(end - first);
    WriteConsoleOutputCharacterW(output_, text.data(), count, at, &written);
    if (colours_) {
        WriteConsoleOutputAttribute(output_, attributes.data(), count, at, &written);
    }
}

void ConsolePage::show_cursor(const Page& page) {
    const CursorShape shape = page.cursor_shape();
    const int row = page.cursor_row() - top_;
    const int column = page.cursor_column() - left_;
    const bool visible = !shape.off && row >= 0 && row < rows_ && column >= 0 && column < columns_;
    // The PC's cursor is lines start to end of a cell's eight.
    const int lines = std::clamp(shape.end_line - shape.start_line + 1, 1, 8);
    const CONSOLE_CURSOR_INFO wanted{static_cast<DWORD>(lines * 100 / 8), visible ? TRUE : FALSE};
    if (wanted.dwSize != cursor_.dwSize || wanted.bVisible != cursor_.bVisible) {
        SetConsoleCursorInfo(output_, &wanted);
        cursor_ = wanted;
    }
    if (visible) {
        SetConsoleCursorPosition(
            output_, {static_cast<SHORT>(origin_.X + column), static_cast<SHORT>(origin_.Y + row)});
    }
}

void ConsolePage::ring_bell() const {
    DWORD written = 0;
    WriteConsoleW(output_, L"\a", 1, &written, nullptr);
}

void ConsolePage::close(const Page& page) const {
    // Page row 24 in a window of 20 rows with top_ 0 gives 19, the last row shown. A negative
    // result means that the used rows all lie above the view, and the cursor goes to the origin.
    const int last = std::min(page.last_used_row() - top_, rows_ - 1);
    if (last < 0) {
        SetConsoleCursorPosition(output_, origin_);
        return;
    }
    SetConsoleCursorPosition(output_, {origin_.X, static_cast<SHORT>(origin_.Y + last)});
    // The line below, which the console makes by scrolling where its buffer ends.
    DWORD written = 0;
    // The CR is needed: under DISABLE_NEWLINE_AUTO_RETURN a LF only moves down, and the origin's
    // column need not be 0.
    WriteConsoleW(output_, L"\r\n", 2, &written, nullptr);
}

} // namespace console::platform
