// fibonacci: asks for N from 3 to 9 and writes the N-th term of the sequence
// that starts 1, 1, in two digits.
#pragma once

#include <cstdint>

namespace fibonacci {

[[noreturn]] void run();

// Prompts for N and returns it, 3 to 9; the entry line ends CR LF.
std::uint8_t read_n();

// Writes the result line, the term in two digits; it ends LF CR.
void write_result(std::uint8_t term);

} // namespace fibonacci
