// The DOS edition's programs run in DOSBox: each key typed into its window
// on an X display of the test's own (Xvfb), through XTEST, once the program
// waits for it; the page read back where the program ends. WATCH.COM
// (watch.asm), resident under the program, tells when it waits and saves the
// page.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/testing.hpp"

namespace dos_tests {

// A key as the PC's keyboard gives it: its name in messages, xdotool's words
// that type it, and the codes the scripted machine reads for it.
struct Keystroke {
    std::string name;
    std::vector<std::string> typed;
    console::testing::Keys codes;
    // A cursor or editing key off the keypad: int 16h 10h gives it with E0h
    // for 0.
    bool grey = false;
};

// An X key (xdotool's name) that gives codes.
Keystroke x_key(std::string name, console::testing::Keys codes);
// A character key: its own name and code.
Keystroke character_key(char c);
std::vector<Keystroke> character_keys(std::string_view text);
// An extended key: 0, then the scan code, in one stroke.
Keystroke extended_key(std::string name, std::uint8_t scan_code);
Keystroke grey_key(std::string name, std::uint8_t scan_code);
// Alt held while the code is typed in decimal on the keypad.
Keystroke alt_code(std::uint8_t code);

std::vector<Keystroke> operator+(std::vector<Keystroke> first,
                                 const std::vector<Keystroke>& second);
std::string names(const std::vector<Keystroke>& keys);
console::testing::Keys codes(const std::vector<Keystroke>& keys);

struct DosRun {
    std::filesystem::path program; // a .COM of the DOS build
    std::vector<Keystroke> keys;   // typed one at each wait, in order
    bool output_redirected = false;
    // Keys from a file of these bytes instead: nothing is typed.
    std::optional<std::string> input_file = std::nullopt;
    // The page also when the program goes to write beyond this many bytes
    // (with 21h 02h or 09h), and standard output's bytes up to there.
    std::optional<std::size_t> page_after_writes = std::nullopt;
    // DOSBox is ended there: a program that never ends.
    bool stop_at_that_page = false;
    std::chrono::seconds time_limit{30};
};

struct DosResult {
    std::optional<console::testing::Screen> end_page; // as it ended by 21h 4Ch
    std::optional<int> return_code;                   // that request's AL
    std::optional<console::testing::Screen> page_after_writes;
    std::string output;     // OUT.TXT
    std::size_t waits = 0;  // for a key, each
    std::size_t typed = 0;  // keys typed
    bool timed_out = false; // DOSBox ended by the time limit
    std::string log;        // DOSBox's own messages

    // What happened, for a failure message.
    [[nodiscard]] std::string summary() const;
};

// Starts DOSBox with the program's folder as C:, the watch and the program
// in its batch, and waits for its end (or for the page that ends it).
DosResult run_in_dosbox(const DosRun& run);

// The page as the scripted machine's screens are compared: rows, trailing
// blanks and blank rows trimmed, and the cursor.
std::vector<std::string> screen_rows(const console::testing::Screen& screen);
// Each row and cursor that differ, with both sides; empty when none do.
std::string screen_differences(const console::testing::Screen& dosbox,
                               const console::testing::Screen& expected);

} // namespace dos_tests
