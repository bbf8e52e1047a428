// A program's start and end on DOS: no command line is read, and DOS takes
// the return code.
#include "console/console.hpp"
#include "console/host.hpp"

namespace console {

void exit_program(std::uint8_t code) {
    const auto ax = static_cast<std::uint16_t>(0x4C00 | code); // 4Ch: the code in AL
    asm volatile("int $0x21" : : "a"(ax) : "memory");
    __builtin_unreachable();
}

void run_on_host(std::string_view, void (*program)()) {
    program();
    exit_program(0);
}

void run_on_host(std::string_view program_name, void (*program)(), const CommandLine&) {
    run_on_host(program_name, program);
}

std::string_view break_keys() {
    return "Ctrl-C or Ctrl-Break";
}

} // namespace console
