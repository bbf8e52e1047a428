// The locale of the character functions, the one part of the locale the
// glyphs need: the environment's, or UTF-8 all the same where the
// environment names a UTF-8 locale this system lacks.
#pragma once

#include <optional>
#include <string_view>

#include "core/key_decoder.hpp"

namespace console::platform {

// Whether a locale's name gives UTF-8 as its character set ("en_US.UTF-8",
// "de_DE.utf8", in any case).
[[nodiscard]] bool names_utf8(std::string_view locale);

// Sets LC_CTYPE from LC_ALL, else LC_CTYPE, else LANG; a UTF-8 locale that is
// not installed gives C.UTF-8's character functions, which ncursesw needs.
void set_character_locale();

// The CP437 codes of the keys a terminal in this locale sends as one byte
// above 7Fh each (Latin-1, ...); none where such bytes are no characters of
// their own (UTF-8, ASCII), and keys come in UTF-8.
[[nodiscard]] std::optional<SingleByteCodes> single_byte_key_codes();

} // namespace console::platform
