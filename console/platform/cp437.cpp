/*
 * Passes codes below 128 through unchanged and gives '?' for the rest.
 */
#include "cp437.hpp"

namespace console::platform::cp437 {

char32_t to_unicode(std::uint8_t code) { return code < 128 ? code : U'?'; }

std::optional<std::uint8_t> from_unicode(char32_t) { return std::nullopt; }

} // namespace console::platform::cp437
