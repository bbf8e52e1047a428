#include "marquee.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "column_stream.hpp"
#include "testing/scripted_machine.hpp"

namespace {

using console::testing::ctrl_c;
using console::testing::Key;
using console::testing::keys;
using console::testing::Keys;
using console::testing::keys_ahead;
using ProgramRun = console::testing::Run;
using console::testing::Script;

constexpr std::uint8_t mark_row = 12;
constexpr int break_code = 130;

// Row 12 and the corner filled with 'x', so that every cell the program
// writes shows.
void fill_with_x(console::platform::Page& page) {
    for (const std::uint8_t row : {std::uint8_t{0}, mark_row}) {
        for (std::uint8_t column = 0; column < console::platform::page_columns; ++column) {
            page.set_cursor(row, column);
            page.put_cell('x');
        }
    }
    page.set_cursor(0, 0);
}

// Starts with b and stops the machine as the program goes to write digit
// number writes + 1: after an even count the step that follows has already
// moved the mark.
ProgramRun run_for(std::size_t writes, bool output_redirected = false) {
    Script script;
    script.keys = keys("b");
    script.stop_after_writes = writes;
    script.output_redirected = output_redirected;
    return console::testing::run(marquee::run, script, fill_with_x);
}

std::string x_run(std::size_t n) {
    return std::string(n, 'x');
}
std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

std::string row_of(const ProgramRun& run, std::uint8_t row) {
    std::string text;
    for (const auto& cell : run.screen.cells[row]) {
        text.push_back(static_cast<char>(cell.character));
    }
    return text;
}

struct StepCase {
    const char* name;
    std::size_t writes;
    std::string mark_row_text; // all 80 cells of row 12
    std::string corner;        // row 0, columns 0 and 1
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, LeaveBlanksBehindTheMarkAndShowItsColumn) {
    const StepCase& c = GetParam();
    const ProgramRun run = run_for(c.writes);
    ASSERT_EQ(run.output.size(), c.writes);
    EXPECT_EQ(row_of(run, mark_row), c.mark_row_text);
    EXPECT_EQ(row_of(run, 0).substr(0, 2), c.corner);
    EXPECT_EQ(row_of(run, 0).substr(2), x_run(78)) << "only the corner is written on row 0";
}

INSTANTIATE_TEST_SUITE_P(
    Marquee, Steps,
    ::testing::Values(
        // The first step, cut after its tens digit: 40 blanked, 39 marked.
        StepCase{"first_step_moves_to_39", 1, x_run(39) + "$ " + x_run(39), "3x"},
        StepCase{"first_step_shows_39", 2, x_run(38) + "$  " + x_run(39), "39"},
        // Step 31 reaches column 9, step 39 column 1.
        StepCase{"column_9_shows_09", 62, x_run(8) + "$" + blanks(32) + x_run(39), "09"},
        StepCase{"mark_reaches_column_1", 77, "x$" + blanks(39) + x_run(39), "02"},
        // Step 40 goes from column 1 straight to 79; column 0 stays untouched.
        StepCase{"column_1_shows_01_then_79", 78, "x" + blanks(40) + x_run(38) + "$", "01"},
        StepCase{"column_79_shows_79", 80, "x" + blanks(40) + x_run(37) + "$ ", "79"},
        // Five more rounds of 79 steps: every column from 1 to 79 was left.
        StepCase{"rounds_later_only_blanks", 2 * (39 + 5 * 79), "x" + blanks(78) + "$", "01"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MarqueeRedirected, WritesTheColumnsAsOneStreamOfPairs) {
    const std::size_t steps = 39 + 3 * 79 + 10;
    const ProgramRun run = run_for(2 * steps, true);
    EXPECT_EQ(run.output.substr(0, 12), "393837363534");
    EXPECT_EQ(run.output.substr(2 * 36, 10), "0302017978") << "01 is followed by 79";
    EXPECT_EQ(run.output, marquee_testing::column_stream(steps));
}

TEST(MarqueeRedirected, StillMovesTheMarkOnTheScreen) {
    const ProgramRun run = run_for(2 * 39, true);
    EXPECT_EQ(row_of(run, 0), x_run(80)) << "the digits went to the file";
    EXPECT_EQ(row_of(run, mark_row), "x" + blanks(40) + x_run(38) + "$");
}

struct WaitingCase {
    const char* name;
    Keys keys;
};

void PrintTo(const WaitingCase& c, std::ostream* os) {
    *os << c.name;
}

class Waiting : public ::testing::TestWithParam<WaitingCase> {};

// Keys other than b are read and dropped: the page stays as the start left it
// and b still starts the mark afterwards.
TEST_P(Waiting, IgnoresKeysOtherThanB) {
    Script script;
    script.keys = GetParam().keys;
    script.program_name = "marquee";
    const ProgramRun waited = console::testing::run(marquee::run, script);
    EXPECT_EQ(waited.return_code, 1) << "the script ran out while the program waited";
    EXPECT_EQ(waited.error, "marquee: input ended\n");
    EXPECT_EQ(waited.output, "");
    EXPECT_EQ(waited.row_text(0), "");
    EXPECT_EQ(waited.row_text(mark_row), blanks(40) + "$");
    EXPECT_EQ(waited.screen.cursor_row, mark_row);
    EXPECT_EQ(waited.screen.cursor_column, 40);
    EXPECT_TRUE(waited.screen.cursor_shown);

    script.keys = script.keys + keys("b");
    script.stop_after_writes = 2;
    const ProgramRun started = console::testing::run(marquee::run, script);
    EXPECT_EQ(started.output, "39");
}

INSTANTIATE_TEST_SUITE_P(Marquee, Waiting,
                         ::testing::Values(WaitingCase{"upper_case_b", keys("B")},
                                           WaitingCase{"enter", keys("\r")},
                                           WaitingCase{"escape", keys("\x1b")},
                                           WaitingCase{"digits", keys("0123456789")},
                                           WaitingCase{"ctrl_c", {Key{ctrl_c}}},
                                           WaitingCase{"extended_key", {Key{0}, Key{0x30}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once running the program reads no key, so a stray key never stops it, but
// a Ctrl-C waiting anywhere among the unread keys ends it at the first digit.
TEST(MarqueeBreak, AWaitingCtrlCEndsItAtTheFirstDigit) {
    Script script;
    script.keys = keys("b") + keys_ahead("x") + Keys{Key{ctrl_c, true}};
    script.stop_after_writes = 1000; // a break never seen would run on
    const ProgramRun run = console::testing::run(marquee::run, script);
    EXPECT_EQ(run.return_code, break_code);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.row_text(mark_row), blanks(39) + "$") << "the first step moved the mark";
    EXPECT_EQ(run.keys_left, 2U);
}

} // namespace
