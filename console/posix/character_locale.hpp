// The locale of the character functions, the one part of the locale the
// glyphs need: the environment's, or UTF-8 all the same where the
// environment names a UTF-8 locale this system lacks.
#pragma once

#include <string_view>

namespace console::platform {

// Whether a locale's name gives UTF-8 as its character set ("en_US.UTF-8",
// "de_DE.utf8", in any case).
[[nodiscard]] bool names_utf8(std::string_view locale);

// Sets LC_CTYPE from LC_ALL, else LC_CTYPE, else LANG; a UTF-8 locale that is
// not installed gives C.UTF-8's character functions, which ncursesw needs.
void set_character_locale();

} // namespace console::platform
