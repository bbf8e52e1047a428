// TERMs the terminal database lacks, and terminals with no alternate screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "programs.hpp"
#include "real_terminals.hpp"
#include "terminal_bytes.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

// Runs trail under TERM names that may have no description, through to a normal exit.
class UnknownTerm : public ::testing::TestWithParam<const char*> {};

// None of these is in the database where the tests were written; where one
// is, the page is drawn with its own description all the same.
TEST_P(UnknownTerm, TrailDrawsItsPage) {
    e2e::SessionOptions options = started(trail_path);
    options.term = GetParam();
    e2e::TerminalSession session(options);
    // Waits for both conditions in one poll, since the switch to the alternate screen comes before
    // the page is drawn on it. ASSERT stops the test here, so no keys go to a page that never
    // came.
    ASSERT_TRUE(session.wait_until(
        [&] { return session.alternate_screen() && trail_obstacles_shown(session); }, startup))
        << "no page, TERM=" << GetParam() << "\n"
        << session.screen_text() << "received \"" << escaped(session.received()) << "\"";
    session.type("z");
    ASSERT_TRUE(session.wait_for_text(closing_text)) << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen()) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Terms, UnknownTerm,
                         ::testing::Values("xterm-kitty", "alacritty", "foot", "wezterm",
                                           "xterm-ghostty", "st-256color"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names take only letters, digits and underscores, so a name
                             // such as xterm-kitty can't be used as it stands.
                             return test_name_of(info.param);
                         });

struct OldTerminal {
    const char* term;
    int rows; // 25: the page fills the screen; 60: a copy of it would show below
};

const OldTerminal old_terminals[] = {
    {"vt220", 25}, {"vt100", 25}, {"linux", 25}, {"vt220", 60}, {"vt100", 60}, {"linux", 60},
};

void PrintTo(const OldTerminal& terminal, std::ostream* out) {
    *out << terminal.term << " " << terminal.rows << " rows";
}

class NoAlternateScreen : public ::testing::TestWithParam<OldTerminal> {};

// With no second screen to return to, the final page itself stays in view, and the cursor must be
// handed back below it.
TEST_P(NoAlternateScreen, PageStaysOnceWithTheShellBelowIt) {
    const OldTerminal& terminal = GetParam();
    e2e::SessionOptions options = started(trail_path);
    options.term = terminal.term;
    options.rows = terminal.rows;
    e2e::TerminalSession session(options);
    // A fatal failure inside a helper returns from the helper alone; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(play_trail_ended_at_once(session));
    session.settle();

    // Exactly one: 0 would mean the page was lost, 2 that it was drawn again below the first,
    // which the 60-row cases have room to show.
    EXPECT_EQ(count_rows_equal(session, "GameOver!", terminal.rows), 1) << session.screen_text();
    // A description's delays ("$<5>") are for the output routine, never text.
    EXPECT_EQ(session.screen_text().find("$<"), std::string::npos) << session.screen_text();
    // Finds the lowest row with text. If that is row 20, the cursor must stand at column 0 of row
    // 21 or lower, so that a shell prompt overwrites nothing.
    int last_text_row = -1;
    for (int row = 0; row < terminal.rows; ++row) {
        if (!session.row_text(row).empty()) {
            last_text_row = row;
        }
    }
    EXPECT_GT(session.cursor().row, last_text_row) << session.screen_text();
    EXPECT_EQ(session.cursor().column, 0) << session.screen_text();
    EXPECT_TRUE(session.modes_restored());
    EXPECT_TRUE(session.cursor_visible()) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Terms, NoAlternateScreen, ::testing::ValuesIn(old_terminals),
                         [](const ::testing::TestParamInfo<OldTerminal>& info) {
                             // Each term is listed at two heights, so the row count keeps the
                             // names unique, as in vt220_25_rows and vt220_60_rows.
                             return std::string(info.param.term) + "_" +
                                    std::to_string(info.param.rows) + "_rows";
                         });

} // namespace
} // namespace terminal_safety
