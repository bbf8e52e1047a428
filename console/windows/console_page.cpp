#include "console_page.hpp"

#include <algorithm>
#include <array>

#include "core/cp437.hpp"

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
    rows_ = std::clamp<int>(info.dwSize.Y - origin_.Y, 0, page_rows);
    columns_ = std::clamp<int>(info.dwSize.X - origin_.X, 0, page_columns);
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
    const auto inside = [](int at, int count) {
        return static_cast<std::uint8_t>(std::clamp(at, 0, count - 1));
    };
    page.set_cursor(inside(info.dwCursorPosition.Y - origin_.Y, page_rows),
                    inside(info.dwCursorPosition.X - origin_.X, page_columns));
    frame_ = FrameDiff(page);
    return true;
}

void ConsolePage::present(const Page& page) {
    const FrameChanges changes = frame_.next(page);
    std::array<wchar_t, page_columns> text{};
    for (const ChangedRun& run : changes.changed_runs()) {
        // The run as far as the buffer holds the page.
        const int end = std::min(run.first + run.length, columns_);
        if (run.row >= rows_ || run.first >= end) {
            continue;
        }
        const Page::Row& cells = page.row(run.row);
        for (int column = run.first; column < end; ++column) {
            text[column - run.first] =
                static_cast<wchar_t>(cp437::to_unicode(cells[column].character));
        }
        DWORD written = 0;
        const COORD at{static_cast<SHORT>(origin_.X + run.first),
                       static_cast<SHORT>(origin_.Y + run.row)};
        WriteConsoleOutputCharacterW(output_, text.data(), static_cast<DWORD>(end - run.first), at,
                                     &written);
    }
    show_cursor(page);
}

void ConsolePage::show_cursor(const Page& page) {
    const CursorShape shape = page.cursor_shape();
    const bool visible = !shape.off && page.cursor_row() < rows_ && page.cursor_column() < columns_;
    // The PC's cursor is lines start to end of a cell's eight.
    const int lines = std::clamp(shape.end_line - shape.start_line + 1, 1, 8);
    const CONSOLE_CURSOR_INFO wanted{static_cast<DWORD>(lines * 100 / 8), visible ? TRUE : FALSE};
    if (wanted.dwSize != cursor_.dwSize || wanted.bVisible != cursor_.bVisible) {
        SetConsoleCursorInfo(output_, &wanted);
        cursor_ = wanted;
    }
    if (visible) {
        SetConsoleCursorPosition(output_, {static_cast<SHORT>(origin_.X + page.cursor_column()),
                                           static_cast<SHORT>(origin_.Y + page.cursor_row())});
    }
}

void ConsolePage::ring_bell() const {
    DWORD written = 0;
    WriteConsoleW(output_, L"\a", 1, &written, nullptr);
}

void ConsolePage::close(const Page& page) const {
    const int last = std::min(page.last_used_row(), rows_ - 1);
    if (last < 0) {
        SetConsoleCursorPosition(output_, origin_);
        return;
    }
    SetConsoleCursorPosition(output_, {origin_.X, static_cast<SHORT>(origin_.Y + last)});
    // The line below, which the console makes by scrolling where its buffer ends.
    DWORD written = 0;
    WriteConsoleW(output_, L"\r\n", 2, &written, nullptr);
}

} // namespace console::platform
