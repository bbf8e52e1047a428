// The terminal's replies, arriving among the keys.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "programs.hpp"
#include "real_terminals.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

struct Reply {
    const char* name;
    const char* bytes;
};

// Each holds digits from 3 to 9, which fibonacci takes as N if they leak.
const Reply replies[] = {
    {"version_string", "\x1bP>|XTerm(372)\x1b\\"},
    {"background_colour", "\x1b]11;rgb:5c5c/3f3f/7777\x1b\\"},
    {"title_ended_by_bell", "\x1b]0;title 7\a"},
    // Button 1 pressed at column 21, row 22: each a byte of 32 plus its value.
    {"x10_mouse_report", "\x1b[M 56"},
};

void PrintTo(const Reply& reply, std::ostream* out) {
    *out << reply.name;
}

class TerminalReplies : public ::testing::TestWithParam<Reply> {};

// A digit of the reply taken as a key would be N, and 8 left over.
TEST_P(TerminalReplies, AreDroppedWholeAtAPrompt) {
    const Reply& reply = GetParam();
    e2e::TerminalSession session(started(fibonacci_path));
    ASSERT_TRUE(session.wait_for_row(0, fibonacci_prompt, startup)) << session.screen_text();
    session.type(std::string(reply.bytes) + "8");
    ASSERT_TRUE(session.wait_for_row(2, closing_text)) << session.screen_text();
    EXPECT_EQ(session.row_text(0), std::string(fibonacci_prompt) + " 8") << session.screen_text();
    EXPECT_EQ(session.row_text(1), "R = 21") << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
}

INSTANTIATE_TEST_SUITE_P(Replies, TerminalReplies, ::testing::ValuesIn(replies),
                         [](const ::testing::TestParamInfo<Reply>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace terminal_safety
