// The example run of complement: its keys, its bytes and its screen.
#pragma once

#include <array>
#include <string>

namespace complement_test {

// The count 2, the values 05 and 99, and x for the final key; no Enter comes between them.
inline const std::string example_keys = "20599x";

// Prompts start with CR LF but binary rows with LF CR, and byte comparisons depend on that order.
// Rows for 5 and 99 come first, then those for 10 and 198.
inline const std::string example_output = "Inserire numero [1-5]: 2"
                                          "\r\nInserire il valore n.1: 05"
                                          "\r\nInserire il valore n.2: 99"
                                          "\n\r00000101 11111010 11111011"
                                          "\n\r01100011 10011100 10011101"
                                          "\n\r00001010 11110101 11110110"
                                          "\n\r11000110 00111001 00111010"
                                          "\r\npress any key...x";

// Either order of line end starts one new row, which gives eight.
inline const std::array<std::string, 8> example_screen = {
    "Inserire numero [1-5]: 2",   "Inserire il valore n.1: 05", "Inserire il valore n.2: 99",
    "00000101 11111010 11111011", "01100011 10011100 10011101", "00001010 11110101 11110110",
    "11000110 00111001 00111010", "press any key...x",
};

} // namespace complement_test
