/*
 * Answers a lone --help or --version on standard output and refuses any other arguments on
 * standard error. The answer is first built whole as one string, then written and flushed in a
 * single check. The result is 0 when answered, 1 when the output failed, 2 when refused, and
 * nothing when no argument was given.
 */
#include "command_line.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "message_text.hpp"

namespace console::platform {

namespace {

constexpr int refused_code = 2;
constexpr std::string_view library_line = "console-programs, MIT licence\n";

// No newline is added here, so both texts must bring their own.
std::string help_answer(const CommandLine& command_line, std::string_view manual_line) {
    std::string answer(command_line.help);
    if (command_line.has_manual) {
        answer += manual_line;
    }
    return answer;
}

std::string version_answer(std::string_view name, const CommandLine& command_line) {
    std::string answer(name);
    if (!command_line.version.empty()) {
        answer += ' ';
        answer += command_line.version;
    }
    answer += '\n';
    if (command_line.names_library) {
        answer += library_line;
    }
    return answer;
}

} // namespace

std::optional<int> answer_command_line(std::string_view name, const CommandLine& command_line,
                                       std::string_view manual_line) {
    if (command_line.argc <= 1) {
        return std::nullopt;
    }
    const std::string_view argument = command_line.argv[1];
    const bool answerable = argument == "--help" || argument == "--version";
    if (!answerable || command_line.argc > 2) {
        // Names the first argument that does not fit: for "--help x" that is x, for "x --help"
        // also x.
        const std::string unexpected = message_text(answerable ? command_line.argv[2] : argument);
        std::fprintf(stderr, "%.*s: unexpected argument '%s' (try --help)\n",
                     static_cast<int>(name.size()), name.data(), unexpected.c_str());
        return refused_code;
    }
    const std::string answer = argument == "--help" ? help_answer(command_line, manual_line)
                                                    : version_answer(name, command_line);
    // Output may sit in the buffer, so a full disk can show only at the flush.
    if (std::fputs(answer.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) {
        std::fprintf(stderr, "%.*s: cannot write output: %s\n", static_cast<int>(name.size()),
                     name.data(), std::strerror(errno));
        return 1;
    }
    return 0;
}

std::optional<int> answer_command_line(std::string_view name, const CommandLine& command_line) {
    // The temporary string outlives the call, so the view of it stays valid throughout.
    return answer_command_line(name, command_line, "See man " + std::string(name) + ".\n");
}

} // namespace console::platform
