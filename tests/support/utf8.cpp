/*
 * Turns code points into UTF-8 and back. Encoding picks the length by the code's size; decoding
 * takes the length from the lead byte, gathers six bits from each further byte and then refuses
 * values that this length may not carry. The whole-text functions repeat the single-character
 * ones.
 */
#include "utf8.hpp"

#include <cstdint>

namespace test_support {

// Does not check code: a surrogate would come out as three bytes, which first_utf8_character
// refuses.
void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string to_utf8(std::u32string_view codes) {
    std::string out;
    for (const char32_t code : codes) {
        append_utf8(out, code);
    }
    return out;
}

std::optional<Utf8Character> first_utf8_character(std::string_view bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    // Unsigned, because a plain char may be negative from 0x80 up and would then pass as ASCII.
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    if (lead < 0x80) {
        return Utf8Character{lead, 1};
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0; // the lowest code that needs this many bytes
    // C0 and C1 are let in here and refused by least: C1 BF decodes to 0x7F, below 0x80.
    if (lead >= 0xC0 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Must come before the loop, which reads length bytes without a further check.
    if (bytes.size() < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(bytes[i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // For E2 94 82 code goes from 2 to 0x94 to 0x2502.
        code = (code << 6) | (next & 0x3F);
    }
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        return std::nullopt;
    }
    return Utf8Character{code, length};
}

std::u32string from_utf8(std::string_view text) {
    std::u32string codes;
    while (!text.empty()) {
        const auto character = first_utf8_character(text);
        codes += character ? character->code : U'\uFFFD';
        // Skips a single byte after a failure, so that a good character right behind a bad lead
        // byte is still found, and the loop always moves on.
        text.remove_prefix(character ? character->length : 1);
    }
    return codes;
}

} // namespace test_support
