// Text output as DOS's character services: DOS echoes, tabs, wraps, scrolls
// and tests for the break itself.
#include "console/console.hpp"

namespace console {

namespace {

constexpr char text_end = '$';

bool holds_its_end(std::string_view text) {
    for (const char c : text) {
        if (c == text_end) {
            return true;
        }
    }
    return false;
}

} // namespace

void write_char(std::uint8_t c) {
    std::uint16_t ax = 0x0200; // 02h: the character in DL; AL comes back changed
    asm volatile("int $0x21" : "+a"(ax) : "d"(std::uint16_t{c}) : "cc", "memory");
}

void write_text(std::string_view text) {
    // 09h reads on to a '$': a text without one goes out a character at a
    // time, so that the request never reads past its end.
    if (!holds_its_end(text)) {
        for (const char c : text) {
            write_char(static_cast<std::uint8_t>(c));
        }
        return;
    }
    std::uint16_t ax = 0x0900; // 09h: the text at DS:DX up to its '$'
    asm volatile("int $0x21" : "+a"(ax) : "d"(text.data()) : "cc", "memory");
}

} // namespace console
