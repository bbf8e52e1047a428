/*
 * Drives the built program on a terminal, and once with its input and output in files, and
 * compares what shows or is written with the shared example run. The terminal tests go in a fixed
 * order: wait for the count prompt, type, wait for the closing text, check the rows, then send the
 * closing key and wait for the exit. The waits matter because the program runs in its own process,
 * so a check made too early would see a half-drawn screen.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "example_runs.hpp"
#include "terminal_session.hpp"

namespace {

const std::string count_prompt = "Inserisci un numero compreso tra 1 e 5: ";
const std::string entry_prompt =
    "Inserisci due numeri compresi tra 0 e 9 seguiti dal carattera 'a': ";
const std::string closing = "press any key...";

const examples::ExampleRun& example = examples::example_run("pairsum");
const std::vector<std::string>& example_screen = example.screen;

e2e::SessionOptions pairsum_options() {
    e2e::SessionOptions options;
    options.argv = {PROGRAM_PATH};
    return options;
}

void expect_rows(const e2e::TerminalSession& session, const std::vector<std::string>& rows) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(session.row_text(static_cast<int>(row)), rows[row]) << "row " << row << " of\n"
                                                                      << session.screen_text();
    }
}

// Keys typed before the program takes the terminal are the terminal's to
// echo, as for any program: type once its first prompt is up.
void wait_for_count_prompt(e2e::TerminalSession& session) {
    // Row text comes back without trailing blanks, so the blank that ends the prompt is cut off
    // before the comparison.
    ASSERT_TRUE(session.wait_for_row(0, count_prompt.substr(0, count_prompt.size() - 1)))
        << session.screen_text();
}

void wait_for_closing_text(e2e::TerminalSession& session, int row) {
    ASSERT_TRUE(session.wait_for_row(row, closing)) << session.screen_text();
}

void end_with(e2e::TerminalSession& session, std::string_view key) {
    session.type(key);
    const auto status = session.wait_exit();
    ASSERT_TRUE(status.has_value()) << session.screen_text();
    EXPECT_EQ(status->code, 0);
}

// Keys are read without a flush, so typing them all at once is the same as
// typing them one by one.
TEST(PairsumTerminal, ShowsTheExampleScreenAndLeavesItOnTheMainScreen) {
    e2e::TerminalSession session(pairsum_options());
    wait_for_count_prompt(session);
    const std::string_view keys = example.keys;
    // The closing key is held back: with it the program could end before the rows and the cursor
    // at its closing wait are checked.
    session.type(keys.substr(0, keys.size() - 1));
    wait_for_closing_text(session, 4);
    EXPECT_FALSE(session.alternate_screen()) << "text-only: the main screen's own flow";
    expect_rows(session, {example_screen.begin(), example_screen.end() - 1});
    // The closing text is 16 characters long, so the cursor waits in column 16 for the echo.
    EXPECT_EQ(session.cursor(), (e2e::Position{4, 16}));

    end_with(session, keys.substr(keys.size() - 1));
    session.settle();
    EXPECT_FALSE(session.alternate_screen());
    EXPECT_TRUE(session.modes_restored());
    expect_rows(session, example_screen);
    EXPECT_EQ(session.row_text(static_cast<int>(example_screen.size())), "");
}

// Typed characters whose CP437 codes have bit 7 set: the medium shade is
// B1h (177), taken as 1; sharp s is E1h (225), taken as a.
TEST(PairsumTerminal, BitSevenKeysCountAsTheKeyEightyHexBelow) {
    e2e::TerminalSession session(pairsum_options());
    wait_for_count_prompt(session);
    // Read in order: 177 - 128 = 49 is '1', the count; 4 and 2 form the entry; 225 - 128 = 97 is
    // 'a' and confirms it.
    session.type("\u2592"
                 "42\u00df");
    wait_for_closing_text(session, 3);
    expect_rows(session, {count_prompt + "1", entry_prompt + "42", "Risultato somma: 042"});
    end_with(session, "x");
}

TEST(PairsumRedirected, KeysFromAFileGiveTheExampleBytes) {
    const std::filesystem::path dir(::testing::TempDir());
    const std::filesystem::path in = dir / "pairsum.in";
    const std::filesystem::path out = dir / "pairsum.out";
    // The temporary stream closes at the end of this statement, so the keys are in the file before
    // the program opens it.
    std::ofstream(in, std::ios::binary) << example.keys;
    auto options = pairsum_options();
    options.stdin_path = in.string();
    options.stdout_path = out.string();
    e2e::TerminalSession session(options);
    const auto status = session.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->code, example.return_code);

    std::ifstream file(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), example.output);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}

} // namespace
