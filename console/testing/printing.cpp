/*
 * Writes a cell or a whole screen to a stream as readable text. A screen starts with a line on its
 * cursor, then gives its rows down to the last one that is not blank, and under a row the
 * attributes that are not grey on black. Both forms share the helpers for hex and characters, so a
 * code reads the same in either.
 */
#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>

#include "console/testing.hpp"

namespace console {

namespace {

constexpr std::uint8_t grey_on_black = 0x07;

// High digit first, always two: 0x1F gives "1F" and 7 gives "07".
std::string hex_digits(std::uint8_t value) {
    constexpr char digits[] = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 0x0F]};
}

std::string hex(std::uint8_t value) {
    return hex_digits(value) + 'h';
}

// A character as the page's text shows it: printable ASCII as itself,
// anything else by its code.
std::string shown(std::uint8_t character) {
    if (character >= 0x20 && character < 0x7F) {
        return {static_cast<char>(character)};
    }
    std::string code = "\\x";
    code += hex_digits(character);
    return code;
}

} // namespace

void PrintTo(const Cell& cell, std::ostream* out) {
    *out << '{' << hex(cell.character) << " '" << shown(cell.character) << "', "
         << hex(cell.attribute) << '}';
}

namespace testing {

void PrintTo(const Screen& screen, std::ostream* out) {
    const auto blank = [](const Cell& cell) {
        return cell.character == ' ' && cell.attribute == grey_on_black;
    };
    std::size_t rows = Screen::rows;
    // Only blank rows at the bottom are dropped; one above a used row is still printed. Testing
    // rows first keeps rows - 1 from wrapping on a blank screen.
    while (rows > 0 &&
           std::all_of(screen.cells[rows - 1].begin(), screen.cells[rows - 1].end(), blank)) {
        --rows;
    }
    *out << "screen, cursor at " << int{screen.cursor_row} << ',' << int{screen.cursor_column}
         << (screen.cursor_shown ? " shown" : " hidden") << (rows == 0 ? ", blank" : "");
    for (std::size_t row = 0; row < rows; ++row) {
        std::string text;
        std::string attributes;
        for (std::size_t column = 0; column < Screen::columns; ++column) {
            const Cell& cell = screen.cells[row][column];
            text += shown(cell.character);
            // Attribute 0x1F in column 5 adds " 5:1Fh".
            if (cell.attribute != grey_on_black) {
                attributes += ' ';
                attributes += std::to_string(column);
                attributes += ':';
                attributes += hex(cell.attribute);
            }
        }
        // In a row of spaces nothing is found, and npos + 1 wraps to 0, which erases the whole
        // text.
        text.erase(text.find_last_not_of(' ') + 1);
        *out << '\n' << (row < 10 ? " " : "") << row << " |" << text;
        if (!attributes.empty()) {
            *out << "\n   attributes" << attributes;
        }
    }
}

} // namespace testing

} // namespace console
