// The programs' command line: none is taken, but --help and --version are
// answered, as a Unix command's.
#pragma once

#include <optional>
#include <string_view>

#include "console/host.hpp"

namespace console::platform {

// The return code to end with when the command line is answered or refused;
// nothing when the program is to run. The help of a program that has a
// manual ends with manual_line, which says where this host keeps it.
std::optional<int> answer_command_line(std::string_view name, const CommandLine& command_line,
                                       std::string_view manual_line);
// As above, where the manual is a manual page.
std::optional<int> answer_command_line(std::string_view name, const CommandLine& command_line);

} // namespace console::platform
