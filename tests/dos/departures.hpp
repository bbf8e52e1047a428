// Where DOSBox is not the PC, one row each: the case, what DOSBox does there,
// and what the DOS tests check instead. A run that a row covers prints it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/testing.hpp"
#include "dosbox.hpp"

namespace dos_tests {

enum class Departure {
    no_break,
    echo_into_a_file,
    enter_echoed,
    ctrl_c_returned,
    grey_key_echoed,
    redirected_input_echo,
    flush_at_file_end,
    off_the_page,
    dosbox_keys,
};

struct DepartureRow {
    Departure departure;
    std::string_view case_;
    std::string_view dosbox;
    std::string_view checked_instead;
};

const DepartureRow& row(Departure departure);
// Prints the row, for the run it covers.
void covered_by(Departure departure);

// The programs whose closing key is read with 21h 01h, echoed.
bool closes_with_echo(std::string_view program);

// What DOSBox echoes of a closing key read with 21h 01h where the PC echoes
// otherwise, and the row that says so; none where they agree.
struct ClosingEcho {
    Departure departure;
    std::string echo;
};
std::optional<ClosingEcho> dosbox_closing_echo(const Keystroke& key);

// The page after bytes written at its cursor as the BIOS writes them: CR,
// LF and glyphs, the line wrapping and the page scrolling with a blank row
// of attribute 07h.
console::testing::Screen echoed(console::testing::Screen page, std::string_view bytes);

} // namespace dos_tests
