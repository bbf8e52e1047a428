#include <gtest/gtest.h>

#include <array>
#include <string>

#include "obstacles.hpp"
#include "terminal_session.hpp"

namespace {

using trail_test::Cell;
using trail_test::obstacles;

// Every character the game puts on the screen is ASCII, so a byte of the row
// text is one column.
char cell(const e2e::TerminalSession& session, int row, int column) {
    const std::string text = session.row_text(row);
    return column < static_cast<int>(text.size()) ? text[column] : ' ';
}

bool all_marked(const e2e::TerminalSession& session, const auto& cells) {
    for (const Cell& c : cells) {
        if (cell(session, c.row, c.column) != '*') {
            return false;
        }
    }
    return true;
}

// text from column 0, blanks up to column, then a mark there.
std::string with_mark_at(std::string text, int column) {
    text.resize(static_cast<std::size_t>(column), ' ');
    return text + "*";
}

TEST(TrailOnATerminal, PlaysMarksReportsAndHandsTheTerminalBack) {
    e2e::SessionOptions options;
    options.argv = {PROGRAM_PATH};
    e2e::TerminalSession session(options);

    ASSERT_TRUE(session.wait_until([&] { return all_marked(session, obstacles); }))
        << session.screen_text();
    session.settle();
    EXPECT_EQ(session.row_text(0), with_mark_at("*", 79));
    EXPECT_EQ(session.row_text(12), "");
    EXPECT_TRUE(session.alternate_screen());
    EXPECT_FALSE(session.cursor_visible());

    // Right, right, down: three marks, the start cell left free.
    session.type("dds");
    const std::array<Cell, 3> trail{{{12, 41}, {12, 42}, {13, 42}}};
    ASSERT_TRUE(session.wait_until([&] { return all_marked(session, trail); }))
        << session.screen_text();
    EXPECT_EQ(cell(session, 12, 40), ' ');
    EXPECT_FALSE(session.cursor_visible());

    // The report starts on the row below the cursor, which stood past the last mark.
    session.type("z");
    ASSERT_TRUE(session.wait_for_text("press any key...")) << session.screen_text();
    session.settle();
    EXPECT_EQ(session.row_text(12), with_mark_at(with_mark_at("", 41), 42));
    EXPECT_EQ(session.row_text(13), with_mark_at("", 42));
    EXPECT_EQ(session.row_text(14), "GameOver!");
    EXPECT_EQ(session.row_text(15), "Spostamenti a sn.    : 0000");
    EXPECT_EQ(session.row_text(16), "Spostamenti a dx.    : 0002");
    EXPECT_EQ(session.row_text(17), "Spostamenti in alto  : 0000");
    EXPECT_EQ(session.row_text(18), "Spostamenti in basso : 0001");
    // The obstacle at column 66 shares the row and stays.
    EXPECT_EQ(session.row_text(19), with_mark_at("Spostamenti totali   : 0003", 66));
    EXPECT_EQ(session.row_text(20), "press any key...");
    EXPECT_EQ(session.row_text(21), with_mark_at("", 15));
    EXPECT_EQ(session.row_text(24), with_mark_at("*", 79));
    EXPECT_FALSE(session.cursor_visible());

    session.type("x");
    const auto status = session.wait_exit();
    ASSERT_TRUE(status.has_value()) << session.screen_text();
    EXPECT_EQ(status->code, 0);
    EXPECT_TRUE(session.modes_restored());
    EXPECT_TRUE(session.cursor_visible());
    EXPECT_FALSE(session.alternate_screen());
    // The final page stays on the main screen, echoed key included.
    EXPECT_TRUE(session.wait_for_text("press any key...x")) << session.screen_text();
}

} // namespace
