// The page's text as it is left on the terminal's main screen at exit, so
// that the results stay in the scrollback as a PC screen would keep them.
#pragma once

#include "core/page.hpp"

namespace console::platform {

// The last row that holds a non-blank cell, or the cursor's row if that is
// further down; -1 for a blank page. Async-signal-safe.
int last_used_row(const Page& page) noexcept;

// Writes, on a line of its own, rows 0 to the last row that holds a non-blank cell or the cursor,
// trailing blanks trimmed, each ending at the start of the next line.
// Nothing for a blank page.
// Async-signal-safe: one static buffer, one write().
void write_page_text(int fd, const Page& page, bool utf8) noexcept;

} // namespace console::platform
