/*
 * Checks the mapping between CP437 codes and Unicode in both directions. Loops test rules that
 * hold over whole ranges, and a list of named pairs pins single characters, because two glyphs
 * swapped in both directions would still pass the round trip. Code 0 stands apart: it shows as a
 * space, and the space maps back to 20h.
 */
#include "core/cp437.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string_view>

namespace console::platform::cp437 {
namespace {

// A character typed or shown gives its code, below 80h too (§ 15h, ¶ 14h).
TEST(Cp437Test, EveryCodeButZeroRoundTrips) {
    // The counter is wider than a code: eight bits would wrap from 255 to 0 and never reach 256.
    for (unsigned code = 1; code < 256; ++code) {
        const char32_t glyph = to_unicode(static_cast<std::uint8_t>(code));
        EXPECT_EQ(from_unicode(glyph), code) << "code " << code;
    }
}

TEST(Cp437Test, EveryCodeButZeroHasItsOwnGlyph) {
    std::set<char32_t> seen;
    for (unsigned code = 1; code < 256; ++code) {
        // insert reports false when the character is already in the set, which means an earlier
        // code has the same glyph.
        EXPECT_TRUE(seen.insert(to_unicode(static_cast<std::uint8_t>(code))).second)
            << "code " << code << " repeats a glyph";
    }
}

TEST(Cp437Test, ControlCodesArePictographs) {
    constexpr std::u32string_view pictographs = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
    // Stops the test at once on a wrong length, since the loop indexes by code - 1, from 0 for
    // code 1 to 30 for code 31.
    ASSERT_EQ(pictographs.size(), 31u);
    for (unsigned code = 1; code < 32; ++code) {
        EXPECT_EQ(to_unicode(static_cast<std::uint8_t>(code)), pictographs[code - 1])
            << "code " << code;
    }
    EXPECT_EQ(to_unicode(127), U'⌂');
}

TEST(Cp437Test, PrintableAsciiIsItself) {
    for (unsigned code = 32; code < 127; ++code) {
        EXPECT_EQ(to_unicode(static_cast<std::uint8_t>(code)), code);
    }
}

TEST(Cp437Test, ZeroAndFfAreBlank) {
    EXPECT_EQ(to_unicode(0), U' ');
    EXPECT_EQ(to_unicode(0xFF), U'\u00A0');
}

struct NamedCode {
    std::uint8_t code;
    char32_t glyph;
};

// The code is widened to int because a std::uint8_t would be streamed as a character, and the
// glyph is cast so that it prints as a hex number.
void PrintTo(const NamedCode& c, std::ostream* out) {
    *out << "code " << int{c.code} << " glyph U+" << std::hex
         << static_cast<std::uint32_t>(c.glyph);
}

class Cp437NamedCodes : public testing::TestWithParam<NamedCode> {};

TEST_P(Cp437NamedCodes, MapBothWays) {
    EXPECT_EQ(to_unicode(GetParam().code), GetParam().glyph);
    EXPECT_EQ(from_unicode(GetParam().glyph), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Cp437, Cp437NamedCodes,
    testing::Values(NamedCode{0x14, U'¶'}, NamedCode{0x15, U'§'}, NamedCode{0x7F, U'⌂'},
                    NamedCode{0x80, U'Ç'}, NamedCode{0x82, U'é'}, NamedCode{0x85, U'à'},
                    NamedCode{0x8A, U'è'}, NamedCode{0x8D, U'ì'}, NamedCode{0x95, U'ò'},
                    NamedCode{0x97, U'ù'}, NamedCode{0x9E, U'₧'}, NamedCode{0xB0, U'░'},
                    NamedCode{0xB3, U'│'}, NamedCode{0xC4, U'─'}, NamedCode{0xC9, U'╔'},
                    NamedCode{0xDB, U'█'}, NamedCode{0xE1, U'ß'}, NamedCode{0xE3, U'π'},
                    NamedCode{0xE6, U'µ'}, NamedCode{0xF8, U'°'}, NamedCode{0xF9, U'∙'},
                    NamedCode{0xFA, U'·'}, NamedCode{0xFE, U'■'}));

// Codes 0 and 20h both show as a space; the way back must pick 20h.
TEST(Cp437Test, TheBlankIsTheSpace) {
    EXPECT_EQ(from_unicode(U' '), 0x20);
}

// Control characters have no code because their places hold pictographs: 0Ah is ◙ and 7Fh is ⌂.
// The Greek β is not the ß of E1h, and the last value lies beyond Unicode's range, so it must not
// be cut down to a code that exists.
TEST(Cp437Test, GlyphsTheTableLacksHaveNoCode) {
    for (const char32_t u : {U'\0', U'\n', U'\x7F', U'€', U'β', U'\U0001F600', U'\U0010FFFF',
                             static_cast<char32_t>(0xFFFFFFFF)}) {
        EXPECT_EQ(from_unicode(u), std::nullopt) << "U+" << std::hex << static_cast<unsigned>(u);
    }
}

} // namespace
} // namespace console::platform::cp437
