#include "screen_rows.hpp"

#include <cstdint>

namespace terminal_safety {

namespace {

std::u32string from_utf8(std::string_view text) {
    std::u32string codes;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
            code = (code << 6) | (static_cast<std::uint8_t>(text[at + i]) & 0x3F);
        }
        codes += code;
        at += length;
    }
    return codes;
}

} // namespace

std::u32string row_cells(const e2e::TerminalSession& session, int row, std::size_t columns) {
    std::u32string cells = from_utf8(session.row_text(row));
    if (cells.size() < columns) {
        cells.resize(columns, U' ');
    }
    return cells;
}

std::string to_utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t u : text) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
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
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

} // namespace terminal_safety
