/*
 * Reads n, computes the nth Fibonacci term by repeated addition and writes it, then waits for a
 * key and ends.
 */
#include "fibonacci.hpp"

#include <string_view>

#include "console/console.hpp"

namespace fibonacci {

namespace {

constexpr std::string_view prompt = "Inserisci un numero compreso tra 3 e 9: $";
constexpr std::string_view result_label = "R = $";
constexpr std::string_view closing_text = "press any key...$";

constexpr std::uint8_t digit_zero = '0';

} // namespace

std::uint8_t read_n() {
    console::write_text(prompt);
    const std::uint8_t key = console::read_key_in_range('3', '9', console::KeyMode::seven_bit);
    console::write_cr_lf();
    return key - digit_zero;
}

void write_result(std::uint8_t term) {
    console::write_text(result_label);
    console::write_decimal_fixed(term, 2);
    console::write_lf_cr();
}

void run() {
    const std::uint8_t n = read_n();

    // N is at least 3, so the step runs at least once; the largest term, 34, fits a byte.
    std::uint8_t older = 1;
    std::uint8_t newer = 1;
    // Terms 1 and 2 are already set, so index starts at 2. For n = 3 one step gives 2; for n = 5
    // three steps give 2, 3, 5. The loop tests for equality only, so an n below 3 would be passed
    // over.
    std::uint8_t index = 2;
    std::uint8_t term = 1;
    do {
        term = static_cast<std::uint8_t>(older + newer);
        older = newer;
        newer = term;
        ++index;
    } while (index != n);

    write_result(term);
    console::write_text(closing_text);
    console::read_key_echo();
    console::exit_program(0);
}

} // namespace fibonacci
