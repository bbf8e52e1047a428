#include <gtest/gtest.h>

#include <string>

#include "console/console.hpp"
#include "console/testing.hpp"

namespace console {
namespace {

TEST(TestingPrint, ACellIsItsCharacterAndAttribute) {
    EXPECT_EQ(::testing::PrintToString(Cell{'H', 0x07}), "{48h 'H', 07h}");
    EXPECT_EQ(::testing::PrintToString(Cell{0x03, 0x1F}), "{03h '\\x03', 1Fh}");
}

// A failed comparison of screens shows the rows that hold something, the
// attributes other than grey on black and the cursor, not the bytes.
TEST(TestingPrint, AScreenIsItsTextAttributesAndCursor) {
    const testing::Run run = testing::run(
        [] {
            write_text("hello$");
            set_cursor(2, 3);
            put_cell_with_attribute('*', 0x1F);
            hide_cursor();
        },
        {});
    EXPECT_EQ(::testing::PrintToString(run.screen), "screen, cursor at 2,3 hidden\n"
                                                    " 0 |hello\n"
                                                    " 1 |\n"
                                                    " 2 |   *\n"
                                                    "   attributes 3:1Fh");
}

TEST(TestingPrint, ABlankScreenSaysSo) {
    EXPECT_EQ(::testing::PrintToString(testing::Screen::blank()),
              "screen, cursor at 0,0 shown, blank");
}

// A run that shows nothing ends on the page it started from.
TEST(BlankScreen, IsThePageARunStartsFrom) {
    EXPECT_EQ(testing::run([] {}, {}).screen, testing::Screen::blank());
    EXPECT_NE(testing::Screen{}, testing::Screen::blank());
}

} // namespace
} // namespace console
