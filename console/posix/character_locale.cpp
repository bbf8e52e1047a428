/*
 * Chooses the character locale, then derives from it what single key bytes mean: the table is read
 * through btowc, which follows the LC_CTYPE in force, so set_character_locale has to run first.
 */
#include "character_locale.hpp"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "core/cp437.hpp"

namespace console::platform {

namespace {

// The variable that decides LC_CTYPE: the first of these set and not empty.
const char* character_locale_named() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        if (const char* name = std::getenv(variable); name != nullptr && *name != '\0') {
            return name;
        }
    }
    return nullptr;
}

} // namespace

bool names_utf8(std::string_view locale) {
    std::string lower(locale);
    // tolower is undefined for negative values, hence the unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.ends_with(".utf-8") || lower.ends_with(".utf8");
}

void set_character_locale() {
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        return;
    }
    // A failed setlocale changes nothing, so any other name leaves the earlier locale in force.
    if (const char* name = character_locale_named(); name != nullptr && names_utf8(name)) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

std::optional<SingleByteCodes> single_byte_key_codes() {
    SingleByteCodes codes{};
    bool any = false;
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        const wint_t character = std::btowc(static_cast<int>(byte));
        any = any || character != WEOF;
        if (character != WEOF) {
            // In Latin-1, E9h (e acute) fills index 69h with 82h; a character CP437 lacks gives 0
            // but still counts for any.
            codes[byte - 0x80] = cp437::from_unicode(static_cast<char32_t>(character)).value_or(0);
        }
    }
    return any ? std::optional(codes) : std::nullopt;
}

} // namespace console::platform
