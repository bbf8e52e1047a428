// The command line: each program's answer to its arguments, without taking
// the terminal.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "programs.hpp"
#include "real_terminals.hpp"
#include "terminal_bytes.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

// The name serves twice: it starts the test's name, and the expected answers are built from it, so
// it must be the name the program prints for itself.
struct Program {
    const char* name;
    const char* path;
};

const Program programs[] = {
    {"trail", trail_path},     {"marquee", marquee_path},       {"average", average_path},
    {"pairsum", pairsum_path}, {"complement", complement_path}, {"fibonacci", fibonacci_path},
};

struct Argument {
    const char* name;
    const char* argument;
    // Gives the whole row, not a part of it, since the test compares rows for equality; a plain
    // function pointer, so the lambdas below can capture nothing.
    std::string (*answer)(const std::string& program); // text found on the terminal
    int code;
};

const Argument arguments[] = {
    {"help", "--help", [](const std::string& program) { return "See man " + program + "."; }, 0},
    {"version", "--version",
     [](const std::string& program) { return program + " " + PROGRAMS_VERSION; }, 0},
    {"unexpected", "x",
     [](const std::string& program) { return program + ": unexpected argument 'x' (try --help)"; },
     2},
    // Shown escaped: no colour, no line break reaches the terminal.
    {"control_bytes", "a\x1b[31mred\nline2",
     [](const std::string& program) {
         // The doubled backslashes stand for the visible characters \x1b and \n, while the
         // argument above holds the real ESC and line feed bytes.
         return program + ": unexpected argument 'a\\x1b[31mred\\nline2' (try --help)";
     },
     2},
};

// GoogleTest finds this by the argument's type and prints the name in its messages instead of the
// struct's bytes.
void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

void PrintTo(const Argument& argument, std::ostream* out) {
    *out << argument.name;
}

class CommandLine : public ::testing::TestWithParam<std::tuple<Program, Argument>> {};

TEST_P(CommandLine, AnswersWithoutTakingTheTerminal) {
    const Program& program = std::get<0>(GetParam());
    const Argument& argument = std::get<1>(GetParam());
    e2e::SessionOptions options;
    options.argv = {program.path, argument.argument};
    e2e::TerminalSession session(options);
    // A failure here does not end the test, so the checks below still report what the terminal
    // showed.
    expect_exit_code(session, argument.code, startup);
    const std::string answer = argument.answer(program.name);
    // Exactly one row may match: an answer printed twice fails as a missing one does.
    EXPECT_TRUE(session.wait_until([&] {
        return count_rows_equal(session, answer, options.rows) == 1;
    })) << "no row \""
        << answer << "\"\n"
        << session.screen_text();
    // Searches all bytes received, not the final screen, so a switch that was undone before the
    // exit is found too.
    EXPECT_EQ(session.received().find(enter_alternate_screen), std::string::npos)
        << escaped(session.received());
    EXPECT_TRUE(session.modes_restored());
}

// Six programs by four arguments give 24 tests, such as trail_help; Combine's order must match the
// tuple's.
INSTANTIATE_TEST_SUITE_P(ProgramsAndArguments, CommandLine,
                         ::testing::Combine(::testing::ValuesIn(programs),
                                            ::testing::ValuesIn(arguments)),
                         [](const ::testing::TestParamInfo<CommandLine::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
} // namespace terminal_safety
