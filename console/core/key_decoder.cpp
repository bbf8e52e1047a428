#include "key_decoder.hpp"

#include "control_codes.hpp"
#include "cp437.hpp"
#include "pc_keys.hpp"

#include <optional>
#include <utility>

namespace console::platform {
namespace {

using namespace control;

constexpr std::uint8_t cancel = 0x18;            // CAN
constexpr std::uint8_t substitute = 0x1A;        // SUB
constexpr std::uint8_t string_terminator = '\\'; // after ESC: ST, the end of a string

// ---- Second stage: complete sequences to PC codes ----

// The modifier parameter m carries m-1 as bits. Higher bits (Meta, lock
// keys) are ignored.
constexpr unsigned shift_bit = 1;
constexpr unsigned alt_bit = 2;
constexpr unsigned ctrl_bit = 4;

Modifiers modifiers_of(std::uint16_t modifier_parameter) {
    const unsigned bits = modifier_parameter == 0 ? 0u : modifier_parameter - 1u;
    return {.shift = (bits & shift_bit) != 0,
            .ctrl = (bits & ctrl_bit) != 0,
            .alt = (bits & alt_bit) != 0};
}

void push_extended(std::uint8_t scan, DecodedKeys& keys) {
    keys.push(PcKey::extended(scan));
}

// CSI or SS3 with a letter: cursor keys, Home, End, F1-F4; Z is Shift-Tab.
constexpr std::array<KeyByCode<std::uint8_t>, 10> letter_keys = {{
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
}};

// The scan code a letter ending CSI or SS3 gives, 0 where the PC has none;
// nothing for a letter that no key sends.
std::optional<std::uint8_t> letter_key_scan_code(std::uint8_t final_byte,
                                                 std::uint16_t modifier_parameter) {
    const Modifiers modifiers = modifiers_of(modifier_parameter);
    if (final_byte == 'Z') {
        // Its sequence already says Shift; with Ctrl or Alt the PC has no code.
        return modifiers.ctrl || modifiers.alt ? std::uint8_t{0} : shift_tab_scan_code;
    }
    if (const auto key = find_key(letter_keys, final_byte)) {
        return scan_code(*key, modifiers);
    }
    return std::nullopt;
}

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
            push_extended(scan_code(*key, modifiers_of(sequence.second)), keys);
        }
        return;
    }
    if (const auto scan = letter_key_scan_code(sequence.final_byte, sequence.second);
        scan && sequence.first_is_placeholder()) {
        push_extended(*scan, keys);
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
    if (const auto scan = letter_key_scan_code(sequence.final_byte, modifier)) {
        push_extended(*scan, keys);
    } else if (const auto character = keypad_character(sequence.final_byte);
               character && modifier <= 1) {
        keys.push(PcKey::code(*character));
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
        keys.push(PcKey::code(escape));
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

std::optional<CursorReport> KeyDecoder::take_cursor_report() {
    return std::exchange(report_, std::nullopt);
}

void KeyDecoder::decode_ground(std::uint8_t byte, DecodedKeys& keys) {
    if (byte == escape) {
        state_ = State::escape;
    } else if (byte == 0) {
        push_extended(ctrl_space_scan_code, keys); // Ctrl-@, Ctrl-Space
    } else if (byte == del || byte == backspace) {
        keys.push(PcKey::code(backspace));
    } else if (byte < 0x80) {
        keys.push(PcKey::code(byte));
    } else if (single_byte_) {
        if (const std::uint8_t code = (*single_byte_)[byte - 0x80]; code != 0) {
            keys.push(PcKey::code(code));
        }
    } else {
        begin_utf8(byte, false);
    }
}

void KeyDecoder::decode_after_escape(std::uint8_t byte, DecodedKeys& keys) {
    if (byte == escape) {
        keys.push(
            PcKey::code(escape)); // the first was the Escape key; the second may begin a sequence
    } else if (byte == '[' || byte == 'O') {
        begin_control(byte);
    } else if (begins_string(byte)) {
        state_ = State::string;
        string_ = {byte, true};
    } else if (byte >= 0x80 && single_byte_) {
        state_ = State::ground; // Alt with a character: no PC code
    } else if (byte >= 0x80) {
        begin_utf8(byte, true);
    } else if (byte < 0x20 || byte == del) {
        // Not Alt with a control: the ESC was the Escape key, and the control
        // (Ctrl-C above all) keeps its meaning.
        keys.push(PcKey::code(escape));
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
            if (awaiting_report_ && complete.introducer == '[' && complete.final_byte == 'R' &&
                complete.parameter_count == 2) {
                awaiting_report_ = false;
                report_ = CursorReport{complete.first, complete.second};
            } else if (sequence_.introducer == '[') {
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
        push_extended(scan_code(key, {}), keys);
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
            keys.push(PcKey::code(*code));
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
