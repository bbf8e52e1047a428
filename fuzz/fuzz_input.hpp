// A program fuzzer's input: one byte of settings (bit 7: standard output
// redirected; bits 0-6: when an interrupt signal arrives, 0 for never, a
// program that never ends always gets one), then two bytes per key: its
// code, then a byte whose bit 0 marks it typed ahead.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace program_fuzz {

inline constexpr std::uint8_t redirected_bit = 0x80;
inline constexpr std::uint8_t break_bits = 0x7F;
// Steps of the interrupt point, in bytes written: enough to reach the end of
// the longest run of the ending programs, and for an endless one to get past
// its first wrap while cutting at odd and even counts.
inline constexpr std::size_t break_step = 8;
inline constexpr std::size_t endless_break_step = 2;

// The input that types keys, none of them ahead. An endless program's
// interrupt comes at the first point at or past break_after_writes bytes;
// an ending program gets none.
inline std::string input_of(std::string_view keys, bool redirected,
                            std::optional<std::size_t> break_after_writes) {
    std::size_t break_value = 0;
    if (break_after_writes) {
        const std::size_t past_first = std::max<std::size_t>(*break_after_writes, 1) - 1;
        break_value = std::min<std::size_t>(
            (past_first + endless_break_step - 1) / endless_break_step, break_bits);
    }
    std::string input(1, static_cast<char>((redirected ? redirected_bit : 0) | break_value));
    for (const char key : keys) {
        input += key;
        input += '\0';
    }
    return input;
}

} // namespace program_fuzz
