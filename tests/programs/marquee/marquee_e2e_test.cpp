#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "column_stream.hpp"
#include "support/files.hpp"
#include "terminal_session.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int mark_row = 12;
constexpr int break_code = 130;
const std::string mark_at_40 = std::string(40, ' ') + "$";

e2e::SessionOptions marquee_options() {
    e2e::SessionOptions options;
    options.argv = {PROGRAM_PATH};
    return options;
}

// Whether the corner may show a display that the break cut after its tens
// digit (so "00" or a column the mark never took), as the final page may.
enum class Corner { whole, maybe_cut };

// What is wrong with the screen as a page of the running mark: the corner
// must hold two digits (a column from 01 to 79 unless cut), row 12 one "$" in
// a column from 1 to 79, every other cell a blank. Empty when it is right.
std::string running_page_fault(const e2e::TerminalSession& session, Corner shown) {
    const std::string corner = session.row_text(0);
    const bool two_digits =
        corner.size() == 2 && std::isdigit(corner[0]) != 0 && std::isdigit(corner[1]) != 0;
    const int column = two_digits ? (corner[0] - '0') * 10 + (corner[1] - '0') : 0;
    if (!two_digits || (shown == Corner::whole && (column < 1 || column > 79))) {
        return "corner \"" + corner + "\"";
    }
    const std::string row = session.row_text(mark_row);
    const std::size_t mark = row.find_first_not_of(' ');
    if (mark == 0 || mark == std::string::npos || row[mark] != '$' || mark + 1 != row.size()) {
        return "row 12 \"" + row + "\"";
    }
    for (int other = 1; other < 25; ++other) {
        if (other != mark_row && !session.row_text(other).empty()) {
            return "row " + std::to_string(other) + " \"" + session.row_text(other) + "\"";
        }
    }
    return "";
}

// Milliseconds from since until the terminal leaves the alternate screen, the
// last thing the program does before it exits; wait_exit itself lingers to
// collect late output, so it cannot time the break.
long delay_until_handed_back(e2e::TerminalSession& session, Clock::time_point since) {
    session.wait_until([&] { return !session.alternate_screen(); });
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

class MarqueeOnTerminal : public ::testing::Test {
  protected:
    void start_running() {
        ASSERT_TRUE(session.wait_for_text("$")) << session.screen_text();
        ASSERT_EQ(session.row_text(mark_row), mark_at_40) << session.screen_text();
        session.type("b");
        ASSERT_TRUE(session.wait_until([&] {
            return running_page_fault(session, Corner::whole).empty();
        })) << session.screen_text();
    }

    e2e::TerminalSession session{marquee_options()};
};

TEST_F(MarqueeOnTerminal, WaitsForBWithTheMarkAt12_40) {
    ASSERT_TRUE(session.wait_until([&] { return session.row_text(mark_row) == mark_at_40; }))
        << session.screen_text();
    session.type("B\r\x1b"
                 "0123456789\x03");
    session.settle(200ms);
    EXPECT_EQ(session.row_text(mark_row), mark_at_40) << session.screen_text();
    EXPECT_EQ(session.row_text(0), "") << "the corner stays untouched";
    EXPECT_EQ(session.cursor(), (e2e::Position{mark_row, 40}));
    EXPECT_FALSE(session.wait_exit(100ms)) << "Ctrl-C while waiting is a key like any other";
}

TEST_F(MarqueeOnTerminal, EveryFrameShowsOneMarkAndItsColumn) {
    start_running();
    std::string fault;
    std::set<std::string> corners;
    std::size_t samples = 0;
    session.wait_until(
        [&] {
            ++samples;
            corners.insert(session.row_text(0));
            if (fault.empty()) {
                fault = running_page_fault(session, Corner::whole);
                if (!fault.empty()) {
                    fault += "\n" + session.screen_text();
                }
            }
            return false;
        },
        1s);
    EXPECT_EQ(fault, "");
    EXPECT_GE(corners.size(), 2U) << "the column display moves";
    std::cout << "[ marquee ] " << samples << " samples, " << corners.size()
              << " different corners in 1 s\n";
}

TEST_F(MarqueeOnTerminal, CtrlCEndsItAndHandsTheTerminalBack) {
    start_running();
    const Clock::time_point typed = Clock::now();
    session.type("\x03");
    const long delay_ms = delay_until_handed_back(session, typed);
    const auto status = session.wait_exit(2s);
    ASSERT_TRUE(status) << session.screen_text();
    EXPECT_EQ(status->code, break_code);
    EXPECT_EQ(status->signal, 0);
    RecordProperty("break_delay_ms", std::to_string(delay_ms));
    std::cout << "[ marquee ] Ctrl-C to the terminal handed back: " << delay_ms << " ms\n";

    session.settle(100ms);
    EXPECT_TRUE(session.modes_restored());
    EXPECT_FALSE(session.alternate_screen());
    EXPECT_TRUE(session.cursor_visible());
    EXPECT_EQ(running_page_fault(session, Corner::maybe_cut), "")
        << "the last page stays on the main screen\n"
        << session.screen_text();
}

// A stray key ahead of the Ctrl-C does not hide it: any waiting Ctrl-C breaks.
TEST_F(MarqueeOnTerminal, CtrlCBehindAStrayKeyStillEndsIt) {
    start_running();
    session.type("x\x03");
    const auto status = session.wait_exit(2s);
    ASSERT_TRUE(status) << "still running after x and Ctrl-C\n" << session.screen_text();
    EXPECT_EQ(status->code, break_code);
    EXPECT_TRUE(session.modes_restored());
}

class MarqueeRedirected : public ::testing::Test {
  protected:
    static e2e::SessionOptions redirected_options(const std::string& path) {
        e2e::SessionOptions options = marquee_options();
        options.stdout_path = path;
        return options;
    }

    std::string read_stream() const {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::uintmax_t stream_size() const {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        return error ? 0 : size;
    }

    void TearDown() override { std::filesystem::remove(path); }

    // Of this run alone: the same test may run from another build at once.
    const std::string path = test_support::unique_temporary_path("marquee_stream.txt");
    e2e::TerminalSession session{redirected_options(path)};
};

// Keys still come from the terminal, which shows the page; the digits go to
// the file until SIGINT ends the program.
TEST_F(MarqueeRedirected, SigintEndsItWithTheColumnsInTheFile) {
    ASSERT_TRUE(session.wait_until([&] { return session.row_text(mark_row) == mark_at_40; }))
        << session.screen_text();
    session.type("b");
    ASSERT_TRUE(session.wait_until([&] { return stream_size() >= 100'000; }, 5s))
        << "the digits reach the file as they are written (buffered), " << stream_size()
        << " bytes";
    const Clock::time_point sent = Clock::now();
    session.send_signal(SIGINT);
    const long delay_ms = delay_until_handed_back(session, sent);
    const auto status = session.wait_exit(2s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, break_code);
    std::cout << "[ marquee ] SIGINT to the terminal handed back: " << delay_ms << " ms\n";

    const std::string stream = read_stream();
    ASSERT_GE(stream.size(), 100'000U);
    EXPECT_EQ(stream,
              marquee_testing::column_stream(stream.size() / 2 + 1).substr(0, stream.size()))
        << "one unbroken stream from 39 down, 01 followed by 79";
    std::cout << "[ marquee ] " << stream.size() << " bytes in the file, "
              << (stream.size() % 2 == 0 ? "whole pairs" : "last pair cut after its tens digit")
              << "\n";
    session.settle(100ms);
    EXPECT_TRUE(session.modes_restored());
}

} // namespace
