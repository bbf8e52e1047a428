#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "piped_run.hpp"
#include "terminal_session.hpp"

namespace {

using namespace std::chrono_literals;

const std::string prompt = "Inserisci un numero [40-99]: ";
const std::string closing_line = "Press key to exit...";
const std::string example_keys = "75409963584781905266";

// The example's screen: each TAB shown as blanks up to the next multiple of 8.
const std::vector<std::string> example_screen = {
    "Inserisci un numero [40-99]: 75 4Bh     113o    01001011",
    "Inserisci un numero [40-99]: 40 28h     050o    00101000",
    "Inserisci un numero [40-99]: 99 63h     143o    01100011",
    "Inserisci un numero [40-99]: 63 3Fh     077o    00111111",
    "Inserisci un numero [40-99]: 58 3Ah     072o    00111010",
    "Inserisci un numero [40-99]: 47 2Fh     057o    00101111",
    "Inserisci un numero [40-99]: 81 51h     121o    01010001",
    "Inserisci un numero [40-99]: 90 5Ah     132o    01011010",
    "Inserisci un numero [40-99]: 52 34h     064o    00110100",
    "Inserisci un numero [40-99]: 66 42h     102o    01000010",
    "67,1",
    "",
    "Press key to exit...",
};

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
    EXPECT_TRUE(session.alternate_screen());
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
    const e2e::PipedRun run = e2e::run_piped(PROGRAM_PATH, example_keys + "x");
    std::string expected;
    for (const char* row :
         {"75\t4Bh\t113o\t01001011", "40\t28h\t050o\t00101000", "99\t63h\t143o\t01100011",
          "63\t3Fh\t077o\t00111111", "58\t3Ah\t072o\t00111010", "47\t2Fh\t057o\t00101111",
          "81\t51h\t121o\t01010001", "90\t5Ah\t132o\t01011010", "52\t34h\t064o\t00110100",
          "66\t42h\t102o\t01000010"}) {
        expected += prompt + row + "\n\r";
    }
    expected += "67,1\r\n\nPress key to exit...";
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(run.error, "");
}

TEST(AverageRedirected, InputEndingMidEntryKeepsTheBytesWritten) {
    const e2e::PipedRun run = e2e::run_piped(PROGRAM_PATH, "7");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.output, prompt + "7");
    EXPECT_EQ(run.error, "average: input ended\n");
}

// Keys from a file with the page on the terminal: none is flushed.
TEST(AverageRedirected, KeysFromAFileRunTheExampleOnTheTerminal) {
    const std::filesystem::path in = std::filesystem::path(::testing::TempDir()) / "average.in";
    std::ofstream(in, std::ios::binary) << example_keys << "x";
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
