// Signals from outside: recorded by async-signal-safe handlers and acted on
// by the machine at its next test, except crash signals, which hand the
// terminal back at once and then end the process by the same signal.
#pragma once

namespace console::platform::signals {

using Hook = void (*)() noexcept;
using SignalHook = void (*)(int signal) noexcept;

struct Hooks {
    SignalHook crash_hand_back; // a crash signal: the terminal back, the page text left
    Hook stop_hand_back;        // SIGTSTP, SIGTTIN, SIGTTOU: the terminal back before the stop
    Hook resume;                // SIGCONT, whatever stopped the process: its terminal again
};

// Installs the handlers; the hooks run inside the handlers, so they may use
// async-signal-safe calls only.
void install(Hooks hooks);

// Readable whenever a signal has arrived, so that a blocked wait wakes up.
int wake_fd();
void drain_wake();

[[nodiscard]] bool interrupted(); // SIGINT seen
void forget_interrupt();          // from now on, only a new SIGINT is seen
[[nodiscard]] int termination();  // a signal that ends the program seen, else 0
// The terminal hung up, as a write that failed found: taken as its SIGHUP,
// which goes to the session's leader and reaches the program late (from
// the shell) or never.
void hung_up();
// Whether signal's default ends the process, which it then does once the
// terminal is back (SIGTERM and SIGHUP end with 128 + the signal instead).
[[nodiscard]] bool ends_by_default(int signal);
// After the hand-back: a signal whose default ends the process takes that
// effect now; for the others nothing happens.
void end_by_default(int signal);
bool take_resized(); // SIGWINCH seen since the last call

} // namespace console::platform::signals
