/*
 * Runs the built fibonacci program on a terminal session and through a pipe, and checks its page,
 * cursor, exit code and bytes. One accepted digit produces the result on row 1 and the closing
 * text on row 2, after which a final key ends the program. The terminal tests wait for those rows
 * before they type on or compare.
 */
#include <gtest/gtest.h>

#include <string>

#include "example_runs.hpp"
#include "piped_run.hpp"
#include "terminal_session.hpp"

namespace {

using namespace std::chrono_literals;

constexpr int screen_rows = 25;
// This lacks the blank that the program writes after the colon, because the row text compared here
// comes without trailing blanks.
constexpr std::string_view prompt_row = "Inserisci un numero compreso tra 3 e 9:";
const examples::ExampleRun& example = examples::example_run("fibonacci");

e2e::SessionOptions on_terminal() {
    e2e::SessionOptions options;
    options.argv = {PROGRAM_PATH};
    return options;
}

TEST(FibonacciOnTerminal, ShowsTheExampleScreenRowByRow) {
    e2e::TerminalSession session(on_terminal());
    ASSERT_TRUE(session.wait_for_row(0, prompt_row)) << session.screen_text();
    // The prompt has 39 visible characters and one blank, so the cursor stands in column 40; this
    // is where that blank shows.
    EXPECT_EQ(session.cursor(), (e2e::Position{0, 40}));
    session.type("8");
    ASSERT_TRUE(session.wait_for_row(2, "press any key...")) << session.screen_text();
    session.settle();
    EXPECT_EQ(session.row_text(0), example.screen[0]);
    EXPECT_EQ(session.row_text(1), example.screen[1]);
    // Row 2 is skipped because it was already waited for and does not yet hold the echoed key of
    // the stored row.
    for (int row = 3; row < screen_rows; ++row) {
        EXPECT_EQ(session.row_text(row), "") << session.screen_text();
    }
    EXPECT_EQ(session.cursor(), (e2e::Position{2, 16}));
    EXPECT_FALSE(session.alternate_screen()) << "text-only: the main screen's own flow";

    session.type("x");
    // The echo of x completes row 2, which is checked before the exit is awaited.
    ASSERT_TRUE(session.wait_for_row(2, example.screen[2])) << session.screen_text();
    ASSERT_TRUE(session.wait_exit().has_value()) << session.screen_text();
}

TEST(FibonacciOnTerminal, LeavesTheFinalPageOnTheMainScreen) {
    e2e::TerminalSession session(on_terminal());
    ASSERT_TRUE(session.wait_for_row(0, prompt_row)) << session.screen_text();
    session.type("8");
    ASSERT_TRUE(session.wait_for_row(2, "press any key...")) << session.screen_text();
    session.type("x");
    const auto status = session.wait_exit();
    ASSERT_TRUE(status.has_value()) << session.screen_text();
    EXPECT_EQ(status->code, 0);
    session.settle();
    EXPECT_FALSE(session.alternate_screen());
    for (int row = 0; row < screen_rows; ++row) {
        const auto line = static_cast<std::size_t>(row);
        // Rows past the end of the example have no entry to index, so they are expected to be
        // empty.
        EXPECT_EQ(session.row_text(row), line < example.screen.size() ? example.screen[line] : "")
            << session.screen_text();
    }
    EXPECT_TRUE(session.modes_restored());
}

TEST(FibonacciOnTerminal, CtrlCAtThePromptIsDroppedAndTheWaitGoesOn) {
    e2e::TerminalSession session(on_terminal());
    ASSERT_TRUE(session.wait_for_row(0, prompt_row)) << session.screen_text();
    session.type("\x03");
    // A dropped key changes nothing on the screen that could be waited for, so a fixed pause gives
    // a wrong reaction time to show.
    session.settle(200ms);
    EXPECT_EQ(session.row_text(0), prompt_row);
    session.type("9");
    // The result proves that the program still reads keys after the Ctrl-C, since 9 gives the term
    // 34.
    ASSERT_TRUE(session.wait_for_row(1, "R = 34")) << session.screen_text();
    session.type("x");
    const auto status = session.wait_exit();
    ASSERT_TRUE(status.has_value()) << session.screen_text();
    EXPECT_EQ(status->code, 0);
}

TEST(FibonacciOnTerminal, TypedCharacterAbove127CountsAsTheDigitBelowIt) {
    // The box-drawing glyph is code B8h: the digit 8 with bit 7 set.
    e2e::TerminalSession session(on_terminal());
    ASSERT_TRUE(session.wait_for_row(0, prompt_row)) << session.screen_text();
    // B8h without bit 7 is 38h, the digit 8, so the term is 21 and the echo is a plain 8 instead
    // of the glyph. The complement program refuses such codes.
    session.type("\u2555");
    ASSERT_TRUE(session.wait_for_row(1, "R = 21")) << session.screen_text();
    EXPECT_EQ(session.row_text(0), "Inserisci un numero compreso tra 3 e 9: 8");
}

test_support::RunResult run_piped(std::string_view keys) {
    return e2e::run_piped(PROGRAM_PATH, keys);
}

TEST(FibonacciPiped, KeysFromAPipeGiveTheExampleBytes) {
    const test_support::RunResult run = run_piped(example.keys);
    EXPECT_EQ(run.output, example.output);
    EXPECT_EQ(run.exit.code, example.return_code);
    EXPECT_EQ(run.error, "");
}

TEST(FibonacciPiped, InputEndingBeforeTheFinalKeyKeepsTheBytesAndReturnsOne) {
    // The 1 is below the range and leaves no echo, the 8 is accepted, and the input ends at the
    // closing key. The output therefore shows just the 8 and its result.
    const test_support::RunResult run = run_piped("18");
    EXPECT_EQ(run.output,
              "Inserisci un numero compreso tra 3 e 9: 8\r\nR = 21\n\rpress any key...");
    EXPECT_EQ(run.exit.code, 1);
    EXPECT_EQ(run.error, "fibonacci: input ended\n");
}

} // namespace
