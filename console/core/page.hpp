// Page 0 of the text screen: 80x25 cells of a CP437 character and an
// attribute, the cursor position and the cursor shape.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

namespace console::platform {

inline constexpr std::uint8_t page_rows = 25;
inline constexpr std::uint8_t page_columns = 80;
inline constexpr std::uint8_t blank = ' ';
inline constexpr std::uint8_t normal_attribute = 0x07;

struct Cell {
    std::uint8_t character = blank;
    std::uint8_t attribute = normal_attribute;
    // Code 0 shows as a blank too.
    [[nodiscard]] bool is_blank() const { return character == blank || character == 0; }
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct CursorShape {
    std::uint8_t start_line = 6;
    std::uint8_t end_line = 7;
    bool off = false;
    friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

class Page {
  public:
    using Row = std::array<Cell, page_columns>;

    [[nodiscard]] const Cell& cell(std::uint8_t row, std::uint8_t column) const {
        return rows_[row][column];
    }
    [[nodiscard]] const Row& row(std::uint8_t row) const { return rows_[row]; }

    // The last row that holds a non-blank cell, or the cursor's row (the
    // nearest inside the page) if that is further down; -1 for a page with
    // no text, wherever its cursor stands. What a host leaves of the page
    // when the program ends: its text, and the line below for the shell.
    [[nodiscard]] int last_used_row() const noexcept;

    [[nodiscard]] std::uint8_t cursor_row() const { return cursor_row_; }
    [[nodiscard]] std::uint8_t cursor_column() const { return cursor_column_; }
    [[nodiscard]] bool cursor_on_page() const {
        return cursor_row_ < page_rows && cursor_column_ < page_columns;
    }
    // Any pair is taken, also one outside the page.
    void set_cursor(std::uint8_t row, std::uint8_t column) {
        cursor_row_ = row;
        cursor_column_ = column;
    }

    // No character but blanks in the row, whatever the attributes.
    [[nodiscard]] bool row_blank(std::uint8_t row) const {
        return std::all_of(rows_[row].begin(), rows_[row].end(), std::mem_fn(&Cell::is_blank));
    }

    [[nodiscard]] CursorShape cursor_shape() const { return shape_; }
    void set_cursor_shape(CursorShape shape) { shape_ = shape; }

    // The character under the cursor; a blank outside the page.
    [[nodiscard]] std::uint8_t read_cell() const { return cell_at_cursor().character; }
    // The cell under the cursor; a blank of the normal attribute outside the page.
    [[nodiscard]] Cell cell_at_cursor() const {
        return cursor_on_page() ? rows_[cursor_row_][cursor_column_] : Cell{};
    }
    // Stores c as a character, attribute kept; nothing outside the page.
    void put_cell(std::uint8_t c) {
        if (cursor_on_page()) {
            rows_[cursor_row_][cursor_column_].character = c;
        }
    }
    // Stores c and its attribute; nothing outside the page.
    void put_cell(std::uint8_t c, std::uint8_t attribute) {
        if (cursor_on_page()) {
            rows_[cursor_row_][cursor_column_] = {c, attribute};
        }
    }

    // Console output of one character by the PC's teletype rules. Inline
    // for the common case: a printing character inside a row.
    void teletype(std::uint8_t c) {
        constexpr std::uint8_t last_control = 13; // CR; codes above it all print
        if (c > last_control && cursor_row_ < page_rows && cursor_column_ + 1 < page_columns) {
            rows_[cursor_row_][cursor_column_++].character = c;
            return;
        }
        teletype_rules(c);
    }

  private:
    void teletype_rules(std::uint8_t c);
    void advance();
    void line_feed();
    void scroll_up();

    std::array<Row, page_rows> rows_{};
    std::uint8_t cursor_row_ = 0;
    std::uint8_t cursor_column_ = 0;
    CursorShape shape_{};
};

} // namespace console::platform
