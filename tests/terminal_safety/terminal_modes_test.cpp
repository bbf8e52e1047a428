// Modes another program took meanwhile, and keypad and cursor-key modes the
// shell had set.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <string_view>

#include "programs.hpp"
#include "real_terminals.hpp"
#include "terminal_bytes.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

// A program beside trail in a pipeline (a pager) takes the terminal after
// trail set it raw: trail's end leaves the other program's modes alone.
TEST(ModesTakenMeanwhile, StayTheOtherProgramsWhenTrailEnds) {
    e2e::TerminalSession session(started(trail_path));
    ASSERT_TRUE(session.wait_for_row(0, trail_top_row, startup)) << session.screen_text();
    session.take_modes_as_another_program();
    session.send_signal(SIGTERM);
    expect_exit_code(session, 128 + SIGTERM);
    EXPECT_TRUE(session.modes_are_another_programs()) << "trail put back what it found at start";
}

// A pager in the pipeline, started after fibonacci set the terminal raw:
// it saves those modes, sets its own, and puts the saved ones back when it
// quits, after fibonacci has ended. fibonacci leaves the pager's modes alone
// meanwhile and, once its own are back, puts back those it found.
TEST(ModesTakenMeanwhile, AreNotLeftRawByAPagerThatQuitsAfterTheProgram) {
    // The pager waits for fibonacci's first output, by when its modes are set.
    const std::string pager =
        "head -c 1 >/dev/null; saved=$(stty -g </dev/tty); "
        "stty isig icrnl opost -icanon -echo </dev/tty; mine=$(stty -g </dev/tty); "
        "printf 'pager took the terminal\\n' >/dev/tty; cat >/dev/null; "
        "if [ \"$(stty -g </dev/tty)\" = \"$mine\" ]; then kept=kept; else kept=changed; fi; "
        "printf 'pager modes %s\\n' $kept >/dev/tty; "
        "dd bs=1 count=1 </dev/tty >/dev/null 2>&1; stty \"$saved\" </dev/tty";
    e2e::TerminalSession session(through_shell("\"$0\" | { " + pager + "; }", fibonacci_path));
    ASSERT_TRUE(session.wait_for_text("pager took the terminal", startup)) << session.screen_text();
    session.type("8x"); // fibonacci's keys, while the pager reads its pipe
    ASSERT_TRUE(session.wait_for_text("pager modes kept")) << session.screen_text();
    session.type("q");
    expect_exit_code(session, 0);
    EXPECT_TRUE(session.modes_restored()) << "left in fibonacci's raw modes";
}

class KeypadModesSetBefore : public ::testing::TestWithParam<const char*> {};

TEST_P(KeypadModesSetBefore, StaySet) {
    constexpr std::string_view set_before = "\x1b[?1h\x1b=";
    e2e::SessionOptions options =
        through_shell("printf '\\033[?1h\\033='; exec \"$0\"", trail_path);
    options.term = GetParam();
    e2e::TerminalSession session(options);
    ASSERT_NO_FATAL_FAILURE(play_trail_ended_at_once(session));

    const std::size_t set_at = session.received().find(set_before);
    ASSERT_NE(set_at, std::string::npos) << escaped(session.received());
    const std::string_view after =
        std::string_view(session.received()).substr(set_at + set_before.size());
    EXPECT_EQ(after.find("\x1b[?1l"), std::string_view::npos) << escaped(after);
    EXPECT_EQ(after.find("\x1b>"), std::string_view::npos) << escaped(after);
}

// vt100 leaves no alternate screen to hide a reset behind; xterm-kitty is
// drawn as xterm-256color.
INSTANTIATE_TEST_SUITE_P(Terms, KeypadModesSetBefore,
                         ::testing::Values("xterm-256color", "vt100", "xterm-kitty"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return test_name_of(info.param);
                         });

} // namespace
} // namespace terminal_safety
