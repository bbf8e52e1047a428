/*
 * Sets the character locale from the environment; when that fails, C.UTF-8 is tried, but only if
 * the deciding variable names a UTF-8 locale. Otherwise the locale stays as it was.
 */
#include "character_locale.hpp"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>

namespace console::platform {

namespace {

// The variable that decides LC_CTYPE: the first of these set and not empty.
const char* character_locale_named() {
    // An empty value counts as unset: LC_ALL="" with LANG=de_DE.utf8 gives de_DE.utf8.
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
    // The unsigned char parameter matters: tolower() is undefined for negative values other than
    // EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.ends_with(".utf-8") || lower.ends_with(".utf8");
}

void set_character_locale() {
    if (std::setlocale(LC_CTYPE, "") != nullptr) {
        return;
    }
    if (const char* name = character_locale_named(); name != nullptr && names_utf8(name)) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

} // namespace console::platform
