// trail's page among the terminal's own text: on a terminal one row short
// of it, after a partial line, and with the shell's lines after it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "programs.hpp"
#include "real_terminals.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

struct ShortTerminalGame {
    const char* name;
    std::string keys;
    std::vector<std::string> report;
};

const ShortTerminalGame short_terminal_games[] = {
    // Off the top edge: the report starts on the bottom row and scrolls the page.
    {"report_after_leaving_the_top", std::string(13, 'w'), trail_report(0, 0, 13, 0)},
    // Below the start cell, high enough to need no scroll.
    {"report_mid_page", "z", trail_report(0, 0, 0, 0)},
    // Off the bottom edge: the report starts on the bottom row, a row the
    // terminal cannot show until the window moves down.
    {"report_after_leaving_the_bottom", std::string(13, 's'), trail_report(0, 0, 0, 13)},
};

void PrintTo(const ShortTerminalGame& game, std::ostream* out) {
    *out << game.name;
}

class TrailOnAShortTerminal : public ::testing::TestWithParam<ShortTerminalGame> {};

TEST_P(TrailOnAShortTerminal, ShowsTheWholeReportWhileItWaits) {
    const ShortTerminalGame& game = GetParam();
    constexpr int rows = 24;
    e2e::SessionOptions options = started(trail_path);
    options.rows = rows;
    e2e::TerminalSession session(options);
    ASSERT_TRUE(session.wait_until([&] { return trail_obstacles_shown(session); }, startup))
        << session.screen_text();

    session.type(game.keys);
    ASSERT_TRUE(session.wait_until([&] {
        return row_starting_with(session, closing_text, rows) >= 0;
    })) << session.screen_text();
    session.settle();
    // The page cursor stands behind "press any key...": its row is in the window.
    const int closing_row = row_starting_with(session, closing_text, rows);
    const int first_row = closing_row - static_cast<int>(game.report.size()) + 1;
    ASSERT_GE(first_row, 0) << session.screen_text();
    for (std::size_t line = 0; line < game.report.size(); ++line) {
        // An obstacle or a trail mark may share a report line's row.
        EXPECT_TRUE(
            session.row_text(first_row + static_cast<int>(line)).starts_with(game.report[line]))
            << "\"" << game.report[line] << "\" not on row " << first_row + line << "\n"
            << session.screen_text();
    }

    session.type("x");
    expect_exit_code(session, 0);
    EXPECT_TRUE(session.modes_restored());
}

INSTANTIATE_TEST_SUITE_P(Games, TrailOnAShortTerminal, ::testing::ValuesIn(short_terminal_games),
                         [](const ::testing::TestParamInfo<ShortTerminalGame>& info) {
                             return std::string(info.param.name);
                         });

TEST(PartialLine, TrailsFinalPageStartsOnTheNextRow) {
    constexpr std::string_view partial = "PARTIAL-LINE...";
    // Room below for the whole page's text, so that nothing scrolls away.
    constexpr int rows = 30;
    e2e::SessionOptions options =
        through_shell("printf 'PARTIAL-LINE...'; exec \"$0\"", trail_path);
    options.rows = rows;
    e2e::TerminalSession session(options);
    ASSERT_NO_FATAL_FAILURE(play_trail_ended_at_once(session));

    const int partial_row = row_starting_with(session, partial, rows);
    ASSERT_GE(partial_row, 0) << session.screen_text();
    EXPECT_EQ(session.row_text(partial_row), partial) << session.screen_text();
    EXPECT_EQ(session.row_text(partial_row + 1), trail_top_row) << session.screen_text();
    EXPECT_EQ(session.row_text(partial_row + 1 + 13), "GameOver!") << session.screen_text();
}

struct ShellTerminal {
    const char* term;
    int rows;
};

const ShellTerminal shell_terminals[] = {
    {"xterm-256color", 25}, {"xterm-256color", 50}, {"vt220", 50}, {"linux", 30}};

void PrintTo(const ShellTerminal& terminal, std::ostream* out) {
    *out << terminal.term << " " << terminal.rows << " rows";
}

class ShellAfterTrail : public ::testing::TestWithParam<ShellTerminal> {};

// Whatever height the terminal has, its whole screen scrolls for the lines
// the shell writes once the program has ended.
TEST_P(ShellAfterTrail, LinesScrollTheWholeScreen) {
    const ShellTerminal& terminal = GetParam();
    constexpr int shell_lines = 80;
    e2e::SessionOptions options =
        through_shell("\"$0\"; i=0; while [ $i -lt " + std::to_string(shell_lines) +
                          " ]; do echo \"shell line $i\"; i=$((i+1)); done",
                      trail_path);
    options.term = terminal.term;
    options.rows = terminal.rows;
    e2e::TerminalSession session(options);
    ASSERT_NO_FATAL_FAILURE(play_trail_ended_at_once(session));

    // The last lines fill the screen above the cursor, the newest at the bottom.
    for (int row = 0; row < terminal.rows - 1; ++row) {
        const int line = shell_lines - (terminal.rows - 1) + row;
        ASSERT_EQ(session.row_text(row), "shell line " + std::to_string(line))
            << "row " << row << "\n"
            << session.screen_text();
    }
    EXPECT_EQ(session.cursor(), (e2e::Position{terminal.rows - 1, 0})) << session.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Terms, ShellAfterTrail, ::testing::ValuesIn(shell_terminals),
                         [](const ::testing::TestParamInfo<ShellTerminal>& info) {
                             return test_name_of(info.param.term) + "_" +
                                    std::to_string(info.param.rows) + "_rows";
                         });

} // namespace
} // namespace terminal_safety
