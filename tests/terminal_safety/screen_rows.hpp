// Rows of a session's screen, compared as runs of code points.
#pragma once

#include <string>
#include <vector>

#include "terminal_session.hpp"

namespace terminal_safety {

// The row's cells as code points, padded with blanks to columns.
std::u32string row_cells(const e2e::TerminalSession& session, int row, std::size_t columns);

std::vector<std::string> rows(const e2e::TerminalSession& session, int first, int last);

// Row text with glyph shown at column (ASCII before it), blanks filling up to it.
std::string with_glyph_at(std::string row, std::size_t column, std::string_view glyph);

} // namespace terminal_safety
