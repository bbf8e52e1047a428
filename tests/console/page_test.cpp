/*
 * Holds the page in memory to the PC's rules for 25 rows of 80 columns. Teletype output moves the
 * cursor, wraps and scrolls, while putting or reading a cell works at the cursor and leaves it
 * there. The tests set the cursor, feed in characters or cells and then look at the cursor, the
 * rows' text or the last used row. A cursor may stand outside the page: teletype output first
 * brings it to the nearest place inside, but a cell written there is lost and one read there is
 * blank.
 */
#include "core/page.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace console::platform {
namespace {

struct Position {
    std::uint8_t row;
    std::uint8_t column;
    friend bool operator==(const Position&, const Position&) = default;
};

Position cursor(const Page& page) {
    return {page.cursor_row(), page.cursor_column()};
}

void type(Page& page, std::string_view text) {
    for (const char c : text) {
        page.teletype(static_cast<std::uint8_t>(c));
    }
}

std::string row_text(const Page& page, std::uint8_t row) {
    std::string text;
    for (const Cell& cell : page.row(row)) {
        text.push_back(static_cast<char>(cell.character));
    }
    // Drops the blanks that fill up the row. On a blank row nothing is found, and npos + 1 wraps
    // to 0, so the whole text is erased and the result is empty.
    return text.erase(text.find_last_not_of(' ') + 1);
}

struct TeletypeCase {
    const char* name;
    Position start;
    std::string text;
    Position end;
};

void PrintTo(const TeletypeCase& c, std::ostream* out) {
    *out << c.name;
}

class TeletypeCursor : public ::testing::TestWithParam<TeletypeCase> {};

TEST_P(TeletypeCursor, EndsWhereThePcPutsIt) {
    const TeletypeCase& c = GetParam();
    Page page;
    page.set_cursor(c.start.row, c.start.column);
    type(page, c.text);
    EXPECT_EQ(cursor(page), c.end);
}

// Tab stops are 8 columns apart: 31 goes to 32, 32 to 40, and 72 to 80, which is past the edge and
// so becomes column 0 of the next row. A cursor outside is clamped before the character takes
// effect: {12, 80} becomes {12, 79}, where x wraps to {13, 0}.
INSTANTIATE_TEST_SUITE_P(
    Rules, TeletypeCursor,
    ::testing::Values(TeletypeCase{"plain_character", {3, 4}, "x", {3, 5}},
                      TeletypeCase{"column_79_wraps", {3, 79}, "x", {4, 0}},
                      TeletypeCase{"column_79_of_row_24_scrolls", {24, 79}, "x", {24, 0}},
                      TeletypeCase{"carriage_return", {5, 30}, "\r", {5, 0}},
                      TeletypeCase{"line_feed_keeps_column", {5, 30}, "\n", {6, 30}},
                      TeletypeCase{"line_feed_on_row_24", {24, 30}, "\n", {24, 30}},
                      TeletypeCase{"lf_cr", {5, 30}, "\n\r", {6, 0}},
                      TeletypeCase{"cr_lf", {5, 30}, "\r\n", {6, 0}},
                      TeletypeCase{"backspace", {5, 30}, "\b", {5, 29}},
                      TeletypeCase{"backspace_stops_at_column_0", {5, 0}, "\b", {5, 0}},
                      TeletypeCase{"tab_from_31", {5, 31}, "\t", {5, 32}},
                      TeletypeCase{"tab_from_32", {5, 32}, "\t", {5, 40}},
                      TeletypeCase{"tab_from_72_wraps", {5, 72}, "\t", {6, 0}},
                      TeletypeCase{"bell_stays", {5, 30}, "\a", {5, 30}},
                      TeletypeCase{"outside_clamps_row", {255, 40}, "x", {24, 41}},
                      TeletypeCase{"outside_clamps_column", {12, 255}, "\r\n", {13, 0}},
                      TeletypeCase{"outside_right_edge", {12, 80}, "x", {13, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Teletype, WritesOnlyPrintingCharactersIntoCells) {
    Page page;
    page.set_cursor(2, 0);
    // Step by step: c overwrites b at column 1 after the backspace, the tab goes from 2 to 8 and
    // leaves blanks between, | lands at 8, the bell leaves no mark, and > overwrites a at column 0
    // after the carriage return.
    type(page, "ab\bc\t|\a\r>");
    EXPECT_EQ(row_text(page, 2), ">c      |");
}

TEST(Teletype, ScrollLosesTopRowAndBringsBlankRow) {
    Page page;
    type(page, "top");
    page.set_cursor(24, 0);
    // The line feed on row 24 scrolls: the text just written moves up to row 23, and the row that
    // held "top" is gone.
    type(page, "bottom\n");
    EXPECT_EQ(row_text(page, 0), "");
    EXPECT_EQ(row_text(page, 23), "bottom");
    EXPECT_EQ(row_text(page, 24), "");
}

TEST(Teletype, OutputFromBelowThePageScrollsFromTheBottomRow) {
    Page page;
    page.set_cursor(24, 0);
    type(page, "last");
    // Row 25 is one below the last. The output starts from row 24 instead, so the line feed
    // scrolls "last" up to row 23 and "next" goes on row 24.
    page.set_cursor(25, 40);
    type(page, "\r\nnext");
    EXPECT_EQ(row_text(page, 23), "last");
    EXPECT_EQ(row_text(page, 24), "next");
}

TEST(Cells, PutCellStoresAnyCodeAndNeverMovesOrScrolls) {
    Page page;
    // The last cell of the page, where teletype output of a printing character would wrap and
    // scroll.
    page.set_cursor(24, 79);
    page.put_cell('\r');
    EXPECT_EQ(page.cell(24, 79).character, '\r');
    EXPECT_EQ(cursor(page), (Position{24, 79}));
    EXPECT_EQ(page.read_cell(), '\r');
}

TEST(Cells, PutCellKeepsTheAttribute) {
    Page page;
    page.put_cell('*');
    EXPECT_EQ(page.cell(0, 0).attribute, normal_attribute);
}

TEST(Cells, OutsideThePageReadsBlankAndWritesNothing) {
    Page page; // full of marks, so that no nearest cell is blank
    for (std::uint8_t row = 0; row < page_rows; ++row) {
        for (std::uint8_t column = 0; column < page_columns; ++column) {
            page.set_cursor(row, column);
            page.put_cell('#');
        }
    }
    const Page before = page;
    // Below the page, outside both ways, and right of it. If rows lie one after another in memory,
    // column 80 of row 12 would be the first cell of row 13, so every row is compared afterwards.
    for (const Position p : {Position{25, 40}, Position{255, 255}, Position{12, 80}}) {
        page.set_cursor(p.row, p.column);
        page.put_cell('*');
        EXPECT_EQ(page.read_cell(), ' ');
    }
    for (std::uint8_t row = 0; row < page_rows; ++row) {
        EXPECT_EQ(page.row(row), before.row(row));
    }
}

// Marks: each a character put at a cell, the cursor left where they end.
struct Mark {
    std::uint8_t row;
    std::uint8_t column;
    std::uint8_t character;
};

struct LastUsedRowCase {
    const char* name;
    std::vector<Mark> marks;
    Position cursor;
    // -1 when no row is used, hence a signed type.
    int last_row;
};

void PrintTo(const LastUsedRowCase& c, std::ostream* out) {
    *out << c.name;
}

class LastUsedRow : public ::testing::TestWithParam<LastUsedRowCase> {};

// A page with no text leaves nothing, wherever its cursor stands: no empty
// lines for the shell to start below; with text, the cursor's row counts,
// the nearest inside the page for one outside it, as output from there goes.
TEST_P(LastUsedRow, IsTheLastRowOfTextOrTheCursorBelowIt) {
    const LastUsedRowCase& c = GetParam();
    Page page;
    for (const Mark& mark : c.marks) {
        page.set_cursor(mark.row, mark.column);
        page.put_cell(mark.character);
    }
    // Set last, since placing the marks moves the cursor too.
    page.set_cursor(c.cursor.row, c.cursor.column);
    EXPECT_EQ(page.last_used_row(), c.last_row);
}

// With text on row 3, the lower on the page of that row and the cursor's counts: cursor row 1
// gives 3, row 10 gives 10, and row 200 counts as 24.
INSTANTIATE_TEST_SUITE_P(
    Rows, LastUsedRow,
    ::testing::Values(LastUsedRowCase{"blank_page", {}, {0, 0}, -1},
                      LastUsedRowCase{"blank_page_cursor_down", {}, {10, 5}, -1},
                      LastUsedRowCase{"code_0_is_blank", {{3, 4, 0}}, {0, 0}, -1},
                      LastUsedRowCase{"blanks_written_are_blank", {{3, 4, ' '}}, {0, 0}, -1},
                      LastUsedRowCase{"code_255_is_text", {{3, 4, 255}}, {0, 0}, 3},
                      LastUsedRowCase{"text_below_the_cursor", {{3, 79, 'x'}}, {1, 0}, 3},
                      LastUsedRowCase{"cursor_below_the_text", {{3, 0, 'x'}}, {10, 0}, 10},
                      LastUsedRowCase{"last_of_several_rows",
                                      {{2, 0, 'a'}, {17, 40, 'b'}, {5, 0, 'c'}},
                                      {0, 0},
                                      17},
                      LastUsedRowCase{"text_on_row_24", {{24, 0, 'x'}}, {0, 0}, 24},
                      LastUsedRowCase{"cursor_below_the_page", {{3, 0, 'x'}}, {200, 0}, 24},
                      LastUsedRowCase{"cursor_right_of_the_page", {{3, 0, 'x'}}, {12, 80}, 12}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace console::platform
