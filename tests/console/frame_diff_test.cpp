/*
 * Checks that a frame diff reports, row by row, the stretch of cells that differs between the page
 * shown last and a new one, and whether the cursor changed. Each table case gives the diff and a
 * working page the same starting picture, applies one change to the page and compares the runs,
 * the cursor flag and none(). A separate test calls next() several times on one diff, where each
 * call must compare against the page of the call before it.
 */
#include "core/frame_diff.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace console::platform {
namespace {

// The cursor is set before each character, so the text lands in the right cells whatever put_cell
// does to the cursor. A caller that needs a known cursor sets it afterwards. Nothing wraps here:
// the text has to fit between the column and the end of the row.
void put(Page& page, std::uint8_t row, std::uint8_t column, std::string_view text) {
    for (const char c : text) {
        page.set_cursor(row, column++);
        page.put_cell(static_cast<std::uint8_t>(c));
    }
}

// The page the host last showed: text on some rows, the cursor after it.
Page shown_page() {
    Page page;
    put(page, 0, 0, "top row");
    put(page, 12, 30, "middle");
    put(page, 24, 70, "last row");
    page.set_cursor(5, 5);
    return page;
}

std::vector<ChangedRun> runs(const FrameChanges& changes) {
    const auto found = changes.changed_runs();
    return {found.begin(), found.end()};
}

// Each expected run is row, first column and length, top row first, as {7, 40, 5} for "hello"
// written at row 7, column 40.
struct DiffCase {
    const char* name;
    std::function<void(Page&)> change;
    std::vector<ChangedRun> runs;
    bool cursor_changed;
};

void PrintTo(const DiffCase& c, std::ostream* out) {
    *out << c.name;
}

class FrameDiffCase : public ::testing::TestWithParam<DiffCase> {};

TEST_P(FrameDiffCase, ReportsEachRowsChangedStretchAndTheCursor) {
    const DiffCase& c = GetParam();
    // The diff and the case get separate pages with equal content, so what the case does to its
    // page is the whole difference.
    FrameDiff diff(shown_page());
    Page page = shown_page();
    c.change(page);
    const FrameChanges changes = diff.next(page);
    EXPECT_EQ(runs(changes), c.runs);
    EXPECT_EQ(changes.cursor_changed, c.cursor_changed);
    // A moved or reshaped cursor counts as a change even when no cell differs, so none() needs
    // both halves.
    EXPECT_EQ(changes.none(), c.runs.empty() && !c.cursor_changed);
}

// Changes that leave the cursor at (5, 5), where the shown page has it.
std::function<void(Page&)> marks(std::uint8_t row, std::uint8_t column, std::string text) {
    // Captures by value, because text is a parameter that is gone by the time the test calls the
    // function.
    return [=](Page& page) {
        put(page, row, column, text);
        page.set_cursor(5, 5);
    };
}

// A row gives one run from its first to its last differing cell. Writing "a-midd-e-b" at column 28
// leaves columns 30 to 33 and 35 as they were, yet the run covers all ten cells, 28 to 37.
INSTANTIATE_TEST_SUITE_P(
    Changes, FrameDiffCase,
    ::testing::Values(
        DiffCase{"no_change", [](Page&) {}, {}, false},
        DiffCase{"same_character_again", marks(12, 30, "mid"), {}, false},
        DiffCase{"one_cell", marks(7, 40, "x"), {{7, 40, 1}}, false},
        DiffCase{"a_run", marks(7, 40, "hello"), {{7, 40, 5}}, false},
        DiffCase{"unchanged_cells_inside_the_stretch",
                 marks(12, 28, "a-midd-e-b"),
                 {{12, 28, 10}},
                 false},
        DiffCase{"first_column", marks(9, 0, "<"), {{9, 0, 1}}, false},
        DiffCase{"last_column", marks(9, 79, ">"), {{9, 79, 1}}, false},
        DiffCase{"whole_row", marks(3, 0, std::string(page_columns, '=')), {{3, 0, 80}}, false},
        DiffCase{"rows_top_to_bottom",
                 [](Page& page) {
                     // The rows are written in the order 24, 0, 13 but expected as 0, 13, 24: the
                     // runs follow the page, not the writes.
                     put(page, 24, 0, "z");
                     put(page, 0, 79, "a");
                     put(page, 13, 2, "mm");
                     page.set_cursor(5, 5);
                 },
                 {{0, 79, 1}, {13, 2, 2}, {24, 0, 1}},
                 false},
        DiffCase{"scroll_changes_every_row_with_text",
                 [](Page& page) {
                     // A line feed on the bottom row scrolls the page up by one. "middle" goes
                     // from row 12 to 11 and "last row" from 24 to 23, so both the old and the new
                     // place differ, and row 0 loses its text.
                     page.set_cursor(24, 0);
                     page.teletype('\n');
                     page.set_cursor(5, 5);
                 },
                 {{0, 0, 7}, {11, 30, 6}, {12, 30, 6}, {23, 70, 8}, {24, 70, 8}},
                 false},
        DiffCase{"cursor_moved", [](Page& page) { page.set_cursor(5, 6); }, {}, true},
        DiffCase{"cursor_off_the_page", [](Page& page) { page.set_cursor(25, 5); }, {}, true},
        DiffCase{
            "cursor_hidden", [](Page& page) { page.set_cursor_shape({.off = true}); }, {}, true},
        DiffCase{"cursor_reshaped",
                 [](Page& page) {
                     page.set_cursor_shape({0, 7, false});
                 },
                 {},
                 true},
        DiffCase{"text_typed_moves_the_cursor",
                 [](Page& page) {
                     page.teletype('o');
                     page.teletype('k');
                 },
                 {{5, 5, 2}},
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameDiff, TheNewPageIsTheFrontCopyForTheNextFrame) {
    FrameDiff diff;
    Page page;
    put(page, 4, 10, "abc");
    EXPECT_EQ(runs(diff.next(page)), (std::vector<ChangedRun>{{4, 10, 3}}));
    EXPECT_TRUE(diff.next(page).none());
    // Just the b in column 11 turns into x. A diff that still held the blank page would report all
    // three cells again.
    put(page, 4, 11, "x");
    EXPECT_EQ(runs(diff.next(page)), (std::vector<ChangedRun>{{4, 11, 1}}));
    for (std::uint8_t row = 0; row < page_rows; ++row) {
        EXPECT_EQ(diff.front().row(row), page.row(row));
    }
}

TEST(FrameDiff, ABlankPageAgainstWhatTheHostShowedClearsItsText) {
    FrameDiff diff(shown_page());
    Page blank_page;
    blank_page.set_cursor(5, 5);
    EXPECT_EQ(runs(diff.next(blank_page)),
              (std::vector<ChangedRun>{{0, 0, 7}, {12, 30, 6}, {24, 70, 8}}));
}

} // namespace
} // namespace console::platform
