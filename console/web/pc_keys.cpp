#include "pc_keys.hpp"

#include <algorithm>
#include <optional>

#include "core/control_codes.hpp"
#include "core/cp437.hpp"

namespace console::platform::web {

namespace {

PcKey nothing() {
    return {};
}

PcKey code(std::uint8_t c) {
    return {.count = 1, .codes = {c, 0}, .ctrl_c = c == control::ctrl_c};
}

PcKey extended(std::uint8_t scan_code) {
    return {.count = 2, .codes = {0, scan_code}};
}

// The keys that give 0 and a scan code, by modifier.
struct ExtendedKey {
    std::string_view name; // KeyboardEvent.code, and .key for the keypad's
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

// clang-format off
constexpr std::array<ExtendedKey, 22> extended_keys{{
    {"F1", 0x3B, 0x54, 0x5E, 0x68}, {"F2", 0x3C, 0x55, 0x5F, 0x69},
    {"F3", 0x3D, 0x56, 0x60, 0x6A}, {"F4", 0x3E, 0x57, 0x61, 0x6B},
    {"F5", 0x3F, 0x58, 0x62, 0x6C}, {"F6", 0x40, 0x59, 0x63, 0x6D},
    {"F7", 0x41, 0x5A, 0x64, 0x6E}, {"F8", 0x42, 0x5B, 0x65, 0x6F},
    {"F9", 0x43, 0x5C, 0x66, 0x70}, {"F10", 0x44, 0x5D, 0x67, 0x71},
    {"F11", 0x85, 0x87, 0x89, 0x8B}, {"F12", 0x86, 0x88, 0x8A, 0x8C},
    {"Home", 0x47, 0x47, 0x77, 0x97},
    {"ArrowUp", 0x48, 0x48, 0x8D, 0x98},
    {"PageUp", 0x49, 0x49, 0x84, 0x99},
    {"ArrowLeft", 0x4B, 0x4B, 0x73, 0x9B},
    {"ArrowRight", 0x4D, 0x4D, 0x74, 0x9D},
    {"End", 0x4F, 0x4F, 0x75, 0x9F},
    {"ArrowDown", 0x50, 0x50, 0x91, 0xA0},
    {"PageDown", 0x51, 0x51, 0x76, 0xA1},
    {"Insert", 0x52, 0x52, 0x92, 0xA2},
    {"Delete", 0x53, 0x53, 0x93, 0xA3},
}};

// The PC's scan codes of the letter keys, by position: Alt+letter gives one.
constexpr std::array<std::uint8_t, 26> letter_scan_codes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, // A..M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, // N..Z
};
// clang-format on

constexpr std::uint8_t shift_tab_scan_code = 0x0F;
constexpr std::uint8_t alt_digit_one_scan_code = 0x78; // Alt+1..9 then Alt+0: 78h..81h
constexpr std::uint8_t alt_minus_scan_code = 0x82;
constexpr std::uint8_t alt_equals_scan_code = 0x83;
constexpr std::uint8_t ctrl_space_scan_code = 0x03; // NUL's, as Ctrl-@ gives it

std::optional<ExtendedKey> extended_key(std::string_view name) {
    const auto* found = std::find_if(extended_keys.begin(), extended_keys.end(),
                                     [&](const ExtendedKey& k) { return k.name == name; });
    if (found == extended_keys.end()) {
        return std::nullopt;
    }
    return *found;
}

// The letter of a "KeyA".."KeyZ" code, 0 for any other.
char letter_of(std::string_view code) {
    constexpr std::string_view prefix = "Key";
    if (code.size() == prefix.size() + 1 && code.starts_with(prefix) && code.back() >= 'A' &&
        code.back() <= 'Z') {
        return code.back();
    }
    return 0;
}

// The digit of a "Digit0".."Digit9" code, -1 for any other.
int digit_of(std::string_view code) {
    constexpr std::string_view prefix = "Digit";
    if (code.size() == prefix.size() + 1 && code.starts_with(prefix) && code.back() >= '0' &&
        code.back() <= '9') {
        return code.back() - '0';
    }
    return -1;
}

// The one character key holds, if it is one: the browser gives each key's
// name or its text as UTF-8, and the standard library decodes none of it.
std::optional<char32_t> single_character(std::string_view key) {
    if (key.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(key[0]);
    std::size_t length = 0;
    char32_t u = 0;
    if (lead < 0x80) {
        length = 1;
        u = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        u = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        u = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        u = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (key.size() != length) {
        return std::nullopt; // a key's name, such as "Enter", or several characters
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(key[i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        u = (u << 6) | (next & 0x3F);
    }
    return u;
}

// A typed character: ASCII as its code, else its CP437 code; nothing for
// one that CP437 does not hold.
PcKey typed(char32_t u) {
    constexpr char32_t first_printable = 0x20;
    constexpr char32_t last_ascii = 0x7E;
    if (u >= first_printable && u <= last_ascii) {
        return code(static_cast<std::uint8_t>(u));
    }
    if (const auto c = cp437::from_unicode(u)) {
        return code(*c);
    }
    return nothing();
}

// The keys that type a control character whatever the modifiers.
std::optional<PcKey> control_key(std::string_view key, Modifiers modifiers) {
    if (key == "Enter") {
        return code(control::carriage_return);
    }
    if (key == "Backspace") {
        return code(control::backspace);
    }
    if (key == "Escape") {
        return code(control::escape);
    }
    if (key == "Tab") {
        return modifiers.shift ? extended(shift_tab_scan_code) : code(control::tab);
    }
    return std::nullopt;
}

PcKey alt_key(std::string_view code) {
    if (const char letter = letter_of(code); letter != 0) {
        return extended(letter_scan_codes[static_cast<std::size_t>(letter - 'A')]);
    }
    if (const int digit = digit_of(code); digit >= 0) {
        return extended(static_cast<std::uint8_t>(alt_digit_one_scan_code + (digit + 9) % 10));
    }
    if (code == "Minus") {
        return extended(alt_minus_scan_code);
    }
    if (code == "Equal") {
        return extended(alt_equals_scan_code);
    }
    return nothing();
}

// Ctrl with a character key gives what a terminal sends for it: the
// control code of @ A..Z [ \ ] ^ _, by the character the layout types there,
// else by the key's position (a layout whose letters are not Latin).
PcKey ctrl_key(std::string_view code_name, std::string_view key) {
    if (code_name == "Space" || code_name == "Digit2") {
        return extended(ctrl_space_scan_code);
    }
    std::optional<char32_t> u = single_character(key);
    if (u && *u >= 'a' && *u <= 'z') {
        u = *u - 'a' + 'A';
    }
    constexpr char32_t first = '@';
    constexpr char32_t last = '_';
    if (!u || *u < first || *u > last) {
        const char letter = letter_of(code_name);
        if (letter == 0) {
            return nothing();
        }
        u = static_cast<char32_t>(letter);
    }
    if (*u == first) {
        return extended(ctrl_space_scan_code);
    }
    return code(static_cast<std::uint8_t>(*u - first));
}

} // namespace

PcKey pc_key(std::string_view code_name, std::string_view key, Modifiers modifiers) {
    // Ctrl+Pause is Ctrl-Break; browsers name it by its key, "Cancel", or its place.
    if (modifiers.ctrl && (key == "Cancel" || code_name == "Pause")) {
        return {.ctrl_break = true};
    }
    // The keypad types digits with NumLock and names its moves without it.
    const std::string_view name = code_name.starts_with("Numpad") ? key : code_name;
    if (const auto k = extended_key(name)) {
        if (modifiers.alt) {
            return extended(k->alt);
        }
        if (modifiers.ctrl) {
            return extended(k->ctrl);
        }
        return extended(modifiers.shift ? k->shift : k->plain);
    }
    if (const auto control = control_key(key, modifiers)) {
        return *control;
    }
    const std::optional<char32_t> character = single_character(key);
    // AltGr arrives as Ctrl+Alt with the character it types.
    if (modifiers.ctrl && modifiers.alt && character) {
        return typed(*character);
    }
    if (modifiers.alt) {
        return alt_key(code_name);
    }
    if (modifiers.ctrl) {
        return ctrl_key(code_name, key);
    }
    return character ? typed(*character) : nothing();
}

} // namespace console::platform::web
