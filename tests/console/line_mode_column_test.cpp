// Line mode from the column the terminal's cursor stands in at the start:
// the policy over an I/O whose terminal is in line mode, its bytes recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.hpp"
#include "core/absent_parts.hpp"
#include "core/input_wait.hpp"
#include "core/line_mode.hpp"
#include "core/machine.hpp"
#include "core/machine_policy.hpp"
#include "core/page.hpp"
#include "still_machine.hpp"

namespace console::platform {
namespace {

struct Ended {};

// A terminal in line mode: every byte for it recorded, no key ever typed.
struct LineModeIo : StillMachine {
    LineTerminal terminal;
    std::uint16_t start_column = 0;
    int times_asked = 0;
    std::string sent;

    [[nodiscard]] std::optional<LineTerminal> line_terminal() const { return terminal; }
    std::uint16_t line_start_column() {
        ++times_asked;
        return start_column;
    }
    [[nodiscard]] static bool output_full() { return false; }
    [[nodiscard]] static bool output_empty() { return true; }
    void append_output(std::uint8_t c) { sent.push_back(static_cast<char>(c)); }
    [[nodiscard]] static int flush_output() { return 0; }
    [[nodiscard]] static int flush_output_within(int /*ms*/) { return 0; }

    [[noreturn]] static void exit(std::uint8_t /*code*/, const std::string& /*message*/) {
        throw Ended{};
    }
};

std::string_view text_to_write;

void write_the_text() {
    for (const char c : text_to_write) {
        write_char(static_cast<std::uint8_t>(c));
    }
    exit_program(0);
}

// The policy over io, its program writing text to the end; the machine
// lives on for a look at its page.
template <typename Io> const MachinePolicy<Io>& run_writing(Io& io, std::string_view text) {
    static std::optional<MachinePolicy<Io>> machine;
    machine.emplace("program", io);
    install(&*machine);
    text_to_write = text;
    try {
        machine->start();
        write_the_text();
    } catch (const Ended&) {
    }
    install(nullptr);
    return *machine;
}

struct Case {
    std::string name;
    std::uint16_t start_column;
    bool newline_returns;
    std::string written;
    std::string sent; // with the end's line break
    std::uint8_t column_at_end;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

class LineModeFromTheTerminalsColumn : public testing::TestWithParam<Case> {};

TEST_P(LineModeFromTheTerminalsColumn, CountsTabStopsTheWrapAndTheEndFromIt) {
    const Case& c = GetParam();
    LineModeIo io;
    io.terminal = {.utf8 = false, .newline_returns = c.newline_returns};
    io.start_column = c.start_column;
    const MachinePolicy<LineModeIo>& machine = run_writing(io, c.written);
    EXPECT_EQ(io.sent, c.sent);
    EXPECT_EQ(machine.shown_page().cursor_column(), c.column_at_end);
    // Once, at the first character: a program that writes none never waits for it.
    EXPECT_EQ(io.times_asked, c.written.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineModeFromTheTerminalsColumn,
    testing::Values(Case{"tab_from_column_3", 3, false, "\tT", "     T\r\n", 9},
                    Case{"tab_to_the_page_edge_wraps", 75, false, "\tx", "     \r\nx\r\n", 1},
                    Case{"column_79_wraps", 78, false, "ab", "ab\r\n", 0},
                    Case{"column_past_the_page_is_its_last", 120, false, "a", "a\r\n", 0},
                    // Down only, back to the column the line began at.
                    Case{"line_feed_keeps_the_column", 12, true, "\n", "\n\033[12C\r\n", 12},
                    Case{"line_feed_keeps_a_two_digit_column", 10, true, "\n", "\n\033[10C\r\n",
                         10},
                    Case{"backspace_over_the_text_left", 3, false, "\b", "\b\r\n", 2},
                    // The line holds the text left on it: the shell's prompt goes below.
                    Case{"carriage_return_over_the_text_left", 5, false, "\r", "\r\r\n", 0},
                    // Never asked: the end as it was.
                    Case{"nothing_written", 5, false, "", "", 0},
                    Case{"line_break_leaves_the_text_behind", 5, false, "a\r\n\r", "a\r\n\r", 0},
                    // As before when the line was empty.
                    Case{"carriage_return_from_column_0", 0, false, "\r", "\r", 0}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// A terminal asked where its cursor is, whose answer comes only when the
// policy waits for it (or never): what line mode writes before it, and
// where the glyphs written meanwhile land once it is in.
constexpr std::string_view question = "\033[6n";

struct AskedIo : LineModeIo {
    std::optional<std::uint16_t> answer;
    std::optional<std::size_t> sent_at_first_wait; // bytes out when the policy first waited

    // The question goes out ahead of the output after it, as a host sends it.
    bool ask_line_start_column() {
        sent += question;
        return true;
    }
    std::optional<std::uint16_t> line_start_column_within(int timeout_ms) {
        if (timeout_ms == 0) {
            return std::nullopt;
        }
        if (!sent_at_first_wait) {
            sent_at_first_wait = sent.size();
        }
        return std::exchange(answer, std::nullopt);
    }
    void append_output(std::uint8_t c) { sent.push_back(static_cast<char>(c)); }
};

struct AskedCase {
    std::string name;
    std::optional<std::uint16_t> answer;
    bool wraps_as_the_page;
    std::string written;
    std::string sent; // after the question, with the end's line break
    std::size_t sent_before_waiting;
    std::uint8_t row_at_end;
    std::uint8_t column_at_end;
};

std::ostream& operator<<(std::ostream& out, const AskedCase& c) {
    return out << c.name;
}

class LineModeAskingTheTerminal : public testing::TestWithParam<AskedCase> {};

TEST_P(LineModeAskingTheTerminal, WaitsOnlyWhereTheColumnMatters) {
    const AskedCase& c = GetParam();
    AskedIo io;
    io.terminal = {
        .utf8 = false, .newline_returns = false, .wraps_as_the_page = c.wraps_as_the_page};
    io.answer = c.answer;
    const MachinePolicy<AskedIo>& machine = run_writing(io, c.written);
    EXPECT_EQ(io.sent, std::string(question) + c.sent);
    EXPECT_EQ(io.sent_at_first_wait, question.size() + c.sent_before_waiting);
    EXPECT_EQ(machine.shown_page().cursor_row(), c.row_at_end);
    EXPECT_EQ(machine.shown_page().cursor_column(), c.column_at_end);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineModeAskingTheTerminal,
    testing::Values(
        // The glyphs go out at once; the TAB waits, and counts from column 3.
        AskedCase{"tab_waits", 3, true, "ab\tT", "ab   T\r\n", 2, 0, 9},
        // The terminal's own wrap after its 80th column was the page's: the
        // glyphs move there once the end has the answer.
        AskedCase{"wrapped_by_the_terminal", 78, true, "abc", "abc\r\n", 3, 1, 1},
        // The last of them ended the page's line: its line break follows.
        AskedCase{"last_glyph_at_column_79", 78, true, "ab", "ab\r\n", 2, 1, 0},
        // Another width: the page's wrap needs the column from the first glyph.
        AskedCase{"another_width", 78, false, "ab", "ab\r\n", 0, 1, 0},
        // Never answered: from column 0, once the wait is over.
        AskedCase{"never_answered", std::nullopt, true, "a\tb", "a       b\r\n", 1, 0, 9}),
    [](const testing::TestParamInfo<AskedCase>& info) { return info.param.name; });

} // namespace
} // namespace console::platform
