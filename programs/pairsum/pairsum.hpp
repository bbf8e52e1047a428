// Sums one to five two-digit entries, each confirmed by the key a, and
// writes the sum in three digits.
#pragma once

#include <cstdint>

namespace pairsum {

// Asks for the number of entries; returns it, 1 to 5.
std::uint8_t read_entry_count();

// Asks for one entry, takes its two digits and the confirming a; returns
// it, 0 to 99.
std::uint8_t read_entry();

// Takes the count and the entries, writes the sum and ends once a key is pressed.
[[noreturn]] void run();

} // namespace pairsum
