/*
 * Compares a new page with the copy kept from the call before, reports one changed stretch per
 * differing row and any cursor change, then keeps the new page for the next comparison.
 */
#include "frame_diff.hpp"

#include <cstring>

namespace console::platform {

namespace {

bool same_cursor(const Page& a, const Page& b) {
    return a.cursor_row() == b.cursor_row() && a.cursor_column() == b.cursor_column() &&
           a.cursor_shape() == b.cursor_shape();
}

} // namespace

FrameChanges FrameDiff::next(const Page& page) {
    FrameChanges changes;
    for (std::uint8_t row = 0; row < page_rows; ++row) {
        const Page::Row& now = page.row(row);
        const Page::Row& before = front_.row(row);
        // Most rows of most frames are as they were: one compare skips them.
        if (std::memcmp(now.data(), before.data(), sizeof now) == 0) {
            continue;
        }
        int first = 0;
        // Neither scan has a bound: both rely on a row whose bytes differ having a cell that
        // differs under ==.
        while (now[first] == before[first]) {
            ++first;
        }
        int last = page_columns - 1;
        while (now[last] == before[last]) {
            --last;
        }
        // If only cells 3 and 7 differ, the run is first 3, length 5, unchanged cells between
        // included.
        changes.runs[changes.count++] = {row, static_cast<std::uint8_t>(first),
                                         static_cast<std::uint8_t>(last - first + 1)};
    }
    // Must precede the copy below, after which the cursors would always match.
    changes.cursor_changed = !same_cursor(page, front_);
    front_ = page;
    return changes;
}

} // namespace console::platform
