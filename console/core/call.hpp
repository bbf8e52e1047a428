// The console operations and the routines built on them, by name, and one
// call of them with its arguments: what a trace writes a line of.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.hpp"

namespace console::platform {

enum class Operation : std::uint8_t {
    write_char,
    write_text,
    write_lf_cr,
    write_cr_lf,
    write_tab,
    read_key,
    read_key_flushed,
    read_key_echo,
    key_waiting,
    hide_cursor,
    show_cursor,
    set_cursor,
    read_cell,
    put_cell,
    read_cell_with_attribute,
    put_cell_with_attribute,
    exit_program,
    read_key_in_range,
    wait_for_key,
    read_two_digit_value,
    write_digit,
    write_decimal_fixed,
    write_decimal_trimmed,
    write_hex_byte,
    write_octal_byte,
    write_binary_byte,
    count, // not an operation: how many there are, one row of the trace's table each
};

// An operation and its arguments as the program passed them.
struct Call {
    Operation operation;
    std::uint16_t first = 0;
    std::uint8_t second = 0;
    KeyMode mode = KeyMode::plain;
    std::string_view text = {};
};

} // namespace console::platform
