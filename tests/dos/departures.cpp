/*
 * Holds the table of cases where DOSBox and the PC part, and works out what DOSBox shows for a
 * closing key. A test prints the row for its run through covered_by. For a closing key,
 * dosbox_closing_echo picks the row and the bytes, and echoed writes them onto a copy of the
 * scripted machine's page, which is then the page to expect.
 */
#include "departures.hpp"

#include <algorithm>
#include <iostream>
#include <iterator>

namespace dos_tests {

namespace {

using console::testing::Screen;

// Looked up by the departure field, not by position, so the order of the rows is free. Each
// enumerator of Departure needs a row here, since row() dereferences what it finds without a
// check.
constexpr DepartureRow rows[] = {
    {Departure::no_break, "marquee, which only the break ends",
     "21h 02h tests for no break: nothing ends it",
     "its page, cursor and bytes as it goes to write the byte after the registry's (or after "
     "the scripted machine's run stopped there); not its end or return code"},
    {Departure::echo_into_a_file,
     "the closing key read with 21h 01h (trail, pairsum, complement, fibonacci), output "
     "redirected",
     "echoes it on the screen, not into the file", "the registry's bytes without that echo"},
    {Departure::enter_echoed, "Enter as the closing key read with 21h 01h",
     "echoes CR LF where the PC echoes CR",
     "the scripted machine's page at that read, with CR LF written after it; return code 0"},
    {Departure::ctrl_c_returned, "Ctrl-C as the closing key read with 21h 01h",
     "tests for no break: returns 3 and echoes its glyph, and the program ends with 0",
     "the scripted machine's page at that read, with 03h's glyph written after it; return code "
     "0"},
    {Departure::grey_key_echoed,
     "a cursor or editing key off the keypad (E0h from int 16h 10h) as the closing key read "
     "with 21h 01h",
     "echoes E0h's glyph where the PC echoes the 0 that the read returns",
     "the scripted machine's page at that read, with E0h's glyph written after it; return code "
     "0"},
    {Departure::redirected_input_echo, "keys from a redirected file, read with 21h 01h",
     "echoes nothing",
     "keys are typed into DOSBox's window; run from a file, fibonacci leaves the scripted "
     "machine's page at that read"},
    {Departure::flush_at_file_end, "keys from a redirected file, read with 21h 0Ch (average)",
     "the flush never ends at the file's end, nor the program",
     "keys are typed into DOSBox's window; run from a file, average has not ended at a time "
     "limit"},
    {Departure::off_the_page,
     "trail's head leaving through the top or the bottom: its report written from row 255 or "
     "25",
     "DOSBox's BIOS goes on from row 0 (the row wraps past 255), or scrolls once more from row "
     "25; the emulated PC first clamps the cursor into the page, a fault it mends",
     "the page as the report begins, as the scripted machine's; return code 0"},
    {Departure::dosbox_keys, "Ctrl with F1 or F4 to F12, Alt with Enter or Pause",
     "keeps them for itself: the program gets no key", "the random keys hold none of them"},
};

// On the last row the cursor stays and the page moves up instead. The column is left alone, so a
// new line needs CR as well.
void line_feed(Screen& page) {
    if (page.cursor_row + 1 < Screen::rows) {
        ++page.cursor_row;
        return;
    }
    // Goes from the top down, so that no row is overwritten before it has been moved up; the top
    // row is lost.
    std::move(std::next(page.cells.begin()), page.cells.end(), page.cells.begin());
    page.cells.back().fill({.character = ' ', .attribute = 0x07});
}

} // namespace

const DepartureRow& row(Departure departure) {
    return *std::find_if(std::begin(rows), std::end(rows),
                         [&](const DepartureRow& r) { return r.departure == departure; });
}

void covered_by(Departure departure) {
    const DepartureRow& r = row(departure);
    std::cout << "DOSBox departs from the PC: " << r.case_ << " | " << r.dosbox
              << " | checked instead: " << r.checked_instead << "\n";
}

bool closes_with_echo(std::string_view program) {
    return program == "trail" || program == "pairsum" || program == "complement" ||
           program == "fibonacci";
}

// A grey key is told by its mark, as its codes, 0 and a scan code, are the keypad key's too. For
// Enter and Ctrl-C the key must give exactly one code.
std::optional<ClosingEcho> dosbox_closing_echo(const Keystroke& key) {
    if (key.grey) {
        return ClosingEcho{Departure::grey_key_echoed, "\xE0"};
    }
    if (key.codes.size() == 1 && key.codes[0].code == '\r') {
        return ClosingEcho{Departure::enter_echoed, "\r\n"};
    }
    if (key.codes.size() == 1 && key.codes[0].code == console::testing::ctrl_c) {
        return ClosingEcho{Departure::ctrl_c_returned, "\x03"};
    }
    return std::nullopt;
}

// The cursor must lie inside the page, as it indexes the cells unchecked. A glyph changes the
// character and leaves the cell's attribute.
Screen echoed(Screen page, std::string_view bytes) {
    for (const char c : bytes) {
        switch (c) {
        case '\r':
            page.cursor_column = 0;
            break;
        case '\n':
            line_feed(page);
            break;
        default:
            page.cells[page.cursor_row][page.cursor_column].character =
                static_cast<std::uint8_t>(c);
            // A glyph in the last column wraps at once: with 80 columns, one written at column 79
            // leaves the cursor at column 0 of the next row, or scrolls the page from the last
            // row.
            if (++page.cursor_column == Screen::columns) {
                page.cursor_column = 0;
                line_feed(page);
            }
        }
    }
    return page;
}

} // namespace dos_tests
