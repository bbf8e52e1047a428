// UTF-8 for what tests send to programs and read back from terminals: every
// code point, written apart from the product's own encoder, which it checks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

void append_utf8(std::string& out, char32_t code);
std::string to_utf8(std::u32string_view codes);

struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 0; // in bytes
};

// The character bytes begin with; none when they hold no well-formed one
// (a stray or missing continuation byte, an overlong form, a surrogate, or
// past U+10FFFF).
std::optional<Utf8Character> first_utf8_character(std::string_view bytes);

// Every character, each byte that begins none as U+FFFD.
std::u32string from_utf8(std::string_view text);

} // namespace test_support
