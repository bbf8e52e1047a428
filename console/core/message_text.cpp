#include "message_text.hpp"

#include <cstddef>
#include <cstdint>

namespace console::platform {

namespace {

// The length of the UTF-8 sequence for a printable character at the start
// of text, or 0: an overlong form, a surrogate, a C1 control or a cut or
// malformed sequence is none.
std::size_t printable_sequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid =
        code >= shortest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid && code >= 0xA0 ? length : 0;
}

} // namespace

std::string message_text(std::string_view outside) {
    constexpr std::string_view hex = "0123456789abcdef";
    std::string shown;
    shown.reserve(outside.size());
    while (!outside.empty()) {
        const auto c = static_cast<std::uint8_t>(outside.front());
        std::size_t taken = 1;
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else if (c == '\t' || c == '\n' || c == '\r') {
            shown += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
        } else if (const std::size_t length = printable_sequence(outside); length != 0) {
            shown += outside.substr(0, length);
            taken = length;
        } else {
            shown += "\\x";
            shown += hex[c >> 4];
            shown += hex[c & 0x0Fu];
        }
        outside.remove_prefix(taken);
    }
    return shown;
}

} // namespace console::platform
