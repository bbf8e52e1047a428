// The attributes of cells and the cursor shown again, on the real host,
// watched through an 80x25 terminal.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "session_waits.hpp"
#include "terminal_session.hpp"

namespace e2e {
namespace {

SessionOptions driver(const std::string& scenario, std::string term = "xterm-256color") {
    SessionOptions options;
    options.argv = {DRIVER_PATH, scenario};
    options.term = std::move(term);
    return options;
}

// The driver's row 0: cells in attributes 07h, 1Eh, 4Fh, 70h, 8Ah, 00h, 0Ch, 07h.
struct ColoursCase {
    const char* term;
    std::array<CellLook, 8> looks;
};

void PrintTo(const ColoursCase& c, std::ostream* out) {
    *out << c.term;
}

class CellColours : public ::testing::TestWithParam<ColoursCase> {};

TEST_P(CellColours, AreTheTerminalsForEachAttribute) {
    const ColoursCase& c = GetParam();
    TerminalSession session(driver("colours", c.term));
    ASSERT_TRUE(session.wait_for_row(1, "coloured", startup)) << session.screen_text();
    ASSERT_TRUE(session.wait_for_row(0, "01234567")) << session.screen_text();
    for (int column = 0; column < 8; ++column) {
        EXPECT_EQ(session.cell_look(0, column), c.looks[column]) << "column " << column;
    }
    // The text after them is in the normal attribute: the terminal's own look.
    EXPECT_EQ(session.cell_look(1, 0), CellLook{});
    session.type("x");
    expect_exit_code(session, 0);
}

constexpr CellLook normal{};

INSTANTIATE_TEST_SUITE_P(
    ByColoursTheTerminalHas, CellColours,
    ::testing::Values(
        // 16 colours: the PC's, red and blue bits swapped for the terminal's order.
        ColoursCase{"xterm-256color",
                    {normal, CellLook{.foreground = 11, .background = 4},
                     CellLook{.foreground = 15, .background = 1},
                     CellLook{.foreground = 0, .background = 7},
                     CellLook{.foreground = 10, .background = 0, .blink = true},
                     CellLook{.foreground = 0, .background = 0},
                     CellLook{.foreground = 9, .background = 0}, normal}},
        // 8 colours: an intense foreground is bold.
        ColoursCase{"xterm",
                    {normal, CellLook{.foreground = 3, .background = 4, .bold = true},
                     CellLook{.foreground = 7, .background = 1, .bold = true},
                     CellLook{.foreground = 0, .background = 7},
                     CellLook{.foreground = 2, .background = 0, .bold = true, .blink = true},
                     CellLook{.foreground = 0, .background = 0},
                     CellLook{.foreground = 1, .background = 0, .bold = true}, normal}},
        // None: a background that is not black is reverse video.
        ColoursCase{"vt100",
                    {normal, CellLook{.bold = true, .reverse = true},
                     CellLook{.bold = true, .reverse = true}, CellLook{.reverse = true},
                     CellLook{.bold = true, .blink = true}, normal, CellLook{.bold = true},
                     normal}}),
    [](const auto& info) {
        std::string name = info.param.term;
        std::erase(name, '-');
        return name;
    });

TEST(ShowCursor, ShowsTheTerminalsCursorAgain) {
    TerminalSession session(driver("show_cursor"));
    ASSERT_TRUE(session.wait_for_row(0, "hidden", startup)) << session.screen_text();
    EXPECT_TRUE(session.wait_until([&] { return !session.cursor_visible(); }))
        << session.screen_text();
    session.type("x");
    ASSERT_TRUE(session.wait_for_row(0, "hidden shown")) << session.screen_text();
    EXPECT_TRUE(session.wait_until([&] { return session.cursor_visible(); }))
        << session.screen_text();
    EXPECT_EQ(session.cursor(), (Position{0, 12}));
    session.type("x");
    expect_exit_code(session, 0);
}

} // namespace
} // namespace e2e
