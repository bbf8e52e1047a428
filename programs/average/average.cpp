#include "average.hpp"

#include <array>
#include <cstdint>
#include <numeric>
#include <string_view>

#include "console/console.hpp"

namespace average {

namespace {

constexpr std::string_view prompt_text = "Inserisci un numero [40-99]: $";
constexpr std::string_view closing_text = "\r\n\nPress key to exit...$";
constexpr std::uint8_t tens_low = '4';
constexpr std::uint8_t tens_high = '9';
constexpr std::size_t entry_count = 10;

// The rest of an entry's line, after its echoed digits.
void write_bases(std::uint8_t v) {
    console::write_tab();
    console::write_hex_byte(v);
    console::write_tab();
    console::write_octal_byte(v);
    console::write_tab();
    console::write_binary_byte(v);
    console::write_lf_cr();
}

} // namespace

void run() {
    std::array<std::uint8_t, entry_count> entries{};
    for (std::uint8_t& entry : entries) {
        console::write_text(prompt_text);
        entry = console::read_two_digit_value(tens_low, tens_high, console::KeyMode::flushed);
        write_bases(entry);
    }

    // Ten entries of at most 99 keep the sum within 990 and the quotient
    // within a byte; dividing by the count makes the remainder the exact tenths.
    const std::uint16_t sum = std::accumulate(entries.begin(), entries.end(), std::uint16_t{0});
    const auto quotient = static_cast<std::uint8_t>(sum / entry_count);
    const auto remainder = static_cast<std::uint8_t>(sum % entry_count);

    console::write_decimal_trimmed(quotient);
    console::write_char(',');
    console::write_decimal_trimmed(remainder);
    console::write_text(closing_text);
    console::read_key_flushed();
    console::exit_program(0);
}

} // namespace average
