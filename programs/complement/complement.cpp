/*
 * Reads a count and that many values, writes their table, then doubles them into a second table
 * and writes that through the same function. The count key is limited to 1 to 5, which keeps every
 * index inside the five entries of a ValueTable.
 */
#include "complement.hpp"

#include <string_view>

#include "console/console.hpp"

namespace complement {

namespace {

constexpr std::string_view count_prompt = "Inserire numero [1-5]: $";
constexpr std::string_view value_prompt = "\r\nInserire il valore n.$";
constexpr std::string_view closing_text = "\r\npress any key...$";

constexpr std::uint8_t digit_zero = '0';

} // namespace

void write_complement_table(const ValueTable& table, std::uint8_t count) {
    for (std::uint8_t i = 0; i < count; ++i) {
        const std::uint8_t value = table[i];
        console::write_lf_cr();
        console::write_binary_byte(value);
        console::write_char(' ');
        // ~ and - work on int, so the casts cut the results back to eight bits. For 5 the row is
        // 00000101, 11111010, 11111011.
        console::write_binary_byte(static_cast<std::uint8_t>(~value));
        console::write_char(' ');
        console::write_binary_byte(static_cast<std::uint8_t>(-value));
    }
}

void run() {
    ValueTable values{};
    ValueTable doubled_values{};

    console::write_text(count_prompt);
    // Turns the key's code into its value: '3' is 33h, less 30h gives 3.
    const std::uint8_t value_count =
        console::read_key_in_range('1', '5', console::KeyMode::plain) - digit_zero;

    for (std::uint8_t i = 0; i < value_count; ++i) {
        console::write_text(value_prompt);
        console::write_digit(i + 1);
        console::write_char(':');
        console::write_char(' ');
        values[i] = console::read_two_digit_value('0', '9', console::KeyMode::plain);
    }
    write_complement_table(values, value_count);

    for (std::uint8_t i = 0; i < value_count; ++i) {
        // A two-digit value is at most 99, so its double, at most 198, still fits the byte.
        doubled_values[i] = static_cast<std::uint8_t>(values[i] << 1);
    }
    write_complement_table(doubled_values, value_count);

    console::write_text(closing_text);
    console::read_key_echo();
    console::exit_program(0);
}

} // namespace complement
