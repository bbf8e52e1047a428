/*
 * Runs the built complement program from outside, first on a terminal session and then through a
 * pipe, and checks it against the stored example run. On the terminal each answer is typed once
 * its prompt has appeared, and rows and cursor positions count from zero. The piped tests have no
 * screen, so they compare exact bytes, the exit code and the error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "example_runs.hpp"
#include "piped_run.hpp"
#include "terminal_session.hpp"

namespace {

using namespace std::chrono_literals;

constexpr int screen_rows = 25;

// These three are initialized in the order they stand, so example must stay above the two that
// read from it.
const examples::ExampleRun& example = examples::example_run("complement");
const std::vector<std::string>& example_screen = example.screen;
const int example_rows = static_cast<int>(std::size(example_screen));

e2e::SessionOptions on_terminal() {
    e2e::SessionOptions options;
    options.argv = {PROGRAM_PATH};
    return options;
}

// Plays the example up to the closing text; the final key is the caller's.
void play_example_until_final_key(e2e::TerminalSession& session) {
    // A failed ASSERT returns from this helper but not from the calling test, which then goes on
    // to its own checks.
    ASSERT_TRUE(session.wait_for_row(0, "Inserire numero [1-5]:")) << session.screen_text();
    session.type("2");
    ASSERT_TRUE(session.wait_for_row(1, "Inserire il valore n.1:")) << session.screen_text();
    session.type("05");
    ASSERT_TRUE(session.wait_for_row(2, "Inserire il valore n.2:")) << session.screen_text();
    session.type("99");
    ASSERT_TRUE(session.wait_for_row(7, "press any key...")) << session.screen_text();
}

TEST(ComplementOnTerminal, ShowsTheExampleScreenRowByRow) {
    e2e::TerminalSession session(on_terminal());
    play_example_until_final_key(session);
    session.settle();
    // The last row is left out because the stored one ends in the echoed x, which has not been
    // typed yet.
    for (int row = 0; row < example_rows - 1; ++row) {
        EXPECT_EQ(session.row_text(row), example_screen[row]) << session.screen_text();
    }
    EXPECT_EQ(session.row_text(example_rows - 1), "press any key...");
    for (int row = example_rows; row < screen_rows; ++row) {
        EXPECT_EQ(session.row_text(row), "") << session.screen_text();
    }
    // The 16 characters of "press any key..." fill columns 0 to 15, so the cursor waits in column
    // 16.
    EXPECT_EQ(session.cursor(), (e2e::Position{7, 16}));
    EXPECT_FALSE(session.alternate_screen()) << "text-only: the main screen's own flow";

    session.type("x");
    ASSERT_TRUE(session.wait_exit().has_value()) << session.screen_text();
}

TEST(ComplementOnTerminal, LeavesTheFinalPageOnTheMainScreen) {
    e2e::TerminalSession session(on_terminal());
    play_example_until_final_key(session);
    session.type("x");
    const auto status = session.wait_exit();
    ASSERT_TRUE(status.has_value()) << session.screen_text();
    EXPECT_EQ(status->code, 0);
    session.settle();
    EXPECT_FALSE(session.alternate_screen());
    // The x is now echoed, so the last row can be compared whole, unlike in the test above.
    for (int row = 0; row < example_rows; ++row) {
        EXPECT_EQ(session.row_text(row), example_screen[row]) << session.screen_text();
    }
    EXPECT_TRUE(session.modes_restored());
}

TEST(ComplementOnTerminal, TypedCharacterAbove127IsRefused) {
    // The box-drawing glyph is code B3h, whose low seven bits are the digit 3.
    e2e::TerminalSession session(on_terminal());
    ASSERT_TRUE(session.wait_for_row(0, "Inserire numero [1-5]:")) << session.screen_text();
    // Were bit 7 dropped, the glyph would be taken as the count 3 and echoed; the bare prompt
    // proves it was not, and the 1 that follows is still accepted.
    session.type("\u2502");
    session.settle();
    EXPECT_EQ(session.row_text(0), "Inserire numero [1-5]:");
    session.type("1");
    EXPECT_TRUE(session.wait_for_row(1, "Inserire il valore n.1:")) << session.screen_text();
    EXPECT_EQ(session.row_text(0), "Inserire numero [1-5]: 1");
}

test_support::RunResult run_piped(std::string_view keys) {
    return e2e::run_piped(PROGRAM_PATH, keys);
}

TEST(ComplementPiped, KeysFromAPipeGiveTheExampleBytes) {
    const test_support::RunResult run = run_piped(example.keys);
    EXPECT_EQ(run.output, example.output);
    EXPECT_EQ(run.exit.code, 0);
    EXPECT_EQ(run.error, "");
}

TEST(ComplementPiped, InputEndingMidEntryKeepsTheBytesAndReturnsOne) {
    // The 2 is the count and the 0 a tens digit, so the input ends while the units digit is
    // awaited.
    const test_support::RunResult run = run_piped("20");
    EXPECT_EQ(run.output, "Inserire numero [1-5]: 2\r\nInserire il valore n.1: 0");
    EXPECT_EQ(run.exit.code, 1);
    EXPECT_EQ(run.error, "complement: input ended\n");
}

} // namespace
