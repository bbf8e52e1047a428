// Builds the page's font: the 8x16 glyph of each of the 256 CP437 codes,
// taken from GNU Unifont's unifont.hex (one glyph a line, "CODEPOINT:ROWS"
// in hex, 32 digits for an 8x16 glyph), written as an ES module with the
// Unicode character of each code for the page's text.
//   glyph_sheet UNIFONT.hex OUT.js
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "core/cp437.hpp"

namespace {

constexpr std::size_t glyph_digits = 32; // 16 rows of 8 pixels, two hex digits a row

std::map<char32_t, std::string> read_hex_font(std::istream& in) {
    std::map<char32_t, std::string> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        glyphs[static_cast<char32_t>(std::stoul(line.substr(0, colon), nullptr, 16))] =
            line.substr(colon + 1);
    }
    return glyphs;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: glyph_sheet UNIFONT.hex OUT.js\n";
        return 2;
    }
    std::ifstream font(argv[1]);
    if (!font) {
        std::cerr << "glyph_sheet: cannot read " << argv[1] << "\n";
        return 1;
    }
    const auto glyphs = read_hex_font(font);
    std::ostringstream rows;
    std::ostringstream characters;
    for (unsigned code = 0; code < 256; ++code) {
        const char32_t u = console::platform::cp437::to_unicode(static_cast<std::uint8_t>(code));
        const auto found = glyphs.find(u);
        if (found == glyphs.end() || found->second.size() != glyph_digits) {
            std::fprintf(stderr, "glyph_sheet: %s has no 8x16 glyph for U+%04X (code %02Xh)\n",
                         argv[1], static_cast<unsigned>(u), code);
            return 1;
        }
        rows << found->second;
        characters << (code == 0 ? "" : ",") << static_cast<unsigned long>(u);
    }
    std::ofstream out(argv[2]);
    out << "// Made by glyph_sheet from " << argv[1] << "; each code's 16 rows, two hex digits a\n"
        << "// row, the leftmost pixel the top bit; and each code's Unicode character.\n"
        << "// The glyphs are GNU Unifont's, under the GNU GPL, version 2 or later.\n"
        << "export const glyphRows = '" << rows.str() << "';\n"
        << "export const codePoints = [" << characters.str() << "];\n";
    if (!out.flush()) {
        std::cerr << "glyph_sheet: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
