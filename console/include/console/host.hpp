// Starts a program on this host: the terminal it was started from, or its
// redirected standard input and output.
#pragma once

#include <string_view>

// The library's interface: in a shared build, all it exports.
#pragma GCC visibility push(default)

namespace console {

// Runs program, which ends through exit_program. program_name heads every
// message on standard error.
[[noreturn]] void run_on_host(std::string_view program_name, void (*program)());

// What a program says of itself on its command line.
struct CommandLine {
    int argc = 0;
    char** argv = nullptr;
    // For --help: what the program does, its keys and how it ends.
    std::string_view help;
};

// The keys that break a program on this host, as its help names them.
[[nodiscard]] std::string_view break_keys();

// As above, for a program that takes no arguments, as a Unix command: it
// answers --help and --version on standard output and ends with 0 without
// touching the terminal; any other argument is refused with a message and
// return code 2.
[[noreturn]] void run_on_host(std::string_view program_name, void (*program)(),
                              const CommandLine& command_line);

} // namespace console

#pragma GCC visibility pop
