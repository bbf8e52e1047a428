// A program started in an 80x25 pseudo-terminal, read back as raw bytes:
// no emulator in the way, so that timings are the program's own. Its
// cursor position query is answered, as a terminal would.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/child.hpp"
#include "support/pseudo_terminal.hpp"
#include "visible_text.hpp"

namespace performance {

using Clock = std::chrono::steady_clock;

class PtyChild {
  public:
    // argv[0] is looked up in PATH when it holds no '/'. The destructor
    // kills the child if it still runs.
    explicit PtyChild(const std::vector<std::string>& argv);

    [[nodiscard]] Clock::time_point started() const { return started_; }
    // Any number of bytes, as a paste.
    void type(std::string_view bytes);
    // While the child runs, from /proc.
    [[nodiscard]] long peak_resident_kib() const;
    // Waits until the child sleeps in a read or poll and has slept again since
    // the last key typed: it is waiting for the next key.
    void wait_until_waiting();
    // Takes what the terminal holds now, without waiting.
    void drain();
    // Reads until the visible text from offset `from` on holds text.
    bool read_until_visible(std::string_view text, std::size_t from = 0);
    // Reads, and so keeps the child from blocking on a full terminal, for a while.
    void read_for(std::chrono::milliseconds duration);
    // Reads until the child closes the terminal, then reaps it.
    test_support::ExitStatus wait_exit();

    [[nodiscard]] const std::string& received() const { return received_; }
    [[nodiscard]] const std::string& visible() const { return visible_.text(); }

  private:
    bool read_some(int timeout_ms); // false once the terminal is closed
    void answer_queries();
    std::string name_;
    test_support::PseudoTerminal terminal_;
    Clock::time_point started_;
    test_support::Child child_;
    long sleeps_when_typed_ = -1; // at the last key or answer sent
    std::string received_;
    std::size_t unanswered_from_ = 0; // where a query not yet answered may begin
    VisibleText visible_;
};

// A program started with standard input from a pipe the caller feeds and
// standard output to /dev/null, in a session of its own, so that it finds
// no terminal to draw on. Returns the seconds from start to exit.
double run_fed_from_pipe(const std::vector<std::string>& argv, std::string_view input);

} // namespace performance
