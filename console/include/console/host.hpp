// Starts a program on this host: the terminal it was started from, or its
// redirected standard input and output.
#pragma once

#include <string_view>

namespace console {

// Runs program, which ends through exit_program. program_name heads every
// message on standard error.
[[noreturn]] void run_on_host(std::string_view program_name, void (*program)());

} // namespace console
