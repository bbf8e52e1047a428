// A dollar mark that runs leftwards along one row without end, its column
// shown in the top left corner, until the console break ends the program.
#pragma once

#include <cstdint>

namespace marquee {

// Puts the mark at row 12, column 40, waits for b, then steps for ever.
[[noreturn]] void run();

// Blanks the mark's cell and puts the mark one column to the left, from
// column 1 to column 79; returns the new column.
std::uint8_t move_mark(std::uint8_t mark_row, std::uint8_t mark_column);

// Shows mark_column as two digits at row 0, column 0.
void show_column(std::uint8_t mark_column);

} // namespace marquee
