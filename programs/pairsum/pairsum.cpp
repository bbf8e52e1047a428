/*
 * Takes a count, then adds up that many entries as they are read, keeping the running sum and not
 * the entries, and writes it in a fixed width. Every key but the closing one is read in the same
 * seven-bit mode.
 */
#include "pairsum.hpp"

#include <string_view>

#include "console/console.hpp"

namespace pairsum {

namespace {

// The closing $ of this and the texts below ends the text for write_text and is not written.
constexpr std::string_view count_prompt = "Inserisci un numero compreso tra 1 e 5: $";
constexpr std::string_view entry_prompt =
    "Inserisci due numeri compresi tra 0 e 9 seguiti dal carattera 'a': $";
constexpr std::string_view result_label = "Risultato somma: $";
constexpr std::string_view closing_text = "press any key...$";
constexpr std::uint8_t confirming_key = 'a';
constexpr std::uint8_t sum_width = 3;

// Keys with bit 7 set count as the key 80h below them.
constexpr console::KeyMode mode = console::KeyMode::seven_bit;

} // namespace

std::uint8_t read_entry_count() {
    console::write_text(count_prompt);
    const std::uint8_t key = console::read_key_in_range('1', '5', mode);
    console::write_cr_lf();
    // The range asked for above keeps this from 1 to 5: '3' - '0' gives 3.
    return static_cast<std::uint8_t>(key - '0');
}

std::uint8_t read_entry() {
    console::write_text(entry_prompt);
    const std::uint8_t entry = console::read_two_digit_value('0', '9', mode);
    console::wait_for_key(confirming_key, mode);
    console::write_cr_lf();
    return entry;
}

void run() {
    const std::uint8_t entry_count = read_entry_count();
    // At most five entries of 99: 495 fits three digits.
    std::uint16_t entry_sum = 0;
    for (std::uint8_t i = 0; i < entry_count; ++i) {
        // Eight bits would not do: three entries of 99 already make 297.
        entry_sum = static_cast<std::uint16_t>(entry_sum + read_entry());
    }

    console::write_text(result_label);
    console::write_decimal_fixed(entry_sum, sum_width);
    console::write_cr_lf();
    console::write_text(closing_text);
    console::read_key_echo();
    console::exit_program(0);
}

} // namespace pairsum
