// The one seam between the console operations and what stands in for the
// PC's DOS and BIOS: the host machine in real runs, a scripted one in tests.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "page.hpp"

namespace console::platform {

class Trace;

class Machine {
  public:
    explicit Machine(Page& page) : page_(page) {}
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    virtual ~Machine() = default;

    // A screen operation starts: the machine does what waits for one (a
    // frame that fell due while output ran: a screen operation is a point
    // where the program's last write is complete), then gives the page.
    // Inline, since page operations sit in the programs' hot loops.
    Page& start_screen_operation() {
        if (screen_call_due_) {
            screen_call_due_ = false;
            on_screen_operation();
        }
        return page_;
    }

    // One byte of standard output: the console's teletype effect, or the
    // byte itself when standard output is redirected.
    virtual void write_output(std::uint8_t c) = 0;

    // True when a console break waits: a Ctrl-C among the keys not yet read,
    // or an interrupt signal. The machine looks only as often as it asks
    // to: the test runs at every character written, so most tests cost a
    // decrement here.
    bool break_pending() {
        if (--tests_to_look_ != 0) {
            return false;
        }
        tests_to_look_ = 1;
        return look_for_break();
    }

    // Waits for the next key and takes it.
    virtual std::uint8_t take_key() = 0;

    // Whether a key waits, without waiting and without taking it.
    virtual bool key_waiting() = 0;

    // Discards every key that waits.
    virtual void discard_keys() = 0;

    // Ends the program with code; never comes back.
    [[noreturn]] void end_program(std::uint8_t code) {
        end(code);
        std::abort(); // an end() that returned is a broken machine
    }

    // The process ends by another way than end_program (std::exit, a return
    // from main), with this machine installed.
    virtual void ended_elsewhere() {}

    // The trace of the operations, when one is kept.
    [[nodiscard]] Trace* trace() const { return trace_; }
    void set_trace(Trace* trace) { trace_ = trace; }
    // The page as it is, for a look or a change that must not count as a
    // screen operation.
    [[nodiscard]] const Page& page_as_it_is() const { return page_; }
    [[nodiscard]] Page& page_as_it_is() { return page_; }

  protected:
    // Ends the program; must not return.
    virtual void end(std::uint8_t code) = 0;
    // The trace's last line, when one is kept: the code the process ends
    // with, or the signal that ends it (0: none).
    void end_trace(std::uint8_t code, int signal);

    // The next screen operation calls on_screen_operation() first.
    void set_screen_call_due(bool due = true) { screen_call_due_ = due; }
    virtual void on_screen_operation() {}

    // Looks for a console break; the next look comes at the next test
    // unless the machine calls look_again_after().
    virtual bool look_for_break() = 0;
    void look_again_after(unsigned tests) { tests_to_look_ = tests; }

  private:
    Page& page_;
    Trace* trace_ = nullptr;
    bool screen_call_due_ = false;
    unsigned tests_to_look_ = 1;
};

namespace detail {
// The run's machine as its own thread sees it, and as any thread does: an
// operation from another thread finds none, and says why.
inline thread_local Machine* installed = nullptr;
inline Machine* running = nullptr;
[[noreturn]] void no_machine();
} // namespace detail

// The machine the operations act on; set for the length of a run, on the
// thread that runs the program.
inline Machine& machine() {
    if (detail::installed == nullptr) {
        detail::no_machine();
    }
    return *detail::installed;
}

inline void install(Machine* machine) {
    detail::installed = machine;
    detail::running = machine;
}

// A run starts (run_on_host, testing::run; named by starting): none may
// while another is on.
void begin_run(const char* starting);

// A programming error: what was done, on standard error; then the process
// aborts, the console handed back as at a crash.
[[noreturn]] void misuse(const char* what);

// From now on, a process that ends by another way than end_program first
// calls ended_elsewhere() on the machine then installed.
void hand_back_at_exit();

// Return code of a program ended by the console break.
inline constexpr std::uint8_t break_exit_code = 130;

} // namespace console::platform
