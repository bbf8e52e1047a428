// What a terminal draws for a cell's PC attribute (low nibble the foreground
// with its intensity, bits 4-6 the background, bit 7 blink): its colours
// where it has 16, the eight with bold for an intense foreground where it
// has 8, and where it has none reverse video for a background that is not
// black and bold for an intense foreground. Bit 7 is the terminal's blink.
#pragma once

#include <cstdint>

namespace console::platform {

struct TerminalLook {
    int foreground = -1; // the terminal's colour numbers; -1 where it has no colours
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool blink = false;
    friend bool operator==(const TerminalLook&, const TerminalLook&) = default;
};

// The PC's colour bits are blue, green, red from bit 0; the terminal's
// (ANSI's) red, green, blue.
constexpr int terminal_colour(int pc_colour) {
    return (pc_colour & 0x08) | ((pc_colour & 0x01) << 2) | (pc_colour & 0x02) |
           ((pc_colour & 0x04) >> 2);
}

// colours: how many the terminal has (its terminfo "colors"; below 8: none).
constexpr TerminalLook terminal_look(std::uint8_t attribute, int colours) {
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    const bool intense = (foreground & 0x08) != 0;
    TerminalLook look{.blink = (attribute & 0x80) != 0};
    if (colours >= 16) {
        look.foreground = terminal_colour(foreground);
        look.background = terminal_colour(background);
    } else if (colours >= 8) {
        look.foreground = terminal_colour(foreground & 0x07);
        look.background = terminal_colour(background);
        look.bold = intense;
    } else {
        look.reverse = background != 0;
        look.bold = intense;
    }
    return look;
}

} // namespace console::platform
