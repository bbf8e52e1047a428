#include "pc_keys.hpp"

#include "core/control_codes.hpp"
#include "core/cp437.hpp"
#include "win32.hpp"

namespace console::platform {

namespace {

constexpr DWORD shift_keys = SHIFT_PRESSED;
constexpr DWORD ctrl_keys = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD alt_keys = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

// The keys that give 0 and a code, by their scan code: the code with each
// modifier, 0 where the PC has none and the key is dropped.
struct ExtendedKey {
    std::uint16_t scan_code;
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

// clang-format off
constexpr std::array<ExtendedKey, 22> extended_keys = {{
    {0x3B, 0x3B, 0x54, 0x5E, 0x68}, // F1
    {0x3C, 0x3C, 0x55, 0x5F, 0x69}, // F2
    {0x3D, 0x3D, 0x56, 0x60, 0x6A}, // F3
    {0x3E, 0x3E, 0x57, 0x61, 0x6B}, // F4
    {0x3F, 0x3F, 0x58, 0x62, 0x6C}, // F5
    {0x40, 0x40, 0x59, 0x63, 0x6D}, // F6
    {0x41, 0x41, 0x5A, 0x64, 0x6E}, // F7
    {0x42, 0x42, 0x5B, 0x65, 0x6F}, // F8
    {0x43, 0x43, 0x5C, 0x66, 0x70}, // F9
    {0x44, 0x44, 0x5D, 0x67, 0x71}, // F10
    {0x57, 0x85, 0x87, 0x89, 0x8B}, // F11
    {0x58, 0x86, 0x88, 0x8A, 0x8C}, // F12
    {0x47, 0x47, 0x47, 0x77, 0x97}, // Home
    {0x48, 0x48, 0x48, 0x8D, 0x98}, // Up
    {0x49, 0x49, 0x49, 0x84, 0x99}, // PgUp
    {0x4B, 0x4B, 0x4B, 0x73, 0x9B}, // Left
    {0x4D, 0x4D, 0x4D, 0x74, 0x9D}, // Right
    {0x4F, 0x4F, 0x4F, 0x75, 0x9F}, // End
    {0x50, 0x50, 0x50, 0x91, 0xA0}, // Down
    {0x51, 0x51, 0x51, 0x76, 0xA1}, // PgDn
    {0x52, 0x52, 0x52, 0x92, 0xA2}, // Ins
    {0x53, 0x53, 0x53, 0x93, 0xA3}, // Del
}};
// clang-format on

constexpr std::uint16_t tab_scan_code = 0x0F;
constexpr std::uint16_t keypad_first_scan_code = 0x47; // 7 (Home) .. . (Del)
constexpr std::uint16_t keypad_last_scan_code = 0x53;
constexpr std::uint16_t digit_1_scan_code = 0x02; // 1..9, 0, -, = follow it
constexpr std::uint16_t equals_scan_code = 0x0D;
constexpr std::uint8_t alt_digit_1 = 0x78;
constexpr std::uint16_t digit_2_scan_code = 0x03; // the @ key with Shift
constexpr std::uint16_t space_scan_code = 0x39;

// The letters' scan codes, by rows as the PC numbers its keys: Q..P, A..L, Z..M.
bool is_letter_scan_code(std::uint16_t scan) {
    return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
           (scan >= 0x2C && scan <= 0x32);
}

PcKey extended(std::uint8_t code) {
    if (code == 0) {
        return {};
    }
    return {.codes = {0, code}, .count = 2};
}

PcKey one_code(std::uint8_t code) {
    return {.codes = {code, 0}, .count = 1, .ctrl_c = code == control::ctrl_c};
}

// The PC gives one code for a key with several modifiers: Ctrl wins over
// Alt, and Alt over Shift.
std::uint8_t code_with_modifiers(const ExtendedKey& key, DWORD state) {
    if ((state & ctrl_keys) != 0) {
        return key.ctrl;
    }
    if ((state & alt_keys) != 0) {
        return key.alt;
    }
    if ((state & shift_keys) != 0) {
        return key.shift;
    }
    return key.plain;
}

// The key's character in code page 437; nothing for one the PC lacks.
PcKey character_code(char16_t character) {
    if (character < 0x80) {
        return one_code(static_cast<std::uint8_t>(character));
    }
    if (const auto code = cp437::from_unicode(character)) {
        return one_code(*code);
    }
    return {};
}

} // namespace

PcKey pc_key(const ConsoleKey& key) {
    // A character typed as its number on the keypad with Alt held comes
    // with the release of Alt.
    if (!key.key_down) {
        return key.virtual_key == VK_MENU && key.character != 0 ? character_code(key.character)
                                                                : PcKey{};
    }
    const DWORD state = key.control_state;
    const bool ctrl = (state & ctrl_keys) != 0;
    const bool alt = (state & alt_keys) != 0;
    // Alt and the keypad's digits make a character, given with the release
    // of Alt (below); the grey keys beside are enhanced.
    const bool keypad = (state & ENHANCED_KEY) == 0 && key.scan_code >= keypad_first_scan_code &&
                        key.scan_code <= keypad_last_scan_code;
    if (alt && !ctrl && keypad) {
        return {};
    }
    // With NumLock the keypad's keys are digits, which come as characters.
    if (key.character == 0) {
        for (const ExtendedKey& candidate : extended_keys) {
            if (candidate.scan_code == key.scan_code) {
                return extended(code_with_modifiers(candidate, state));
            }
        }
    }
    if (key.scan_code == tab_scan_code && (state & shift_keys) != 0 && !ctrl && !alt) {
        return extended(tab_scan_code);
    }
    // AltGr is Ctrl and Alt together, and gives the layout's character.
    if (alt && !ctrl) {
        if (is_letter_scan_code(key.scan_code)) {
            return extended(static_cast<std::uint8_t>(key.scan_code));
        }
        if (key.scan_code >= digit_1_scan_code && key.scan_code <= equals_scan_code) {
            return extended(
                static_cast<std::uint8_t>(alt_digit_1 + key.scan_code - digit_1_scan_code));
        }
    }
    if (ctrl && !alt && (key.scan_code == space_scan_code || key.scan_code == digit_2_scan_code)) {
        return extended(control::ctrl_c); // Ctrl-Space and Ctrl-@: NUL, the PC's 0 and 3
    }
    return key.character == 0 ? PcKey{} : character_code(key.character);
}

} // namespace console::platform
