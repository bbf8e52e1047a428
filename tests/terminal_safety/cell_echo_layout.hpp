// Where cell_echo puts what: shared by the driver and its tests.
#pragma once

#include <string_view>

namespace cell_echo_layout {

inline constexpr int code_count = 256;
inline constexpr int codes_per_row = 32;
// Rows 0-7: put_cell of code 32 * row + column.
inline constexpr int cell_rows = code_count / codes_per_row;
// Rows 9-12: write_char of every code but those the teletype acts on.
inline constexpr int written_first_row = 9;
inline constexpr int written_last_row = 12;
// Row 14: "echo: " and then every key read with read_key_echo.
inline constexpr int echo_row = 14;
inline constexpr std::string_view echo_prompt = "echo: ";

constexpr int cell_row(int code) {
    return code / codes_per_row;
}
constexpr int cell_column(int code) {
    return code % codes_per_row;
}

// BEL, BS, TAB, LF and CR act on the console instead of being shown.
constexpr bool moves_the_cursor(int code) {
    return code == 7 || code == 8 || code == 9 || code == 10 || code == 13;
}

} // namespace cell_echo_layout
