// Standard output a descriptor of the terminal open for reading only
// (PROGRAM 1</dev/tty): whether a program writes lines or draws its page,
// nothing it writes can reach the terminal, which is a failed write with
// its message and 1, and the terminal is handed back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "programs.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

struct Program {
    const char* name;
    const char* path;
};

constexpr Program programs[] = {
    {"trail", trail_path},         // the page at once
    {"marquee", marquee_path},     // the page at once, the cursor hidden
    {"fibonacci", fibonacci_path}, // lines
};

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

class ReadOnlyOutput : public ::testing::TestWithParam<Program> {};

TEST_P(ReadOnlyOutput, IsAFailedWrite) {
    const Program& program = GetParam();
    // The shell gives standard output as the user's command line would, then
    // becomes the program.
    e2e::SessionOptions options;
    options.argv = {"/bin/sh", "-c", "exec \"$0\" 1</dev/tty", program.path};
    e2e::TerminalSession session(options);
    const auto status = session.wait_exit(startup);
    ASSERT_TRUE(status.has_value()) << "still running\n" << session.screen_text();
    EXPECT_EQ(status->code, 1) << session.screen_text();
    EXPECT_TRUE(session.wait_for_text(std::string(program.name) +
                                      ": cannot write output: Bad file descriptor"))
        << session.screen_text();
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
    EXPECT_TRUE(session.cursor_visible()) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Programs, ReadOnlyOutput, ::testing::ValuesIn(programs),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace terminal_safety
