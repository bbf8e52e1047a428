/*
 * Turns screen rows into text that tests can compare, and builds the expected text of a row with
 * one glyph added.
 */
#include "screen_rows.hpp"

#include "support/utf8.hpp"

namespace terminal_safety {

std::u32string row_cells(const e2e::TerminalSession& session, int row, std::size_t columns) {
    std::u32string cells = test_support::from_utf8(session.row_text(row));
    // Pads only: a row longer than columns comes back whole.
    if (cells.size() < columns) {
        cells.resize(columns, U' ');
    }
    return cells;
}

std::vector<std::string> rows(const e2e::TerminalSession& session, int first, int last) {
    std::vector<std::string> texts;
    for (int row = first; row <= last; ++row) {
        texts.push_back(session.row_text(row));
    }
    return texts;
}

std::string with_glyph_at(std::string row, std::size_t column, std::string_view glyph) {
    if (row.size() <= column) {
        row.resize(column + 1, ' ');
    }
    row.replace(column, 1, glyph);
    // Drops trailing blanks; a row of blanks alone becomes empty, since npos + 1 wraps to 0.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

} // namespace terminal_safety
