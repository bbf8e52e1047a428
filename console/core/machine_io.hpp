// What a machine's I/O gives the policy every machine runs, role by role.
// An Io is the conjunction of the roles; a part a machine has not got comes
// ready-made from absent_parts.hpp, so that no machine writes it out.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "input_wait.hpp"
#include "line_mode.hpp"
#include "page.hpp"

namespace console::platform {

// Where the page is shown once page mode begins.
enum class Shown : std::uint8_t {
    nowhere,       // no terminal that can show it
    on_the_output, // on the terminal that standard output is
    elsewhere,     // on another terminal: standard output stays bytes
};

namespace role {

// The keys: taken one at a time from a ring filled as the program waits,
// the ones read ahead looked at for a Ctrl-C. A sequence begun (an escape
// sequence in pieces) waits sequence_timeout_ms() for its rest, then expires.
// look_behind_read() comes at the first break test after a read, however
// soon: it takes what came with the key read (a Ctrl-C typed with it)
// without reading ahead keys meant for the next reader of the source.
// EitherKeyboard gives this role to a machine with two keyboards.
template <typename Keys>
concept Keyboard = requires(Keys& keys, int timeout_ms) {
    { keys.has_key() } -> std::same_as<bool>;
    { keys.take() } -> std::same_as<std::uint8_t>;
    { keys.fill(timeout_ms) } -> std::same_as<Fill>; // 0: no wait, -1: without limit
    { keys.sequence_begun() } -> std::same_as<bool>;
    { keys.sequence_timeout_ms() } -> std::same_as<int>;
    keys.expire();
    keys.look_at_source(); // what the source holds, read without waiting
    keys.look_behind_read();
    { keys.ctrl_c_waiting() } -> std::same_as<bool>;
    keys.discard();
    keys.return_unread(); // at the end: what was read ahead, back to the source
};

// Where a terminal's cursor stands (from 0) before line mode's first
// character: told at once (a console's), or asked (a terminal's question,
// sent with the output that follows it: false where it cannot be asked,
// and the column is 0) and answered later; line_start_column_within()
// waits up to ms for the answer (0: only one already read).
template <typename Io>
concept TellsStartColumn = requires(Io& io) {
    { io.line_start_column() } -> std::same_as<std::uint16_t>;
};
template <typename Io>
concept AsksStartColumn = requires(Io& io, int ms) {
    { io.ask_line_start_column() } -> std::same_as<bool>;
    { io.line_start_column_within(ms) } -> std::same_as<std::optional<std::uint16_t>>;
};

// Standard output as bytes, buffered; a flush gives 0 or an errno. Where
// standard output is a terminal, line_terminal() says how line mode writes
// to it, and its start column where its cursor stands.
template <typename Io>
concept ByteOutput = (TellsStartColumn<Io> || AsksStartColumn<Io>)&&requires(Io& io, std::uint8_t c,
                                                                             int ms) {
    { io.line_terminal() } -> std::same_as<std::optional<LineTerminal>>;
    { io.output_full() } -> std::same_as<bool>;
    { io.output_empty() } -> std::same_as<bool>;
    io.append_output(c);
    { io.flush_output() } -> std::same_as<int>;
    { io.flush_output_within(ms) } -> std::same_as<int>;
};

// Where the page is shown: opened at the first screen operation (or at
// the start, when the page is the console from the first byte), presented
// in frames, closed at the end; a display with a screen of its own leaves
// the page's text behind on the screen it goes back to.
template <typename Io>
concept Display = requires(Io& io, const Page& page) {
    { io.page_from_start() } -> std::same_as<bool>;
    { io.open_display() } -> std::same_as<Shown>;
    io.present(page);
    { io.display_failure() } -> std::same_as<int>; // 0, or the errno of a frame that failed
    io.ring_bell();
    io.close_display(page);
    io.leave_page_text(page);
};

// Breaks, signals and time: termination() is 0, or the signal that ends.
template <typename Io>
concept SignalsAndClock = requires(Io& io) {
    { io.interrupted() } -> std::same_as<bool>;
    { io.termination() } -> std::same_as<int>;
    { io.ending_signal() } -> std::same_as<int>; // 0, or the signal exit() ends the process by
    { io.now_ms() } -> std::same_as<std::int64_t>;
};

// The console taken at the start (a wait for a slow reader gives up once
// ending() says that a break or a signal ends the run), handed back at the
// end, and the end itself, which never returns.
template <typename Io>
concept StartAndEnd = requires(Io& io, const std::function<bool()>& ending, std::uint8_t code,
                               const std::string& message) {
    io.take_console(ending);
    io.hand_back_console();
    io.exit(code, message);
};

} // namespace role

template <typename Io>
concept MachineIo = role::Keyboard<Io> && role::ByteOutput<Io> && role::Display<Io> &&
    role::SignalsAndClock<Io> && role::StartAndEnd<Io>;

} // namespace console::platform
