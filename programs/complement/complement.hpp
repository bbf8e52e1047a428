// complement: takes up to five two-digit values and writes each, its one's
// complement and its two's complement in binary; then the same for each doubled.
#pragma once

#include <array>
#include <cstdint>

namespace complement {

inline constexpr std::uint8_t max_values = 5;
using ValueTable = std::array<std::uint8_t, max_values>;

[[noreturn]] void run();

// One row per leading entry of table, count from 1 to max_values: the value,
// its one's complement and its two's complement, each as eight binary digits.
void write_complement_table(const ValueTable& table, std::uint8_t count);

} // namespace complement
