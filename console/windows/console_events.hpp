// The console's control events: Ctrl-Break, and a Ctrl-C that comes as an
// event (typed while the console processes it, or sent from elsewhere), as
// the console break; a closed console window, a log-off or a shutdown as the
// end of the program.
#pragma once

#include "win32.hpp"

namespace console::platform::console_events {

// Return code, less 128, of a program ended by its console going away: the
// hang-up of a terminal's session.
inline constexpr int hang_up = 1;

// Handles the events from now on. hand_back is called from the event's own
// thread when the program does not end in time after its console is closed.
void install(void (*hand_back)() noexcept);

[[nodiscard]] bool interrupted();
// 0, or hang_up once the console is going away.
[[nodiscard]] int termination();

// Set at each event, for a wait to end at one.
[[nodiscard]] HANDLE wake_event();

} // namespace console::platform::console_events
