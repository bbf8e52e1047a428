// The scan codes programs name are the ones every host's keys give.
#include "console/keys.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/pc_keys.hpp"

namespace console {
namespace {

using platform::ExtendedKey;
using platform::Modifiers;

// A table row: a key as the platform layer knows it, then the codes that the names give for it
// alone, with Shift, with Ctrl and with Alt. Rows are filled by position and the four codes share
// one type, so two of them swapped would still compile and only the test below would show it.
struct NamedKey {
    ExtendedKey key;
    std::uint8_t plain;
    // From home down, the table repeats the plain name here, so the test holds those keys to the
    // same code with and without Shift; f1 to f12 have Shift names of their own.
    std::uint8_t shift;
    std::uint8_t ctrl;
    std::uint8_t alt;
};

// clang-format off
constexpr std::array<NamedKey, 22> named_keys = {{
    {ExtendedKey::f1, key::f1, key::shift_f1, key::ctrl_f1, key::alt_f1},
    {ExtendedKey::f2, key::f2, key::shift_f2, key::ctrl_f2, key::alt_f2},
    {ExtendedKey::f3, key::f3, key::shift_f3, key::ctrl_f3, key::alt_f3},
    {ExtendedKey::f4, key::f4, key::shift_f4, key::ctrl_f4, key::alt_f4},
    {ExtendedKey::f5, key::f5, key::shift_f5, key::ctrl_f5, key::alt_f5},
    {ExtendedKey::f6, key::f6, key::shift_f6, key::ctrl_f6, key::alt_f6},
    {ExtendedKey::f7, key::f7, key::shift_f7, key::ctrl_f7, key::alt_f7},
    {ExtendedKey::f8, key::f8, key::shift_f8, key::ctrl_f8, key::alt_f8},
    {ExtendedKey::f9, key::f9, key::shift_f9, key::ctrl_f9, key::alt_f9},
    {ExtendedKey::f10, key::f10, key::shift_f10, key::ctrl_f10, key::alt_f10},
    {ExtendedKey::f11, key::f11, key::shift_f11, key::ctrl_f11, key::alt_f11},
    {ExtendedKey::f12, key::f12, key::shift_f12, key::ctrl_f12, key::alt_f12},
    {ExtendedKey::home, key::home, key::home, key::ctrl_home, key::alt_home},
    {ExtendedKey::up, key::up, key::up, key::ctrl_up, key::alt_up},
    {ExtendedKey::page_up, key::page_up, key::page_up, key::ctrl_page_up, key::alt_page_up},
    {ExtendedKey::left, key::left, key::left, key::ctrl_left, key::alt_left},
    {ExtendedKey::right, key::right, key::right, key::ctrl_right, key::alt_right},
    {ExtendedKey::end, key::end, key::end, key::ctrl_end, key::alt_end},
    {ExtendedKey::down, key::down, key::down, key::ctrl_down, key::alt_down},
    {ExtendedKey::page_down, key::page_down, key::page_down, key::ctrl_page_down, key::alt_page_down},
    {ExtendedKey::insert, key::insert, key::insert, key::ctrl_insert, key::alt_insert},
    {ExtendedKey::del, key::del, key::del, key::ctrl_del, key::alt_del},
}};

// Indexed by letter minus 'a', so the names must stay in alphabetical order, whatever order the
// codes themselves have.
constexpr std::array<std::uint8_t, 26> alt_letters = {
    key::alt_a, key::alt_b, key::alt_c, key::alt_d, key::alt_e, key::alt_f, key::alt_g,
    key::alt_h, key::alt_i, key::alt_j, key::alt_k, key::alt_l, key::alt_m, key::alt_n,
    key::alt_o, key::alt_p, key::alt_q, key::alt_r, key::alt_s, key::alt_t, key::alt_u,
    key::alt_v, key::alt_w, key::alt_x, key::alt_y, key::alt_z,
};
// clang-format on

TEST(KeyNames, AreTheExtendedKeysCodesWithEachModifier) {
    for (const NamedKey& named : named_keys) {
        // The key's enumerator as a number, only to tell in a failure message which row went
        // wrong.
        const int index = static_cast<int>(named.key);
        EXPECT_EQ(named.plain, platform::scan_code(named.key, {})) << "key " << index;
        EXPECT_EQ(named.shift, platform::scan_code(named.key, {.shift = true})) << "key " << index;
        EXPECT_EQ(named.ctrl, platform::scan_code(named.key, {.ctrl = true})) << "key " << index;
        EXPECT_EQ(named.alt, platform::scan_code(named.key, {.alt = true})) << "key " << index;
    }
}

TEST(KeyNames, AreAltsCodesForLettersDigitsMinusAndEquals) {
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        EXPECT_EQ(alt_letters[static_cast<std::size_t>(letter - 'a')],
                  platform::alt_scan_code(letter))
            << letter;
    }
    // Paired by position with the characters below: the digits run from 1 to 9 and then 0, as on
    // the keyboard, so index 9 holds alt_0 and must meet '0'.
    const std::array<std::uint8_t, 12> others = {
        key::alt_1, key::alt_2, key::alt_3, key::alt_4, key::alt_5,     key::alt_6,
        key::alt_7, key::alt_8, key::alt_9, key::alt_0, key::alt_minus, key::alt_equals};
    // Needs a character for each entry of the array, whose size bounds the loop: index 10 is '-'
    // for alt_minus and index 11 is '=' for alt_equals.
    const char* const characters = "1234567890-=";
    for (std::size_t i = 0; i < others.size(); ++i) {
        EXPECT_EQ(others[i], platform::alt_scan_code(characters[i])) << characters[i];
    }
}

// These codes are constants of their own in the platform layer, outside the two lookups the tests
// above go through, so each is compared directly.
TEST(KeyNames, AreTheTabAndSpaceCodes) {
    EXPECT_EQ(key::shift_tab, platform::shift_tab_scan_code);
    EXPECT_EQ(key::ctrl_tab, platform::ctrl_tab_scan_code);
    EXPECT_EQ(key::ctrl_space, platform::ctrl_space_scan_code);
}

} // namespace
} // namespace console
