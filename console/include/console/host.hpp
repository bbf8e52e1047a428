// Starts a program on this host: the terminal it was started from, or its
// redirected standard input and output.
#pragma once

#include <string_view>

// The library's interface: in a shared build, all it exports.
#pragma GCC visibility push(default)

namespace console {

// Runs program. It ends through exit_program; one that returns ends as
// exit_program(0) would, with return code 0. program_name heads every
// message on standard error. The command line is not read.
[[noreturn]] void run_on_host(std::string_view program_name, void (*program)());

// What a program says of itself on its command line.
struct CommandLine {
    int argc = 0;
    char** argv = nullptr;
    // For --help: what the program does, its keys and how it ends.
    std::string_view help{};
    // For --version, after the program's name; the name alone without one.
    std::string_view version{};
    // --version adds a line naming this library and its licence.
    bool names_library = false;
    // The program has a manual page of its name (on Windows, a README.txt
    // beside its .exe), which --help names on a last line.
    bool has_manual = false;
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
