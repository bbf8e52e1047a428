// Line mode after text left mid-line (a shell's prompt, an earlier program):
// TAB stops and the page's wrap count from the terminal's column.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include <string>
#include <string_view>
#include <vector>

#include "programs.hpp"
#include "real_terminals.hpp"
#include "terminal_bytes.hpp"
#include "terminal_session.hpp"

namespace terminal_safety {
namespace {

constexpr std::string_view position_query = "\033[6n";

// The console driver's digits: the i-th is '0' + i % 10.
std::string digits(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i) {
        text.push_back(static_cast<char>('0' + i % 10));
    }
    return text;
}

struct LeftMidLine {
    std::string name;
    std::string scenario; // the console driver's, run after "abc" with no line break
    bool answers_queries;
    std::vector<std::string> rows; // from the top
    e2e::Position cursor_at_end;
};

std::ostream& operator<<(std::ostream& out, const LeftMidLine& c) {
    return out << c.name;
}

class LineModeAfterTextLeftMidLine : public ::testing::TestWithParam<LeftMidLine> {};

TEST_P(LineModeAfterTextLeftMidLine, CountsFromWhereTheTerminalsCursorStood) {
    const LeftMidLine& c = GetParam();
    e2e::SessionOptions options =
        through_shell("printf abc; exec \"$0\" " + c.scenario, DRIVER_PATH);
    options.answers_queries = c.answers_queries;
    e2e::TerminalSession session(options);
    expect_exit_code(session, 0, startup);
    session.settle();
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        EXPECT_EQ(session.row_text(static_cast<int>(row)), c.rows[row]) << "row " << row << "\n"
                                                                        << session.screen_text();
    }
    EXPECT_EQ(session.cursor(), c.cursor_at_end) << session.screen_text();
    EXPECT_NE(session.received().find(position_query), std::string::npos)
        << escaped(session.received());
    EXPECT_TRUE(session.modes_restored());
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, LineModeAfterTextLeftMidLine,
    ::testing::Values(
        // The TAB from column 3 to 8; the page's column 79 ends the line.
        LeftMidLine{"tab_and_wrap",
                    "line_past_the_width",
                    true,
                    {"abc     T" + digits(0, 71), digits(71, 9)},
                    {2, 0}},
        // The line holds the shell's text: the prompt goes below it, not over it.
        LeftMidLine{"carriage_return_over_the_text", "carriage_return_only", true, {"abc"}, {1, 0}},
        // A terminal that never says where its cursor is: counted from
        // column 0 as before, once the wait for its answer is over.
        LeftMidLine{"unanswered_tab_and_wrap",
                    "line_past_the_width",
                    false,
                    {"abc        T" + digits(0, 68), digits(68, 3), digits(71, 9)},
                    {3, 0}}),
    [](const ::testing::TestParamInfo<LeftMidLine>& info) { return info.param.name; });

TEST(LineModeAfterTextLeftMidLine, FibonaccisPromptWrapsAtThePagesWidthOnAWiderTerminal) {
    const std::string shell_text(50, 's');
    e2e::SessionOptions options =
        through_shell("printf " + shell_text + "; exec \"$0\"", fibonacci_path);
    options.columns = 100;
    e2e::TerminalSession session(options);
    const std::string_view prompt = fibonacci_prompt; // its blank after the colon follows
    ASSERT_TRUE(session.wait_for_row(0, shell_text + std::string(prompt.substr(0, 30)), startup))
        << session.screen_text();
    session.type("8");
    ASSERT_TRUE(session.wait_for_row(1, std::string(prompt.substr(30)) + " 8"))
        << session.screen_text();
    ASSERT_TRUE(session.wait_for_row(3, closing_text)) << session.screen_text();
    session.type("x");
    expect_exit_code(session, 0);
    EXPECT_EQ(session.row_text(2), "R = 21") << session.screen_text();
    EXPECT_EQ(session.cursor(), (e2e::Position{4, 0})) << session.screen_text();
}

// The terminal answers at once, or only once the prompt shows, as over a
// slow link: the prompt goes out with the question all the same, and the
// answer, taken with the first key, sets the TAB stops after it.
class AveragesTabStops : public ::testing::TestWithParam<bool> {};

TEST_P(AveragesTabStops, CountFromTheShellsText) {
    const bool answer_held = GetParam();
    e2e::SessionOptions options = through_shell("printf abc; exec \"$0\"", average_path);
    options.holds_answers = answer_held;
    e2e::TerminalSession session(options);
    const std::string prompt = "abc" + std::string(average_prompt) + " ";
    ASSERT_TRUE(session.wait_for_row(0, prompt.substr(0, prompt.size() - 1), startup))
        << session.screen_text();
    session.release_answers();
    // Each digit once the one before is echoed: keys typed ahead are flushed.
    session.type("7");
    ASSERT_TRUE(session.wait_for_row(0, prompt + "7")) << session.screen_text();
    session.type("5");
    // Columns 40, 48 and 56, as on the PC's page with the cursor at column 3.
    const std::string entry =
        prompt + "75" + std::string(40 - prompt.size() - 2, ' ') + "4Bh     113o    01001011";
    ASSERT_TRUE(session.wait_for_row(0, entry)) << session.screen_text();
    ASSERT_TRUE(session.wait_for_row(1, average_prompt)) << session.screen_text();
    // A termination ends it there; its line is finished all the same.
    session.send_signal(SIGTERM);
    expect_exit_code(session, 128 + SIGTERM);
    EXPECT_EQ(session.cursor(), (e2e::Position{2, 0})) << session.screen_text();
    EXPECT_TRUE(session.modes_restored());
}

INSTANTIATE_TEST_SUITE_P(Answers, AveragesTabStops, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "held_until_the_prompt" : "at_once");
                         });

// Keys typed ahead end the program before the answer comes: the end waits
// for it, and the shell reads only what was typed for it.
TEST(LineModeWithALateAnswer, IsTakenAtTheEndBeforeTheShellReads) {
    e2e::SessionOptions options;
    options.argv = {"/bin/sh", "-c",
                    "\"$0\"; line=$(head -n 1 | tr -cd '[:print:]'); printf 'shell got: %s\\n' "
                    "\"$line\"",
                    fibonacci_path};
    options.holds_answers = true;
    e2e::TerminalSession session(options);
    ASSERT_TRUE(session.wait_for_row(0, fibonacci_prompt, startup)) << session.screen_text();
    session.type("8x");
    ASSERT_TRUE(session.wait_for_row(2, std::string(closing_text) + "x")) << session.screen_text();
    session.settle(std::chrono::milliseconds(50)); // past the program's own end
    session.release_answers();
    ASSERT_TRUE(session.wait_until([&] { return session.modes_restored(); }))
        << session.screen_text();
    session.settle();
    session.type("echo hi\r");
    EXPECT_TRUE(session.wait_for_text("shell got: echo hi")) << session.screen_text();
    expect_exit_code(session, 0);
}

// The terminal is asked only where the keys are typed on it and its
// output is the program's.
struct NoQuery {
    std::string name;
    e2e::SessionOptions options;
};

std::ostream& operator<<(std::ostream& out, const NoQuery& c) {
    return out << c.name;
}

class LineModeColumnNotAsked : public ::testing::TestWithParam<NoQuery> {};

TEST_P(LineModeColumnNotAsked, WhereTheTerminalCannotAnswerOrTheTextIsNotItsFlow) {
    e2e::TerminalSession session(GetParam().options);
    expect_exit_code(session, 0, startup);
    session.settle();
    EXPECT_EQ(session.received().find(position_query), std::string::npos)
        << escaped(session.received());
}

NoQuery with(std::string name, void (*change)(e2e::SessionOptions&)) {
    e2e::SessionOptions options;
    options.argv = {DRIVER_PATH, "one_character"};
    change(options);
    return {std::move(name), options};
}

INSTANTIATE_TEST_SUITE_P(
    Streams, LineModeColumnNotAsked,
    ::testing::Values(
        with("keys_from_a_file", [](e2e::SessionOptions& o) { o.stdin_path = "/dev/null"; }),
        with("term_unset", [](e2e::SessionOptions& o) { o.term.clear(); }),
        with("term_dumb", [](e2e::SessionOptions& o) { o.term = "dumb"; }),
        with("keys_from_a_pipe",
             [](e2e::SessionOptions& o) {
                 o.argv = {"/bin/sh", "-c", ": | exec \"$0\" one_character", DRIVER_PATH};
             })),
    [](const ::testing::TestParamInfo<NoQuery>& info) { return info.param.name; });

// trail's first operation is on the screen: line mode never begins.
TEST(LineModeColumnNotAsked, WhenTheFirstOperationIsOnTheScreen) {
    e2e::TerminalSession session(started(trail_path));
    ASSERT_NO_FATAL_FAILURE(play_trail_ended_at_once(session));
    EXPECT_EQ(session.received().find(position_query), std::string::npos)
        << escaped(session.received());
}

} // namespace
} // namespace terminal_safety
