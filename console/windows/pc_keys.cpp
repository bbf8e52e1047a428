#include "pc_keys.hpp"

#include <string_view>

#include "core/cp437.hpp"
#include "win32.hpp"

namespace console::platform {

namespace {

constexpr DWORD shift_keys = SHIFT_PRESSED;
constexpr DWORD ctrl_keys = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD alt_keys = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

// The keys that give 0 and a code, by their scan codes: the key's place.
constexpr std::array<KeyByCode<std::uint16_t>, 22> placed_keys = {{
    {0x3B, ExtendedKey::f1},   {0x3C, ExtendedKey::f2},        {0x3D, ExtendedKey::f3},
    {0x3E, ExtendedKey::f4},   {0x3F, ExtendedKey::f5},        {0x40, ExtendedKey::f6},
    {0x41, ExtendedKey::f7},   {0x42, ExtendedKey::f8},        {0x43, ExtendedKey::f9},
    {0x44, ExtendedKey::f10},  {0x57, ExtendedKey::f11},       {0x58, ExtendedKey::f12},
    {0x47, ExtendedKey::home}, {0x48, ExtendedKey::up},        {0x49, ExtendedKey::page_up},
    {0x4B, ExtendedKey::left}, {0x4D, ExtendedKey::right},     {0x4F, ExtendedKey::end},
    {0x50, ExtendedKey::down}, {0x51, ExtendedKey::page_down}, {0x52, ExtendedKey::insert},
    {0x53, ExtendedKey::del},
}};

constexpr std::uint16_t tab_scan_code = 0x0F;
constexpr std::uint16_t keypad_first_scan_code = 0x47; // 7 (Home) .. . (Del)
constexpr std::uint16_t keypad_last_scan_code = 0x53;
constexpr std::uint16_t digit_2_scan_code = 0x03; // the @ key with Shift
constexpr std::uint16_t space_scan_code = 0x39;

// Alt with the top row's 1..9, 0, - and =, which stand at 02h..0Dh; 0 for
// any other place.
std::uint8_t alt_top_row_scan_code(std::uint16_t scan) {
    constexpr std::uint16_t first = 0x02;
    constexpr std::string_view top_row = "1234567890-=";
    if (scan < first) {
        return 0;
    }
    const std::size_t column = scan - first;
    return column < top_row.size() ? alt_scan_code(top_row[column]) : 0;
}

// The key's character in code page 437; nothing for one the PC lacks.
PcKey character_code(char16_t character) {
    if (character < 0x80) {
        return PcKey::code(static_cast<std::uint8_t>(character));
    }
    if (const auto code = cp437::from_unicode(character)) {
        return PcKey::code(*code);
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
    const Modifiers modifiers{.shift = (state & shift_keys) != 0,
                              .ctrl = (state & ctrl_keys) != 0,
                              .alt = (state & alt_keys) != 0};
    // Alt and the keypad's digits make a character, given with the release
    // of Alt (below); the grey keys beside are enhanced.
    const bool keypad = (state & ENHANCED_KEY) == 0 && key.scan_code >= keypad_first_scan_code &&
                        key.scan_code <= keypad_last_scan_code;
    if (modifiers.alt && !modifiers.ctrl && keypad) {
        return {};
    }
    // With NumLock the keypad's keys are digits, which come as characters.
    if (key.character == 0) {
        if (const auto placed = find_key(placed_keys, key.scan_code)) {
            return PcKey::extended(scan_code(*placed, modifiers));
        }
    }
    if (key.scan_code == tab_scan_code && modifiers.shift && !modifiers.ctrl && !modifiers.alt) {
        return PcKey::extended(shift_tab_scan_code);
    }
    // AltGr is Ctrl and Alt together, and gives the layout's character.
    if (modifiers.alt && !modifiers.ctrl) {
        if (is_letter_scan_code(key.scan_code)) {
            return PcKey::extended(static_cast<std::uint8_t>(key.scan_code));
        }
        if (const std::uint8_t code = alt_top_row_scan_code(key.scan_code); code != 0) {
            return PcKey::extended(code);
        }
    }
    if (modifiers.ctrl && !modifiers.alt &&
        (key.scan_code == space_scan_code || key.scan_code == digit_2_scan_code)) {
        return PcKey::extended(ctrl_space_scan_code); // Ctrl-Space and Ctrl-@: NUL
    }
    return key.character == 0 ? PcKey{} : character_code(key.character);
}

} // namespace console::platform
