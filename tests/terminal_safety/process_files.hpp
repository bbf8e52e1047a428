// What /proc tells about the program a session started.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "terminal_session.hpp"

namespace terminal_safety {

// Only Linux has these files; tests that need them skip elsewhere.
#ifdef __linux__
inline constexpr bool process_files_available = true;
#else
inline constexpr bool process_files_available = false;
#endif

// The process's peak resident set (VmHWM) in KiB, while it has not been reaped.
std::optional<long> peak_resident_kib(pid_t pid);

// The process has ended: a zombie waiting to be reaped, or gone.
bool has_ended(pid_t pid);

// The process is stopped, as SIGSTOP stops it.
bool has_stopped(pid_t pid);

// The process's first child, if it has one.
std::optional<pid_t> first_child(pid_t pid);

// The kernel function the process sleeps in ("" when it runs or cannot be read).
std::string sleeping_in(pid_t pid);

// The session's program is asleep in a write to a full pipe, or in the wait
// for it to take more (which watches the keyboard meanwhile).
bool blocked_in_write(e2e::TerminalSession& session);

} // namespace terminal_safety
