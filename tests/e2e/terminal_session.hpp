// End-to-end harness: starts an executable in an 80x25 pseudo-terminal,
// types keys into it and reads its screen back through libvterm.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/environment.hpp"
#include "support/run_result.hpp"

namespace e2e {

using namespace std::chrono_literals;

struct SessionOptions {
    std::vector<std::string> argv;                 // argv[0] is the executable's path
    std::string term{test_support::terminal_type}; // empty: TERM unset
    std::string locale{test_support::utf8_locale}; // LANG and LC_ALL of the child; empty: unset
    int rows = 25;
    int columns = 80;
    std::optional<std::string> stdout_path = std::nullopt; // standard output to this file instead
    std::optional<std::string> stdin_path = std::nullopt;  // standard input from this file instead
    // More of the child's environment, after the variables above: "NAME=value"
    // sets NAME, "NAME" alone removes it.
    std::vector<std::string> env = {};
    // false: a terminal that never answers the program's queries (its
    // cursor's position, its attributes).
    bool answers_queries = true;
    // true: its answers wait until release_answers(), as over a slow link.
    bool holds_answers = false;
};

struct Position {
    int row = 0;
    int column = 0;
    friend bool operator==(const Position&, const Position&) = default;
};

// How the emulator draws a cell: its colours by the terminal's numbers (0-15),
// -1 for the terminal's default, and its attributes.
struct CellLook {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool blink = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

class TerminalSession {
  public:
    explicit TerminalSession(SessionOptions options);
    ~TerminalSession(); // kills the child if it still runs
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    void type(std::string_view bytes);
    void resize(int rows, int columns);
    void send_signal(int signal);
    void close_master();
    // Sends the answers held so far, and answers at once from now on.
    void release_answers();

    // Feeds the terminal's output to the emulator until done() holds or the
    // time runs out; returns whether it held.
    bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 2s);
    // Text found within one row; a whole row equal to text.
    bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = 2s);
    bool wait_for_row(int row, std::string_view text, std::chrono::milliseconds timeout = 2s);
    // Keeps feeding output until none arrives for quiet (gives up after 5 s
    // of unbroken output).
    void settle(std::chrono::milliseconds quiet = 100ms);

    // The emulator's screen: row text in UTF-8 with trailing blanks trimmed.
    [[nodiscard]] std::string row_text(int row) const;
    // Every row numbered, with the cursor and screen state, for failure messages.
    [[nodiscard]] std::string screen_text() const;
    [[nodiscard]] CellLook cell_look(int row, int column) const;
    [[nodiscard]] Position cursor() const;
    [[nodiscard]] bool cursor_visible() const;
    [[nodiscard]] bool alternate_screen() const;
    // Every byte the terminal received so far.
    [[nodiscard]] const std::string& received() const;
    // The started program's process id; it leads its own process group.
    [[nodiscard]] pid_t pid() const;

    // Waits for the child to end, feeding its output meanwhile; once it ended,
    // returns the same status at once.
    std::optional<test_support::ExitStatus> wait_exit(std::chrono::milliseconds timeout = 2s);
    // The pseudo-terminal itself echoes what is typed (its ECHO mode, on until
    // the program or its console takes the terminal's modes).
    [[nodiscard]] bool echoes_typed_keys() const;
    // The pseudo-terminal's modes now equal those it had before the child
    // started (false once the master was closed: the terminal is hung up).
    [[nodiscard]] bool modes_restored() const;
    // Sets the terminal's modes as another program on it would (line editing
    // on, echo off), as one beside the child in a pipeline does; then
    // whether they are still those.
    void take_modes_as_another_program();
    // Puts back the modes the terminal had before the child started, as a
    // shell does while its job is stopped.
    void put_back_modes_as_the_shell();
    [[nodiscard]] bool modes_are_another_programs() const;

  private:
    struct Impl;
    Impl* impl_;
};

} // namespace e2e
