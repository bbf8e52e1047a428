// The PC's key codes that every host gives alike, whatever names the key
// there: the extended keys' scan codes by modifier, Alt with a character
// key, and what one key press gives the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace console::platform {

// The keys that give 0 and then a scan code.
// clang-format off
enum class ExtendedKey : std::uint8_t {
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    home, up, page_up, left, right, end, down, page_down, insert, del,
};
// clang-format on

// How a host names an extended key: by a sequence's byte or number, a
// KeyboardEvent.code, a scan code.
template <typename Code> struct KeyByCode {
    Code code;
    ExtendedKey key;
};

template <typename Code, std::size_t size>
constexpr std::optional<ExtendedKey> find_key(const std::array<KeyByCode<Code>, size>& table,
                                              const Code& code) {
    for (const auto& entry : table) {
        if (entry.code == code) {
            return entry.key;
        }
    }
    return std::nullopt;
}

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The PC gives one code for a key with several modifiers: Ctrl wins over
// Alt, and Alt over Shift.
std::uint8_t scan_code(ExtendedKey key, Modifiers modifiers);

// Alt with a letter (either case), a digit, - or =; 0 for any other
// character: with Alt it has no code.
std::uint8_t alt_scan_code(char character);

// The letter keys' scan codes, which Alt with a letter gives.
bool is_letter_scan_code(std::uint16_t scan);

inline constexpr std::uint8_t shift_tab_scan_code = 0x0F;
inline constexpr std::uint8_t ctrl_tab_scan_code = 0x94;
inline constexpr std::uint8_t ctrl_space_scan_code = 0x03; // NUL's, as Ctrl-@ gives it

// What one key press gives the program.
struct PcKey {
    std::uint8_t count = 0; // 0: nothing; 1: a code; 2: 0, then a scan code
    std::array<std::uint8_t, 2> codes{};
    bool ctrl_c = false;     // the 3 is Ctrl-C (a break at a break test), not a scan code
    bool ctrl_break = false; // the console break itself

    static PcKey code(std::uint8_t c);
    // Nothing for 0, where the PC has no code and the key is dropped.
    static PcKey extended(std::uint8_t scan);

    friend bool operator==(const PcKey&, const PcKey&) = default;
};

} // namespace console::platform
