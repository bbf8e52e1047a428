#include "pc_keys.hpp"

#include <optional>

#include "core/control_codes.hpp"
#include "core/cp437.hpp"

namespace console::platform::web {

namespace {

PcKey nothing() {
    return {};
}

constexpr std::uint8_t ctrl_caret = 0x1E; // Ctrl-^, RS

// By KeyboardEvent.code, and .key for the keypad's.
constexpr std::array<KeyByCode<std::string_view>, 22> named_keys{{
    {"F1", ExtendedKey::f1},
    {"F2", ExtendedKey::f2},
    {"F3", ExtendedKey::f3},
    {"F4", ExtendedKey::f4},
    {"F5", ExtendedKey::f5},
    {"F6", ExtendedKey::f6},
    {"F7", ExtendedKey::f7},
    {"F8", ExtendedKey::f8},
    {"F9", ExtendedKey::f9},
    {"F10", ExtendedKey::f10},
    {"F11", ExtendedKey::f11},
    {"F12", ExtendedKey::f12},
    {"Home", ExtendedKey::home},
    {"ArrowUp", ExtendedKey::up},
    {"PageUp", ExtendedKey::page_up},
    {"ArrowLeft", ExtendedKey::left},
    {"ArrowRight", ExtendedKey::right},
    {"End", ExtendedKey::end},
    {"ArrowDown", ExtendedKey::down},
    {"PageDown", ExtendedKey::page_down},
    {"Insert", ExtendedKey::insert},
    {"Delete", ExtendedKey::del},
}};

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
        return PcKey::code(static_cast<std::uint8_t>(u));
    }
    if (const auto c = cp437::from_unicode(u)) {
        return PcKey::code(*c);
    }
    return nothing();
}

// The keys that type a control character whatever the modifiers, but
// Ctrl-Tab and Shift-Tab, which are extended keys, and Ctrl with Enter and
// Backspace, which the PC gives as LF and DEL.
std::optional<PcKey> control_key(std::string_view key, Modifiers modifiers) {
    const bool ctrl_only = modifiers.ctrl && !modifiers.alt;
    if (key == "Enter") {
        return PcKey::code(ctrl_only ? control::line_feed : control::carriage_return);
    }
    if (key == "Backspace") {
        return PcKey::code(ctrl_only ? control::del : control::backspace);
    }
    if (key == "Escape") {
        return PcKey::code(control::escape);
    }
    if (key == "Tab") {
        if (modifiers.ctrl) {
            return PcKey::extended(ctrl_tab_scan_code);
        }
        return modifiers.shift ? PcKey::extended(shift_tab_scan_code) : PcKey::code(control::tab);
    }
    return std::nullopt;
}

// Alt with a character key, by the key's place whatever the layout types there.
PcKey alt_key(std::string_view code) {
    if (const char letter = letter_of(code); letter != 0) {
        return PcKey::extended(alt_scan_code(letter));
    }
    if (const int digit = digit_of(code); digit >= 0) {
        return PcKey::extended(alt_scan_code(static_cast<char>('0' + digit)));
    }
    if (code == "Minus") {
        return PcKey::extended(alt_scan_code('-'));
    }
    if (code == "Equal") {
        return PcKey::extended(alt_scan_code('='));
    }
    return nothing();
}

// Ctrl with a character key gives what a terminal sends for it: the
// control code of @ A..Z [ \ ] ^ _, by the character the layout types there,
// else by the key's position (a layout whose letters are not Latin). The
// PC's 2 and 6 keys give @'s and ^'s codes by their place, shifted or not.
PcKey ctrl_key(std::string_view code_name, std::string_view key) {
    if (code_name == "Space" || code_name == "Digit2") {
        return PcKey::extended(ctrl_space_scan_code);
    }
    if (code_name == "Digit6") {
        return PcKey::code(ctrl_caret);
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
        return PcKey::extended(ctrl_space_scan_code);
    }
    return PcKey::code(static_cast<std::uint8_t>(*u - first));
}

} // namespace

PcKey pc_key(std::string_view code_name, std::string_view key, Modifiers modifiers) {
    // Ctrl+Pause is Ctrl-Break; browsers name it by its key, "Cancel", or its place.
    if (modifiers.ctrl && (key == "Cancel" || code_name == "Pause")) {
        return {.ctrl_break = true};
    }
    // The keypad types digits with NumLock and names its moves without it.
    const std::string_view name = code_name.starts_with("Numpad") ? key : code_name;
    if (const auto k = find_key(named_keys, name)) {
        // Ctrl wins over Alt, as on every host: AltGr with such a key types
        // no character, so Ctrl+Alt here is the two keys held.
        return PcKey::extended(scan_code(*k, modifiers));
    }
    if (const auto control = control_key(key, modifiers)) {
        return *control;
    }
    const std::optional<char32_t> character = single_character(key);
    // AltGr arrives as Ctrl+Alt with the character it types; a dead key
    // types nothing yet, and the key after it brings the character made.
    if (modifiers.ctrl && modifiers.alt && (character || key == "Dead")) {
        return character ? typed(*character) : nothing();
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
