/*
 * Checks how pc_key turns a browser key event into the codes a PC program would read. Each case
 * pairs an event's code, key and modifiers with the PcKey expected, and one parameterized test
 * body compares the result field by field. The regular families, extended keys and Alt with
 * letters, are generated from scan code tables, and the rest are written out as groups of cases.
 * Small helpers build the expected values, so a table states just the byte that matters. The cases
 * share no state and can run in any order.
 */
#include "web/pc_keys.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using console::platform::web::Modifiers;
using console::platform::web::pc_key;
using console::platform::web::PcKey;

constexpr Modifiers plain{};
constexpr Modifiers shift{.shift = true};
constexpr Modifiers ctrl{.ctrl = true};
constexpr Modifiers alt{.alt = true};
// AltGr is Ctrl and Alt held together, so its cases must give neither the Ctrl code nor the Alt
// code of the key.
constexpr Modifiers altgr{.ctrl = true, .alt = true};

// A key of one byte. The ctrl_c flag follows from the byte: code(3) expects it set, and any other
// value, such as code(13), expects it clear.
PcKey code(std::uint8_t c) {
    return {.count = 1, .codes = {c, 0}, .ctrl_c = c == 3};
}
// A key of two bytes, a 0 and then the scan code: extended(0x3B) expects {0, 0x3B}. ctrl_c stays
// at its default, so extended(0x03) is not a Ctrl-C although it holds a 3.
PcKey extended(std::uint8_t scan_code) {
    return {.count = 2, .codes = {0, scan_code}};
}
// The default PcKey, expected where an event gives the program no key at all.
const PcKey nothing{};

// The name becomes part of the test's name, so it must be unique within its group and hold only
// letters, digits and underscores, as GoogleTest requires.
struct KeyCase {
    std::string name;
    std::string code; // KeyboardEvent.code
    std::string key;  // KeyboardEvent.key
    Modifiers modifiers;
    PcKey expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in KeyCase's namespace;
// failures then show the case's name in place of a dump of its bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class PcKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PcKeys, GiveThePcCodes) {
    const KeyCase& c = GetParam();
    const PcKey got = pc_key(c.code, c.key, c.modifiers);
    // EXPECT rather than ASSERT, so one run reports each field that differs. The codes are
    // compared whole, the slot past count included, which is why code() writes a 0 there.
    EXPECT_EQ(got.count, c.expected.count);
    EXPECT_EQ(got.codes, c.expected.codes);
    EXPECT_EQ(got.ctrl_c, c.expected.ctrl_c);
    EXPECT_EQ(got.ctrl_break, c.expected.ctrl_break);
}

// Gives each test a readable ending in place of an index, as in
// ExtendedKeys/PcKeys.GiveThePcCodes/F1_plain.
std::string case_name(const ::testing::TestParamInfo<KeyCase>& info) {
    return info.param.name;
}

// Each extended key in each of its four columns.
struct ExtendedRow {
    const char* code;
    // The second byte only; extended() puts the 0 before it.
    std::uint8_t plain, shift, ctrl, alt;
};
// The function keys have a Shift code of their own (F1: 0x3B, then 0x54), while the keys from Home
// on repeat the plain code under Shift.
constexpr ExtendedRow extended_rows[] = {
    {"F1", 0x3B, 0x54, 0x5E, 0x68},         {"F2", 0x3C, 0x55, 0x5F, 0x69},
    {"F3", 0x3D, 0x56, 0x60, 0x6A},         {"F4", 0x3E, 0x57, 0x61, 0x6B},
    {"F5", 0x3F, 0x58, 0x62, 0x6C},         {"F6", 0x40, 0x59, 0x63, 0x6D},
    {"F7", 0x41, 0x5A, 0x64, 0x6E},         {"F8", 0x42, 0x5B, 0x65, 0x6F},
    {"F9", 0x43, 0x5C, 0x66, 0x70},         {"F10", 0x44, 0x5D, 0x67, 0x71},
    {"F11", 0x85, 0x87, 0x89, 0x8B},        {"F12", 0x86, 0x88, 0x8A, 0x8C},
    {"Home", 0x47, 0x47, 0x77, 0x97},       {"ArrowUp", 0x48, 0x48, 0x8D, 0x98},
    {"PageUp", 0x49, 0x49, 0x84, 0x99},     {"ArrowLeft", 0x4B, 0x4B, 0x73, 0x9B},
    {"ArrowRight", 0x4D, 0x4D, 0x74, 0x9D}, {"End", 0x4F, 0x4F, 0x75, 0x9F},
    {"ArrowDown", 0x50, 0x50, 0x91, 0xA0},  {"PageDown", 0x51, 0x51, 0x76, 0xA1},
    {"Insert", 0x52, 0x52, 0x92, 0xA2},     {"Delete", 0x53, 0x53, 0x93, 0xA3},
};

std::vector<KeyCase> extended_cases() {
    std::vector<KeyCase> cases;
    for (const ExtendedRow& row : extended_rows) {
        // For these keys the event's code and key are the same word, so row.code serves as both.
        // The 22 rows make 88 cases.
        const std::string name = row.code;
        cases.push_back({name + "_plain", row.code, row.code, plain, extended(row.plain)});
        cases.push_back({name + "_shift", row.code, row.code, shift, extended(row.shift)});
        cases.push_back({name + "_ctrl", row.code, row.code, ctrl, extended(row.ctrl)});
        cases.push_back({name + "_alt", row.code, row.code, alt, extended(row.alt)});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ExtendedKeys, PcKeys, ::testing::ValuesIn(extended_cases()), case_name);

// Alt+letter by the key's place, whatever the layout types there.
std::vector<KeyCase> alt_letter_cases() {
    // In alphabetical order, since the letter's distance from 'A' is the index: 'C' is at 2,
    // giving 0x2E. An entry out of place would shift the codes of the letters after it.
    constexpr std::uint8_t scan_codes[] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    std::vector<KeyCase> cases;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // 'A' makes the case alt_A with code "KeyA" and key "a", expecting {0, 0x1E}.
        cases.push_back({std::string("alt_") + letter, std::string("Key") + letter,
                         std::string(1, static_cast<char>(letter - 'A' + 'a')), alt,
                         extended(scan_codes[letter - 'A'])});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AltLetters, PcKeys, ::testing::ValuesIn(alt_letter_cases()), case_name);

// The codes run on along the key row: 1 is 0x78, 9 is 0x78 + 8 = 0x80, then 0, minus and equal
// follow with 0x81 to 0x83.
INSTANTIATE_TEST_SUITE_P(
    AltDigitsAndSigns, PcKeys,
    ::testing::Values(KeyCase{"alt_1", "Digit1", "1", alt, extended(0x78)},
                      KeyCase{"alt_3_ends_trail", "Digit3", "3", alt, extended(0x7A)},
                      KeyCase{"alt_9", "Digit9", "9", alt, extended(0x80)},
                      KeyCase{"alt_0", "Digit0", "0", alt, extended(0x81)},
                      KeyCase{"alt_minus", "Minus", "-", alt, extended(0x82)},
                      KeyCase{"alt_equal", "Equal", "=", alt, extended(0x83)},
                      KeyCase{"alt_comma_gives_nothing", "Comma", ",", alt, nothing}),
    case_name);

// A letter gives its place in the alphabet, A 1 to Z 26, and Shift makes no difference. The typed
// letter goes before the key's place: "c" typed on KeyI gives 3, not the 9 of I.
INSTANTIATE_TEST_SUITE_P(
    CtrlKeys, PcKeys,
    ::testing::Values(
        KeyCase{"ctrl_a", "KeyA", "a", ctrl, code(1)},
        KeyCase{"ctrl_c_is_ctrl_c", "KeyC", "c", ctrl, code(3)},
        KeyCase{"ctrl_shift_z", "KeyZ", "Z", {.shift = true, .ctrl = true}, code(26)},
        // By the letter typed: Ctrl-C on a layout with C elsewhere.
        KeyCase{"ctrl_by_layout_letter", "KeyI", "c", ctrl, code(3)},
        // By the place, on a layout whose letters are not Latin.
        KeyCase{"ctrl_by_place", "KeyC", "\xd1\x81", ctrl, code(3)},
        KeyCase{"ctrl_bracket_escape", "BracketLeft", "[", ctrl, code(27)},
        KeyCase{"ctrl_backslash", "Backslash", "\\", ctrl, code(28)},
        KeyCase{"ctrl_space_nul", "Space", " ", ctrl, extended(0x03)},
        KeyCase{"ctrl_2_nul", "Digit2", "2", ctrl, extended(0x03)},
        KeyCase{"ctrl_digit_gives_nothing", "Digit5", "5", ctrl, nothing},
        // The PC's Ctrl-^ by the 6 key's place, shifted or not (US, German).
        KeyCase{"ctrl_6_caret", "Digit6", "6", ctrl, code(0x1E)},
        KeyCase{"ctrl_shift_6_caret", "Digit6", "^", {.shift = true, .ctrl = true}, code(0x1E)},
        KeyCase{"ctrl_enter_line_feed", "Enter", "Enter", ctrl, code(0x0A)},
        KeyCase{"ctrl_keypad_enter_line_feed", "NumpadEnter", "Enter", ctrl, code(0x0A)},
        KeyCase{"ctrl_backspace_del", "Backspace", "Backspace", ctrl, code(0x7F)},
        // The keys the page keeps: zoom, and the way out of the screen.
        KeyCase{"ctrl_equal_gives_nothing", "Equal", "=", ctrl, nothing},
        KeyCase{"ctrl_minus_gives_nothing", "Minus", "-", ctrl, nothing},
        KeyCase{"ctrl_0_gives_nothing", "Digit0", "0", ctrl, nothing},
        KeyCase{"ctrl_period_gives_nothing", "Period", ".", ctrl, nothing}),
    case_name);

// Break brings no codes, just the ctrl_break flag, so a caller that looks at count alone would
// miss it. The same key may be named "Pause" or "Cancel" under Ctrl, and both must count.
INSTANTIATE_TEST_SUITE_P(
    Break, PcKeys,
    ::testing::Values(KeyCase{"ctrl_pause", "Pause", "Pause", ctrl, {.ctrl_break = true}},
                      KeyCase{"ctrl_cancel", "Pause", "Cancel", ctrl, {.ctrl_break = true}},
                      KeyCase{"pause_alone_gives_nothing", "Pause", "Pause", plain, nothing}),
    case_name);

// Tab changes form with its modifier: one byte 9 when plain, but two bytes with Shift or Ctrl.
// Enter gives 13 here and a line feed under Ctrl, as the CtrlKeys group checks.
INSTANTIATE_TEST_SUITE_P(
    ControlKeys, PcKeys,
    ::testing::Values(KeyCase{"enter", "Enter", "Enter", plain, code(13)},
                      KeyCase{"keypad_enter", "NumpadEnter", "Enter", plain, code(13)},
                      KeyCase{"backspace", "Backspace", "Backspace", plain, code(8)},
                      KeyCase{"escape", "Escape", "Escape", plain, code(27)},
                      KeyCase{"tab", "Tab", "Tab", plain, code(9)},
                      KeyCase{"shift_tab", "Tab", "Tab", shift, extended(0x0F)},
                      KeyCase{"ctrl_tab", "Tab", "Tab", ctrl, extended(0x94)},
                      KeyCase{"shift_alone", "ShiftLeft", "Shift", shift, nothing},
                      KeyCase{"unnamed_key", "", "Unidentified", plain, nothing}),
    case_name);

// The keypad types digits with NumLock and moves without it.
INSTANTIATE_TEST_SUITE_P(
    Keypad, PcKeys,
    ::testing::Values(KeyCase{"digit", "Numpad7", "7", plain, code('7')},
                      KeyCase{"home", "Numpad7", "Home", plain, extended(0x47)},
                      KeyCase{"ctrl_left", "Numpad4", "ArrowLeft", ctrl, extended(0x73)},
                      KeyCase{"delete", "NumpadDecimal", "Delete", plain, extended(0x53)},
                      KeyCase{"plus", "NumpadAdd", "+", plain, code('+')},
                      KeyCase{"five_without_numlock", "Numpad5", "Clear", plain, nothing}),
    case_name);

// The key's text arrives as UTF-8 and leaves as one byte of code page 437: C3 A8 is U+00E8, which
// has the code 0x8A there. A character the code page lacks gives nothing rather than a substitute,
// and so does a text of more than one character. With AltGr the character typed decides, so "@"
// comes through as itself.
INSTANTIATE_TEST_SUITE_P(
    TypedText, PcKeys,
    ::testing::Values(KeyCase{"letter", "KeyA", "a", plain, code('a')},
                      KeyCase{"shifted_letter", "KeyA", "A", shift, code('A')},
                      KeyCase{"space", "Space", " ", plain, code(' ')},
                      KeyCase{"e_grave", "BracketLeft", "\xc3\xa8", plain, code(0x8A)},
                      KeyCase{"a_grave_pasted", "", "\xc3\xa0", plain, code(0x85)},
                      KeyCase{"pasted_letter", "", "z", plain, code('z')},
                      KeyCase{"altgr_at", "Semicolon", "@", altgr, code('@')},
                      // French AZERTY: AltGr with the é key is the dead tilde, not Alt+2;
                      // the key after it brings the character made.
                      KeyCase{"altgr_dead_tilde", "Digit2", "Dead", altgr, nothing},
                      KeyCase{"n_after_dead_tilde", "KeyN", "\xc3\xb1", plain, code(0xA4)},
                      KeyCase{"alt_enter_stays_enter", "Enter", "Enter", alt, code(13)},
                      KeyCase{"euro_not_in_cp437", "KeyE", "\xe2\x82\xac", altgr, nothing},
                      KeyCase{"emoji_not_in_cp437", "", "\xf0\x9f\x98\x80", plain, nothing},
                      KeyCase{"two_characters", "", "ab", plain, nothing}),
    case_name);

} // namespace
