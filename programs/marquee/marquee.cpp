#include "marquee.hpp"

#include "console/console.hpp"

namespace marquee {

namespace {

constexpr std::uint8_t mark = '$';
constexpr std::uint8_t blank = ' ';
constexpr std::uint8_t start_key = 'b';
// Column 0 never holds the mark: the step from column 1 lands here.
constexpr std::uint8_t last_column = 79;

} // namespace

std::uint8_t move_mark(std::uint8_t mark_row, std::uint8_t mark_column) {
    console::set_cursor(mark_row, mark_column);
    console::put_cell(blank);
    --mark_column;
    if (mark_column == 0) {
        mark_column = last_column;
    }
    console::set_cursor(mark_row, mark_column);
    console::put_cell(mark);
    return mark_column;
}

void show_column(std::uint8_t mark_column) {
    console::set_cursor(0, 0);
    console::write_decimal_fixed(mark_column, 2);
}

void run() {
    const std::uint8_t start_column = 40;
    const std::uint8_t start_row = 12;
    std::uint8_t mark_column = start_column;
    const std::uint8_t mark_row = start_row;

    console::set_cursor(mark_row, mark_column);
    console::put_cell(mark);
    console::wait_for_key(start_key, console::KeyMode::plain);

    // No exit of its own: the console break, which the column display's
    // write_char tests for, is the only way out.
    for (;;) {
        mark_column = move_mark(mark_row, mark_column);
        show_column(mark_column);
    }
}

} // namespace marquee
