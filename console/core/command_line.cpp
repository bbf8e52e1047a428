#include "command_line.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace console::platform {

namespace {
constexpr int refused_code = 2;
}

std::optional<int> answer_command_line(std::string_view name, const CommandLine& command_line,
                                       std::string_view more_help) {
    if (command_line.argc <= 1) {
        return std::nullopt;
    }
    const std::string_view argument = command_line.argv[1];
    const bool answerable = argument == "--help" || argument == "--version";
    if (!answerable || command_line.argc > 2) {
        const std::string_view unexpected = answerable ? command_line.argv[2] : argument;
        std::fprintf(stderr, "%.*s: unexpected argument '%.*s' (try --help)\n",
                     static_cast<int>(name.size()), name.data(),
                     static_cast<int>(unexpected.size()), unexpected.data());
        return refused_code;
    }
    const std::string answer =
        argument == "--help"
            ? std::string(command_line.help) + std::string(more_help)
            : std::string(name) + " " + CONSOLE_VERSION + "\nconsole-programs, MIT licence\n";
    if (std::fputs(answer.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) {
        std::fprintf(stderr, "%.*s: cannot write output: %s\n", static_cast<int>(name.size()),
                     name.data(), std::strerror(errno));
        return 1;
    }
    return 0;
}

std::optional<int> answer_command_line(std::string_view name, const CommandLine& command_line) {
    return answer_command_line(name, command_line, "See man " + std::string(name) + ".\n");
}

} // namespace console::platform
