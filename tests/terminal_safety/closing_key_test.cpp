// The key that ends a number program, echoed into the terminal's flow: an
// Enter's CR takes the cursor back to the start of the closing line, and the
// shell's prompt must still start a line of its own below it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "programs.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

struct ClosingKey {
    const char* name;
    const char* path;
    bool (*ready)(const e2e::TerminalSession&);
    const char* keys;    // up to the closing text
    const char* closing; // the key that ends the program
    std::string_view last_line;
};

const ClosingKey closing_keys[] = {
    {"fibonacci_enter", fibonacci_path, fibonacci_prompt_shown, "8", "\r", closing_text},
    {"pairsum_enter", pairsum_path, pairsum_prompt_shown, "212a34a", "\r", closing_text},
    {"complement_enter", complement_path, complement_prompt_shown, "20599", "\r", closing_text},
    // A backspace at the start of a line moves nothing and writes nothing.
    {"fibonacci_backspace", fibonacci_path, fibonacci_prompt_shown, "8", "\b", closing_text},
    {"fibonacci_letter", fibonacci_path, fibonacci_prompt_shown, "8", "x", "press any key...x"},
};

void PrintTo(const ClosingKey& key, std::ostream* out) {
    *out << key.name;
}

class ClosingKeyInLineMode : public ::testing::TestWithParam<ClosingKey> {};

TEST_P(ClosingKeyInLineMode, LeavesTheClosingLineAndTheShellALineBelowIt) {
    const ClosingKey& key = GetParam();
    e2e::TerminalSession session(started(key.path));
    ASSERT_TRUE(session.wait_until([&] { return key.ready(session); }, startup))
        << session.screen_text();
    session.type(key.keys);
    ASSERT_TRUE(session.wait_for_text(closing_text)) << session.screen_text();
    session.type(key.closing);
    ASSERT_NO_FATAL_FAILURE(expect_exit_code(session, 0));

    const int closing_row = session.cursor().row - 1;
    ASSERT_GE(closing_row, 0) << session.screen_text();
    EXPECT_EQ(session.row_text(closing_row), key.last_line) << session.screen_text();
    EXPECT_EQ(session.cursor().column, 0) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Programs, ClosingKeyInLineMode, ::testing::ValuesIn(closing_keys),
                         [](const ::testing::TestParamInfo<ClosingKey>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace terminal_safety
