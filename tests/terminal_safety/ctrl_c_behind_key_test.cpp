// A Ctrl-C that arrives in the same read as a key (a paste, a batch over
// ssh, a fast typist): the break test right after the key sees it, where the
// terminal is read one byte at a time and looked at only every few
// milliseconds. One typed later, while the program waits for a key, is a key.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "programs.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

struct TypedTogether {
    const char* name;
    const char* path;
    bool (*ready)(const e2e::TerminalSession&);
    const char* keys; // in one write, the Ctrl-C last
    // The break is tested before the key's echo or the move's mark goes
    // out: this row is the last the run wrote, the one below it blank.
    int row;
    std::string last_row;
};

// trail's page, left on the main screen with a line below it for the shell,
// is a row up there: its head's row 12 is row 11.
const std::string trail_marks = std::string(41, ' ') + "*";

const TypedTogether typed_together[] = {
    // The mark written after the move tests for the break.
    {"trail_move", trail_path, trail_obstacles_shown, "d\x03", 11, ""},
    {"trail_two_moves", trail_path, trail_obstacles_shown, "dd\x03", 11, trail_marks},
    // The echo of a flushed read tests before the next read flushes.
    {"average_digit", average_path, average_prompt_shown, "4\x03", 0, std::string(average_prompt)},
    // Ended only by its closing read, it would have written its lines first.
    {"fibonacci_digit", fibonacci_path, fibonacci_prompt_shown, "8\x03", 0,
     std::string(fibonacci_prompt)},
};

void PrintTo(const TypedTogether& typed, std::ostream* out) {
    *out << typed.name;
}

class CtrlCBehindAKey : public ::testing::TestWithParam<TypedTogether> {};

TEST_P(CtrlCBehindAKey, IsABreakAndHandsTheTerminalBack) {
    const TypedTogether& typed = GetParam();
    e2e::TerminalSession session(started(typed.path));
    ASSERT_TRUE(session.wait_until([&] { return typed.ready(session); }, startup))
        << session.screen_text();
    session.settle(); // not within the few milliseconds of the program's last look
    session.type(typed.keys);
    ASSERT_NO_FATAL_FAILURE(expect_exit_code(session, 130));
    EXPECT_EQ(session.row_text(typed.row), typed.last_row) << session.screen_text();
    EXPECT_EQ(session.row_text(typed.row + 1), "") << session.screen_text();
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
    EXPECT_TRUE(session.cursor_visible()) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Programs, CtrlCBehindAKey, ::testing::ValuesIn(typed_together),
                         [](const ::testing::TestParamInfo<TypedTogether>& info) {
                             return std::string(info.param.name);
                         });

// trail's own read takes no break: a Ctrl-C typed once the move's mark is
// out is the key 3, which steers nowhere, and the game goes on.
TEST(CtrlCTypedLater, IsAKeyToTrailsRead) {
    e2e::TerminalSession session(started(trail_path));
    ASSERT_TRUE(session.wait_until([&] { return trail_obstacles_shown(session); }, startup))
        << session.screen_text();
    session.type("d");
    ASSERT_TRUE(session.wait_until([&] { return session.cursor().column == 42; }))
        << session.screen_text();
    session.settle();
    session.type("\x03");
    session.settle();
    session.type("d");
    ASSERT_TRUE(session.wait_until([&] { return session.cursor().column == 43; }))
        << "the game ended at the Ctrl-C\n"
        << session.screen_text();
    session.type("z");
    ASSERT_TRUE(session.wait_for_text("Spostamenti totali   : 0002")) << session.screen_text();
    ASSERT_TRUE(session.wait_for_text(closing_text)) << session.screen_text();
    session.type("q");
    expect_exit_code(session, 0);
}

} // namespace
} // namespace terminal_safety
