#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "average_example.hpp"
#include "piped_run.hpp"
#include "terminal_session.hpp"

namespace {

using namespace std::chrono_literals;

using average_test::example;
using average_test::example_entries;
using average_test::example_screen;
using average_test::prompt;
const std::string closing_line = example_screen.back();

e2e::SessionOptions average_options() {
    e2e::SessionOptions options;
    options.argv = {PROGRAM_PATH};
    return options;
}

// A row as read back: without its trailing blanks, such as the prompt's last one.
std::string shown(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void expect_rows(const e2e::TerminalSession& session, const std::vector<std::string>& rows) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(session.row_text(static_cast<int>(row)), rows[row]) << "row " << row << " of\n"
                                                                      << session.screen_text();
    }
}

// Keys count only while a read waits: each digit is typed once the screen
// shows that the program has reached the read for it.
void type_digit_when_shown(e2e::TerminalSession& session, int row, const std::string& row_before,
                           char digit) {
    ASSERT_TRUE(session.wait_for_row(row, shown(row_before))) << session.screen_text();
    session.type(std::string(1, digit));
}

void type_entry(e2e::TerminalSession& session, int row) {
    const std::string& line = example_screen[static_cast<std::size_t>(row)];
    const std::string digits = line.substr(prompt.size(), 2);
    type_digit_when_shown(session, row, prompt, digits[0]);
    type_digit_when_shown(session, row, prompt + digits[0], digits[1]);
    ASSERT_TRUE(session.wait_for_row(row, line)) << session.screen_text();
}

void type_example_entries(e2e::TerminalSession& session, int first_entry) {
    for (int entry = first_entry; entry < 10; ++entry) {
        type_entry(session, entry);
    }
    ASSERT_TRUE(session.wait_for_row(12, closing_line)) << session.screen_text();
}

void end_with(e2e::TerminalSession& session, std::string_view key) {
    session.type(key);
    const auto status = session.wait_exit();
    ASSERT_TRUE(status.has_value()) << session.screen_text();
    EXPECT_EQ(status->code, 0);
}

TEST(AverageTerminal, ShowsTheExampleScreenAndLeavesItOnTheMainScreen) {
    e2e::TerminalSession session(average_options());
    type_example_entries(session, 0);
    EXPECT_FALSE(session.alternate_screen()) << "text-only: the main screen's own flow";
    expect_rows(session, example_screen);
    EXPECT_EQ(session.cursor(), (e2e::Position{12, 20}));

    end_with(session, "x");
    session.settle();
    EXPECT_FALSE(session.alternate_screen());
    EXPECT_TRUE(session.cursor_visible());
    EXPECT_TRUE(session.modes_restored());
    // The closing key is not shown; the page's text stays on the main screen.
    expect_rows(session, example_screen);
    EXPECT_EQ(session.row_text(13), "");
}

// Digits typed in one write: the first arrives while the read waits and
// counts; the rest were typed ahead of the next attempt and are lost.
TEST(AverageTerminal, DigitsTypedAheadAreLost) {
    e2e::TerminalSession session(average_options());
    ASSERT_TRUE(session.wait_for_row(0, shown(prompt))) << session.screen_text();
    session.type("7540");
    ASSERT_TRUE(session.wait_for_row(0, shown(prompt + "7"))) << session.screen_text();
    session.settle(200ms);
    EXPECT_EQ(session.row_text(0), prompt + "7");

    session.type("5");
    ASSERT_TRUE(session.wait_for_row(1, shown(prompt))) << session.screen_text();
    EXPECT_EQ(session.row_text(0), example_screen[0]);
    type_example_entries(session, 1);
    expect_rows(session, example_screen);
    end_with(session, "x");
}

TEST(AverageTerminal, KeyTypedAheadOfTheClosingTextDoesNotEndIt) {
    e2e::TerminalSession session(average_options());
    for (int entry = 0; entry < 9; ++entry) {
        type_entry(session, entry);
    }
    type_digit_when_shown(session, 9, prompt, '6');
    ASSERT_TRUE(session.wait_for_row(9, shown(prompt + "6"))) << session.screen_text();
    // The last digit and a key typed right behind it, in one write.
    session.type("6x");
    ASSERT_TRUE(session.wait_for_row(12, closing_line)) << session.screen_text();
    EXPECT_FALSE(session.wait_exit(300ms).has_value()) << "the typed-ahead key ended the program";
    end_with(session, "y");
    session.settle();
    expect_rows(session, example_screen);
}

// From a pipe nothing counts as typed ahead: every key is taken in order.
TEST(AverageRedirected, PipeInFileOutGivesTheExampleBytes) {
    const test_support::RunResult run = e2e::run_piped(PROGRAM_PATH, example.keys);
    EXPECT_EQ(run.exit.code, 0);
    EXPECT_EQ(run.output, average_test::example_output);
    EXPECT_EQ(run.error, "");
}

TEST(AverageRedirected, InputEndingMidEntryKeepsTheBytesWritten) {
    const test_support::RunResult run = e2e::run_piped(PROGRAM_PATH, "7");
    EXPECT_EQ(run.exit.code, 1);
    EXPECT_EQ(run.output, prompt + "7");
    EXPECT_EQ(run.error, "average: input ended\n");
}

// Keys from a file with the page on the terminal: none is flushed.
TEST(AverageRedirected, KeysFromAFileRunTheExampleOnTheTerminal) {
    const std::filesystem::path in = std::filesystem::path(::testing::TempDir()) / "average.in";
    std::ofstream(in, std::ios::binary) << example.keys;
    auto options = average_options();
    options.stdin_path = in.string();
    e2e::TerminalSession session(options);
    const auto status = session.wait_exit();
    ASSERT_TRUE(status.has_value()) << session.screen_text();
    EXPECT_EQ(status->code, 0);
    session.settle();
    expect_rows(session, example_screen);
    std::filesystem::remove(in);
}

} // namespace
