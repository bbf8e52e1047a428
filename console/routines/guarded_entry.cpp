/*
 * Reads keys until one fits what the caller asked for, fetching every try in the given mode. Keys
 * that do not fit are dropped without echo. read_key_in_range echoes the key it accepts,
 * wait_for_key does not, and read_two_digit_value is two ranged reads in a row.
 */
#include "console/console.hpp"
#include "routine_trace.hpp"

namespace console {

namespace {

constexpr std::uint8_t seven_bits = 0x7F;
constexpr std::uint8_t digit_zero = '0';
constexpr std::uint8_t digit_nine = '9';

using platform::Operation;

std::uint8_t key_by_mode(KeyMode mode) {
    switch (mode) {
    case KeyMode::flushed:
        return read_key_flushed();
    case KeyMode::seven_bit:
        // The high bit goes before the key is compared or echoed: 0xC1 counts as 0x41.
        return read_key() & seven_bits;
    case KeyMode::plain:
        break;
    }
    return read_key();
}

} // namespace

std::uint8_t read_key_in_range(std::uint8_t low, std::uint8_t high, KeyMode mode) {
    return as_routine({Operation::read_key_in_range, low, high, mode}, [=] {
        for (;;) {
            const std::uint8_t key = key_by_mode(mode);
            // Both bounds are accepted; with low above high no key fits and the loop goes on.
            if (low <= key && key <= high) {
                write_char(key);
                return key;
            }
        }
    });
}

void wait_for_key(std::uint8_t key, KeyMode mode) {
    as_routine({Operation::wait_for_key, key, 0, mode}, [=] {
        while (key_by_mode(mode) != key) {
        }
    });
}

std::uint8_t read_two_digit_value(std::uint8_t tens_low, std::uint8_t tens_high, KeyMode mode) {
    return as_routine({Operation::read_two_digit_value, tens_low, tens_high, mode}, [=] {
        const std::uint8_t tens = read_key_in_range(tens_low, tens_high, mode) - digit_zero;
        const std::uint8_t units = read_key_in_range(digit_zero, digit_nine, mode) - digit_zero;
        // Keys '4' and '2' give 4 * 10 + 2 = 42.
        return static_cast<std::uint8_t>(tens * 10 + units);
    });
}

} // namespace console
