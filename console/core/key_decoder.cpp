#include "key_decoder.hpp"

#include "control_codes.hpp"

#include "cp437.hpp"

#include <optional>

namespace console::platform {
namespace {

using namespace control;

constexpr std::uint8_t cancel = 0x18;            // CAN
constexpr std::uint8_t substitute = 0x1A;        // SUB
constexpr std::uint8_t string_terminator = '\\'; // after ESC: ST, the end of a string

// ---- Second stage: complete sequences to PC codes ----

// clang-format off
enum class ExtendedKey : std::uint8_t {
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
    home, up, page_up, left, right, end, down, page_down, insert, del,
    back_tab,
};
// clang-format on

// Scan codes by modifier; 0 where the PC has no code, and the key is dropped.
struct ScanCodes {
    std::uint8_t plain;
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

// clang-format off
constexpr std::array<ScanCodes, 23> scan_codes = {{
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
    {0x0F, 0x0F, 0x00, 0x00}, // Shift-Tab: its sequence already says Shift
}};
// clang-format on
static_assert(scan_codes.size() == static_cast<std::size_t>(ExtendedKey::back_tab) + 1);

// The modifier parameter m carries m-1 as bits. Higher bits (Meta, lock
// keys) are ignored.
constexpr unsigned shift_bit = 1;
constexpr unsigned alt_bit = 2;
constexpr unsigned ctrl_bit = 4;

// The PC gives one code for a key with several modifiers; Ctrl wins over
// Alt, and Alt over Shift.
std::uint8_t scan_code(ExtendedKey key, std::uint16_t modifier_parameter) {
    const unsigned bits = modifier_parameter == 0 ? 0u : modifier_parameter - 1u;
    const ScanCodes& codes = scan_codes[static_cast<std::size_t>(key)];
    if ((bits & ctrl_bit) != 0) {
        return codes.ctrl;
    }
    if ((bits & alt_bit) != 0) {
        return codes.alt;
    }
    if ((bits & shift_bit) != 0) {
        return codes.shift;
    }
    return codes.plain;
}

void push_extended(std::uint8_t scan, DecodedKeys& keys) {
    if (scan != 0) {
        keys.push(0);
        keys.push(scan);
    }
}

template <typename Code> struct KeyByCode {
    Code code;
    ExtendedKey key;
};

template <typename Code, std::size_t size>
std::optional<ExtendedKey> find_key(const std::array<KeyByCode<Code>, size>& table, Code code) {
    for (const auto& entry : table) {
        if (entry.code == code) {
            return entry.key;
        }
    }
    return std::nullopt;
}

// CSI or SS3 with a letter: cursor keys, Home, End, F1-F4, Shift-Tab.
constexpr std::array<KeyByCode<std::uint8_t>, 11> letter_keys = {{
    {'A', ExtendedKey::up},
    {'B', ExtendedKey::down},
    {'C', ExtendedKey::right},
    {'D', ExtendedKey::left},
    {'H', ExtendedKey::home},
    {'F', ExtendedKey::end},
    {'P', ExtendedKey::f1},
    {'Q', ExtendedKey::f2},
    {'R', ExtendedKey::f3},
    {'S', ExtendedKey::f4},
    {'Z', ExtendedKey::back_tab},
}};

// CSI n ~: the editing block and the function keys.
constexpr std::array<KeyByCode<std::uint16_t>, 20> tilde_keys = {{
    {1, ExtendedKey::home}, {2, ExtendedKey::insert},  {3, ExtendedKey::del},
    {4, ExtendedKey::end},  {5, ExtendedKey::page_up}, {6, ExtendedKey::page_down},
    {7, ExtendedKey::home}, {8, ExtendedKey::end},     {11, ExtendedKey::f1},
    {12, ExtendedKey::f2},  {13, ExtendedKey::f3},     {14, ExtendedKey::f4},
    {15, ExtendedKey::f5},  {17, ExtendedKey::f6},     {18, ExtendedKey::f7},
    {19, ExtendedKey::f8},  {20, ExtendedKey::f9},     {21, ExtendedKey::f10},
    {23, ExtendedKey::f11}, {24, ExtendedKey::f12},
}};

// SS3 from the keypad in application mode: the character the key shows.
std::optional<std::uint8_t> keypad_character(std::uint8_t final_byte) {
    if (final_byte >= 'j' && final_byte <= 'y') {
        return static_cast<std::uint8_t>(final_byte - 0x40); // * + , - . / 0-9
    }
    switch (final_byte) {
    case 'M':
        return std::uint8_t{13};
    case 'X':
        return std::uint8_t{'='};
    default:
        return std::nullopt;
    }
}

// Alt with a key that has a character, sent as ESC and the character.
std::uint8_t alt_scan_code(std::uint8_t character) {
    // a..z: the PC numbers its keys by rows, QWERTY first.
    static constexpr std::array<std::uint8_t, 26> letters = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
    };
    if (character >= 'a' && character <= 'z') {
        return letters[character - 'a'];
    }
    if (character >= 'A' && character <= 'Z') {
        return letters[character - 'A'];
    }
    if (character >= '1' && character <= '9') {
        return static_cast<std::uint8_t>(0x78 + (character - '1'));
    }
    switch (character) {
    case '0':
        return 0x81;
    case '-':
        return 0x82;
    case '=':
        return 0x83;
    default:
        return 0;
    }
}

// A complete CSI or SS3; a parameter left out is 0.
struct ControlSequence {
    std::uint8_t introducer; // '[' or 'O'
    std::uint8_t parameter_count;
    std::uint16_t first;
    std::uint16_t second;
    std::uint8_t final_byte;

    // Where the first parameter only holds the place of the modifier, it is 1 or left out.
    [[nodiscard]] bool first_is_placeholder() const { return first <= 1; }
};

void translate_csi(const ControlSequence& sequence, DecodedKeys& keys) {
    if (sequence.final_byte == '~') {
        if (const auto key = find_key(tilde_keys, sequence.first)) {
            push_extended(scan_code(*key, sequence.second), keys);
        }
        return;
    }
    if (const auto key = find_key(letter_keys, sequence.final_byte);
        key && sequence.first_is_placeholder()) {
        push_extended(scan_code(*key, sequence.second), keys);
    }
}

void translate_ss3(const ControlSequence& sequence, DecodedKeys& keys) {
    // Some terminals put the modifier alone after SS3 (ESC O 5 P), others as CSI does.
    std::uint16_t modifier = 0;
    if (sequence.parameter_count == 1) {
        modifier = sequence.first;
    } else if (sequence.parameter_count == 2) {
        if (!sequence.first_is_placeholder()) {
            return;
        }
        modifier = sequence.second;
    }
    if (const auto key = find_key(letter_keys, sequence.final_byte)) {
        push_extended(scan_code(*key, modifier), keys);
    } else if (const auto character = keypad_character(sequence.final_byte);
               character && modifier <= 1) {
        keys.push(*character);
    }
}

bool is_foreign_to_sequences(std::uint8_t byte) {
    return byte < 0x20 || byte >= del;
}

// ESC and these begin a string that runs to ST (ESC \) or BEL: DCS, OSC,
// APC, PM, SOS. Terminals send them as replies (version, colours, title).
bool begins_string(std::uint8_t byte) {
    return byte == 'P' || byte == ']' || byte == '_' || byte == '^' || byte == 'X';
}

} // namespace

// ---- First stage: bytes to sequences ----

DecodedKeys KeyDecoder::feed(std::uint8_t byte) {
    DecodedKeys keys;
    switch (state_) {
    case State::ground:
        decode_ground(byte, keys);
        break;
    case State::escape:
        decode_after_escape(byte, keys);
        break;
    case State::control:
        decode_control(byte, keys);
        break;
    case State::linux_function:
        decode_linux_function(byte, keys);
        break;
    case State::utf8:
        decode_utf8(byte, keys);
        break;
    case State::string:
        decode_string(byte);
        break;
    case State::string_escape:
        decode_string_escape(byte, keys);
        break;
    case State::mouse:
        if (--mouse_bytes_left_ == 0) {
            state_ = State::ground;
        }
        break;
    }
    return keys;
}

DecodedKeys KeyDecoder::timeout() {
    DecodedKeys keys;
    if (state_ == State::escape) {
        keys.push(escape);
    } else if (state_ == State::control && sequence_.parameter_count == 0 &&
               sequence_.well_formed) {
        // ESC O alone was Alt+O typed with Shift (ESC [ alone, Alt+[, has no code).
        push_extended(alt_scan_code(sequence_.introducer), keys);
    } else if (state_ == State::string && string_.empty) {
        // ESC P and ESC X alone were Alt with a letter typed with Shift.
        push_extended(alt_scan_code(string_.introducer), keys);
    }
    state_ = State::ground;
    return keys;
}

void KeyDecoder::decode_ground(std::uint8_t byte, DecodedKeys& keys) {
    if (byte == escape) {
        state_ = State::escape;
    } else if (byte == 0) {
        push_extended(3, keys); // Ctrl-@, Ctrl-Space
    } else if (byte == del || byte == backspace) {
        keys.push(backspace);
    } else if (byte < 0x80) {
        keys.push(byte);
    } else {
        begin_utf8(byte, false);
    }
}

void KeyDecoder::decode_after_escape(std::uint8_t byte, DecodedKeys& keys) {
    if (byte == escape) {
        keys.push(escape); // the first was the Escape key; the second may begin a sequence
    } else if (byte == '[' || byte == 'O') {
        begin_control(byte);
    } else if (begins_string(byte)) {
        state_ = State::string;
        string_ = {byte, true};
    } else if (byte >= 0x80) {
        begin_utf8(byte, true);
    } else if (byte < 0x20 || byte == del) {
        // Not Alt with a control: the ESC was the Escape key, and the control
        // (Ctrl-C above all) keeps its meaning.
        keys.push(escape);
        state_ = State::ground;
        decode_ground(byte, keys);
    } else {
        state_ = State::ground;
        push_extended(alt_scan_code(byte), keys);
    }
}

void KeyDecoder::begin_control(std::uint8_t introducer) {
    state_ = State::control;
    sequence_ = Sequence{};
    sequence_.introducer = introducer;
}

void KeyDecoder::decode_control(std::uint8_t byte, DecodedKeys& keys) {
    if (is_foreign_to_sequences(byte)) {
        abandon(byte, keys);
    } else if (byte < 0x30) {
        sequence_.well_formed = false; // intermediate bytes: no key sends them
    } else if (byte < 0x40) {
        add_parameter_byte(byte);
    } else if (byte == '[' && sequence_.introducer == '[' && sequence_.parameter_count == 0 &&
               sequence_.well_formed) {
        state_ = State::linux_function;
    } else if (byte == 'M' && sequence_.introducer == '[' && sequence_.parameter_count == 0 &&
               sequence_.well_formed) {
        state_ = State::mouse; // a mouse report: button, column and row, one byte each
        mouse_bytes_left_ = 3;
    } else {
        state_ = State::ground;
        if (sequence_.well_formed) {
            static_assert(max_parameters == 2);
            const ControlSequence complete{sequence_.introducer, sequence_.parameter_count,
                                           sequence_.parameters[0], sequence_.parameters[1], byte};
            if (sequence_.introducer == '[') {
                translate_csi(complete, keys);
            } else {
                translate_ss3(complete, keys);
            }
        }
    }
}

void KeyDecoder::add_parameter_byte(std::uint8_t byte) {
    if (!sequence_.well_formed) {
        return;
    }
    if (sequence_.parameter_count == 0) {
        sequence_.parameter_count = 1;
    }
    std::uint16_t& current = sequence_.parameters[sequence_.parameter_count - 1];
    if (byte >= '0' && byte <= '9') {
        const unsigned value = current * 10u + (byte - '0');
        if (value > max_parameter) {
            sequence_.well_formed = false;
        } else {
            current = static_cast<std::uint16_t>(value);
        }
    } else if (byte == ';' && sequence_.parameter_count < max_parameters) {
        ++sequence_.parameter_count;
    } else {
        // One parameter too many, sub-parameters (:) or a private marker (< = > ?).
        sequence_.well_formed = false;
    }
}

void KeyDecoder::decode_linux_function(std::uint8_t byte, DecodedKeys& keys) {
    if (is_foreign_to_sequences(byte)) {
        abandon(byte, keys);
        return;
    }
    state_ = State::ground;
    if (byte >= 'A' && byte <= 'E') {
        const auto key =
            static_cast<ExtendedKey>(static_cast<unsigned>(ExtendedKey::f1) + (byte - 'A'));
        push_extended(scan_code(key, 0), keys);
    }
}

void KeyDecoder::begin_utf8(std::uint8_t lead, bool after_escape) {
    // C0, C1 (always overlong) and F5-FF (beyond U+10FFFF) begin nothing.
    if (lead >= 0xC2 && lead <= 0xDF) {
        utf8_ = {static_cast<char32_t>(lead & 0x1F), 0x80, 1, after_escape};
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        utf8_ = {static_cast<char32_t>(lead & 0x0F), 0x800, 2, after_escape};
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        utf8_ = {static_cast<char32_t>(lead & 0x07), 0x10000, 3, after_escape};
    } else {
        state_ = State::ground;
        return;
    }
    state_ = State::utf8;
}

void KeyDecoder::decode_utf8(std::uint8_t byte, DecodedKeys& keys) {
    if ((byte & 0xC0) != 0x80) {
        abandon(byte, keys);
        return;
    }
    utf8_.code_point = (utf8_.code_point << 6) | (byte & 0x3Fu);
    if (--utf8_.bytes_left > 0) {
        return;
    }
    state_ = State::ground;
    // Surrogates and code points past U+10FFFF need no test: CP437 has none of them.
    const bool overlong = utf8_.code_point < utf8_.least;
    if (!overlong && !utf8_.after_escape) {
        if (const auto code = cp437::from_unicode(utf8_.code_point)) {
            keys.push(*code);
        }
    }
}

void KeyDecoder::decode_string(std::uint8_t byte) {
    string_.empty = false;
    if (byte == bell || byte == cancel || byte == substitute) {
        state_ = State::ground; // its end (BEL), or the string broken off (CAN, SUB)
    } else if (byte == escape) {
        state_ = State::string_escape;
    }
}

// ST ends the string; ESC and anything else broke it off, and a sequence
// begins anew.
void KeyDecoder::decode_string_escape(std::uint8_t byte, DecodedKeys& keys) {
    if (byte == string_terminator) {
        state_ = State::ground;
        return;
    }
    state_ = State::escape;
    decode_after_escape(byte, keys);
}

// A byte that cannot continue the sequence begun: the sequence is dropped
// and the byte read afresh (a new ESC begins a new sequence, a control is a key).
void KeyDecoder::abandon(std::uint8_t byte, DecodedKeys& keys) {
    state_ = State::ground;
    decode_ground(byte, keys);
}

} // namespace console::platform
