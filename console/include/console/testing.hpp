// Runs a program in-process on a scripted machine, for its tests: the hosts'
// own policy over scripted keys, time and output, with no terminal. Keys in;
// standard output's bytes, the final screen, the return code and the trace
// out. Link the library's testing target beside the library.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"

namespace console {

// For GoogleTest's messages: a cell as its character and attribute,
// {48h 'H', 07h}.
void PrintTo(const Cell& cell, std::ostream* out);

} // namespace console

namespace console::testing {

// A key of the script. A key arrives when the program waits for one or asks
// whether one waits (key_waiting, at most every 5 ms of its clock); a key
// typed ahead arrives together with the key before it (or at the start), so
// it is already waiting when the program next tests for a break or flushes.
// An extended key is two: 0, then its scan code (console/keys.hpp).
//
// The run's clock is scripted: a millisecond passes for each byte written
// and for each key_waiting. A key after a pause arrives no sooner than
// after_ms after the key before it arrived (or the start): until then
// key_waiting says that none waits, and a read waits the pause out.
struct Key {
    std::uint8_t code = 0;
    bool typed_ahead = false;
    std::uint32_t after_ms = 0; // the pause before it, for a key not typed ahead
};

using Keys = std::vector<Key>;

// One key per character of text, each arriving when awaited.
Keys keys(std::string_view text);
// One key per character of text, each already typed ahead.
Keys keys_ahead(std::string_view text);
Keys operator+(Keys first, const Keys& second);
// later, its first key after a pause of ms: a program that polls runs that
// long before it comes.
Keys after_pause(std::uint32_t ms, Keys later);

inline constexpr std::uint8_t ctrl_c = 3;

// The 80x25 page when the program ended.
struct Screen {
    static constexpr std::uint8_t rows = 25;
    static constexpr std::uint8_t columns = 80;
    using Row = std::array<Cell, columns>;

    std::array<Row, rows> cells{};
    // Where set_cursor left it, also outside the page.
    std::uint8_t cursor_row = 0;
    std::uint8_t cursor_column = 0;
    bool cursor_shown = true; // until hide_cursor

    // The page a run starts from: blanks in grey on black (20h, 07h), the
    // cursor at the top left and shown. (Screen{} holds cells of zeros.)
    [[nodiscard]] static constexpr Screen blank() {
        Screen screen;
        for (Row& row : screen.cells) {
            row.fill({.character = ' ', .attribute = 0x07});
        }
        return screen;
    }

    friend bool operator==(const Screen&, const Screen&) = default;
};

// For GoogleTest's messages: a screen as the text of its rows down to the
// last that is not blank, the attributes other than 07h, and the cursor.
void PrintTo(const Screen& screen, std::ostream* out);

struct Script {
    Keys keys{};
    // Standard output a file or pipe: the bytes only, no screen drawn.
    bool output_redirected = false;
    // An interrupt signal arrives once this many bytes have been written;
    // as on the host, it takes effect at the machine's next look.
    std::optional<std::size_t> break_after_writes = std::nullopt;
    // So does a termination signal (SIGTERM: return code 143).
    std::optional<std::size_t> terminate_after_writes = std::nullopt;
    // The run stops, as a machine switched off, when the program goes to
    // write one byte more than this: what it did up to there stays.
    std::optional<std::size_t> stop_after_writes = std::nullopt;
    std::string program_name = "program"; // heads the messages on standard error
    // Keeps the trace of the console operations in Run::trace.
    bool traced = false;
};

struct Run {
    int return_code = -1;  // -1 for a run that was stopped
    std::string output;    // every byte written to standard output, in order
    std::string error;     // standard error
    Screen screen;         // the page when the program ended
    std::size_t bells = 0; // BEL characters rung on the console
    std::size_t keys_left = 0;
    std::string trace; // with Script::traced: one line per operation

    // Row text of the final page, trailing blanks trimmed.
    [[nodiscard]] std::string row_text(std::uint8_t row) const;
};

// Runs program on a scripted machine, from a blank page with the cursor at
// its top left. The run ends when the program calls exit_program or
// returns (as exit_program(0)), on a console break or a signal, when it
// waits with the script used up ("input ended", as on the host), or when it
// is stopped.
Run run(const std::function<void()>& program, const Script& script);

} // namespace console::testing
