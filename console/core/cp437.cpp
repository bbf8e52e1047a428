/*
 * Maps PC character codes to Unicode glyphs and back from a single table, so the two directions
 * cannot drift apart. Going forward, a code indexes the table directly. Going back, a glyph is
 * looked up by binary search in a second table, which is derived from the first and sorted during
 * compilation. Neither direction changes any state, so calls may come in any order.
 */
#include "cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace console::platform::cp437 {
namespace {

// 0 is drawn as a space and 255 as a no-break space: both blank, as on the PC.
// clang-format off
constexpr std::array<char32_t, 256> glyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼', // 00h
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼', // 10h
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/', // 20h
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?', // 30h
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O', // 40h
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_', // 50h
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o', // 60h
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂', // 70h
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å', // 80h
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ', // 90h
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»', // A0h
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐', // B0h
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧', // C0h
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀', // D0h
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩', // E0h
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0', // F0h
};
// clang-format on

struct Reverse {
    char32_t glyph;
    std::uint8_t code;
};

// Every code but 0, whose blank is the space's, sorted by glyph for a
// binary search.
constexpr auto codes_by_glyph = [] {
    std::array<Reverse, 255> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entry i holds code i + 1, so the last, i = 254, holds 255, which still fits a byte. Code
        // 0 would add a second entry for the space, beside 32.
        entries[i] = {glyphs[i + 1], static_cast<std::uint8_t>(i + 1)};
    }
    std::sort(entries.begin(), entries.end(),
              [](const Reverse& a, const Reverse& b) { return a.glyph < b.glyph; });
    return entries;
}();

constexpr bool glyphs_distinct() {
    // Sorting puts equal glyphs side by side, so comparing neighbours finds any duplicate.
    return std::adjacent_find(codes_by_glyph.begin(), codes_by_glyph.end(),
                              [](const Reverse& a, const Reverse& b) {
                                  return a.glyph == b.glyph;
                              }) == codes_by_glyph.end();
}
// With a duplicate, the search would return just one of the codes, so an edit to the table that
// repeats a glyph stops the build.
static_assert(glyphs_distinct(), "each glyph of 1-255 must name one code");

} // namespace

char32_t to_unicode(std::uint8_t code) {
    return glyphs[code];
}

std::optional<std::uint8_t> from_unicode(char32_t u) {
    // Finds the first entry whose glyph is not below u; this needs the same order as the sort
    // above.
    const auto* found =
        std::lower_bound(codes_by_glyph.begin(), codes_by_glyph.end(), u,
                         [](const Reverse& entry, char32_t glyph) { return entry.glyph < glyph; });
    // A glyph that is not in the table still lands somewhere: U+000A stops at the space, the
    // smallest glyph, and fails the equality test. U'é' finds its own entry and gives 82h. The end
    // test comes first because end() must not be dereferenced.
    if (found == codes_by_glyph.end() || found->glyph != u) {
        return std::nullopt;
    }
    return found->code;
}

} // namespace console::platform::cp437
