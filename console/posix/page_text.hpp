// The page's text as it is left on the terminal's main screen at exit, so
// that the results stay in the scrollback as a PC screen would keep them.
#pragma once

#include "core/page.hpp"

namespace console::platform {

// Writes, on a line of its own, rows 0 to the page's last row in use,
// trailing blanks trimmed, each ending at the start of the next line.
// Nothing for a page with no text.
// Async-signal-safe: one static buffer, one write().
void write_page_text(int fd, const Page& page, bool utf8) noexcept;

} // namespace console::platform
