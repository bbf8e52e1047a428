/*
 * Runs short bodies as whole programs on the scripted machine and checks what each run leaves:
 * output bytes, page, cursor, bells, return code and trace. Redirected runs show the exact bytes
 * that go out, while runs on the console show where cells and cursor end up. In the scripts,
 * keys_ahead stands for keys already waiting and keys for those that arrive when the program
 * awaits one, a difference on which the flush and break tests depend. Values that a body reads are
 * stored in variables outside it and compared once the run is over.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "body_runs.hpp"
#include "console/console.hpp"
#include "console/testing.hpp"
#include "core/machine.hpp"
#include "core/page.hpp"

namespace console {
namespace {

using body_runs::on_console;
using body_runs::redirected;

using testing::ctrl_c;
using testing::Keys;
using testing::keys;
using testing::keys_ahead;

// The dollar is a terminator and is not written: a text of only a dollar gives nothing, and what
// follows the first one is ignored.
TEST(WriteText, EndsAtTheFirstDollar) {
    EXPECT_EQ(redirected([] { write_text("$"); }).output, "");
    EXPECT_EQ(redirected([] { write_text("ab$cd$"); }).output, "ab");
    EXPECT_EQ(redirected([] { write_text("\r\npress any key...$"); }).output,
              "\r\npress any key...");
}

TEST(LineBreaks, ByteOrderDiffersInAFileAndNotOnTheConsole) {
    EXPECT_EQ(redirected([] { write_lf_cr(); }).output, "\n\r");
    EXPECT_EQ(redirected([] { write_cr_lf(); }).output, "\r\n");
    // On the last row the line feed scrolls the page, so the x written at row 24, column 30 is
    // found on row 23 behind 30 blanks. The carriage return sets column 0 whether it comes before
    // or after the scroll.
    for (const auto& line_break : {write_lf_cr, write_cr_lf}) {
        const testing::Run run = on_console([&] {
            set_cursor(24, 30);
            write_text("x$");
            line_break();
        });
        EXPECT_EQ(run.screen.cursor_row, 24);
        EXPECT_EQ(run.screen.cursor_column, 0);
        EXPECT_EQ(run.row_text(23), std::string(30, ' ') + "x");
    }
}

// From column 31 the tab moves one column, to 32. From 32, already a multiple of eight, it moves a
// full eight, to 40. The output holds the tab byte itself and no blanks in its place.
TEST(WriteTab, GoesToTheNextMultipleOfEight) {
    const testing::Run from_31 = on_console([] {
        set_cursor(0, 31);
        write_tab();
    });
    EXPECT_EQ(from_31.screen.cursor_column, 32);
    const testing::Run from_32 = on_console([] {
        set_cursor(0, 32);
        write_tab();
    });
    EXPECT_EQ(from_32.screen.cursor_column, 40);
    EXPECT_EQ(from_32.output, "\t");
}

TEST(WriteChar, BellRingsAndWritesNothingOnThePage) {
    const testing::Run run = on_console([] { write_char(7); });
    EXPECT_EQ(run.bells, 1U);
    EXPECT_EQ(run.row_text(0), "");
    EXPECT_EQ(run.screen.cursor_column, 0);
}

// Code 13 through standard output would be a carriage return, and a character written in the last
// cell could scroll the page. put_cell does neither: it stores the code and leaves the cursor at
// 24, 79.
TEST(PutCell, StoresControlCodesAsCharactersAtTheCorner) {
    const testing::Run run = on_console([] {
        set_cursor(24, 79);
        put_cell(13);
        EXPECT_EQ(read_cell(), 13);
    });
    EXPECT_EQ(run.screen.cells[24][79].character, 13);
    EXPECT_EQ(run.screen.cursor_row, 24);
    EXPECT_EQ(run.screen.cursor_column, 79);
    EXPECT_EQ(run.row_text(0), ""); // nothing scrolled
}

// The position is neither clamped nor refused: 255, the largest value of the parameter type, is
// kept for both row and column.
TEST(SetCursor, TakesPositionsOutsideThePage) {
    const testing::Run run = on_console([] { set_cursor(255, 255); });
    EXPECT_EQ(run.screen.cursor_row, 255);
    EXPECT_EQ(run.screen.cursor_column, 255);
}

TEST(HideCursor, SetsTheShapeOffAndKeepsThePosition) {
    const testing::Run run = on_console([] {
        set_cursor(3, 4);
        hide_cursor();
    });
    EXPECT_FALSE(run.screen.cursor_shown);
    EXPECT_EQ(run.screen.cursor_row, 3);
}

// Screens compare equal only when every cell, the cursor and its visibility
// are: the traced and untraced runs' checks rest on it.
TEST(Screen, DiffersByAnyCellTheCursorOrItsVisibility) {
    // Each call is a run of its own, so two screens can be alike only by their contents.
    const auto screen_after = [](const std::function<void()>& body) {
        return on_console(body).screen;
    };
    const testing::Screen untouched = screen_after([] {});
    EXPECT_TRUE(untouched == screen_after([] {}));
    // The cursor goes back to 0, 0, where an untouched run leaves it, so that the changed cell is
    // the only difference.
    EXPECT_FALSE(untouched == screen_after([] {
                     set_cursor(24, 79);
                     put_cell('x');
                     set_cursor(0, 0);
                 }));
    EXPECT_FALSE(untouched == screen_after([] { set_cursor(0, 1); }));
    EXPECT_FALSE(untouched == screen_after([] { set_cursor(1, 0); }));
    EXPECT_FALSE(untouched == screen_after([] { hide_cursor(); }));
}

TEST(ShowCursor, GivesTheNormalShapeBackAndKeepsThePosition) {
    // Starts with values other than the expected ones, so the checks below fail if the body never
    // fills it in.
    platform::CursorShape shape{.start_line = 0, .end_line = 0, .off = true};
    const testing::Run run = on_console([&] {
        hide_cursor();
        set_cursor(3, 4);
        show_cursor();
        shape = platform::machine().page_as_it_is().cursor_shape();
    });
    EXPECT_TRUE(run.screen.cursor_shown);
    // The PC's normal cursor: the cell's lines 6 and 7 of its eight.
    EXPECT_EQ(shape.start_line, 6);
    EXPECT_EQ(shape.end_line, 7);
    EXPECT_EQ(run.screen.cursor_row, 3);
    EXPECT_EQ(run.screen.cursor_column, 4);
}

TEST(ReadKey, ExtendedKeyGivesZeroThenScanCodeAndKeysComeInOrder) {
    std::string codes;
    redirected(
        [&] {
            // Four reads take three keys: a, then the extended key's 0 and 48h in two calls, then
            // b.
            for (int i = 0; i < 4; ++i) {
                codes.push_back(static_cast<char>(read_key()));
            }
        },
        keys_ahead("a") + Keys{{0}, {0x48}} + keys("b"));
    // The literal is split because b is a hex digit and would be taken into the escape \x48. The
    // length 4 is given because the zero byte would otherwise end the string after a.
    EXPECT_EQ(codes, std::string("a\0\x48"
                                 "b",
                                 4));
}

// The x and y are waiting when the flush happens and are lost; z arrives only when a key is
// awaited, so it is the one returned.
TEST(ReadKeyFlushed, LosesKeysTypedBeforeIt) {
    const testing::Run run =
        redirected([] { write_char(read_key_flushed()); }, keys_ahead("xy") + keys("z"));
    EXPECT_EQ(run.output, "z");
}

TEST(ReadKeyEcho, EnterGoesToColumnZeroWithoutGoingDown) {
    std::uint8_t key = 0;
    const testing::Run run = on_console(
        [&] {
            set_cursor(5, 20);
            key = read_key_echo();
        },
        keys("\r"));
    EXPECT_EQ(key, 13);
    EXPECT_EQ(run.screen.cursor_row, 5);
    EXPECT_EQ(run.screen.cursor_column, 0);
}

// One script and body with the way the run must end: 130 where the break ended it, which is the
// shell's usual code for an interrupt (128 + 2), or 0 where the body got to its end.
struct BreakCase {
    const char* name;
    Keys script;
    std::function<void()> body;
    int return_code;
    std::string output;
};

void PrintTo(const BreakCase& c, std::ostream* out) {
    *out << c.name;
}

class ConsoleBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(ConsoleBreak, EndsTheProgramOnlyWhereItIsTested) {
    const BreakCase& c = GetParam();
    const testing::Run run = redirected(c.body, c.script);
    EXPECT_EQ(run.return_code, c.return_code);
    EXPECT_EQ(run.output, c.output);
}

// An awaited Ctrl-C is a plain code 3 to read_key, written here as 03h, while read_key_echo ends
// the program on it. In the second case read_key takes the x, but the break comes before the x is
// written, so the output is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleBreak,
    ::testing::Values(
        BreakCase{"waiting_ctrl_c_ends_a_write", keys_ahead("\x03"), [] { write_text("ab$"); }, 130,
                  ""},
        BreakCase{"ctrl_c_behind_another_key_still_breaks", keys("x") + keys_ahead("\x03"),
                  [] { write_char(read_key()); }, 130, ""},
        BreakCase{"read_key_returns_an_awaited_ctrl_c", keys("\x03"),
                  [] { write_hex_byte(read_key()); }, 0, "03h"},
        BreakCase{"read_key_echo_ends_on_ctrl_c", keys("\x03"), [] { read_key_echo(); }, 130, ""},
        BreakCase{"read_key_echo_ends_on_a_waiting_ctrl_c", keys_ahead("a\x03"),
                  [] { read_key_echo(); }, 130, ""},
        BreakCase{"flush_discards_a_waiting_ctrl_c", keys_ahead("\x03") + keys("k"),
                  [] { write_char(read_key_flushed()); }, 0, "k"},
        BreakCase{"screen_operations_do_not_test", keys_ahead("\x03"),
                  [] {
                      // The Ctrl-C waits through all of these calls, and the return code 0 shows
                      // that none of them, nor the exit_program(0) that follows, looks for it.
                      set_cursor(1, 1);
                      put_cell('x');
                      put_cell_with_attribute('y', 0x1E);
                      hide_cursor();
                      show_cursor();
                      [[maybe_unused]] const auto c = read_cell();
                      [[maybe_unused]] const auto cell = read_cell_with_attribute();
                  },
                  0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The machine looks for a break only so often, but a break takes effect
// within 50 ms (a millisecond a byte on the scripted clock).
TEST(ConsoleBreak, AnInterruptEndsAWritingProgramSoonAndKeepsWhatWasWritten) {
    for (const bool redirected : {true, false}) {
        // The body never returns, so only the break can end this run.
        const testing::Run run = testing::run(
            [] {
                for (;;) {
                    write_char('x');
                }
            },
            {.output_redirected = redirected, .break_after_writes = 5});
        EXPECT_EQ(run.return_code, 130);
        EXPECT_GE(run.output.size(), 5U);
        // Five bytes come before the break, and the 50 ms allowed for it are at most 50 more bytes
        // at a millisecond each.
        EXPECT_LE(run.output.size(), 5U + 50U);
        EXPECT_EQ(run.output, std::string(run.output.size(), 'x'));
    }
}

TEST(ExitProgram, HandsItsCodeBack) {
    EXPECT_EQ(testing::run([] { exit_program(42); }, {}).return_code, 42);
}

// A program that returns ends as exit_program(0) would, its output kept and
// its end traced as every other.
TEST(ExitProgram, IsWhatAReturnFromTheProgramDoes) {
    // Calls testing::run directly, because on_console and redirected add an exit_program(0) of
    // their own and would hide what a plain return does.
    const testing::Run run =
        testing::run([] { write_text("done$"); }, {.output_redirected = true, .traced = true});
    EXPECT_EQ(run.return_code, 0);
    EXPECT_EQ(run.output, "done");
    EXPECT_EQ(run.error, "");
    EXPECT_TRUE(run.trace.ends_with("ended with return code 0\n")) << run.trace;
}

} // namespace
} // namespace console
