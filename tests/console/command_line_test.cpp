// A program's answers to --help and --version are its own: the library's
// line and the manual's only where the program asks for them.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/command_line.hpp"

namespace console::platform {
namespace {

// What one call left behind. The code is empty when the command line asked for nothing and the
// program is to run. Otherwise it holds the return code to end with.
struct Answer {
    std::optional<int> code;
    std::string output;
    std::string error;
};

// Calls answer_command_line as a program named menu would. Both parameters are copies: the strings
// must be writable for argv, and argc and argv are replaced while the case's other fields stay as
// given.
Answer answer(CommandLine command_line, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "menu");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        // These pointers lead into the strings of arguments, so the name had to be inserted first:
        // a later insertion could move the strings and leave the pointers dangling.
        argv.push_back(argument.data());
    }
    // The name counts too: the single argument --help gives an argc of 2.
    command_line.argc = static_cast<int>(argv.size());
    command_line.argv = argv.data();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Answer result;
    result.code = answer_command_line("menu", command_line);
    result.output = ::testing::internal::GetCapturedStdout();
    result.error = ::testing::internal::GetCapturedStderr();
    return result;
}

constexpr const char* help = "Usage: menu\nPicks a dish.\n";

struct Case {
    const char* name;
    CommandLine command_line;
    const char* argument;
    const char* output;
};

// GoogleTest finds this by the type of its argument and names a failing case with it, instead of
// dumping the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class CommandLineAnswer : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineAnswer, SaysWhatTheProgramAsksAndNothingMore) {
    const Case& c = GetParam();
    const Answer result = answer(c.command_line, {c.argument});
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.error, "");
}

// Fields left out of a CommandLine keep their defaults, so each case shows what one field adds.
// The last one sets names_library and still expects the bare help, since the library's line
// belongs to --version alone.
INSTANTIATE_TEST_SUITE_P(
    HelpAndVersion, CommandLineAnswer,
    ::testing::Values(Case{"help_alone", {.help = help}, "--help", help},
                      Case{"help_with_manual",
                           {.help = help, .has_manual = true},
                           "--help",
                           "Usage: menu\nPicks a dish.\nSee man menu.\n"},
                      Case{"version_alone", {.version = "2.1"}, "--version", "menu 2.1\n"},
                      Case{"no_version", {}, "--version", "menu\n"},
                      Case{"version_naming_library",
                           {.version = "1.0.0", .names_library = true},
                           "--version",
                           "menu 1.0.0\nconsole-programs, MIT licence\n"},
                      Case{"library_not_in_help",
                           {.help = help, .version = "2.1", .names_library = true},
                           "--help",
                           help}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// An empty code, and not 0, is what tells the caller to go on: 0 would mean that the command line
// has been answered.
TEST(CommandLineAnswer, RunsTheProgramWithNoArgument) {
    const Answer result = answer({.help = help}, {});
    EXPECT_EQ(result.code, std::nullopt);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, "");
}

// The refused argument is named, any control in it escaped.
TEST(CommandLineAnswer, RefusesAnyOtherArgumentWithTwo) {
    // With two arguments the second is refused even if it would be valid alone, as in --version
    // --help. Escaping turns the byte 1Bh into the four characters \x1b and a line feed into \n,
    // so the message stays on one line.
    for (const auto& [arguments, refused] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"-x"}, "-x"},
             {{"--help", "more"}, "more"},
             {{"--version", "--help"}, "--help"},
             {{"a\x1b[31mred\nline2"}, "a\\x1b[31mred\\nline2"},
             {{"--help", "\x1b]0;title\a"}, "\\x1b]0;title\\x07"}}) {
        const Answer result = answer({.help = help, .version = "2.1"}, arguments);
        EXPECT_EQ(result.code, 2) << refused;
        // Empty output shows that a valid --help in front is not answered before the refusal.
        EXPECT_EQ(result.output, "") << refused;
        EXPECT_EQ(result.error, "menu: unexpected argument '" + refused + "' (try --help)\n");
    }
}

} // namespace
} // namespace console::platform
