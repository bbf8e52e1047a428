// A scripted machine for in-process tests: the hosts' own policy over
// scripted keys, time and output. Keys in; standard output bytes, the page,
// the cursor and the return code out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/page.hpp"

namespace console::testing {

// A key of the script. A key arrives when the program waits for one or asks
// whether one waits (key_waiting, at most every 5 ms of its clock); a key
// typed ahead arrives together with the key before it (or at the start), so
// it is already waiting when the program next tests for a break or flushes.
struct Key {
    std::uint8_t code = 0;
    bool typed_ahead = false;
};

using Keys = std::vector<Key>;

// One key per character of text, each arriving when awaited.
Keys keys(std::string_view text);
// One key per character of text, each already typed ahead.
Keys keys_ahead(std::string_view text);
Keys operator+(Keys first, const Keys& second);

inline constexpr std::uint8_t ctrl_c = 3;

struct Script {
    Keys keys;
    bool output_redirected = false;
    // An interrupt signal arrives once this many bytes have been written;
    // as on the host, it takes effect at the machine's next look.
    std::optional<std::size_t> break_after_writes;
    // So does a termination signal (SIGTERM: return code 143).
    std::optional<std::size_t> terminate_after_writes;
    // The run stops, as a machine switched off, when the program goes to
    // write one byte more than this: what it did up to there stays.
    std::optional<std::size_t> stop_after_writes;
    // Prepares the page before the program starts.
    std::function<void(platform::Page&)> prepare_page;
    std::string program_name = "program";
    // Keeps the trace of the console operations in Run::trace.
    bool traced = false;
};

struct Run {
    int return_code = -1;  // -1 for a run that was stopped
    std::string output;    // every byte written to standard output, in order
    std::string error;     // standard error
    platform::Page page;   // the page when the program ended
    std::size_t bells = 0; // BEL characters rung on the console
    std::size_t keys_left = 0;
    std::string trace; // with Script::traced: one line per operation

    // Row text of the final page, trailing blanks trimmed.
    [[nodiscard]] std::string row_text(std::uint8_t row) const;
};

// Runs program on a scripted machine. The run ends when the program calls
// exit_program, on a console break or a signal, when it waits with the
// script used up ("input ended", as on the host), or when it is stopped.
Run run(const std::function<void()>& program, const Script& script);

} // namespace console::testing
