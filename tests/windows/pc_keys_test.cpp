// Console key events as the PC's codes: every kind of key, each modifier,
// trail's quirk keys, characters from the layout (AltGr, dead keys) and the
// events that give nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "windows/pc_keys.hpp"
#include "windows/win32.hpp"

namespace {

using console::platform::ConsoleKey;
using console::platform::pc_key;

// Feeds hand-built console key events to pc_key and compares the codes and the break flag it
// returns with those listed in a table. Each row of the table becomes a test of its own, named
// after the row. Most events come from down, which fills in a key press, while the two releases
// are spelled out field by field. The rows need no console and share no state, so one can be added
// or moved without touching the others.
struct KeyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, or GoogleTest rejects it.
    const char* name;
    ConsoleKey key;
    // One entry for a plain character, two for an extended key (0, then its code), and none when
    // the event must give nothing.
    std::vector<std::uint8_t> codes;
    // Set only for Ctrl with C, which must still give its code 3 as well as the flag.
    bool ctrl_c = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in KeyCase's namespace.
// Without it a failure would show the parameter as raw bytes.
void PrintTo(const KeyCase& key_case, std::ostream* out) {
    *out << key_case.name;
}

// These are bits of one state word and are combined with |. Left with ctrl | alt expects 0, 73h,
// the same as with ctrl alone, and F1 with alt | shift expects 0, 68h, the code for Alt.
constexpr DWORD shift = SHIFT_PRESSED;
constexpr DWORD ctrl = LEFT_CTRL_PRESSED;
constexpr DWORD alt = LEFT_ALT_PRESSED;
// Windows reports AltGr as right Alt together with left Ctrl, so this state must not be taken for
// either. Q with alt_gr and '@' expects '@', while Q with alt expects 0, 10h.
constexpr DWORD alt_gr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;
// Set for the separate arrow and editing keys, clear for the same keys on the keypad. Home without
// it still expects 0, 47h.
constexpr DWORD grey = ENHANCED_KEY;

// The scan code is given apart from the virtual key because Alt with a letter goes by the key's
// place: virtual key Q at scan code 1Eh expects 0, 1Eh. A character of 0 stands for a key press
// that makes no text.
ConsoleKey down(WORD virtual_key, WORD scan, char16_t character, DWORD state = 0) {
    return {.key_down = true,
            .virtual_key = virtual_key,
            .scan_code = scan,
            .character = character,
            .control_state = state};
}

// clang-format off
const KeyCase key_cases[] = {
    {"letter", down('A', 0x1E, u'a'), {'a'}},
    {"shifted_letter", down('A', 0x1E, u'A', shift), {'A'}},
    {"enter", down(VK_RETURN, 0x1C, u'\r'), {13}},
    {"backspace", down(VK_BACK, 0x0E, u'\b'), {8}},
    {"escape", down(VK_ESCAPE, 0x01, u'\x1b'), {27}},
    {"tab", down(VK_TAB, 0x0F, u'\t'), {9}},
    {"shift_tab", down(VK_TAB, 0x0F, u'\t', shift), {0, 0x0F}},
    {"ctrl_a", down('A', 0x1E, u'\x01', ctrl), {1}},
    {"ctrl_z", down('Z', 0x2C, u'\x1a', ctrl), {26}},
    {"ctrl_c_is_the_break_key", down('C', 0x2E, u'\x03', ctrl), {3}, true},
    {"ctrl_space_is_nul", down(VK_SPACE, 0x39, u' ', ctrl), {0, 3}},
    {"ctrl_at_is_nul", down('2', 0x03, 0, ctrl | shift), {0, 3}},
    {"f1", down(VK_F1, 0x3B, 0), {0, 0x3B}},
    {"f10", down(VK_F10, 0x44, 0), {0, 0x44}},
    {"shift_f1", down(VK_F1, 0x3B, 0, shift), {0, 0x54}},
    {"alt_f10", down(VK_F10, 0x44, 0, alt), {0, 0x71}},
    {"f11", down(VK_F11, 0x57, 0), {0, 0x85}},
    {"f12", down(VK_F12, 0x58, 0), {0, 0x86}},
    {"shift_f11", down(VK_F11, 0x57, 0, shift), {0, 0x87}},
    {"ctrl_f12", down(VK_F12, 0x58, 0, ctrl), {0, 0x8A}},
    {"alt_f12", down(VK_F12, 0x58, 0, alt), {0, 0x8C}},
    {"up", down(VK_UP, 0x48, 0, grey), {0, 0x48}},
    {"shift_end_as_end", down(VK_END, 0x4F, 0, grey | shift), {0, 0x4F}},
    {"ctrl_page_up", down(VK_PRIOR, 0x49, 0, grey | ctrl), {0, 0x84}},
    {"ctrl_down", down(VK_DOWN, 0x50, 0, grey | ctrl), {0, 0x91}},
    {"alt_delete", down(VK_DELETE, 0x53, 0, grey | alt), {0, 0xA3}},
    {"ctrl_insert", down(VK_INSERT, 0x52, 0, grey | ctrl), {0, 0x92}},
    {"keypad_home_without_numlock", down(VK_HOME, 0x47, 0), {0, 0x47}},
    {"keypad_7_with_numlock", down(VK_NUMPAD7, 0x47, u'7', NUMLOCK_ON), {'7'}},
    {"ctrl_wins_over_alt", down(VK_LEFT, 0x4B, 0, grey | ctrl | alt), {0, 0x73}},
    {"alt_wins_over_shift", down(VK_F1, 0x3B, 0, alt | shift), {0, 0x68}},
    // trail's quirk keys
    {"ctrl_left", down(VK_LEFT, 0x4B, 0, grey | ctrl), {0, 0x73}},
    {"ctrl_home", down(VK_HOME, 0x47, 0, grey | ctrl), {0, 0x77}},
    {"ctrl_f4", down(VK_F4, 0x3E, 0, ctrl), {0, 0x61}},
    {"ctrl_f7", down(VK_F7, 0x41, 0, ctrl), {0, 0x64}},
    {"alt_3", down('3', 0x04, u'3', alt), {0, 0x7A}},
    // Alt with letters by the key's place, digits, - and =
    {"alt_q", down('Q', 0x10, u'q', alt), {0, 0x10}},
    {"alt_p", down('P', 0x19, u'p', alt), {0, 0x19}},
    {"alt_a", down('A', 0x1E, u'a', alt), {0, 0x1E}},
    {"alt_l", down('L', 0x26, u'l', alt), {0, 0x26}},
    {"alt_z", down('Z', 0x2C, u'z', alt), {0, 0x2C}},
    {"alt_m", down('M', 0x32, u'm', alt), {0, 0x32}},
    {"alt_key_of_a_on_azerty", down('Q', 0x1E, u'q', alt), {0, 0x1E}},
    {"alt_1", down('1', 0x02, u'1', alt), {0, 0x78}},
    {"alt_9", down('9', 0x0A, u'9', alt), {0, 0x80}},
    {"alt_0", down('0', 0x0B, u'0', alt), {0, 0x81}},
    {"alt_minus", down(VK_OEM_MINUS, 0x0C, u'-', alt), {0, 0x82}},
    {"alt_equals", down(VK_OEM_PLUS, 0x0D, u'=', alt), {0, 0x83}},
    // characters the layout makes
    {"e_acute", down(0, 0, u'\u00e9'), {0x82}},
    {"u_grave", down(VK_OEM_3, 0x28, u'\u00f9'), {0x97}},
    {"alt_gr_gives_its_character", down('Q', 0x10, u'@', alt_gr), {'@'}},
    {"alt_gr_e_gives_the_euro_that_cp437_lacks", down('E', 0x12, u'\u20ac', alt_gr), {}},
    {"dead_key_then_its_letter", down('E', 0x12, u'\u00ea'), {0x88}},
    {"box_drawing", down(0, 0, u'\u2555'), {0xB8}},
    {"character_outside_cp437", down(0, 0, u'\u4e2d'), {}},
    {"lone_surrogate", down(0, 0, u'\xd83d'), {}},
    // events with no key
    {"shift_alone", down(VK_SHIFT, 0x2A, 0, shift), {}},
    {"alt_alone", down(VK_MENU, 0x38, 0, alt), {}},
    {"dead_key_itself", down(VK_OEM_6, 0x1A, 0), {}},
    {"release", {.key_down = false, .virtual_key = 'A', .scan_code = 0x1E, .character = u'a'}, {}},
    {"alt_with_the_keypad_makes_a_number", down(VK_NUMPAD2, 0x50, 0, alt), {}},
    {"alt_released_with_the_number_typed",
     {.key_down = false, .virtual_key = VK_MENU, .scan_code = 0x38, .character = u'\u00e8'}, {0x8A}},
};
// clang-format on

class PcKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(PcKeys, GivesThePcCodes) {
    const KeyCase& expected = GetParam();
    const auto key = pc_key(expected.key);
    // Only the first count entries of codes belong to the result. A count of 0 makes an empty
    // vector, which equals the {} of events that give no key.
    const std::vector<std::uint8_t> codes(key.codes.begin(), key.codes.begin() + key.count);
    EXPECT_EQ(codes, expected.codes);
    // Checked for every row, so an ordinary key wrongly flagged as the break fails too.
    EXPECT_EQ(key.ctrl_c, expected.ctrl_c);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, PcKeys, testing::ValuesIn(key_cases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             // Replaces the default numbering, so a failing row reads as
                             // EveryKind/PcKeys.GivesThePcCodes/ctrl_left and can be picked by
                             // that name in a filter.
                             return std::string(info.param.name);
                         });

} // namespace
