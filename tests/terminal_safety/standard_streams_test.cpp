// The programs with a standard stream closed at the start, or written to a
// full pipe when Ctrl-C is typed.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "full_pipe.hpp"
#include "process_files.hpp"
#include "programs.hpp"
#include "real_terminals.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

TEST(ClosedStandardInput, EndsWithInputEndedAndHandsTheTerminalBack) {
    e2e::TerminalSession session(through_shell("exec \"$0\" <&-", fibonacci_path));
    expect_exit_code(session, 1, startup);
    EXPECT_TRUE(session.wait_for_text("fibonacci: input ended")) << session.screen_text();
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
}

struct BlockedWrite {
    const char* name;
    const char* path;
    bool (*ready)(const e2e::TerminalSession&); // the first screen is up
    const char* keys;                           // then typed, to reach the write
    bool reader_takes_some; // then the pipe is read empty once: one write more fits
};

const BlockedWrite blocked_writes[] = {
    {"marquee_columns", marquee_path, marquee_mark_at_start, "b", false},
    {"average_first_prompt", average_path, nothing_to_show, "", false},
    {"trail_report", trail_path, trail_obstacles_shown, "z", false},
    // A write bigger than the room the reader made would block past the keys.
    {"marquee_columns_after_the_reader_took_some", marquee_path, marquee_mark_at_start, "b", true},
};

void PrintTo(const BlockedWrite& write, std::ostream* out) {
    *out << write.name;
}

class CtrlCTypedAtABlockedWrite : public ::testing::TestWithParam<BlockedWrite> {};

TEST_P(CtrlCTypedAtABlockedWrite, EndsWith130AndHandsTheTerminalBack) {
    if (!process_files_available) {
        GTEST_SKIP() << "follows the program through /proc, which only Linux has";
    }
    const BlockedWrite& write = GetParam();
    FullPipe pipe; // outlives the session, which ends the program
    e2e::SessionOptions options = started(write.path);
    options.stdout_path = pipe.path();
    e2e::TerminalSession session(options);
    ASSERT_TRUE(session.wait_until([&] { return write.ready(session); }, startup))
        << session.screen_text();
    session.type(write.keys);
    ASSERT_TRUE(blocked_in_write(session)) << "not seen blocked writing its output";
    if (write.reader_takes_some) {
        pipe.drain();
        ASSERT_TRUE(blocked_in_write(session)) << "not seen blocked writing its output";
    }

    session.type("\x03");
    expect_exit_code(session, 130);
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
    EXPECT_TRUE(session.cursor_visible()) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Programs, CtrlCTypedAtABlockedWrite, ::testing::ValuesIn(blocked_writes),
                         [](const ::testing::TestParamInfo<BlockedWrite>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace terminal_safety
