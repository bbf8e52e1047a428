// Signals from outside: recorded by async-signal-safe handlers and acted on
// by the machine at its next test, except crash signals, which hand the
// terminal back at once and then end the process by the same signal.
#pragma once

namespace console::platform::signals {

using CrashHandBack = void (*)() noexcept;

// Installs the handlers; hand_back runs inside a crash signal's handler.
void install(CrashHandBack hand_back);

// Readable whenever a signal has arrived, so that a blocked wait wakes up.
int wake_fd();
void drain_wake();

[[nodiscard]] bool interrupted(); // SIGINT seen
[[nodiscard]] int termination();  // SIGTERM or SIGHUP seen, else 0
bool take_resized();              // SIGWINCH seen since the last call

} // namespace console::platform::signals
