// What each program of this release says of itself on its command line: the
// release's version, the library's line and its manual page.
#pragma once

#include <string_view>

#include "console/host.hpp"

namespace programs {

inline console::CommandLine release_command_line(int argc, char** argv, std::string_view help) {
    return {.argc = argc,
            .argv = argv,
            .help = help,
            .version = PROGRAMS_VERSION,
            .names_library = true,
            .has_manual = true};
}

} // namespace programs
