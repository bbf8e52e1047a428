/*
 * Turns keys into the codes a PC program reads, by lookup in constant tables and with no state of
 * its own. An extended key picks a row and the modifiers pick its column; a character held with
 * Alt is mapped by letter, digit or sign. The scan code that results can be handed to
 * PcKey::extended, which makes 0 no key at all, while ordinary codes are wrapped by PcKey::code.
 */
#include "pc_keys.hpp"

#include <algorithm>

#include "control_codes.hpp"

namespace console::platform {

namespace {

// One key's codes by modifier. The rows of scan_codes must follow ExtendedKey's order; the
// assertion below the tables checks only their number, so two swapped rows would still compile.
struct ScanCodes {
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

// clang-format off
constexpr std::array<ScanCodes, 22> scan_codes = {{
    {0x3B, 0x54, 0x5E, 0x68}, // F1
    {0x3C, 0x55, 0x5F, 0x69}, // F2
    {0x3D, 0x56, 0x60, 0x6A}, // F3
    {0x3E, 0x57, 0x61, 0x6B}, // F4
    {0x3F, 0x58, 0x62, 0x6C}, // F5
    {0x40, 0x59, 0x63, 0x6D}, // F6
    {0x41, 0x5A, 0x64, 0x6E}, // F7
    {0x42, 0x5B, 0x65, 0x6F}, // F8
    {0x43, 0x5C, 0x66, 0x70}, // F9
    {0x44, 0x5D, 0x67, 0x71}, // F10
    {0x85, 0x87, 0x89, 0x8B}, // F11
    {0x86, 0x88, 0x8A, 0x8C}, // F12
    {0x47, 0x47, 0x77, 0x97}, // Home
    {0x48, 0x48, 0x8D, 0x98}, // Up
    {0x49, 0x49, 0x84, 0x99}, // PgUp
    {0x4B, 0x4B, 0x73, 0x9B}, // Left
    {0x4D, 0x4D, 0x74, 0x9D}, // Right
    {0x4F, 0x4F, 0x75, 0x9F}, // End
    {0x50, 0x50, 0x91, 0xA0}, // Down
    {0x51, 0x51, 0x76, 0xA1}, // PgDn
    {0x52, 0x52, 0x92, 0xA2}, // Ins
    {0x53, 0x53, 0x93, 0xA3}, // Del
}};

// A..Z: the PC numbers its keys by rows, QWERTY first.
constexpr std::array<std::uint8_t, 26> letter_scan_codes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
// clang-format on
static_assert(scan_codes.size() == static_cast<std::size_t>(ExtendedKey::del) + 1);

constexpr std::uint8_t alt_one_scan_code = 0x78; // Alt+1..9: 78h..80h
constexpr std::uint8_t alt_zero_scan_code = 0x81;
constexpr std::uint8_t alt_minus_scan_code = 0x82;
constexpr std::uint8_t alt_equals_scan_code = 0x83;

} // namespace

// Ctrl is tested first, then Alt: Ctrl+Alt+F1 gives 5Eh, from F1's ctrl column.
std::uint8_t scan_code(ExtendedKey key, Modifiers modifiers) {
    const ScanCodes& codes = scan_codes[static_cast<std::size_t>(key)];
    if (modifiers.ctrl) {
        return codes.ctrl;
    }
    if (modifiers.alt) {
        return codes.alt;
    }
    return modifiers.shift ? codes.shift : codes.plain;
}

// Both cases share one table: 'q' and 'Q' are entry 16, 10h.
std::uint8_t alt_scan_code(char character) {
    if (character >= 'a' && character <= 'z') {
        return letter_scan_codes[static_cast<std::size_t>(character - 'a')];
    }
    if (character >= 'A' && character <= 'Z') {
        return letter_scan_codes[static_cast<std::size_t>(character - 'A')];
    }
    if (character >= '1' && character <= '9') {
        // '5' gives 78h + 4 = 7Ch.
        return static_cast<std::uint8_t>(alt_one_scan_code + (character - '1'));
    }
    switch (character) {
    case '0':
        return alt_zero_scan_code;
    case '-':
        return alt_minus_scan_code;
    case '=':
        return alt_equals_scan_code;
    default:
        return 0;
    }
}

// The 16-bit parameter is compared whole, so 11Eh does not pass for A's 1Eh.
bool is_letter_scan_code(std::uint16_t scan) {
    return std::find(letter_scan_codes.begin(), letter_scan_codes.end(), scan) !=
           letter_scan_codes.end();
}

// A c of 0 still counts as one code, unlike extended(0), which gives none.
PcKey PcKey::code(std::uint8_t c) {
    return {.count = 1, .codes = {c, 0}, .ctrl_c = c == control::ctrl_c};
}

PcKey PcKey::extended(std::uint8_t scan) {
    if (scan == 0) {
        return {};
    }
    return {.count = 2, .codes = {0, scan}};
}

} // namespace console::platform
