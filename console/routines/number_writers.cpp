#include <array>

#include "console/console.hpp"
#include "routine_trace.hpp"

namespace console {

namespace {

constexpr std::uint8_t digit_zero = '0';
constexpr std::array<char, 16> hex_digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

using platform::Operation;

// Each digit is one write_char of its own.
void write_digit_char(std::uint8_t d) {
    write_char(static_cast<std::uint8_t>(digit_zero + d));
}

// At least min_digits digits, the most significant first: the digits
// before the last one, then the last. A value wider than its width keeps
// all its digits rather than being cut; nothing is stored, so any width
// fits.
void write_decimal(std::uint16_t value, std::uint8_t min_digits) {
    if (value >= 10 || min_digits > 1) {
        write_decimal(value / 10, static_cast<std::uint8_t>(min_digits - (min_digits > 1)));
    }
    write_digit_char(static_cast<std::uint8_t>(value % 10));
}

} // namespace

void write_digit(std::uint8_t d) {
    as_routine({Operation::write_digit, d}, [&] { write_digit_char(d); });
}

void write_decimal_fixed(std::uint16_t value, std::uint8_t width) {
    as_routine({Operation::write_decimal_fixed, value, width},
               [&] { write_decimal(value, width); });
}

void write_decimal_trimmed(std::uint8_t value) {
    as_routine({Operation::write_decimal_trimmed, value}, [&] { write_decimal(value, 1); });
}

void write_hex_byte(std::uint8_t v) {
    as_routine({Operation::write_hex_byte, v}, [&] {
        write_char(hex_digits[v >> 4]);
        write_char(hex_digits[v & 0x0F]);
        write_char('h');
    });
}

void write_octal_byte(std::uint8_t v) {
    as_routine({Operation::write_octal_byte, v}, [&] {
        write_digit_char(v >> 6);
        write_digit_char((v >> 3) & 7);
        write_digit_char(v & 7);
        write_char('o');
    });
}

void write_binary_byte(std::uint8_t v) {
    as_routine({Operation::write_binary_byte, v}, [&] {
        for (int bit = 7; bit >= 0; --bit) {
            write_char(((v >> bit) & 1) != 0 ? '1' : '0');
        }
    });
}

} // namespace console
