// The programs' command line: none is taken, but --help and --version are
// answered, as a Unix command's.
#pragma once

#include <optional>
#include <string_view>

#include "console/host.hpp"

namespace console::platform {

// The return code to end with when the command line is answered or refused;
// nothing when the program is to run. --help ends with more_help, the line
// that says where more is said.
std::optional<int> answer_command_line(std::string_view name, const CommandLine& command_line,
                                       std::string_view more_help);
// As above, where the program has a manual page.
std::optional<int> answer_command_line(std::string_view name, const CommandLine& command_line);

} // namespace console::platform
