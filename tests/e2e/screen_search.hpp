// Text looked for on a session's screen, row by row.
#pragma once

#include <string_view>

#include "terminal_session.hpp"

namespace e2e {

// The first of the first rows whose text starts with text, or -1.
inline int row_starting_with(const TerminalSession& session, std::string_view text, int rows) {
    for (int row = 0; row < rows; ++row) {
        if (session.row_text(row).starts_with(text)) {
            return row;
        }
    }
    return -1;
}

// How many of the first rows hold text and nothing else.
inline int count_rows_equal(const TerminalSession& session, std::string_view text, int rows) {
    int count = 0;
    for (int row = 0; row < rows; ++row) {
        count += session.row_text(row) == text ? 1 : 0;
    }
    return count;
}

} // namespace e2e
