/*
 * Plays trail from scripted keys on a page that can be filled beforehand, and checks marks,
 * counts, report and return code. The head starts at row 12, column 40; a, d, w and s count a
 * move, and the page cell it leads to decides whether a mark goes there. A '*' or the page's edge
 * ends the game, as z does, and the report then waits for a closing key. Scripts that stop earlier
 * return input_ended, which lets tests look at a game midway. With output redirected, marks go to
 * the file, not the page.
 */
#include "trail.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "obstacles.hpp"

#include "console/console.hpp"
#include "console/keys.hpp"
#include "testing/scripted_machine.hpp"

namespace trail {
namespace {

namespace key = console::key;
using console::platform::Page;
using console::platform::page_columns;
using console::platform::page_rows;
using console::testing::Key;
using console::testing::keys;
using console::testing::Keys;
using console::testing::keys_ahead;
using GameRun = console::testing::Run;
using console::testing::Screen;
using console::testing::Script;

constexpr int input_ended = 1;
constexpr int broken = 130;
// Differs from both a blank and '*', so cells that were cleared or marked stand out.
constexpr std::uint8_t background = '.';

using trail_test::Cell;
using trail_test::obstacles;

// Moves, not marks: the move that ends the game is counted here although it draws nothing.
struct Counts {
    unsigned left = 0;
    unsigned right = 0;
    unsigned up = 0;
    unsigned down = 0;
};

std::string repeat(std::string_view text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// An extended key: 0, then its scan code.
Keys extended(std::uint8_t scan_code) {
    return {Key{0}, Key{scan_code}};
}

std::string digits(unsigned value) {
    std::string text = std::to_string(value);
    // Pads to at least four digits: 7 becomes 0007, 12000 stays as it is. Without the test 4 - 5
    // would wrap to a huge unsigned length.
    return std::string(text.size() < 4 ? 4 - text.size() : 0, '0') + text;
}

// Everything the report writes before the closing key's echo.
std::string report_bytes(const Counts& c) {
    // The leading line end puts the report on the row below the cursor, wherever the last move
    // left it. The total is summed here from the four directions, not taken from the program.
    return "\r\nGameOver!"
           "\r\nSpostamenti a sn.    : " +
           digits(c.left) + "\r\nSpostamenti a dx.    : " + digits(c.right) +
           "\r\nSpostamenti in alto  : " + digits(c.up) +
           "\r\nSpostamenti in basso : " + digits(c.down) +
           "\r\nSpostamenti totali   : " + digits(c.left + c.right + c.up + c.down) +
           "\r\npress any key...";
}

void fill(Page& page, std::uint8_t character) {
    for (std::uint8_t row = 0; row < page_rows; ++row) {
        for (std::uint8_t column = 0; column < page_columns; ++column) {
            page.set_cursor(row, column);
            page.put_cell(character);
        }
    }
    page.set_cursor(0, 0);
}

void fill_background(Page& page) {
    fill(page, background);
}

GameRun play(Keys script_keys, std::function<void(Page&)> prepare = {}, bool redirected = false) {
    Script script;
    script.keys = std::move(script_keys);
    script.output_redirected = redirected;
    script.program_name = "trail";
    return console::testing::run(run, script, prepare);
}

// Keeps trailing blanks, so a string index is a column and rows can be edited in place.
std::string row_string(const Screen& screen, std::uint8_t row) {
    std::string text;
    for (const auto& cell : screen.cells[row]) {
        text.push_back(static_cast<char>(cell.character));
    }
    return text;
}

std::vector<std::string> page_rows_of(const Screen& screen) {
    std::vector<std::string> rows;
    for (std::uint8_t row = 0; row < page_rows; ++row) {
        rows.push_back(row_string(screen, row));
    }
    return rows;
}

// Cases print and are named by their name field.
template <typename Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

template <typename Case> std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

bool is_obstacle(std::uint8_t row, std::uint8_t column) {
    for (const Cell& cell : obstacles) {
        if (cell.row == row && cell.column == column) {
            return true;
        }
    }
    return false;
}

// No key is scripted, so the game stops at its first read and the page shows just the setup.
TEST(TrailStart, MarksTheTenObstaclesOverThePageAndHidesTheCursor) {
    const GameRun result = play({}, fill_background);

    EXPECT_EQ(result.return_code, input_ended);
    EXPECT_EQ(result.output, "");
    for (std::uint8_t row = 0; row < page_rows; ++row) {
        for (std::uint8_t column = 0; column < page_columns; ++column) {
            const std::uint8_t expected = is_obstacle(row, column) ? '*' : background;
            EXPECT_EQ(result.screen.cells[row][column].character, expected)
                << "row " << int{row} << ", column " << int{column};
        }
    }
    EXPECT_EQ(result.screen.cursor_row, 12);
    EXPECT_EQ(result.screen.cursor_column, 40);
    EXPECT_FALSE(result.screen.cursor_shown);
}

TEST(TrailMoves, MarkEveryEnteredCellButNotTheStartCellUntilItIsEntered) {
    // Right, down, left, then up into the start cell, which is free.
    const GameRun result = play(keys("dsaw"), fill_background);

    EXPECT_EQ(result.return_code, input_ended);
    EXPECT_EQ(result.output, "****");
    EXPECT_EQ(result.screen.cells[12][41].character, '*');
    EXPECT_EQ(result.screen.cells[13][41].character, '*');
    EXPECT_EQ(result.screen.cells[13][40].character, '*');
    EXPECT_EQ(result.screen.cells[12][40].character, '*');
    EXPECT_EQ(result.screen.cells[12][42].character, background);
    EXPECT_EQ(result.screen.cells[13][42].character, background);
    EXPECT_EQ(result.screen.cells[12][39].character, background);
    // The mark went out through the console, which moved the cursor past it.
    EXPECT_EQ(result.screen.cursor_row, 12);
    EXPECT_EQ(result.screen.cursor_column, 41);
}

// marks is the number of '*' written before the report, which is the moves less the one that ended
// the game, if a move did.
struct GameCase {
    const char* name;
    Keys keys;
    Counts counts;
    std::size_t marks;
};

class TrailGame : public ::testing::TestWithParam<GameCase> {};

TEST_P(TrailGame, CountsEveryMoveAndReportsThem) {
    const GameCase& c = GetParam();
    // The added x answers the closing wait; were the game to end a key early, that key would be
    // echoed instead and x stay unread.
    const GameRun result = play(c.keys + keys("x"));

    EXPECT_EQ(result.return_code, 0) << result.error;
    EXPECT_EQ(result.output, std::string(c.marks, '*') + report_bytes(c.counts) + "x");
    EXPECT_EQ(result.keys_left, 0U);
}

// From column 40, 39 steps right mark columns 41 to 79 and the fortieth reaches 80. To the left,
// 40 marks end at column 0 and the next step wraps the byte to 255. In own_trail the second left
// finds the mark in column 39; the obstacle at row 1, column 25 takes 11 + 15 = 26 moves and
// leaves 25 marks. Extended keys act through their scan code: that of ctrl_left equals the letter
// s, so it moves down, and alt_3 gives z.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TrailGame,
    ::testing::Values(
        GameCase{"z_first", keys("z"), {}, 0},
        GameCase{"forty_right_reach_column_80", keys(repeat("d", 40)), {.right = 40}, 39},
        GameCase{"forty_one_left_reach_column_255", keys(repeat("a", 41)), {.left = 41}, 40},
        GameCase{"thirteen_up_reach_row_255", keys(repeat("w", 13)), {.up = 13}, 12},
        GameCase{"thirteen_down_reach_row_25", keys(repeat("s", 13)), {.down = 13}, 12},
        GameCase{"own_trail", keys("ada"), {.left = 2, .right = 1}, 2},
        GameCase{"obstacle_column_25_row_1",
                 keys(repeat("w", 11) + repeat("a", 15)),
                 {.left = 15, .up = 11},
                 25},
        GameCase{
            "top_left_corner", keys(repeat("w", 12) + repeat("a", 40)), {.left = 40, .up = 12}, 51},
        GameCase{"top_right_corner",
                 keys(repeat("w", 12) + repeat("d", 39)),
                 {.right = 39, .up = 12},
                 50},
        GameCase{"bottom_left_corner",
                 keys(repeat("s", 12) + repeat("a", 40)),
                 {.left = 40, .down = 12},
                 51},
        GameCase{"bottom_right_corner",
                 keys(repeat("s", 12) + repeat("d", 39)),
                 {.right = 39, .down = 12},
                 50},
        GameCase{"upper_case_does_nothing", keys("ADWSZz"), {}, 0},
        GameCase{"ctrl_left_moves_down", extended(key::ctrl_left) + keys("z"), {.down = 1}, 1},
        GameCase{"ctrl_home_moves_up", extended(key::ctrl_home) + keys("z"), {.up = 1}, 1},
        GameCase{"ctrl_f4_moves_left", extended(key::ctrl_f4) + keys("z"), {.left = 1}, 1},
        GameCase{"ctrl_f7_moves_right", extended(key::ctrl_f7) + keys("z"), {.right = 1}, 1},
        GameCase{"alt_3_ends", extended(key::alt_3), {}, 0},
        GameCase{"other_extended_keys_dropped",
                 extended(key::up) + extended(key::left) + extended(key::right) +
                     extended(key::down) + extended(key::f1) + extended(key::alt_a) + keys("z"),
                 {},
                 0}),
    case_name<GameCase>);

struct FilterCase {
    const char* name;
    Keys keys;
    std::uint8_t command;
    std::size_t keys_left;
};

class ReadCommandKey : public ::testing::TestWithParam<FilterCase> {};

// Calls the filter alone, without a game around it, so empty output proves that dropped and
// accepted keys are not echoed.
TEST_P(ReadCommandKey, ReturnsTheFirstCommandLetterAndShowsNothing) {
    const FilterCase& c = GetParam();
    Script script;
    script.keys = c.keys;
    // The letter comes back as the return code.
    const GameRun result =
        console::testing::run([] { console::exit_program(read_command_key()); }, script);

    EXPECT_EQ(result.return_code, c.command);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.keys_left, c.keys_left);
}

// The high codes are the five letters with bit 7 set, 0xE1 being 'a' + 0x80, so the filter must
// compare the full byte. A Ctrl-C read as a key is dropped like the other controls. The d after
// \x03 stands in its own call because \x03d would be one escape.
INSTANTIATE_TEST_SUITE_P(
    Filter, ReadCommandKey,
    ::testing::Values(
        FilterCase{"a", keys("a"), 'a', 0}, FilterCase{"d", keys("d"), 'd', 0},
        FilterCase{"s", keys("s"), 's', 0}, FilterCase{"w", keys("w"), 'w', 0},
        FilterCase{"z", keys("z"), 'z', 0},
        FilterCase{"later_keys_stay_unread", keys("wa"), 'w', 1},
        FilterCase{"upper_case_dropped", keys("ADSWZs"), 's', 0},
        FilterCase{"digits_and_controls_dropped", keys("019\r\x1b\b\t \x03") + keys("d"), 'd', 0},
        FilterCase{"high_codes_dropped", Keys{{0xE1}, {0xE4}, {0xF3}, {0xF7}, {0xFA}} + keys("a"),
                   'a', 0},
        FilterCase{"extended_lead_dropped_scan_code_taken", extended(key::ctrl_f7), 'd', 0},
        FilterCase{"extended_other_scan_code_dropped",
                   extended(key::up) + extended(key::del) + keys("z"), 'z', 0}),
    case_name<FilterCase>);

// Stars at columns 40 and 43 of the start row separate two rules: a cell is tested when the head
// enters it, and the start is not entered by starting.
TEST(TrailPreparedMark, EndsTheGameWhenEnteredButTheStartCellIsNotTested) {
    const auto stars = [](Page& page) {
        page.set_cursor(12, 40);
        page.put_cell('*');
        page.set_cursor(12, 43);
        page.put_cell('*');
    };

    const GameRun at_start = play(keys("zx"), stars);
    EXPECT_EQ(at_start.return_code, 0);
    EXPECT_EQ(at_start.output, report_bytes({}) + "x");

    // Columns 41 and 42 get marks; the third move meets the star in 43 and is counted, which makes
    // two marks and right = 3.
    const GameRun ahead = play(keys("dddx"), stars);
    EXPECT_EQ(ahead.return_code, 0);
    EXPECT_EQ(ahead.output, "**" + report_bytes({.right = 3}) + "x");

    // Once the head has left, the start cell's old mark blocks like any other.
    const GameRun back = play(keys("adx"), stars);
    EXPECT_EQ(back.return_code, 0);
    EXPECT_EQ(back.output, "*" + report_bytes({.left = 1, .right = 1}) + "x");
}

// The report overlays the game screen: each line from column 0, only its own
// characters, the rest of the row kept.
struct PlacementCase {
    const char* name;
    std::string moves;      // the keys that draw the game screen
    char last_key;          // the key that ends the game
    std::uint8_t first_row; // where "GameOver!" ends up
    std::size_t scrolled;   // rows the game screen moved up
};

class TrailReportPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Plays the moves twice, first without and then with the ending key, and builds the expected page
// from the first screen: scroll it, then lay the report's lines over it. This compares whole rows,
// so a report that cleared the rest of a row would fail.
TEST_P(TrailReportPlacement, OverwritesOnlyItsOwnCharacters) {
    const PlacementCase& c = GetParam();
    const GameRun game = play(keys(c.moves), fill_background);
    ASSERT_EQ(game.return_code, input_ended);
    const GameRun result = play(keys(c.moves + c.last_key + "x"), fill_background);
    ASSERT_EQ(result.return_code, 0) << result.error;

    std::vector<std::string> expected = page_rows_of(game.screen);
    // Scrolling drops rows at the top and adds blank ones at the bottom: with 7 scrolled, old rows
    // 7 to 24 become 0 to 17, and 18 to 24 are blank.
    expected.erase(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(c.scrolled));
    expected.resize(page_rows, std::string(page_columns, ' '));

    const std::string report = result.output.substr(result.output.find("\r\nGameOver!"));
    std::size_t line_start = 2;
    for (std::uint8_t row = c.first_row; line_start <= report.size(); ++row) {
        ASSERT_LT(row, page_rows) << "the report runs off the page";
        // The last line has no line end, so find gives npos and min cuts it to the report's size;
        // line_start then passes that size and the loop stops.
        const std::size_t line_end = std::min(report.find("\r\n", line_start), report.size());
        const std::string line = report.substr(line_start, line_end - line_start);
        expected[row].replace(0, line.size(), line);
        line_start = line_end + 2;
    }

    for (std::uint8_t row = 0; row < page_rows; ++row) {
        EXPECT_EQ(row_string(result.screen, row), expected[row]) << "row " << int{row};
    }
    EXPECT_EQ(result.screen.cursor_row, c.first_row + 6);
    EXPECT_EQ(result.screen.cursor_column, std::string("press any key...x").size());
}

// The cursor's row when the game ends decides first_row. After 39 steps right z reports on row 14,
// while a fortieth d puts the cursor back in row 12 and the report on row 13. In the obstacle case
// the cursor stands in row 1, hence row 2. Scrolled reports start on row 18, as 18 + 6 = 24 is the
// bottom row.
INSTANTIATE_TEST_SUITE_P(
    Endings, TrailReportPlacement,
    ::testing::Values(PlacementCase{"z_before_any_move", "", 'z', 13, 0},
                      PlacementCase{"z_after_moves", "dd", 'z', 13, 0},
                      // The last mark wrapped the cursor to the next row already.
                      PlacementCase{"z_after_a_mark_in_column_79", repeat("d", 39), 'z', 14, 0},
                      PlacementCase{"obstacle", repeat("w", 11) + repeat("a", 14), 'a', 2, 0},
                      PlacementCase{"own_trail", "ad", 'a', 13, 0},
                      PlacementCase{"left_edge", repeat("a", 40), 'a', 13, 0},
                      PlacementCase{"right_edge", repeat("d", 39), 'd', 13, 0},
                      // Off the page above or below: output starts on the bottom row, and
                      // each of the seven lines scrolls the game screen up.
                      PlacementCase{"top_edge", repeat("w", 12), 'w', 18, 7},
                      PlacementCase{"bottom_edge", repeat("s", 12), 's', 18, 7}),
    case_name<PlacementCase>);

struct BreakCase {
    const char* name;
    Keys keys;
    std::string output;
    int return_code;
};

class TrailBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TrailBreak, EndsOnlyWhereOutputIsWritten) {
    const BreakCase& c = GetParam();
    const GameRun result = play(c.keys);

    EXPECT_EQ(result.return_code, c.return_code);
    EXPECT_EQ(result.output, c.output);
}

// With dd and a waiting Ctrl-C the first mark is out, and the second write finds the break. After
// dz the report's first line end is that write, so nothing of it appears. At the closing wait
// Ctrl-C ends the run without an echo. The literal is split after \x03 because d is a hexadecimal
// digit.
INSTANTIATE_TEST_SUITE_P(CtrlC, TrailBreak,
                         ::testing::Values(BreakCase{"awaited_is_dropped_by_the_filter",
                                                     keys("\x03"
                                                          "d\x03zx"),
                                                     "*" + report_bytes({.right = 1}) + "x", 0},
                                           BreakCase{"typed_ahead_ends_at_the_next_mark",
                                                     keys("dd") + keys_ahead("\x03"), "*", broken},
                                           BreakCase{"typed_ahead_behind_z_ends_before_the_report",
                                                     keys("dz") + keys_ahead("\x03"), "*", broken},
                                           BreakCase{"as_the_closing_key", keys("z\x03"),
                                                     report_bytes({}), broken}),
                         case_name<BreakCase>);

struct RedirectedCase {
    const char* name;
    Keys keys;
    Counts counts;
    std::size_t marks;
};

class TrailRedirected : public ::testing::TestWithParam<RedirectedCase> {};

// With standard output in a file the page holds only the obstacles and what
// was there before, so the trail never blocks.
TEST_P(TrailRedirected, WritesMarksAndReportToTheFile) {
    const RedirectedCase& c = GetParam();
    const auto star_ahead = [](Page& page) {
        page.set_cursor(12, 43);
        page.put_cell('*');
    };
    // A run without keys gives the page as the setup leaves it, obstacles and prepared star
    // included.
    const GameRun start = play({}, star_ahead, true);
    const GameRun result = play(c.keys + keys("x"), star_ahead, true);

    EXPECT_EQ(result.return_code, 0) << result.error;
    EXPECT_EQ(result.output, std::string(c.marks, '*') + report_bytes(c.counts) + "x");
    EXPECT_EQ(page_rows_of(result.screen), page_rows_of(start.screen));
}

// In adaz the second left enters column 39 again; its mark is in the file, so the move goes on and
// gives a third mark. Obstacles and the prepared star are on the page and still end the game.
// 12000 rounds of da make 24000 marks and counts wider than the four padded digits.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TrailRedirected,
    ::testing::Values(
        RedirectedCase{"own_trail_does_not_block", keys("adaz"), {.left = 2, .right = 1}, 3},
        RedirectedCase{
            "obstacle_blocks", keys(repeat("w", 11) + repeat("a", 15)), {.left = 15, .up = 11}, 25},
        RedirectedCase{"mark_already_on_the_page_blocks", keys("ddd"), {.right = 3}, 2},
        RedirectedCase{"counts_of_five_digits",
                       keys(repeat("da", 12000) + "z"),
                       {.left = 12000, .right = 12000},
                       24000}),
    case_name<RedirectedCase>);

} // namespace
} // namespace trail
