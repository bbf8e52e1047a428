// The console operations: keyboard, standard output and the cells of the
// 80x25 text page. Every program reaches the machine through these alone.
#pragma once

#include <cstdint>
#include <string_view>

// The library's interface: in a shared build, all it exports.
#pragma GCC visibility push(default)

namespace console {

// How a guarded read gets each key.
enum class KeyMode : std::uint8_t {
    plain,     // read_key() as it is
    flushed,   // read_key_flushed(): waiting keys are discarded before every attempt
    seven_bit, // read_key() with bit 7 cleared
};

// Output. Texts end at their first '$', which is not written.
void write_char(std::uint8_t c);
void write_text(std::string_view text);
void write_lf_cr();
void write_cr_lf();
void write_tab();

// Keyboard. Extended keys give 0, then their scan code on the next read
// (console/keys.hpp names them).
std::uint8_t read_key();
std::uint8_t read_key_flushed();
std::uint8_t read_key_echo();

// A cell of the page: its CP437 character and its PC attribute (low nibble
// the foreground with its intensity, bits 4-6 the background, bit 7 blink).
struct Cell {
    std::uint8_t character;
    std::uint8_t attribute;

    friend bool operator==(const Cell&, const Cell&) = default;
};

// Whether a key waits to be read, without taking it and without waiting;
// true also while an extended key's scan code is still to be read. A Ctrl-C
// that waits is a key like any other here: this is no test for the break.
bool key_waiting();

// Screen cells of the page; none of these moves the cursor or scrolls.
void hide_cursor();
void show_cursor();
void set_cursor(std::uint8_t row, std::uint8_t column);
std::uint8_t read_cell();
void put_cell(std::uint8_t c);
Cell read_cell_with_attribute();
void put_cell_with_attribute(std::uint8_t c, std::uint8_t attribute);

[[noreturn]] void exit_program(std::uint8_t code);

// Guarded entry: refused keys are dropped without a trace, accepted ones echoed.
std::uint8_t read_key_in_range(std::uint8_t low, std::uint8_t high, KeyMode mode);
void wait_for_key(std::uint8_t key, KeyMode mode);
std::uint8_t read_two_digit_value(std::uint8_t tens_low, std::uint8_t tens_high, KeyMode mode);

// Number writers, one write_char per character.
void write_digit(std::uint8_t d);
void write_decimal_fixed(std::uint16_t value, std::uint8_t width);
void write_decimal_trimmed(std::uint8_t value);
void write_hex_byte(std::uint8_t v);
void write_octal_byte(std::uint8_t v);
void write_binary_byte(std::uint8_t v);

} // namespace console

#pragma GCC visibility pop
