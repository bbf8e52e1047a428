// Line mode: the number programs' text in the terminal's own flow.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <string_view>

#include "example_runs.hpp"
#include "programs.hpp"
#include "real_terminals.hpp"
#include "support/files.hpp"
#include "terminal_bytes.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

using test_support::file_text;
using test_support::unique_temporary_path;

// The shell prints two lines and then execs the program in its own place, so the prompt must
// appear on row 2, directly below them. Each key goes out only once the text that asks for it is
// on the screen.
TEST(LineMode, TextGoesOnBelowWhatTheTerminalShowedAndStaysThere) {
    e2e::TerminalSession session(
        through_shell("printf 'earlier 1\\r\\nearlier 2\\r\\n'; exec \"$0\"", fibonacci_path));
    ASSERT_TRUE(session.wait_for_row(2, fibonacci_prompt, startup)) << session.screen_text();
    session.type("8");
    ASSERT_TRUE(session.wait_for_row(4, closing_text)) << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);

    // Read after the exit, so these rows also show that ending the program erased or scrolled
    // nothing: two shell lines, the prompt with its echoed 8, the result, and the closing text
    // with its echoed x.
    EXPECT_EQ(session.row_text(0), "earlier 1") << session.screen_text();
    EXPECT_EQ(session.row_text(1), "earlier 2") << session.screen_text();
    EXPECT_EQ(session.row_text(2), std::string(fibonacci_prompt) + " 8") << session.screen_text();
    EXPECT_EQ(session.row_text(3), "R = 21") << session.screen_text();
    EXPECT_EQ(session.row_text(4), std::string(closing_text) + "x") << session.screen_text();
    // The shell's prompt would start a line of its own.
    EXPECT_EQ(session.cursor(), (e2e::Position{5, 0})) << session.screen_text();
    // The rows alone would not prove this: a terminal that leaves its alternate screen shows the
    // earlier text again.
    EXPECT_EQ(session.received().find(enter_alternate_screen), std::string::npos)
        << escaped(session.received());
    EXPECT_TRUE(session.modes_restored());
}

TEST(LineMode, ALastLineOfOneCharacterStillGetsItsLineBreak) {
    e2e::SessionOptions options;
    options.argv = {DRIVER_PATH, "one_character"};
    e2e::TerminalSession session(options);
    expect_exit_code(session, 0, startup);
    EXPECT_EQ(session.row_text(0), "x") << session.screen_text();
    // Row 0 reads "x" with or without a line break after it; only the cursor at the start of row 1
    // shows that one was written.
    EXPECT_EQ(session.cursor(), (e2e::Position{1, 0})) << session.screen_text();
}

TEST(LineMode, OutputToAFileDrawsNothingOnTheTerminal) {
    const std::string path = unique_temporary_path("average.out");
    e2e::SessionOptions options = started(average_path);
    options.stdout_path = path;
    e2e::TerminalSession session(options);
    // The prompt goes out before the program waits for a key.
    ASSERT_TRUE(
        session.wait_until([&] { return file_text(path).starts_with(average_prompt); }, startup))
        << "\"" << escaped(file_text(path)) << "\"";
    // Gives stray output time to arrive before the check that there was none.
    session.settle();
    EXPECT_EQ(session.received(), "") << escaped(session.received());

    // Keys typed ahead never count: each goes once the one before was echoed.
    const examples::ExampleRun& example = examples::example_run("average");
    // Leaves out the last key, which has no echo to wait for; the run must therefore have at least
    // one key.
    const std::string_view digits(example.keys.data(), example.keys.size() - 1);
    for (const char key : digits) {
        // Measured before the key is typed: taken afterwards, the size could already include the
        // echo, and the wait for growth would time out.
        const std::size_t before = file_text(path).size();
        session.type(std::string(1, key));
        ASSERT_TRUE(session.wait_until([&] { return file_text(path).size() > before; }))
            << "no echo of " << key << " in \"" << escaped(file_text(path)) << "\"";
    }
    session.type(std::string(1, example.keys.back())); // the closing key, never echoed
    expect_exit_code(session, example.return_code);
    EXPECT_EQ(escaped(file_text(path)), escaped(example.output));
    EXPECT_EQ(session.received(), "") << escaped(session.received());
    // The output is a file, but the keys still come from the terminal, so its modes matter here
    // too.
    EXPECT_TRUE(session.modes_restored());
    ::unlink(path.c_str());
}

// Standard output is a pipe while the keys still come from the terminal, and cat copies the text
// to the screen. The exit code is that of cat, the pipeline's last command.
TEST(LineMode, OutputThroughAPipeReachesTheTerminal) {
    e2e::TerminalSession session(through_shell("exec \"$0\" | cat", fibonacci_path));
    ASSERT_TRUE(session.wait_for_row(0, fibonacci_prompt, startup)) << session.screen_text();
    session.type("8");
    ASSERT_TRUE(session.wait_for_row(1, "R = 21")) << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
    EXPECT_EQ(session.row_text(2), std::string(closing_text) + "x") << session.screen_text();
    EXPECT_TRUE(session.modes_restored());
}

} // namespace
} // namespace terminal_safety
